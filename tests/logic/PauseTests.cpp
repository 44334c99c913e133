// Stopping play and going on: P or leaving the window pauses play only, nothing in the run
// moves, counts down or sounds while it is paused, and the first frame after it moves by
// its own time. The pause menu offers RESUME, OPTIONS, MAIN MENU and QUIT GAME to the
// mouse, the keyboard and the gamepad alike. M turns all sound off and on anywhere.
#include <gtest/gtest.h>
#include <raylib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WholeRunSupport.hpp"
#include "effects/Clouds.hpp"
#include "frontend/MainMenuScene.hpp"
#include "gameplay/PauseMenu.hpp"
#include "gameplay/SceneNames.hpp"
#include "replay/RunRecordCodec.hpp"
#include "settings/Settings.hpp"
#include "storage/HighScore.hpp"
#include "ui/Button.hpp"
#include "ui/Label.hpp"

namespace {

// Everything in a run that moves or counts.
struct RunSnapshot {
    Vector3 fighter{};
    float heading = 0.0f;
    float speed = 0.0f;
    float survivalTime = 0.0f;
    int score = 0;
    float flareCooldown = 0.0f;
    float missileCountdown = 0.0f;
    std::vector<Vector3> missiles;
    float shipCountdown = 0.0f;
    Vector2 camera{};
    Vector3 firstCloud{};
    float cameraShake = 0.0f;
};

void ExpectSame(const RunSnapshot& a, const RunSnapshot& b) {
    EXPECT_EQ(a.fighter.x, b.fighter.x);
    EXPECT_EQ(a.fighter.y, b.fighter.y);
    EXPECT_EQ(a.heading, b.heading);
    EXPECT_EQ(a.speed, b.speed);
    EXPECT_EQ(a.survivalTime, b.survivalTime);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.flareCooldown, b.flareCooldown);
    EXPECT_EQ(a.missileCountdown, b.missileCountdown);
    ASSERT_EQ(a.missiles.size(), b.missiles.size());
    for (size_t i = 0; i < a.missiles.size(); ++i) {
        EXPECT_EQ(a.missiles[i].x, b.missiles[i].x);
        EXPECT_EQ(a.missiles[i].y, b.missiles[i].y);
    }
    EXPECT_EQ(a.shipCountdown, b.shipCountdown);
    EXPECT_EQ(a.camera.x, b.camera.x);
    EXPECT_EQ(a.camera.y, b.camera.y);
    EXPECT_EQ(a.firstCloud.y, b.firstCloud.y);
    EXPECT_EQ(a.cameraShake, b.cameraShake);
}

class Pause : public WholeRun {
protected:
    RunSnapshot Snapshot() {
        RunSnapshot snapshot;
        Fighter& fighter = Player();
        snapshot.fighter = fighter.transform.translation;
        snapshot.heading = fighter.heading;
        snapshot.speed = fighter.speed;
        snapshot.survivalTime = Session().survivalTime;
        snapshot.score = Session().score;
        snapshot.flareCooldown = Flares().cooldown;
        snapshot.missileCountdown = Missiles().spawnTimer;
        for (const auto& missile : Missiles().missiles) {
            snapshot.missiles.push_back(missile->transform.translation);
        }
        snapshot.shipCountdown = Ships().spawnTimer;
        snapshot.camera = cameraObject->camera.target;
        snapshot.firstCloud = cloudGenerator->clouds.front()->transform.translation;
        snapshot.cameraShake = cameraObject->shakeAmount;
        return snapshot;
    }
    void Tap(int key) {
        fake::Tap(key);
        Frame();
    }
    // A tap and a frame to let go, so that the same key can be pressed again.
    void Press(int key) {
        Tap(key);
        Frame();
    }
    void TapPad(int button) {
        fake::HoldGamepadButton(0, button);
        Frame();
        fake::ReleaseGamepadButton(0, button);
        Frame();
    }
    // Moves the pointer onto the pause menu's entry, then clicks it.
    void ClickEntry(const char* entry) {
        const Vector3 at = Scene().PauseMenuShown()->Find(entry)->transform.translation;
        fake::MoveMouse(Vector2{at.x, at.y});
        Frame();
        fake::TapButton(MOUSE_BUTTON_LEFT);
        Frame();
    }
    // Where the player is: "playing", "paused", "options" (over the pause), "menu" or "quit".
    std::string Where() {
        if (quitRequested) return "quit";
        if (currentScene == FindScene("MainMenuScene")) return "menu";
        if (Scene().OptionsOpen()) return "options";
        return Scene().IsPaused() ? "paused" : "playing";
    }
    bool PauseShown() { return Scene().FindUIElement<UIElement>(kPauseLabelKey)->visible; }
    int PlayedLastFrame() const {
        int count = 0;
        for (const auto& call : frameAudio) count += call.function == "PlaySound" ? 1 : 0;
        return count;
    }

    // Play with everything under way: turning at full throttle, a flare recharging, a
    // missile chasing, the next launch's warning half a second away, the camera shaking.
    void BusyPlay() {
        StartPlay();
        fake::Hold(KEY_W);
        fake::Hold(KEY_A);
        fake::HoldButton(MOUSE_BUTTON_RIGHT);
        Frame();
        fake::ReleaseButton(MOUSE_BUTTON_RIGHT);
        const Vector3 at = Player().transform.translation;
        Missiles().SpawnMissile(Vector2{at.x + 900.0f, at.y}, Vector2{-1.0f, 0.0f});
        Missiles().spawnTimer = Missiles().alertLead + 0.5f;
        Missiles().alertPlayed = false;
        cameraObject->shakeAmount = 40.0f;
        RunFor(0.2f);
    }
};

TEST_F(Pause, PausedPlayStandsStillAndResumesWithoutATimeJump) {
    BusyPlay();
    const RunSnapshot before = Snapshot();
    Tap(KEY_P);
    EXPECT_TRUE(PauseShown());
    ExpectSame(Snapshot(), before);
    EXPECT_FALSE(Playing(kEngine));
    EXPECT_FALSE(Playing(kCombatMusic));

    // Long and uneven frames while paused (the window dragged, the machine busy).
    fake::state().frameTimes = {0.25f, 0.1f, 1.0f / 30.0f, 0.25f};
    std::vector<fake::AudioCall> pausedSounds;
    for (int i = 0; i < 3 * 60; ++i) {
        // The frame that resumes takes a whole second (set here, it is the next frame's).
        if (i == 3 * 60 - 1) fake::state().frameTimes = {1.0f};
        Frame();
        if (PlayedLastFrame() > 0)
            pausedSounds.insert(pausedSounds.end(), frameAudio.begin(), frameAudio.end());
    }
    ExpectSame(Snapshot(), before);
    EXPECT_TRUE(pausedSounds.empty()) << "the missile warning or a launch sounded while paused";
    EXPECT_TRUE(PauseShown());

    // The frame that resumes takes that second and still moves nothing; the next one moves
    // by its own 1/60 s.
    Tap(KEY_P);
    EXPECT_FALSE(PauseShown());
    ExpectSame(Snapshot(), before);
    EXPECT_TRUE(Playing(kEngine));
    EXPECT_TRUE(Playing(kCombatMusic));
    Frame();
    const RunSnapshot after = Snapshot();
    EXPECT_FLOAT_EQ(after.survivalTime - before.survivalTime, 1.0f / 60.0f);
    EXPECT_NEAR(before.flareCooldown - after.flareCooldown, 1.0f / 60.0f, 1e-5f);
    EXPECT_NEAR(before.missileCountdown - after.missileCountdown, 1.0f / 60.0f, 1e-5f);
    const float moved = Vector3Distance(after.fighter, before.fighter);
    EXPECT_NEAR(moved, before.speed, 0.5f) << "one 1/60 s step at full throttle";
    fake::Release(KEY_W);
    fake::Release(KEY_A);
}

// Losing the window pauses play; getting it back does not resume by itself.
TEST_F(Pause, LeavingTheWindowPausesPlayUntilThePlayerResumes) {
    StartPlay();
    fake::state().windowFocused = false;
    Frame();
    EXPECT_TRUE(Scene().IsPaused());
    fake::state().windowFocused = true;
    RunFor(1.0f);
    EXPECT_TRUE(Scene().IsPaused());
    Tap(KEY_P);
    EXPECT_FALSE(Scene().IsPaused());
}

// A controller pulled out in play pauses it; Start on the controller plugged back resumes.
TEST_F(Pause, PullingOutTheGamepadPausesPlayAndStartResumes) {
    fake::PlugGamepad(0);
    StartPlay();
    fake::HoldGamepadButton(0, GAMEPAD_BUTTON_RIGHT_FACE_DOWN);  // firing with A
    RunFor(0.2f);
    fake::UnplugGamepad(0);
    Frame();
    EXPECT_TRUE(Scene().IsPaused());
    EXPECT_FALSE(Playing(kGun));
    fake::PlugGamepad(0);
    RunFor(0.5f);
    EXPECT_TRUE(Scene().IsPaused());
    fake::HoldGamepadButton(0, GAMEPAD_BUTTON_MIDDLE_RIGHT);
    Frame();
    fake::ReleaseGamepadButton(0, GAMEPAD_BUTTON_MIDDLE_RIGHT);
    EXPECT_FALSE(Scene().IsPaused());
}

// The intro, the game-over screen and the menu have nothing to lose: P and leaving the
// window change nothing there, and their timers run on.
TEST_F(Pause, OnlyPlayPauses) {
    fake::Tap(KEY_P);
    Frame();
    EXPECT_FALSE(currentScene->StandsStill()) << "menu";

    StartIntro();
    const float introTimer = Current<PrePlayState>()->messageTimer;
    Tap(KEY_P);
    fake::state().windowFocused = false;
    Frame();
    EXPECT_FALSE(Scene().IsPaused()) << "intro";
    EXPECT_GT(Current<PrePlayState>()->messageTimer, introTimer);
    fake::state().windowFocused = true;
    Frame();

    PressEnter();
    LoseLastLife();
    Tap(KEY_P);
    EXPECT_FALSE(Scene().IsPaused()) << "game over";
    PlayAgain();
    EXPECT_FALSE(Scene().IsPaused());
}

// The gun stops with the pause, as if the trigger were let go. Let go while paused, it
// stays silent; held through the pause, it fires again at once.
TEST_F(Pause, TheGunFallsSilentWhilePausedAndFollowsTheTriggerAfter) {
    StartPlay();
    fake::HoldButton(MOUSE_BUTTON_LEFT);
    RunFor(0.2f);
    ASSERT_TRUE(Playing(kGun));
    Tap(KEY_P);
    EXPECT_FALSE(Playing(kGun));
    RunFor(0.5f);
    Tap(KEY_P);
    Frame();
    EXPECT_TRUE(Playing(kGun)) << "held through the pause";

    RunFor(0.1f);
    Tap(KEY_P);
    fake::ReleaseButton(MOUSE_BUTTON_LEFT);
    RunFor(0.5f);
    Tap(KEY_P);
    RunFor(0.5f);
    EXPECT_FALSE(Playing(kGun)) << "let go while paused";
}

// M works on every screen, paused or not, with a note in the corner for a moment.
TEST_F(Pause, MTurnsAllSoundOffAndOnAnywhere) {
    const auto noteShown = [] {
        for (const auto& call : fake::DrawsOf("DrawTextEx")) {
            if (call.text == "SOUND OFF" || call.text == "SOUND ON") return call.text;
        }
        return std::string{};
    };
    Tap(KEY_M);
    EXPECT_EQ(fake::state().masterVolume, 0.0f);
    UpdateFrame();
    DrawFrame();
    EXPECT_EQ(noteShown(), "SOUND OFF");
    fake::NextFrame();
    RunFor(1.6f);
    UpdateFrame();
    DrawFrame();
    EXPECT_EQ(noteShown(), "") << "the note goes after a moment";
    fake::NextFrame();

    StartPlay();
    Tap(KEY_P);
    Tap(KEY_M);
    EXPECT_EQ(fake::state().masterVolume, 1.0f);
    EXPECT_TRUE(Scene().IsPaused());
    UpdateFrame();
    DrawFrame();
    EXPECT_EQ(noteShown(), "SOUND ON");
    fake::NextFrame();
}

// ---- The pause menu ----

enum class Way { Mouse, Keyboard, Gamepad };

struct EntryCase {
    const char* entry;
    int index;  // from the top
    Way way;
    const char* leadsTo;
};

class PauseMenuEntry : public Pause, public ::testing::WithParamInterface<EntryCase> {
protected:
    void Choose(const EntryCase& c) {
        switch (c.way) {
            case Way::Mouse:
                ClickEntry(c.entry);
                break;
            case Way::Keyboard:
                for (int i = 0; i <= c.index; ++i) Press(KEY_DOWN);
                Press(KEY_ENTER);
                break;
            case Way::Gamepad:
                for (int i = 0; i <= c.index; ++i) TapPad(GAMEPAD_BUTTON_LEFT_FACE_DOWN);
                TapPad(GAMEPAD_BUTTON_RIGHT_FACE_DOWN);
                break;
        }
    }
};

TEST_P(PauseMenuEntry, LeadsWhereItSays) {
    const EntryCase& c = GetParam();
    fake::PlugGamepad(0);
    StartPlay();
    Tap(KEY_P);
    ASSERT_EQ(Where(), "paused");
    Choose(c);
    EXPECT_EQ(Where(), c.leadsTo);
    quitRequested = false;
}

std::vector<EntryCase> AllEntriesEveryWay() {
    std::vector<EntryCase> cases;
    const EntryCase entries[] = {{"RESUME", 0, Way::Mouse, "playing"},
                                 {"OPTIONS", 1, Way::Mouse, "options"},
                                 {"MAIN MENU", 2, Way::Mouse, "menu"},
                                 {"QUIT GAME", 3, Way::Mouse, "quit"}};
    for (Way way : {Way::Mouse, Way::Keyboard, Way::Gamepad}) {
        for (EntryCase entry : entries) {
            entry.way = way;
            cases.push_back(entry);
        }
    }
    return cases;
}

std::string EntryCaseName(const ::testing::TestParamInfo<EntryCase>& info) {
    const char* ways[] = {"Mouse", "Keyboard", "Gamepad"};
    std::string name = std::string(info.param.entry) + ways[static_cast<int>(info.param.way)];
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
}

INSTANTIATE_TEST_SUITE_P(ByMouseKeyboardAndGamepad, PauseMenuEntry,
                         ::testing::ValuesIn(AllEntriesEveryWay()), EntryCaseName);

// P, Start, BACKSPACE and B resume. Over the options screen P and Start do nothing, and
// BACKSPACE and B close the screen first, leaving play paused.
TEST_F(Pause, TheWaysBackToPlayAndTheOptionsScreenBeforeThem) {
    struct Case {
        KeyOrPadButton input;
        const char* overOptions;  // where the press leaves the player with the options open
    };
    fake::PlugGamepad(0);
    StartPlay();
    for (const Case& c :
         {Case{ByKey("P", KEY_P), "options"}, Case{ByKey("BACKSPACE", KEY_BACKSPACE), "paused"},
          Case{ByPad("Start", GAMEPAD_BUTTON_MIDDLE_RIGHT), "options"},
          Case{ByPad("B", GAMEPAD_BUTTON_RIGHT_FACE_RIGHT), "paused"}}) {
        SCOPED_TRACE(c.input.name);
        const auto press = [&] {
            PressThrough(c.input, [this] { Frame(); });
            Frame();
        };
        Press(KEY_P);
        Press(KEY_DOWN);
        Press(KEY_DOWN);
        Press(KEY_ENTER);
        Frame();
        ASSERT_EQ(Where(), "options");
        press();
        EXPECT_EQ(Where(), c.overOptions);
        if (Scene().OptionsOpen()) Press(KEY_BACKSPACE);
        ASSERT_EQ(Where(), "paused");
        press();
        EXPECT_EQ(Where(), "playing");
        EXPECT_FALSE(PauseShown());
        Frame();
    }
}

// Leaving for the main menu keeps what the run reached, as quitting does; the menu plays
// its music and nothing of the run goes on sounding; START GAME then begins a fresh run.
TEST_F(Pause, MainMenuKeepsTheRunAndStartGameBeginsAFreshOne) {
    constexpr const char* kScorePath = "resources/score.vlk";
    constexpr const char* kLastRunPath = "resources/last-run.vlkreplay";
    fake::state().files[kScorePath] = {5, 0, 0, 0};
    StartPlay();
    RunFor(0.5f);
    Scene().AddScore(40, "TEST POINTS");
    Tap(KEY_P);
    ClickEntry("MAIN MENU");

    ASSERT_EQ(Where(), "menu");
    EXPECT_TRUE(Playing("resources/wave.ogg"));
    for (const char* loop : {kCombatMusic, kEngine, kGun}) EXPECT_FALSE(Playing(loop)) << loop;
    const std::vector<unsigned char>& best = fake::state().files.at(kScorePath);
    EXPECT_EQ(DecodeBestScore(best.data(), best.size()), 40);
    ASSERT_EQ(fake::state().files.count(kLastRunPath), 1u);
    const std::vector<unsigned char>& run = fake::state().files.at(kLastRunPath);
    const DecodedRunRecord kept = DecodeRunRecord(run.data(), run.size());
    ASSERT_TRUE(kept.record) << kept.problem;
    EXPECT_EQ(kept.record->end.score, 40);
    EXPECT_GT(kept.record->end.lives, 0) << "left, not lost";
    RunFor(0.5f);
    EXPECT_EQ(currentScene, FindScene("MainMenuScene")) << "the menu took no click of the pause";

    ClickStartGame();
    ASSERT_EQ(currentScene, &Scene());
    EXPECT_NE(Current<PrePlayState>(), nullptr);
    EXPECT_FALSE(Scene().IsPaused());
    EXPECT_FALSE(Scene().StandsStill());
    EXPECT_FALSE(PauseShown());
    EXPECT_EQ(Session().score, 0);
    RunFor(0.6f);
    PressEnter();
    EXPECT_NE(Current<MainPlayState>(), nullptr);
    EXPECT_TRUE(Playing(kCombatMusic));
}

// The hint under "PAUSED" names the pause keys the player bound; the menu's entries are
// drawn over the veil while paused, and only then.
TEST_F(Pause, ThePauseHintNamesThePlayersOwnKeysOverTheMenu) {
    StartPlay();
    EXPECT_EQ(FindText(TextsDrawn(), "MAIN MENU"), nullptr);
    Tap(KEY_P);
    const std::vector<fake::DrawCall> texts = TextsDrawn();
    EXPECT_NE(FindText(texts, "P or START: resume    ESC: quit"), nullptr);
    for (const char* entry : {"RESUME", "OPTIONS", "MAIN MENU", "QUIT GAME"}) {
        EXPECT_NE(FindText(texts, entry), nullptr) << entry;
    }
    Tap(KEY_P);

    Rebind(gameSettings.bindings, Action::Pause, InputCode{InputCode::Kind::Key, KEY_O});
    Rebind(gameSettings.bindings, Action::Pause,
           InputCode{InputCode::Kind::PadButton, GAMEPAD_BUTTON_RIGHT_FACE_UP});
    fake::state().windowFocused = false;
    Frame();
    fake::state().windowFocused = true;
    ASSERT_TRUE(Scene().IsPaused());
    EXPECT_NE(FindText(TextsDrawn(), "O or Y: resume    ESC: quit"), nullptr);
    gameSettings = Settings{};
}

}  // namespace
