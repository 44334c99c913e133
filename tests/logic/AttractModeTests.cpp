// The main menu left alone for twenty seconds plays the best run behind its buttons (else
// the last run), and any input gives the menu back as a player who never saw it would find
// it: a run started after it goes frame by frame as the same run started without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "WholeRunSupport.hpp"
#include "app/AttractMode.hpp"
#include "simulation/RunSimulation.hpp"
#include "frontend/MainMenuScene.hpp"
#include "gameplay/RunStartCapture.hpp"
#include "replay/RunRecordFile.hpp"

namespace {

constexpr const char* kLastRunPath = "resources/last-run.vlkreplay";
constexpr const char* kBestRunPath = "resources/best-run.vlkreplay";
constexpr const char* kMenuMusic = "resources/wave.ogg";
constexpr Vector2 kStartGameButton{640.0f, 450.0f};
constexpr Vector2 kRestingPointer{900.0f, 300.0f};  // over no button
constexpr int kFps = 60;
constexpr int kLoseItForReal = -1;

// What a frame-by-frame comparison of two runs looks at.
struct RunTrace {
    RunStart start;
    std::vector<RunFingerprint> frames;
};

bool SameWorld(const RunStart& a, const RunStart& b) {
    if (a.clouds.size() != b.clouds.size()) return false;
    for (size_t i = 0; i < a.clouds.size(); ++i) {
        const RecordedCloud& p = a.clouds[i];
        const RecordedCloud& q = b.clouds[i];
        if (p.x != q.x || p.y != q.y || p.size != q.size || p.picture != q.picture) return false;
    }
    const RecordedCamera& c = a.camera;
    const RecordedCamera& d = b.camera;
    return c.x == d.x && c.y == d.y && c.targetX == d.targetX && c.targetY == d.targetY &&
           c.zoom == d.zoom && c.targetZoom == d.targetZoom && c.shakeAmount == d.shakeAmount &&
           c.offsetX == d.offsetX && c.offsetY == d.offsetY;
}

class AttractMode : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        // raylib's own generator, state and all: a replay that reseeds it must not decide
        // the player's next run.
        fake::state().randomProvider = nullptr;
    }

    // START GAME on the menu, the intro (ENTER as soon as it takes it), play, a game over
    // scoring `score`, then BACKSPACE to the main menu as soon as the game-over screen
    // takes it.
    void PlayARunAndGoToTheMenu(int score) {
        StartFromTheMenu();
        while (Current<PrePlayState>()) {
            if (Scene().readyToStart && fake::state().frame % 2 == 0) fake::Tap(KEY_ENTER);
            Frame();
        }
        ASSERT_NE(Current<MainPlayState>(), nullptr);
        if (score == kLoseItForReal) {
            FlySlowIntoTheMissiles();
        } else {
            fake::Hold(KEY_A);
            RunFor(4.0f);
            fake::Release(KEY_A);
            Session().score = score;
            LoseLastLife();
        }
        RunFor(1.6f);
        fake::Tap(KEY_BACKSPACE);
        Frame();
        ASSERT_NE(Menu(), nullptr);
        fake::MoveMouse(kRestingPointer);
        Frame();
    }

    // A run lost to the missiles alone, which replays exactly (a score set by the test
    // would not).
    void FlySlowIntoTheMissiles() {
        fake::Hold(KEY_S);
        for (int i = 0; i < 10 * 60 * kFps && !Current<GameOverState>(); ++i) Frame();
        fake::Release(KEY_S);
        ASSERT_NE(Current<GameOverState>(), nullptr);
    }

    // Frames of the untouched menu until attract mode starts; how many it took.
    int IdleUntilAttractMode(int mostFrames = 30 * kFps) {
        int frames = 0;
        while (!AttractModeRunning() && frames < mostFrames) {
            Frame();
            ++frames;
        }
        return frames;
    }

    // START GAME, the intro, then a circling pilot until the run's game over: the run's
    // start and every frame of it.
    RunTrace PlayTheComparedRun() {
        StartFromTheMenu();
        RunTrace trace;
        while (Current<PrePlayState>()) {
            if (Scene().readyToStart && fake::state().frame % 2 == 0) fake::Tap(KEY_ENTER);
            Frame();
            trace.frames.push_back(Print());
        }
        fake::Hold(KEY_D);
        fake::HoldButton(MOUSE_BUTTON_LEFT);
        for (int i = 0; i < 8 * kFps && Current<MainPlayState>(); ++i) {
            Frame();
            trace.frames.push_back(Print());
        }
        fake::Release(KEY_D);
        fake::ReleaseButton(MOUSE_BUTTON_LEFT);
        LoseLastLife();
        trace.start = PlayerRuns()->LastRun()->start;
        return trace;
    }

    void StartFromTheMenu() {
        fake::MoveMouse(kStartGameButton);
        Frame();
        fake::TapButton(MOUSE_BUTTON_LEFT);
        Frame();
        ASSERT_EQ(currentScene, &Scene());
    }
    static MainMenuScene* Menu() { return dynamic_cast<MainMenuScene*>(currentScene); }
    RunFingerprint Print() const {
        return Scene().TakeFingerprint(static_cast<std::int32_t>(fake::state().frame));
    }
    static RunStart MenuWorld() {
        return CaptureRunStart(cloudGenerator.get(), cameraObject.get());
    }
    // One frame, and the lines of text it drew, in drawing order.
    std::vector<std::string> TextsOfAFrame() {
        UpdateFrame();
        DrawFrame();
        std::vector<std::string> texts;
        for (const fake::DrawCall& draw : fake::DrawsOf("DrawTextEx")) texts.push_back(draw.text);
        fake::NextFrame();
        return texts;
    }
    // Where `text` was drawn among them; -1 when it was not.
    static int Place(const std::vector<std::string>& texts, const std::string& text) {
        const auto found = std::find(texts.begin(), texts.end(), text);
        return found == texts.end() ? -1 : static_cast<int>(found - texts.begin());
    }
    static bool CaptionIn(const std::vector<std::string>& texts) {
        return std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
            return text.rfind("BEST RUN: ", 0) == 0 || text.rfind("LAST RUN: ", 0) == 0;
        });
    }
    std::set<float> MusicVolumesLastFrame(const std::string& music) const {
        std::set<float> volumes;
        for (const fake::AudioCall& call : frameAudio) {
            if (call.function == "SetMusicVolume" && call.asset == music)
                volumes.insert(call.value);
        }
        return volumes;
    }
    // The volumes the sounds were set to in the last frame.
    std::set<float> SoundVolumesLastFrame() const {
        std::set<float> volumes;
        for (const fake::AudioCall& call : frameAudio) {
            if (call.function == "SetSoundVolume") volumes.insert(call.value);
        }
        return volumes;
    }
    static int Warnings(const std::string& part) {
        const auto& warnings = fake::state().warnings;
        return static_cast<int>(std::count_if(
            warnings.begin(), warnings.end(),
            [&part](const std::string& w) { return w.find(part) != std::string::npos; }));
    }
};

TEST_F(AttractMode, StartsAfterTwentyIdleSecondsWithTheBestRunBehindTheMenu) {
    PlayARunAndGoToTheMenu(250);
    PlayARunAndGoToTheMenu(40);  // the last run, not the best
    const Vector2 viewBefore = cameraObject->camera.target;
    RunFor(kAttractIdleSeconds - 0.5f);
    EXPECT_FALSE(AttractModeRunning());
    EXPECT_FALSE(CaptionIn(TextsOfAFrame()));
    RunFor(0.6f);
    ASSERT_TRUE(AttractModeRunning());
    RunFor(3.0f);
    const std::vector<std::string> texts = TextsOfAFrame();
    ASSERT_NE(Place(texts, "BEST RUN: 250"), -1);
    EXPECT_GT(Place(texts, "START GAME"), Place(texts, "BEST RUN: 250")) << "buttons on top";
    EXPECT_EQ(Place(texts, "REPLAY"), -1) << "the shown run's heads-up display is hidden";
    const Vector2 viewNow = cameraObject->camera.target;
    EXPECT_GT(std::hypot(viewNow.x - viewBefore.x, viewNow.y - viewBefore.y), 1.0f)
        << "the view follows the shown run's fighter";
    EXPECT_EQ(currentScene, Menu()) << "the menu stays the scene that hears the player";
}

// The glow stays under the resting pointer while the view races after the shown fighter.
TEST_F(AttractMode, TheCursorGlowStaysUnderThePointer) {
    PlayARunAndGoToTheMenu(250);
    IdleUntilAttractMode();
    RunFor(4.0f);
    UpdateFrame();
    DrawFrame();
    const std::vector<fake::DrawCall> views = fake::DrawsOf("BeginMode2D");
    ASSERT_FALSE(views.empty());
    float farthest = 0.0f;
    int glowParticles = 0;
    for (const fake::DrawCall& circle : fake::DrawsOf("DrawCircleV")) {
        if (circle.color.r != 255 || circle.color.g != 253 || circle.color.b != 207) continue;
        const Vector2 onScreen = GetWorldToScreen2D(circle.position, views.front().camera);
        farthest = std::max(
            farthest, std::hypot(onScreen.x - kRestingPointer.x, onScreen.y - kRestingPointer.y));
        ++glowParticles;
    }
    fake::NextFrame();
    EXPECT_GT(glowParticles, 0);
    EXPECT_LT(farthest, 12.0f) << "pixels from the pointer";
}

// The player's own runs are untouched: R at the next game over still watches their last run.
// The shown run's sounds play lower than the player set them, and get the player's volume
// back when it stops.
TEST_F(AttractMode, ThePlayersLastRunAndDifficultyAreNotTheShownRuns) {
    PlayARunAndGoToTheMenu(250);
    PlayARunAndGoToTheMenu(40);
    const RunRecord lastRun = *PlayerRuns()->LastRun();
    Scene().targetsDestroyed = 3;
    IdleUntilAttractMode();
    EXPECT_EQ(SoundVolumesLastFrame(), std::set<float>{0.4f}) << "the shown run's sounds, lowered";
    EXPECT_EQ(MusicVolumesLastFrame(kCombatMusic), std::set<float>{0.4f});
    EXPECT_TRUE(MusicVolumesLastFrame(kMenuMusic).empty()) << "the menu's music keeps its level";
    RunFor(5.0f);
    fake::Tap(KEY_LEFT_SHIFT);
    Frame();
    EXPECT_EQ(SoundVolumesLastFrame(), std::set<float>{1.0f}) << "the player's own volume";
    EXPECT_EQ(PlayerRuns()->LastRun()->start.seed, lastRun.start.seed);
    EXPECT_EQ(PlayerRuns()->LastRun()->frames.size(), lastRun.frames.size());
    EXPECT_EQ(Scene().targetsDestroyed, 3);
    EXPECT_FALSE(Scene().ReplayRunning());
}

struct InputCase {
    const char* name;
    std::function<void()> touch;
    std::function<void()> letGo;
};
void PrintTo(const InputCase& c, std::ostream* os) {
    *os << c.name;
}

class AttractModeStops : public AttractMode, public ::testing::WithParamInterface<InputCase> {};

INSTANTIATE_TEST_SUITE_P(
    Inputs, AttractModeStops,
    ::testing::Values(
        // A key the menu has no use for.
        InputCase{"Key", [] { fake::Hold(KEY_LEFT_SHIFT); }, [] { fake::Release(KEY_LEFT_SHIFT); }},
        InputCase{"MenuKey", [] { fake::Hold(KEY_DOWN); }, [] { fake::Release(KEY_DOWN); }},
        InputCase{"PointerMove",
                  [] {
                      fake::MoveMouse(Vector2{905.0f, 302.0f});
                  },
                  [] {}},
        InputCase{"ClickOverNoButton", [] { fake::HoldButton(MOUSE_BUTTON_LEFT); },
                  [] { fake::ReleaseButton(MOUSE_BUTTON_LEFT); }},
        InputCase{"RightClick", [] { fake::HoldButton(MOUSE_BUTTON_RIGHT); },
                  [] { fake::ReleaseButton(MOUSE_BUTTON_RIGHT); }},
        InputCase{"GamepadButton",
                  [] { fake::HoldGamepadButton(0, GAMEPAD_BUTTON_RIGHT_FACE_LEFT); },
                  [] { fake::ReleaseGamepadButton(0, GAMEPAD_BUTTON_RIGHT_FACE_LEFT); }},
        InputCase{"GamepadRightStick",
                  [] { fake::state().gamepads[0].axes[GAMEPAD_AXIS_RIGHT_X] = 0.8f; },
                  [] { fake::state().gamepads[0].axes[GAMEPAD_AXIS_RIGHT_X] = 0.0f; }}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

TEST_P(AttractModeStops, AtOnceAndTheIdleClockStartsOver) {
    fake::PlugGamepad(0);
    PlayARunAndGoToTheMenu(120);
    const int idleFrames = IdleUntilAttractMode();
    ASSERT_TRUE(AttractModeRunning());
    const RunStart menuWorld = MenuWorld();
    RunFor(4.0f);
    ASSERT_FALSE(SameWorld(MenuWorld(), menuWorld)) << "the shown run moved the world";
    GetParam().touch();
    EXPECT_FALSE(CaptionIn(TextsOfAFrame())) << "the frame of the input shows the plain menu";
    EXPECT_FALSE(AttractModeRunning());
    EXPECT_EQ(currentScene, Menu());
    EXPECT_EQ(cameraObject->followTarget, &Player().transform.translation);
    GetParam().letGo();
    // Twenty seconds from the input (the frame that lets go is untouched for a moved
    // pointer only), then it plays again.
    const int framesToAgain = IdleUntilAttractMode();
    EXPECT_GE(framesToAgain, idleFrames - 1);
    EXPECT_LE(framesToAgain, idleFrames + 1);
    EXPECT_TRUE(AttractModeRunning());
}

// A click on START GAME while the run is shown starts a run of the player's own at once.
TEST_F(AttractMode, AClickOnAButtonDoesWhatTheButtonDoes) {
    PlayARunAndGoToTheMenu(120);
    IdleUntilAttractMode();
    RunFor(2.0f);
    fake::MoveMouse(kStartGameButton);
    Frame();
    EXPECT_FALSE(AttractModeRunning());
    fake::TapButton(MOUSE_BUTTON_LEFT);
    Frame();
    EXPECT_EQ(currentScene, &Scene());
    EXPECT_NE(Current<PrePlayState>(), nullptr);
    EXPECT_FALSE(Scene().ReplayRunning());
}

// The options screen over the menu is not the menu left alone.
TEST_F(AttractMode, TheIdleClockCountsOnlyOnThePlainMenu) {
    PlayARunAndGoToTheMenu(120);
    Menu()->OpenOptions();
    RunFor(kAttractIdleSeconds + 5.0f);
    EXPECT_FALSE(AttractModeRunning()) << "not under the options screen";
    fake::Tap(KEY_BACKSPACE);
    Frame();
    ASSERT_FALSE(Menu()->OptionsOpen());
    const int afterOptions = IdleUntilAttractMode();
    EXPECT_GE(afterOptions, static_cast<int>(kAttractIdleSeconds * kFps) - 1);
}

TEST_F(AttractMode, WithoutAnyKeptRunTheMenuStaysAsItIs) {
    PlayARunAndGoToTheMenu(120);
    fake::state().files.erase(kBestRunPath);
    fake::state().files.erase(kLastRunPath);
    RunFor(kAttractIdleSeconds + 10.0f);
    EXPECT_FALSE(AttractModeRunning());
    EXPECT_FALSE(CaptionIn(TextsOfAFrame()));
}

TEST_F(AttractMode, ADamagedBestRunIsSkippedWithOneLogLineForTheLastRun) {
    PlayARunAndGoToTheMenu(250);
    PlayARunAndGoToTheMenu(40);
    std::vector<unsigned char>& best = fake::state().files.at(kBestRunPath);
    best.resize(best.size() / 2);
    fake::state().keepLogsAcrossFrames = true;
    fake::state().warnings.clear();
    IdleUntilAttractMode();
    ASSERT_TRUE(AttractModeRunning());
    RunFor(3.0f);
    EXPECT_NE(Place(TextsOfAFrame(), "LAST RUN: 40"), -1);
    EXPECT_EQ(Warnings("best-run.vlkreplay"), 1);
}

// The shown run plays as R plays it, to its game over without going another way; its world
// rests for a moment, then it starts again from its beginning.
TEST_F(AttractMode, TheShownRunPlaysToItsEndRestsAndStartsAgain) {
    PlayARunAndGoToTheMenu(kLoseItForReal);
    const RunRecord shown = *PlayerRuns()->LastRun();
    fake::state().keepLogsAcrossFrames = true;
    IdleUntilAttractMode();
    // The view still shakes from the last hit for a moment after the run's end.
    const auto framesOfTheRun = static_cast<float>(shown.frames.size() + 1);
    RunFor(framesOfTheRun / kFps + 1.5f);
    const Vector2 atTheEnd = cameraObject->camera.target;
    RunFor(1.0f);
    const Vector2 resting = cameraObject->camera.target;
    EXPECT_LT(std::hypot(resting.x - atTheEnd.x, resting.y - atTheEnd.y), 1.0f)
        << "the fighter is gone and the view rests where the run ended";
    RunFor(1.5f);
    const Vector2 again = cameraObject->camera.target;
    EXPECT_GT(std::hypot(again.x - resting.x, again.y - resting.y), 1.0f)
        << "the run plays again from its beginning";
    EXPECT_TRUE(AttractModeRunning());
    EXPECT_EQ(Warnings("REPLAY: diverged"), 0) << ::testing::PrintToString(fake::state().warnings);
}

// Two games alike up to the menu: in one the best run is shown behind the menu for a while
// before the player comes back; in the other there is nothing to show. From the input on,
// the menu, the clouds, the camera, the seed and the difficulty are the same, and so is
// the run START GAME begins, frame by frame: on the menu a run came back to, and on the
// menu of a game started afresh with the best run of an earlier one.
class AttractModeLeavesNothing : public AttractMode, public ::testing::WithParamInterface<bool> {
protected:
    struct AfterTheMenu {
        RunStart menuWorld;
        int difficulty = 0;
        RunTrace run;
    };

    // `idleFrames`: the frames the menu stood untouched before attract mode began in the
    // game that showed it; found by that game, and then stood by the other.
    AfterTheMenu PlayTheGame(bool attractShown, int& idleFrames) {
        ShutdownGame();
        fake::Reset();
        InitGame();
        PlayARunAndGoToTheMenu(300);
        if (GetParam()) {
            ShutdownGame();
            InitGame();
            RunFrames(2);
        }
        if (attractShown) {
            idleFrames = IdleUntilAttractMode();
            EXPECT_TRUE(AttractModeRunning());
            RunFor(6.0f);
        } else {
            fake::state().files.erase(kBestRunPath);
            fake::state().files.erase(kLastRunPath);
            for (int i = 0; i < idleFrames; ++i) Frame();
        }
        EXPECT_EQ(AttractModeRunning(), attractShown);
        fake::Tap(KEY_LEFT_SHIFT);
        Frame();
        EXPECT_FALSE(AttractModeRunning());
        AfterTheMenu after;
        after.menuWorld = MenuWorld();
        after.difficulty = Scene().targetsDestroyed;
        after.run = PlayTheComparedRun();
        return after;
    }
};

INSTANTIATE_TEST_SUITE_P(Menus, AttractModeLeavesNothing, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "OfAFreshGame" : "BackFromARun");
                         });

TEST_P(AttractModeLeavesNothing, ARunStartedAfterItGoesAsOneStartedWithout) {
    int idleFrames = 0;
    const AfterTheMenu with = PlayTheGame(true, idleFrames);
    const AfterTheMenu without = PlayTheGame(false, idleFrames);
    EXPECT_TRUE(SameWorld(with.menuWorld, without.menuWorld)) << "the menu's clouds and camera";
    EXPECT_EQ(with.difficulty, without.difficulty);
    const RunTrace& a = with.run;
    const RunTrace& b = without.run;
    EXPECT_EQ(a.start.seed, b.start.seed);
    EXPECT_TRUE(SameWorld(a.start, b.start)) << "the world the run found";
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (size_t i = 0; i < a.frames.size(); ++i) {
        RunFingerprint p = a.frames[i];
        RunFingerprint q = b.frames[i];
        p.frame = q.frame = 0;  // the main loop's count runs on through attract mode
        ASSERT_EQ(p, q) << "frame " << i;
    }
}

}  // namespace
