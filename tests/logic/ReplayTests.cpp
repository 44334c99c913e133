// Every run is recorded and can be watched again: the replay must go exactly as the run
// went, frame by frame, whatever the frame rate, whatever ran before it, and whatever the
// player presses while watching; and it must never touch the best score.
#include <gtest/gtest.h>
#include <raylib.h>
#include <raymath.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "GameTestSupport.hpp"
#include "app/Game.hpp"
#include "entities/Fighter.hpp"
#include "entities/Missile.hpp"
#include "entities/TargetShip.hpp"
#include "gameplay/GameOverState.hpp"
#include "gameplay/MainPlayState.hpp"
#include "gameplay/PrePlayState.hpp"
#include "gameplay/SceneNames.hpp"
#include "replay/RunRecordFile.hpp"
#include "scene/Scene.hpp"
#include "scene/SceneRegistry.hpp"
#include "simulation/HeadlessRun.hpp"
#include "simulation/RunSimulation.hpp"
#include "simulation/RunVerifier.hpp"
#include "ui/Label.hpp"

void PrintTo(const RunFingerprint& f, std::ostream* os) {
    *os << "{frame " << f.frame << ", score " << f.score << ", lives " << f.lives << ", at (" << f.x
        << ", " << f.y << ") heading " << f.heading << ", " << f.missiles << " missiles, "
        << f.ships << " ships}";
}

namespace {

using Fingerprints = std::vector<RunFingerprint>;

constexpr Vector2 kStartGameButton{640.0f, 450.0f};
constexpr const char* kLastRunPath = "resources/last-run.vlkreplay";
constexpr int kLongestRunSeconds = 15 * 60;

// Every way a player starts a run builds it at another moment of the frame: a click on
// START GAME before the scene's update, the gamepad's A inside the menu's update, ENTER or
// Start at the game over inside the run's own update.
enum class StartedBy { MenuClick, MenuGamepadA, RestartWithEnter, RestartWithStart };

// A pilot that weaves, fires in bursts and drops flares now and then, all drawn from its
// own generator, so that runs differ but every test sees the same ones.
class RandomPilot {
public:
    explicit RandomPilot(unsigned seed) : rng(seed) {}

    void Fly() {
        if (Chance(0.05)) Toggle(KEY_A);
        if (Chance(0.05)) Toggle(KEY_D);
        if (Chance(0.03)) Toggle(KEY_W);
        if (Chance(0.03)) Toggle(KEY_S);
        if (Chance(0.05)) ToggleButton(MOUSE_BUTTON_LEFT);
        if (Chance(0.01)) fake::TapButton(MOUSE_BUTTON_RIGHT);
    }
    void LetGo() {
        for (int key : {KEY_A, KEY_D, KEY_W, KEY_S}) fake::Release(key);
        fake::ReleaseButton(MOUSE_BUTTON_LEFT);
    }

private:
    bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < p; }
    void Toggle(int key) {
        if (fake::state().keysDown.count(key)) {
            fake::Release(key);
        } else {
            fake::Hold(key);
        }
    }
    void ToggleButton(int button) {
        if (fake::state().buttonsDown.count(button)) {
            fake::ReleaseButton(button);
        } else {
            fake::HoldButton(button);
        }
    }

    std::mt19937 rng;
};

// A pilot who circles (missiles cannot follow the tight turn) until a target ship comes,
// then turns toward it with the gun firing until it is destroyed, then flies slow and
// straight into the missiles. It only presses keys, deciding from what it sees.
class HuntingPilot {
public:
    explicit HuntingPilot(GameplayScene& scene) : scene(scene) {}

    void Fly() {
        const auto* fighter = scene.FindGameObject<Fighter>("playerFighter");
        const auto* ships = scene.FindGameObject<BossManager>("BossEngage");
        if (!fighter || !ships) return;
        if (scene.targetsDestroyed > 0) return GiveUp();
        if (!ships->target) return Press(KEY_A, false);
        const Vector2 to = Vector2Subtract(ships->target->Position(), fighter->Position());
        const float bearing = atan2f(to.x, -to.y) * RAD2DEG;
        const float off = std::remainder(bearing - fighter->heading, 360.0f);
        if (off < -4.0f) return Press(KEY_A, true);
        if (off > 4.0f) return Press(KEY_D, true);
        Press(0, true);
    }
    void LetGo() {
        for (int key : {KEY_A, KEY_D, KEY_S}) fake::Release(key);
        fake::ReleaseButton(MOUSE_BUTTON_LEFT);
    }

private:
    void Press(int turnKey, bool fire) {
        for (int key : {KEY_A, KEY_D}) {
            if (key == turnKey) {
                fake::Hold(key);
            } else {
                fake::Release(key);
            }
        }
        if (fire) {
            fake::HoldButton(MOUSE_BUTTON_LEFT);
        } else {
            fake::ReleaseButton(MOUSE_BUTTON_LEFT);
        }
    }
    void GiveUp() {
        LetGo();
        fake::Hold(KEY_S);
    }

    GameplayScene& scene;
};

class ReplayTest : public RunningGame {
protected:
    void BeforeStart() override { fake::state().frameTime = 1.0f / static_cast<float>(fps); }

    RunFingerprint Print(int frame) { return Scene().TakeFingerprint(frame); }

    // Frames from the one that builds a run (the START GAME click, or ENTER at game over)
    // to its game over, with the pilot flying; the state after each frame.
    template <class Pilot>
    Fingerprints PlayRun(Pilot& pilot, bool fromMenu) {
        return PlayRunStartedBy(fromMenu ? StartedBy::MenuClick : StartedBy::RestartWithEnter,
                                pilot);
    }

    // The frame that builds a run, as a player starts one: everything before it is done,
    // and it runs when this returns.
    void PrepareStart(StartedBy way) {
        switch (way) {
            case StartedBy::MenuClick:
                fake::MoveMouse(kStartGameButton);
                RunFrame();
                fake::TapButton(MOUSE_BUTTON_LEFT);
                return;
            case StartedBy::MenuGamepadA:
                // The d-pad's first push puts the focus on START GAME.
                fake::PlugGamepad(0);
                PressGamepad(GAMEPAD_BUTTON_LEFT_FACE_DOWN);
                fake::HoldGamepadButton(0, GAMEPAD_BUTTON_RIGHT_FACE_DOWN);
                return;
            case StartedBy::RestartWithEnter:
                RunFrames(fps * 2);
                fake::Tap(KEY_ENTER);
                return;
            case StartedBy::RestartWithStart:
                fake::PlugGamepad(0);
                RunFrames(fps * 2);
                fake::HoldGamepadButton(0, GAMEPAD_BUTTON_MIDDLE_RIGHT);
                return;
        }
    }
    void PressGamepad(int button) {
        fake::HoldGamepadButton(0, button);
        RunFrame();
        fake::ReleaseGamepadButton(0, button);
        RunFrame();
    }

    template <class Pilot>
    Fingerprints PlayRunStartedBy(StartedBy way, Pilot& pilot) {
        Fingerprints prints;
        PrepareStart(way);
        RunFrame();
        for (int button : {GAMEPAD_BUTTON_RIGHT_FACE_DOWN, GAMEPAD_BUTTON_MIDDLE_RIGHT}) {
            fake::ReleaseGamepadButton(0, button);
        }
        prints.push_back(Print(0));
        EXPECT_NE(Current<PrePlayState>(), nullptr);
        // ENTER (or a click on the card's start row) as soon as the intro takes it, let go in
        // between so that each is a press.
        if (introLeftByClick) fake::MoveMouse(kIntroStartRow);
        constexpr int kLongestIntroSeconds = 30;
        for (int i = 0;
             i < kLongestIntroSeconds * fps && (!Scene().readyToStart || Current<PrePlayState>());
             ++i) {
            if (Scene().readyToStart && prints.size() % 2 == 0) {
                if (introLeftByClick) {
                    fake::TapButton(MOUSE_BUTTON_LEFT);
                } else {
                    fake::Tap(KEY_ENTER);
                }
            }
            RunFrame();
            prints.push_back(Print(static_cast<int>(prints.size())));
        }
        EXPECT_EQ(Current<PrePlayState>(), nullptr) << "the intro never started play";
        for (int i = 0; i < kLongestRunSeconds * fps && !Current<GameOverState>(); ++i) {
            pilot.Fly();
            RunFrame();
            prints.push_back(Print(static_cast<int>(prints.size())));
        }
        pilot.LetGo();
        EXPECT_NE(Current<GameOverState>(), nullptr) << "the pilot survived every missile";
        return prints;
    }

    // R at the game-over screen, then every frame of the replay, the player pressing keys
    // that must change nothing, unless F is held to watch it fast.
    Fingerprints WatchReplay(bool fast = false) {
        fake::Tap(KEY_R);
        RunFrame();
        EXPECT_TRUE(Scene().ReplayRunning());
        if (fast) fake::Hold(KEY_F);
        Fingerprints prints;
        while (Scene().ReplayRunning()) {
            fake::Hold(KEY_A);
            fake::HoldButton(MOUSE_BUTTON_LEFT);
            RunFrame();
            prints.push_back(Print(static_cast<int>(prints.size())));
        }
        fake::Release(KEY_A);
        fake::Release(KEY_F);
        fake::ReleaseButton(MOUSE_BUTTON_LEFT);
        return prints;
    }

    // The rest of a replay under way (handed to the scene, or dropped and built this frame):
    // the state after each of its frames, after those already taken.
    Fingerprints FollowReplay(Fingerprints prints = {}) {
        while (Scene().ReplayRunning()) {
            RunFrame();
            prints.push_back(Print(static_cast<int>(prints.size())));
        }
        return prints;
    }

    static bool Diverged() {
        for (const std::string& warning : fake::state().warnings) {
            if (warning.find("REPLAY: diverged") != std::string::npos) return true;
        }
        return false;
    }

    int fps = 60;
    bool introLeftByClick = false;
    static constexpr Vector2 kIntroStartRow{700.0f, 515.0f};  // "ENTER OR SPACE  START"
};

// The index of the first frame where the two differ, or -1.
int FirstDifference(const Fingerprints& run, const Fingerprints& replay) {
    for (size_t i = 0; i < run.size() && i < replay.size(); ++i) {
        if (run[i] != replay[i]) return static_cast<int>(i);
    }
    return run.size() == replay.size() ? -1 : static_cast<int>(std::min(run.size(), replay.size()));
}

class ReplayAtFrameRate : public ReplayTest, public ::testing::WithParamInterface<int> {
protected:
    void BeforeStart() override {
        fps = GetParam();
        ReplayTest::BeforeStart();
    }
};

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, ReplayAtFrameRate, ::testing::Values(30, 60, 144),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "fps";
                         });

// Watched at another frame rate than it was played at, on purpose: the recorded frame
// times drive the replay, not the frames it is watched at.
TEST_P(ReplayAtFrameRate, AReplayGoesExactlyAsTheRunWentFrameByFrame) {
    RandomPilot pilot(7);
    const Fingerprints run = PlayRun(pilot, true);
    ASSERT_GT(run.back().score, 0) << "a run worth replaying scores something";
    fake::state().frameTime = fps == 60 ? 1.0f / 144.0f : 1.0f / 60.0f;
    const Fingerprints replay = WatchReplay();
    EXPECT_EQ(FirstDifference(run, replay), -1);
    ASSERT_EQ(run.size(), replay.size());
    EXPECT_EQ(run.back(), replay.back());
    EXPECT_FALSE(Diverged());
    // The run's own game-over screen is back, and R watches it again.
    ASSERT_NE(Current<GameOverState>(), nullptr);
    EXPECT_EQ(Current<GameOverState>()->finalScore, run.back().score);
    EXPECT_FALSE(Scene().FindUIElement<Label>(kReplayCaptionKey)->visible);
}

TEST_F(ReplayTest, RunsAfterRestartsAndAfterOtherRunsReplayExactly) {
    RandomPilot pilot(11);
    std::vector<Fingerprints> runs;
    runs.push_back(PlayRun(pilot, true));
    const RunRecord first = *PlayerRuns()->LastRun();
    for (int restart = 0; restart < 3; ++restart) {
        EXPECT_EQ(FirstDifference(runs.back(), WatchReplay()), -1) << "run " << runs.size();
        runs.push_back(PlayRun(pilot, false));
    }
    // The first run, watched after three others moved the clouds, the camera and perhaps
    // the difficulty on: it starts from the world it found, not the one it is shown in.
    Scene().targetsDestroyed = 4;
    PlayerRuns()->Watch(first);
    const Fingerprints replay = FollowReplay();
    EXPECT_EQ(FirstDifference(runs.front(), replay), -1);
    EXPECT_FALSE(Diverged());
    EXPECT_EQ(Scene().targetsDestroyed, 4) << "the player's own difficulty comes back";
    // Every run drew from a seed of its own.
    EXPECT_NE(runs[0], runs[1]);
}

// A ship destroyed changes the difficulty and the missiles' rhythm in the middle of the run.
TEST_F(ReplayTest, ARunThatDestroysATargetShipReplaysExactly) {
    HuntingPilot pilot(Scene());
    const Fingerprints run = PlayRun(pilot, true);
    ASSERT_EQ(Scene().targetsDestroyed, 1) << "the pilot destroyed no ship";
    WatchReplay(true);
    EXPECT_FALSE(Diverged());
    EXPECT_EQ(Current<GameOverState>()->finalScore, run.back().score);
    EXPECT_GE(run.back().score, 500);
}

TEST_F(ReplayTest, FastForwardPlaysFourFramesAFrameAndEndsTheSame) {
    RandomPilot pilot(3);
    const Fingerprints run = PlayRun(pilot, true);
    const Fingerprints replay = WatchReplay(true);
    EXPECT_NEAR(static_cast<double>(replay.size()), run.size() / 4.0, 1.0);
    EXPECT_FALSE(Diverged());
    EXPECT_EQ(Current<GameOverState>()->finalScore, run.back().score);
}

TEST_F(ReplayTest, AReplayNeverTouchesTheBestScore) {
    RandomPilot pilot(5);
    PlayRun(pilot, true);
    const std::vector<unsigned char> best = fake::state().files.at("resources/score.vlk");
    fake::state().fileLog.clear();
    fake::state().files["resources/score.vlk"] = {0, 0, 0, 0};
    WatchReplay();
    for (const std::string& entry : fake::state().fileLog) {
        EXPECT_EQ(entry.find("score"), std::string::npos) << entry;
    }
    EXPECT_EQ(fake::state().files.at("resources/score.vlk"),
              (std::vector<unsigned char>{0, 0, 0, 0}));
    EXPECT_FALSE(best.empty());
}

// The check must be able to fail: a record whose seed was changed goes another way, and
// the replay says so in the log and on the screen.
TEST_F(ReplayTest, AReplayThatGoesAnotherWaySaysWhereItDiverged) {
    RandomPilot pilot(9);
    PlayRun(pilot, true);
    RunRecord changed = *PlayerRuns()->LastRun();
    changed.start.seed += 1;
    PlayerRuns()->Watch(changed);
    while (Scene().ReplayRunning()) RunFrame();
    EXPECT_TRUE(Diverged());
    EXPECT_NE(Scene().FindUIElement<Label>(kReplayDivergedKey), nullptr);
    EXPECT_NE(Current<GameOverState>(), nullptr);
}

TEST_F(ReplayTest, EnterEndsAReplayEarlyAndTheRunsGameOverScreenComesBack) {
    RandomPilot pilot(13);
    const Fingerprints run = PlayRun(pilot, true);
    fake::Tap(KEY_R);
    RunFrame();
    RunFrames(fps * 3);
    ASSERT_TRUE(Scene().ReplayRunning());
    EXPECT_TRUE(Scene().FindUIElement<Label>(kReplayCaptionKey)->visible);
    fake::Tap(KEY_ENTER);
    RunFrame();
    EXPECT_FALSE(Scene().ReplayRunning());
    ASSERT_NE(Current<GameOverState>(), nullptr);
    RunFrames(fps * 3);
    EXPECT_EQ(Scene().FindUIElement<Label>(kFinalScoreLabelKey)->text,
              "FINAL SCORE: " + std::to_string(run.back().score));
    EXPECT_FALSE(Diverged()) << "cut short is not gone astray";
    // ENTER then starts a run of the player's own.
    fake::Tap(KEY_ENTER);
    RunFrame();
    EXPECT_NE(Current<PrePlayState>(), nullptr);
    EXPECT_FALSE(Scene().ReplayRunning());
}

// The last run is kept as a file; dropped on the menu of a game started afresh (other
// clouds, no intro seen, another random state) it plays exactly as the run went.
TEST_F(ReplayTest, TheSavedLastRunDroppedOnANewGamesMenuPlaysExactly) {
    RandomPilot pilot(17);
    const Fingerprints run = PlayRun(pilot, true);
    ASSERT_EQ(fake::state().files.count(kLastRunPath), 1u);
    ShutdownGame();
    fake::state().randomSeed = 99;
    InitGame();
    RunFrames(30);
    fake::DropFiles({kLastRunPath});
    RunFrame();
    ASSERT_EQ(currentScene, &Scene());
    ASSERT_TRUE(Scene().ReplayRunning());
    const Fingerprints replay = FollowReplay(Fingerprints{Print(0)});
    EXPECT_EQ(FirstDifference(run, replay), -1);
    EXPECT_FALSE(Diverged());
    EXPECT_FALSE(Scene().readyToStart) << "watching a run shows no intro to the player";
    EXPECT_EQ(Current<GameOverState>()->finalScore, run.back().score);
}

// A damaged file changes nothing: the menu stays, and says why on screen and in the log.
TEST_F(ReplayTest, ADamagedReplayDroppedOnTheMenuIsRefusedAndTheMenuStays) {
    RandomPilot pilot(19);
    PlayRun(pilot, true);
    std::vector<unsigned char>& saved = fake::state().files.at(kLastRunPath);
    saved.resize(saved.size() / 2);
    ChangeScene(FindScene("MainMenuScene"));
    RunFrame();
    fake::state().warnings.clear();
    fake::state().keepLogsAcrossFrames = true;
    fake::DropFiles({kLastRunPath});
    RunFrame();
    EXPECT_EQ(currentScene, FindScene("MainMenuScene"));
    EXPECT_FALSE(Scene().ReplayRunning());
    ASSERT_EQ(fake::state().warnings.size(), 1u);
    EXPECT_NE(fake::state().warnings[0].find("cut short"), std::string::npos);
    bool shown = false;
    for (const fake::DrawCall& draw : fake::state().draws) {
        shown = shown || draw.text == "CANNOT PLAY THIS REPLAY: the file is cut short";
    }
    EXPECT_TRUE(shown);
    EXPECT_FALSE(IsFileDropped()) << "the dropped file was taken";
}

// A player's run, started every way a player can, on a machine whose frame times jitter as
// real ones do: the replay goes exactly as the run went, frame by frame. A run that follows
// a replay too.
struct StartCase {
    const char* name;
    StartedBy way;
    bool afterAReplay;
    bool introLeftByClick = false;
};

class ReplayOfEveryStart : public ReplayTest, public ::testing::WithParamInterface<StartCase> {
protected:
    void BeforeStart() override {
        ReplayTest::BeforeStart();
        // Anywhere from half to one and a half sixtieths, as a busy machine gives them.
        fake::state().frameScript = [this](int) {
            fake::state().frameTime =
                std::uniform_real_distribution<float>(0.5f / 60.0f, 1.5f / 60.0f)(jitter);
        };
    }
    std::mt19937 jitter{31};
};

INSTANTIATE_TEST_SUITE_P(
    Starts, ReplayOfEveryStart,
    ::testing::Values(StartCase{"ClickOnStartGame", StartedBy::MenuClick, false},
                      StartCase{"GamepadAOnStartGame", StartedBy::MenuGamepadA, false},
                      StartCase{"EnterAtGameOver", StartedBy::RestartWithEnter, false},
                      StartCase{"GamepadStartAtGameOver", StartedBy::RestartWithStart, false},
                      StartCase{"EnterAfterAReplay", StartedBy::RestartWithEnter, true},
                      StartCase{"ClickOnTheIntroStartRow", StartedBy::MenuClick, false, true}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST_P(ReplayOfEveryStart, ReplaysFrameByFrameWithJitteredFrameTimes) {
    const StartCase start = GetParam();
    RandomPilot pilot(23);
    const bool restart =
        start.way == StartedBy::RestartWithEnter || start.way == StartedBy::RestartWithStart;
    if (restart) PlayRun(pilot, true);
    if (start.afterAReplay) WatchReplay();
    introLeftByClick = start.introLeftByClick;
    const Fingerprints run = PlayRunStartedBy(start.way, pilot);
    ASSERT_NE(Current<GameOverState>(), nullptr);
    const Fingerprints replay = WatchReplay();
    EXPECT_EQ(FirstDifference(run, replay), -1);
    EXPECT_EQ(run.size(), replay.size());
    EXPECT_FALSE(Diverged());
}

// A record that goes on after its game over (a forged file, or one that went another way)
// is played to the game over and no further: what follows, a restart included, is never
// acted on, and the replay says it diverged.
TEST_F(ReplayTest, AReplayEndsAtTheReplayedGameOverAndNeverActsOnWhatFollows) {
    RandomPilot pilot(29);
    PlayRun(pilot, true);
    RunRecord forged = *PlayerRuns()->LastRun();
    PlayerInput restart;
    restart.confirmPressed = true;
    restart.startPressed = true;
    for (int i = 0; i < fps * 5; ++i)
        forged.frames.push_back(RecordedFrame{1.0f / 60.0f, PackInput(restart)});
    PlayerRuns()->Watch(forged);
    for (int i = 0; i < kLongestRunSeconds * fps && Scene().ReplayRunning(); ++i) RunFrame();
    EXPECT_FALSE(Scene().ReplayRunning());
    EXPECT_TRUE(Diverged());
    ASSERT_NE(Current<GameOverState>(), nullptr) << "the recorded ENTER started a run";
    EXPECT_FALSE(Object<Fighter>("playerFighter").controllable);
    // The game-over screen is the player's again: their own ENTER starts their own run.
    RunFrames(fps * 2);
    fake::Tap(KEY_ENTER);
    RunFrame();
    EXPECT_NE(Current<PrePlayState>(), nullptr);
}

// A replay file dropped on the game-over screen plays there, as on the menu.
TEST_F(ReplayTest, AReplayDroppedOnTheGameOverScreenPlays) {
    RandomPilot pilot(37);
    const Fingerprints first = PlayRun(pilot, true);
    const std::vector<unsigned char> firstFile = fake::state().files.at(kLastRunPath);
    PlayRun(pilot, false);
    fake::state().files["dropped.vlkreplay"] = firstFile;
    fake::DropFiles({"dropped.vlkreplay"});
    RunFrame();
    ASSERT_TRUE(Scene().ReplayRunning());
    const Fingerprints replay = FollowReplay(Fingerprints{Print(0)});
    EXPECT_EQ(FirstDifference(first, replay), -1);
    EXPECT_FALSE(Diverged());
    EXPECT_EQ(Current<GameOverState>()->finalScore, first.back().score);
}

// A stall (the window dragged, a fullscreen switch, a busy machine) moves the world by its
// own time, and that is what the record holds and the file keeps.
TEST_F(ReplayTest, AStalledFrameInTheMiddleOfARunCostsNothingOfTheRun) {
    RandomPilot pilot(41);
    fake::state().frameScript = [](int frame) {
        if (frame == 900) fake::state().frameTimes.push_back(1.5f);
    };
    const Fingerprints run = PlayRun(pilot, true);
    ASSERT_GT(fake::state().frame, 900);
    float longest = 0.0f;
    for (const RecordedFrame& frame : PlayerRuns()->LastRun()->frames) {
        longest = std::max(longest, frame.frameTime);
    }
    EXPECT_FLOAT_EQ(longest, 1.5f);
    ASSERT_EQ(fake::state().files.count(kLastRunPath), 1u) << "the stalled run was not kept";
    const Fingerprints replay = WatchReplay();
    EXPECT_EQ(FirstDifference(run, replay), -1);
    EXPECT_FALSE(Diverged());
}

// A replay watched to its end shows the score its run reached here, not the one its file
// claims: a forged file shows its own truth.
TEST_F(ReplayTest, AReplaysGameOverScreenShowsTheScoreItReachedNotTheFilesClaim) {
    RandomPilot pilot(19);
    const Fingerprints run = PlayRun(pilot, true);
    RunRecord claimsMore = *PlayerRuns()->LastRun();
    claimsMore.end.score += 5000;
    PlayerRuns()->Watch(claimsMore);
    while (Scene().ReplayRunning()) RunFrame();
    ASSERT_NE(Current<GameOverState>(), nullptr);
    EXPECT_EQ(Current<GameOverState>()->finalScore, run.back().score);
    ASSERT_TRUE(PlayerRuns()->LastVerdict());
    EXPECT_TRUE(PlayerRuns()->LastVerdict()->divergedAt) << "the end state differs from the claim";
}

// Once a watched run's replay is over its world goes on on screen, but it is not the
// player's: a missile of it bursting beside the fighter is not felt.
TEST_F(ReplayTest, WhatIsLeftOfAWatchedRunNeverRumbles) {
    fake::PlugGamepad(0);
    RandomPilot pilot(23);
    PlayRun(pilot, true);
    WatchReplay(true);
    ASSERT_NE(Current<GameOverState>(), nullptr);
    auto& missiles = Object<MissileManager>(kMissileManagerName);
    const Vector2 at = Object<Fighter>(kPlayerFighterName).Position();
    missiles.SpawnMissile(Vector2{at.x + 200.0f, at.y}, Vector2{0.0f, 1.0f});
    missiles.missiles.back()->age = missiles.missiles.back()->lifetime;
    fake::state().vibrations.clear();
    RunFrames(2);
    EXPECT_TRUE(missiles.missiles.empty()) << "the missile burned out";
    EXPECT_TRUE(fake::state().vibrations.empty());
}

// ---- The verifier: the same simulation, with no window ----

class VerifierTest : public ReplayTest {
protected:
    // A run played in the game to its game over by a pilot, as a replay file: started from
    // the menu, or with ENTER at the game over of the run before.
    template <class Pilot>
    std::vector<unsigned char> RecordedRun(Pilot& pilot, bool fromMenu = true) {
        played = PlayRun(pilot, fromMenu);
        return EncodeRunRecord(*PlayerRuns()->LastRun());
    }
    // The game shut down and raylib as a fresh process has it: no window, no sound device,
    // nothing loaded. The game is started again afterwards for the fixture to shut down.
    template <class Check>
    void WithNoGame(Check check) {
        ShutdownGame();
        CloseWindow();
        fake::Reset();
        check();
        InitGame();
    }
    static VerificationReport Verify(const std::vector<unsigned char>& file) {
        return VerifyReplay(file.data(), file.size());
    }

    Fingerprints played;
};

TEST_F(VerifierTest, AGamesRunIsVerifiedWithNoWindowSoundOrAssets) {
    HuntingPilot pilot(Scene());
    const std::vector<unsigned char> file = RecordedRun(pilot);
    ASSERT_EQ(Scene().targetsDestroyed, 1) << "the pilot destroyed no ship";
    const RunRecord record = *PlayerRuns()->LastRun();
    WithNoGame([&] {
        const VerificationReport report = Verify(file);
        EXPECT_EQ(report.verdict, Verdict::Verified) << report.reason;
        EXPECT_EQ(report.reason, "");
        EXPECT_EQ(report.score, played.back().score);
        EXPECT_GE(report.score, 500);
        EXPECT_EQ(report.frames, static_cast<std::int32_t>(record.frames.size()));
        double seconds = 0.0;
        for (const RecordedFrame& frame : record.frames) seconds += frame.frameTime;
        EXPECT_DOUBLE_EQ(report.seconds, seconds);
        EXPECT_EQ(report.seed, record.start.seed);
        EXPECT_EQ(report.version, GameVersion());
        EXPECT_EQ(report.digest.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_EQ(report.digest.size(), 16u);
        EXPECT_FALSE(fake::state().windowOpen);
        EXPECT_FALSE(fake::state().audioReady);
        EXPECT_EQ(fake::state().loaded, fake::AssetCounts{});
        EXPECT_EQ(fake::state().fileOperations, 0);
    });
}

// A file gets the same report, digest included, whatever was verified before it: the
// board verifies one file after another in one process.
TEST_F(VerifierTest, AFileGetsTheSameReportWhateverWasVerifiedBefore) {
    RandomPilot first(29);
    const std::vector<unsigned char> one = RecordedRun(first);
    RandomPilot second(31);
    const std::vector<unsigned char> other = RecordedRun(second, false);
    const VerificationReport alone = Verify(one);
    Verify(other);
    const VerificationReport after = Verify(one);
    EXPECT_EQ(alone.verdict, Verdict::Verified) << alone.reason;
    EXPECT_EQ(after.digest, alone.digest);
    EXPECT_EQ(after.score, alone.score);
    EXPECT_NE(Verify(other).digest, alone.digest);
}

// What a forger changes shows: another score claimed, one input changed, another seed. The
// report gives the score the simulation reached, never the claim.
TEST_F(VerifierTest, AForgedRunIsNotVerifiedAndItsClaimIsNotReported) {
    RandomPilot pilot(37);
    RecordedRun(pilot);
    const RunRecord honest = *PlayerRuns()->LastRun();
    const int reached = played.back().score;
    struct Case {
        const char* forgery;
        std::function<void(RunRecord&)> forge;
        bool claimOnly = false;  // the run itself is played as it was
    };
    const Case cases[] = {
        {"a higher score claimed", [](RunRecord& r) { r.end.score += 1000; }, true},
        {"a checkpoint's score raised", [](RunRecord& r) { r.checkpoints.back().score += 10; },
         true},
        {"a turn held through the middle of the run",
         [](RunRecord& r) {
             for (std::size_t i = r.frames.size() / 3; i < r.frames.size() / 2; ++i) {
                 r.frames[i].input |= PackInput(PlayerInput{false, false, true});
             }
         }},
        {"another seed", [](RunRecord& r) { r.start.seed ^= 1; }},
        {"frames played at half speed",
         [](RunRecord& r) {
             for (RecordedFrame& frame : r.frames) frame.frameTime *= 0.5f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forgery);
        RunRecord forged = honest;
        c.forge(forged);
        const VerificationReport report = Verify(EncodeRunRecord(forged));
        EXPECT_EQ(report.verdict, Verdict::Diverged);
        EXPECT_EQ(report.reason.rfind("diverged at frame ", 0), 0u) << report.reason;
        if (c.claimOnly) {
            EXPECT_EQ(report.score, reached);
        }
    }
}

TEST_F(VerifierTest, WhatCannotBeReplayedIsRefusedWithItsReason) {
    RandomPilot pilot(43);
    const std::vector<unsigned char> honest = RecordedRun(pilot);
    std::vector<unsigned char> olderFormat = honest;
    olderFormat[8] = 1;
    const struct {
        std::vector<unsigned char> file;
        std::string reason;
    } cases[] = {
        {{'h', 'e', 'l', 'l', 'o'}, "it is not a replay file"},
        {std::vector<unsigned char>(honest.begin(), honest.end() - 9), "the file is cut short"},
        {olderFormat, "it was recorded by an older VELKORA (" + std::string(GameVersion()) + ")"},
        {EncodeRunRecord(*PlayerRuns()->LastRun(), "0.9.0"),
         "it was recorded by VELKORA 0.9.0, and only that version replays it (this is VELKORA " +
             std::string(GameVersion()) + ")"},
    };
    for (const auto& c : cases) {
        const VerificationReport report = Verify(c.file);
        EXPECT_EQ(report.verdict, Verdict::Refused);
        EXPECT_EQ(report.reason, c.reason);
        EXPECT_EQ(report.score, 0);
        EXPECT_EQ(report.digest, "");
    }
}

// A ranked run starts from the world a fresh game has for its seed; the report tells a run
// that did from one whose clouds or difficulty were set otherwise.
TEST_F(VerifierTest, TheReportTellsAStandardStartFromAnyOther) {
    RandomPilot pilot(47);
    RecordedRun(pilot);
    RunRecord record = *PlayerRuns()->LastRun();
    EXPECT_FALSE(Verify(EncodeRunRecord(record)).standardStart) << "the menu's world moved on";
    const RunStart standard = StandardRunStart(record.start.seed);
    EXPECT_TRUE(IsStandardStart(standard));
    RunStart moved = standard;
    moved.clouds[3].x += 1.0f;
    EXPECT_FALSE(IsStandardStart(moved));
    RunStart harder = standard;
    harder.targetsDestroyed = 2;
    EXPECT_FALSE(IsStandardStart(harder));
    const RunStart otherSeed = StandardRunStart(record.start.seed + 1);
    EXPECT_FALSE(otherSeed.clouds[0].x == standard.clouds[0].x &&
                 otherSeed.clouds[0].y == standard.clouds[0].y)
        << "another seed scatters other clouds";
}

// The command prints one report per file and exits with the worst verdict.
TEST_F(VerifierTest, TheCommandReportsEveryFileAndExitsWithTheWorstVerdict) {
    RandomPilot pilot(53);
    const std::vector<unsigned char> honest = RecordedRun(pilot);
    RunRecord forged = *PlayerRuns()->LastRun();
    forged.end.score += 10;
    fake::state().files["good.vlkreplay"] = honest;
    fake::state().files["forged.vlkreplay"] = EncodeRunRecord(forged);
    fake::state().files["junk.vlkreplay"] = {'j', 'u', 'n', 'k'};
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::vector<std::string> verdicts;
    } cases[] = {
        {{"good.vlkreplay"}, kExitVerified, {"verified"}},
        {{"--json", "good.vlkreplay", "forged.vlkreplay"}, kExitDiverged, {"verified", "diverged"}},
        {{"--json", "junk.vlkreplay", "good.vlkreplay"}, kExitRefused, {"refused", "verified"}},
        {{"--json", "forged.vlkreplay", "missing.vlkreplay"},
         kExitRefused,
         {"diverged", "refused"}},
        {{}, kExitUsage, {}},
        {{"--json"}, kExitUsage, {}},
        {{"--fast", "good.vlkreplay"}, kExitUsage, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words{"velkora-verify"};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int exitCode = RunVerifierCommand(static_cast<int>(argv.size()), argv.data());
        const std::string out = testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        SCOPED_TRACE(out);
        EXPECT_EQ(exitCode, c.exitCode);
        std::size_t at = 0;
        for (const std::string& verdict : c.verdicts) {
            const bool json = !c.arguments.empty() && c.arguments.front() == "--json";
            const std::string said = json ? "\"verdict\":\"" + verdict + "\"" : ": " + verdict;
            at = out.find(said, at);
            ASSERT_NE(at, std::string::npos) << verdict;
        }
    }
}

// One line of JSON per file, with every key the board and outside tools read.
TEST_F(VerifierTest, TheJsonReportHoldsEveryKeyWithTheFileNameQuoted) {
    VerificationReport report;
    report.verdict = Verdict::Diverged;
    report.reason = "diverged at frame 12";
    report.score = 120;
    report.frames = 900;
    report.seconds = 15.5;
    report.seed = 4242;
    report.version = "1.1.0";
    report.digest = "00112233aabbccdd";
    report.pausedSeconds = 2.0;
    report.shortestFrame = 0.015625f;
    report.longestFrame = 0.25f;
    EXPECT_EQ(ReportJson(report, "a \"quoted\"\\name\n"),
              "{\"file\":\"a \\\"quoted\\\"\\\\name\\u000a\",\"verdict\":\"diverged\","
              "\"reason\":\"diverged at frame 12\",\"score\":120,\"frames\":900,"
              "\"seconds\":15.500000,\"seed\":4242,\"version\":\"1.1.0\","
              "\"digest\":\"00112233aabbccdd\",\"paused_seconds\":2.000000,"
              "\"shortest_frame\":0.015625,\"longest_frame\":0.250000,"
              "\"standard_start\":false}");
}

}  // namespace
