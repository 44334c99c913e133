// Chaos soak: many complete runs with random input, random frame times and random values,
// target ships called in and brought near, restarts at game over and trips through the
// menu and the credits in between, with the game's invariants checked after every frame.
// Play is paused with P and the gamepad's Start, by the window losing its focus or being
// minimised and by a gamepad pulled out; gamepads come and go, the window changes size
// (down to a single pixel) and goes fullscreen, and the sound is muted. Every run that ends
// is watched again with R, now and then fast or cut short, and each frame of the replay
// must match the frame of the run it plays again.
//
// VELKORA_SOAK_FRAMES sets how many frames to play, VELKORA_SOAK_SEED the seed; a failure
// prints the seed, and the same seed replays the same frames exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FakeRaylib.hpp"
#include "app/Game.hpp"
#include "effects/Particles.hpp"
#include "entities/Fighter.hpp"
#include "entities/Flare.hpp"
#include "entities/Missile.hpp"
#include "entities/TargetShip.hpp"
#include "frontend/MainMenuScene.hpp"
#include "gameplay/GameOverState.hpp"
#include "gameplay/GameplayScene.hpp"
#include "gameplay/SceneNames.hpp"
#include "input/PlayerInput.hpp"
#include "input/ScreenFit.hpp"
#include "replay/RunRecordFile.hpp"
#include "scene/SceneRegistry.hpp"
#include "scene/UIElement.hpp"
#include "simulation/RunSimulation.hpp"
#include "simulation/RunVerifier.hpp"

namespace {

constexpr long kDefaultFrames = 700000;
constexpr unsigned kDefaultSeed = 20261215;

// No particle emitter the game builds keeps more than a few hundred particles alive at
// once; 20000 in one scene is far above the busiest moment (every missile exploding
// while the fighter and a target ship smoke) and still catches an emitter that never
// lets its particles die or spawns without limit.
constexpr size_t kParticleBound = 20000;

constexpr const char* kCombatMusic = "resources/music.ogg";
constexpr const char* kEngine = "resources/fighter_engine.ogg";
constexpr const char* kGun = "resources/gun.ogg";

// The file the last run lost is kept in, to be watched again after the game is closed.
constexpr const char* kLastRunFile = "last-run.vlkreplay";

constexpr int kFastReplaySteps = 4;  // recorded frames a frame while F is held
// The gamepads the soak plugs in and pulls out.
constexpr int kSoakGamepads = 2;

using Fingerprints = std::vector<RunFingerprint>;

unsigned long long EnvNumber(const char* name, unsigned long long fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    return std::strtoull(text, nullptr, 10);
}

// The files written so far but the settings: a window resized or made fullscreen is kept
// whenever it happens, during a replay as at any other time.
size_t WritesButSettings() {
    const std::vector<std::string>& log = fake::state().writeLog;
    return static_cast<size_t>(std::count_if(log.begin(), log.end(), [](const std::string& path) {
        return path.find("settings.ini") == std::string::npos;
    }));
}

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

size_t Count(const ParticleEmitter* emitter) {
    return emitter ? emitter->particles.size() : 0;
}

std::string Describe(const RunFingerprint& f) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "{frame %d, score %d, lives %d, at (%.9g, %.9g) heading %.9g, %d missiles, "
                  "%d ships}",
                  f.frame, f.score, f.lives, f.x, f.y, f.heading, f.missiles, f.ships);
    return text;
}

// What the soak went through, so a quiet change cannot make it test less.
struct Coverage {
    int shipsDestroyed = 0;
    int flareLures = 0;  // flares launched with missiles in flight, which then chased them
    int restarts = 0;    // ENTER or the gamepad's Start on the game-over screen
    int creditVisits = 0;
    int gamepadStarts = 0;   // runs started with the gamepad's A on START GAME
    int pausesByKey = 0;     // P or the gamepad's Start in play
    int pausesByWindow = 0;  // the window lost its focus or was minimised in play
    int pausesByUnplug = 0;  // a gamepad pulled out in play
    int resumes = 0;
    int resizes = 0;
    int onePixelWindows = 0;
    int mutes = 0;  // M, either way
    int fullscreenToggles = 0;
    int replaysWatched = 0;
    int replaysFastForwarded = 0;
    int replaysCutShort = 0;
    // Watched to the end at normal speed, every frame compared with the run's and matching.
    int replaysComparedInFull = 0;
    int runsVerified = 0;  // by the verifier, with no window
};

// Counts around the scene's own callables, wrapped once per manager the scene builds.
struct CountShipDestroyed {
    std::function<void()> scenes;
    int* count;
    void operator()() const {
        ++*count;
        scenes();
    }
};
struct CountFlareLure {
    FlareManager::LaunchedCallable scenes;
    const MissileManager* missiles;
    int* count;
    void operator()(Flare* flare) const {
        scenes(flare);
        if (!missiles) return;
        for (const auto& missile : missiles->missiles) {
            if (missile->target == flare) {
                ++*count;
                return;
            }
        }
    }
};

// What the soak did to a run behind the player's back (a target ship called in, or one
// brought over the fighter), and before which of the run's frames: a replay of the run
// must be given the same help before the same frame.
struct Nudge {
    size_t beforeFrame = 0;
    bool callShip = false;  // otherwise the ship on the field is brought to the fighter
};

// The run being played, as its record must hold it: the frame that built it, then every
// frame that moved it, to its game over.
struct LiveRun {
    bool open = false;
    Fingerprints prints;
    std::vector<Nudge> nudges;
    size_t fileLogBefore = 0;  // the file work done before the run was built
};

// A replay being watched, compared step by step with the run it plays again.
struct ReplayCheck {
    bool active = false;
    long step = -1;  // the run's last frame the replay has played; the build frame is 0
    int compared = 0;
    bool matched = true;
    bool fast = false;
    bool divergenceLogged = false;
    size_t writesBefore = 0;
    size_t nextNudge = 0;
};

// The state before a frame that the checks after it compare with.
struct FrameBefore {
    bool live = false;       // the gameplay scene shows a run the player plays
    bool replaying = false;  // the gameplay scene shows a replay
    bool inPlay = false;     // live, past the intro and before the game over
    bool paused = false;
    bool optionsOpen = false;  // the options screen over the pause hears every key
    bool windowLeft = false;   // the soak took the focus away or minimised the window
    bool gamepadPulled = false;
    RunFingerprint print;
    float survivalTime = 0.0f;
};

class ChaosSoak : public ::testing::Test {
protected:
    void SetUp() override {
        seed = static_cast<unsigned>(EnvNumber("VELKORA_SOAK_SEED", kDefaultSeed));
        frames = static_cast<long>(EnvNumber("VELKORA_SOAK_FRAMES", kDefaultFrames));
        rng.seed(seed);
        fake::Reset();
        // Nothing here reads the logs: recording 700 000 frames of calls only costs time.
        fake::state().recordCalls = false;
        fake::state().logStrings = false;
        fake::state().keepLogsAcrossFrames = false;
        // The game's random values come from raylib's generator, seeded here as raylib
        // seeds it from the clock; every run then seeds it again from a value it draws.
        fake::state().randomSeed = seed;
        quitRequested = false;
        InitGame();
        menu = FindScene("MainMenuScene");
        credits = FindScene("CreditScene");
        gameplay = static_cast<GameplayScene*>(FindScene("GameplayScene"));
    }

    std::string Where() const {
        std::string where = "seed " + std::to_string(seed) + " (VELKORA_SOAK_SEED), frame " +
                            std::to_string(played);
        where += currentScene == gameplay ? ", " + StateName() : ", off the gameplay scene";
        if (replay.active) where += ", replay step " + std::to_string(replay.step);
        if (live.open) where += ", run frame " + std::to_string(live.prints.size());
        return where;
    }

    bool Chance(double p) { return std::bernoulli_distribution(p)(rng); }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

    std::string StateName() const {
        const GameplayState* state = gameplay->stateMachine->currentState.get();
        return state ? state->name : "";
    }
    bool AtGameOver() const {
        return currentScene == gameplay && !gameplay->ReplayRunning() &&
               StateName() == "GameOverState";
    }

    // Mostly steady rates from 144 down to 30 fps, now and then a spike up to a second.
    float NextFrameTime() {
        if (played == 0) return 0.0f;
        const int pick = Between(0, 199);
        if (pick < 60) return 1.0f / 60.0f;
        if (pick < 100) return 1.0f / 144.0f;
        if (pick < 130) return 1.0f / 30.0f;
        if (pick < 194) return std::uniform_real_distribution<float>(1.0f / 144.0f, 0.05f)(rng);
        if (pick < 199) return std::uniform_real_distribution<float>(0.05f, 0.25f)(rng);
        return std::uniform_real_distribution<float>(0.25f, 1.0f)(rng);
    }

    // ---- Input ----

    static void Toggle(int key) {
        if (fake::state().keysDown.count(key)) {
            fake::Release(key);
        } else {
            fake::Hold(key);
        }
    }
    static void ToggleButton(int button) {
        if (fake::state().buttonsDown.count(button)) {
            fake::ReleaseButton(button);
        } else {
            fake::HoldButton(button);
        }
    }

    // Quiet input never restarts a run or starts or ends a replay: no ENTER, no R, and on
    // the gamepads no Start, no Y and no right bumper (which also fast-forwards).
    void RandomInput(bool quiet = false) {
        if (OptionsOpen()) {
            CloseTheOptions();
            return;
        }
        for (int key : {KEY_W, KEY_A, KEY_S, KEY_D, KEY_ENTER, KEY_SPACE}) {
            if (quiet && key == KEY_ENTER) continue;
            if (Chance(0.05)) Toggle(key);
        }
        for (int button : {MOUSE_BUTTON_LEFT, MOUSE_BUTTON_RIGHT}) {
            if (Chance(0.03)) ToggleButton(button);
        }
        // Paused play is left soon, or the soak would mostly watch a still picture.
        if (Chance(gameplay->IsPaused() ? 0.03 : 0.001)) fake::Tap(KEY_P);
        if (Chance(0.0005)) fake::Tap(KEY_M);
        if (Chance(0.0003)) fake::Tap(KEY_F11);
        RandomMouse();
        RandomGamepads(quiet);
        RandomWindow();
    }

    void RandomMouse() {
        Vector2 mouse = fake::state().mousePosition;
        std::normal_distribution<float> step(0.0f, 25.0f);
        const auto width = static_cast<float>(GetScreenWidth());
        const auto height = static_cast<float>(GetScreenHeight());
        mouse.x = std::fmin(std::fmax(mouse.x + step(rng), -50.0f), width + 50.0f);
        mouse.y = std::fmin(std::fmax(mouse.y + step(rng), -50.0f), height + 50.0f);
        fake::MoveMouse(mouse);
    }

    static bool Plugged(int pad) { return fake::state().gamepads[pad].available; }
    static bool AnyGamepad() {
        for (int pad = 0; pad < kSoakGamepads; ++pad) {
            if (Plugged(pad)) return true;
        }
        return false;
    }

    void PlugOrPull(int pad) {
        if (Plugged(pad)) {
            fake::UnplugGamepad(pad);
            gamepadPulled = true;
        } else {
            fake::PlugGamepad(pad);
        }
    }

    // Pressed for the next frame only, as a key is tapped.
    void TapGamepadButton(int pad, int button) {
        if (fake::state().gamepads[pad].buttonsDown.count(button)) return;
        fake::HoldGamepadButton(pad, button);
        gamepadTaps.push_back({pad, button});
    }
    void LetGoOfGamepadTaps() {
        for (const auto& [pad, button] : gamepadTaps) fake::ReleaseGamepadButton(pad, button);
        gamepadTaps.clear();
    }

    // Controllers come and go; one plugged in gets its buttons, stick and triggers pushed.
    void RandomGamepads(bool quiet) {
        for (int pad = 0; pad < kSoakGamepads; ++pad) {
            if (Chance(0.0007)) PlugOrPull(pad);
            if (!Plugged(pad)) continue;
            fake::Gamepad& gamepad = fake::state().gamepads[pad];
            for (int button : {GAMEPAD_BUTTON_RIGHT_FACE_DOWN, GAMEPAD_BUTTON_RIGHT_FACE_RIGHT,
                               GAMEPAD_BUTTON_LEFT_TRIGGER_1, GAMEPAD_BUTTON_RIGHT_TRIGGER_1,
                               GAMEPAD_BUTTON_LEFT_FACE_LEFT, GAMEPAD_BUTTON_LEFT_FACE_RIGHT,
                               GAMEPAD_BUTTON_LEFT_FACE_UP, GAMEPAD_BUTTON_LEFT_FACE_DOWN}) {
                if (quiet && button == GAMEPAD_BUTTON_RIGHT_TRIGGER_1) {
                    gamepad.buttonsDown.erase(button);
                    continue;
                }
                if (!Chance(0.02)) continue;
                if (gamepad.buttonsDown.count(button)) {
                    fake::ReleaseGamepadButton(pad, button);
                } else {
                    fake::HoldGamepadButton(pad, button);
                }
            }
            if (!quiet && Chance(gameplay->IsPaused() ? 0.02 : 0.0005)) {
                TapGamepadButton(pad, GAMEPAD_BUTTON_MIDDLE_RIGHT);
            }
            for (int axis : {GAMEPAD_AXIS_LEFT_X, GAMEPAD_AXIS_LEFT_Y}) {
                if (Chance(0.03)) {
                    gamepad.axes[axis] =
                        Chance(0.4) ? 0.0f
                                    : std::uniform_real_distribution<float>(-1.0f, 1.0f)(rng);
                }
            }
            for (int axis : {GAMEPAD_AXIS_LEFT_TRIGGER, GAMEPAD_AXIS_RIGHT_TRIGGER}) {
                if (Chance(0.02)) gamepad.axes[axis] = Chance(0.5) ? -1.0f : 1.0f;
            }
        }
    }

    // The window loses its focus (now and then minimised) for a while, changes its size,
    // down to a single pixel, and comes back.
    void RandomWindow() {
        fake::State& s = fake::state();
        if (windowAwayFrames > 0 && --windowAwayFrames == 0) {
            s.windowFocused = true;
            s.windowMinimized = false;
        } else if (windowAwayFrames == 0 && Chance(0.0015)) {
            windowAwayFrames = Between(1, 90);
            s.windowFocused = false;
            s.windowMinimized = Chance(0.3);
            windowLeft = true;
        }
        if (Chance(0.0015)) RandomResize();
    }

    void RandomResize() {
        const int pick = Between(0, 9);
        if (pick < 5) {
            fake::ResizeWindow(Between(640, 2560), Between(360, 1440));
        } else if (pick < 7) {
            fake::ResizeWindow(Between(1, 200), Between(1, 120));
        } else if (pick < 8) {
            fake::ResizeWindow(1, 1);
            ++coverage.onePixelWindows;
        } else {
            fake::ResizeWindow(1280, 720);
        }
        ++coverage.resizes;
    }

    // A random press may open the options screen, over the menu or the pause: it is closed
    // again with hands off everything else, as random settings (fullscreen, the bindings)
    // would change what the soak's own keys and clicks do. Each BACKSPACE is a fresh press.
    bool OptionsOpen() const {
        return gameplay->OptionsOpen() || static_cast<MainMenuScene*>(menu)->OptionsOpen();
    }
    void CloseTheOptions() {
        LetGoOfEverything();
        if (played % 2 == 0) fake::Tap(KEY_BACKSPACE);
    }
    void CloseAnyOptions() {
        for (int i = 0; i < 10 && OptionsOpen(); ++i) {
            CloseTheOptions();
            RunFrame();
        }
        EXPECT_FALSE(OptionsOpen()) << "BACKSPACE closes the options, " << Where();
    }

    void LetGoOfEverything() {
        for (int key : {KEY_W, KEY_A, KEY_S, KEY_D, KEY_ENTER, KEY_SPACE, KEY_F}) {
            if (fake::state().keysDown.count(key)) fake::Release(key);
        }
        for (int button : {MOUSE_BUTTON_LEFT, MOUSE_BUTTON_RIGHT}) {
            if (fake::state().buttonsDown.count(button)) fake::ReleaseButton(button);
        }
        for (int pad = 0; pad < kSoakGamepads; ++pad) {
            fake::state().gamepads[pad].buttonsDown.clear();
            for (float& axis : fake::state().gamepads[pad].axes) axis = 0.0f;
        }
    }

    // ---- Frames ----

    void RunFrame() {
        NudgeRun();
        const FrameBefore before = Before();
        fake::state().frameTime = NextFrameTime();
        UpdateFrame();
        BeginDrawing();
        DrawFrame();
        EndDrawing();
        ++played;
        LetGoOfGamepadTaps();
        // A random click may land on "QUIT GAME"; the soak has no loop to end.
        quitRequested = false;
        CheckInvariants(before);
        windowLeft = false;
        gamepadPulled = false;
    }

    FrameBefore Before() const {
        FrameBefore before;
        const bool showing = currentScene == gameplay;
        before.replaying = showing && gameplay->ReplayRunning();
        before.live = showing && !before.replaying;
        before.inPlay = before.live && StateName() == "MainPlayState";
        before.paused = gameplay->IsPaused();
        before.optionsOpen = gameplay->OptionsOpen();
        before.windowLeft = windowLeft;
        before.gamepadPulled = gamepadPulled;
        if (before.live) {
            before.print = gameplay->TakeFingerprint(0);
            before.survivalTime = gameplay->stateMachine->gameplaySession->survivalTime;
        }
        return before;
    }

    void WanderFrames(int count, bool quiet = false) {
        for (int i = 0; i < count && !HasFailure(); ++i) {
            RandomInput(quiet);
            RunFrame();
        }
    }

    // Random frames on the menu or the credits, until a random click or the gamepad's A
    // leaves them: the run that may start is left at once, before it can be paused.
    void WanderOn(Scene* scene) {
        const int count = Between(1, 120);
        for (int i = 0; i < count && currentScene == scene && !HasFailure(); ++i) {
            RandomInput();
            RunFrame();
        }
    }

    // ---- Target ships brought in ----

    // Random input rarely lives the 40 seconds to the first target ship, let alone flies
    // 13 000 units to it: now and then a ship is called in at once, and one on the field
    // is brought over the fighter, into the line of its gun. A replay gets the same help
    // before the same frames.
    void NudgeRun() {
        if (replay.active) return NudgeReplay();
        if (!live.open || currentScene != gameplay || gameplay->IsPaused()) return;
        auto* ships = gameplay->FindGameObject<BossManager>("BossEngage");
        if (!ships) return;
        Nudge nudge{live.prints.size(), false};
        if (!ships->target && ships->engagementsEnabled && Chance(0.002)) {
            nudge.callShip = true;
        } else if (!(ships->target && Chance(0.005))) {
            return;
        }
        Apply(nudge);
        live.nudges.push_back(nudge);
    }

    // The next frame plays recorded frame replay.step + 1 (the build frame is 0).
    void NudgeReplay() {
        while (replay.nextNudge < endedRun.nudges.size() &&
               endedRun.nudges[replay.nextNudge].beforeFrame <=
                   static_cast<size_t>(replay.step + 1)) {
            Apply(endedRun.nudges[replay.nextNudge++]);
        }
    }

    // Whether the next kFastReplaySteps frames of the replay need no help.
    bool NoNudgeWithinFastStep() const {
        if (replay.nextNudge >= endedRun.nudges.size()) return true;
        const size_t next = endedRun.nudges[replay.nextNudge].beforeFrame;
        return next > static_cast<size_t>(replay.step + kFastReplaySteps);
    }

    void Apply(const Nudge& nudge) {
        auto* ships = gameplay->FindGameObject<BossManager>("BossEngage");
        auto* fighter = gameplay->FindGameObject<Fighter>("playerFighter");
        if (!ships || !fighter) return;
        if (nudge.callShip) {
            ships->spawnTimer = 0.0f;
        } else if (ships->target) {
            ships->target->transform.translation = fighter->transform.translation;
        }
    }

    // ---- The menu, the credits and starting a run ----

    // A point of the 1280 x 720 frame in the window's pixels, wherever the window shows it.
    static Vector2 OnWindow(Vector2 framePoint) {
        const ScreenFit fit = FitFrameToWindow(GetScreenWidth(), GetScreenHeight());
        return Vector2{fit.area.x + framePoint.x * fit.scale,
                       fit.area.y + framePoint.y * fit.scale};
    }

    // Clicks at a button's place in the frame: pointer there, then a press of its own.
    void ClickAt(Vector2 framePoint) {
        CloseAnyOptions();
        LetGoOfEverything();
        fake::MoveMouse(OnWindow(framePoint));
        RunFrame();
        fake::TapButton(MOUSE_BUTTON_LEFT);
        RunFrame();
        RunFrame();
    }

    // The pointer's nudge takes the focus back; the d-pad's first push lands on START GAME,
    // and A presses it.
    void StartWithGamepad() {
        CloseAnyOptions();
        LetGoOfEverything();
        if (!AnyGamepad()) fake::PlugGamepad(0);
        const int pad = Plugged(0) ? 0 : 1;
        fake::MoveMouse(
            Vector2{fake::state().mousePosition.x + 1.0f, fake::state().mousePosition.y});
        RunFrame();
        TapGamepadButton(pad, GAMEPAD_BUTTON_LEFT_FACE_DOWN);
        RunFrame();
        TapGamepadButton(pad, GAMEPAD_BUTTON_RIGHT_FACE_DOWN);
        RunFrame();
        if (currentScene == gameplay) ++coverage.gamepadStarts;
    }

    // A trip through the menu and the credits, ending with "START GAME". The pause menu's
    // MAIN MENU is left to chance, so the test switches the scene itself. A player
    // who clicks buttons has a window large enough to see them.
    void VisitMenuAndCredits() {
        if (currentScene != menu) ChangeScene(menu);
        WanderOn(menu);
        if (GetScreenWidth() < 640 || GetScreenHeight() < 360) RandomResize();
        if (GetScreenWidth() < 640 || GetScreenHeight() < 360) fake::ResizeWindow(1280, 720);
        // Random clicks may already have pressed a button; come back to the menu.
        if (currentScene != menu) ChangeScene(menu);
        ClickAt(Vector2{640.0f, 520.0f});  // "CREDITS"
        EXPECT_EQ(currentScene, credits) << Where();
        if (currentScene == credits) ++coverage.creditVisits;
        WanderOn(credits);
        if (currentScene == credits) {
            ClickAt(Vector2{640.0f, 300.0f});  // a click anywhere leaves
        } else if (currentScene != menu) {
            ChangeScene(menu);  // a random click left the credits and then pressed a button
        }
        EXPECT_EQ(currentScene, menu) << Where();
        if (Chance(0.3)) {
            StartWithGamepad();
        } else {
            ClickAt(Vector2{640.0f, 450.0f});  // "START GAME"
        }
        EXPECT_EQ(currentScene, gameplay) << Where();
        lastScore = 0;
    }

    // ---- Watching the run just lost ----

    void SetFastForward(bool on) {
        const int pad = Plugged(0) ? 0 : (Plugged(1) ? 1 : -1);
        if (!on) {
            fake::Release(KEY_F);
            for (int p = 0; p < kSoakGamepads; ++p) {
                fake::ReleaseGamepadButton(p, GAMEPAD_BUTTON_RIGHT_TRIGGER_1);
            }
        } else if (fastWithGamepad && pad >= 0) {
            fake::HoldGamepadButton(pad, GAMEPAD_BUTTON_RIGHT_TRIGGER_1);
        } else {
            fake::Hold(KEY_F);
        }
    }

    // R (or the gamepad's Y) both starts a replay and ends it; ENTER and Start end it too.
    void PressReplayKey(bool orEnter) {
        const int pad = Plugged(0) ? 0 : (Plugged(1) ? 1 : -1);
        const int pick = Between(0, orEnter ? 3 : 1);
        if (pad >= 0 && pick == 1) {
            TapGamepadButton(pad, GAMEPAD_BUTTON_RIGHT_FACE_UP);
        } else if (pad >= 0 && pick == 3) {
            TapGamepadButton(pad, GAMEPAD_BUTTON_MIDDLE_RIGHT);
        } else {
            fake::Tap(pick >= 2 ? KEY_ENTER : KEY_R);
        }
    }

    // The game-over screen for a moment, then R; the replay is watched with the player
    // pressing what must change nothing, now and then sped up and now and then cut short.
    void WatchTheRunJustLost() {
        if (fake::state().keysDown.count(KEY_ENTER)) fake::Release(KEY_ENTER);
        // At least one frame: R or Y just pressed to end a replay must be seen let go
        // before it can be pressed again.
        WanderFrames(Between(1, 45), true);
        if (HasFailure()) return;
        EXPECT_TRUE(AtGameOver()) << "nothing quiet leaves the game-over screen, " << Where();
        if (!AtGameOver()) return;
        PressReplayKey(false);
        RunFrame();
        EXPECT_TRUE(gameplay->ReplayRunning())
            << "R at the game-over screen watches the run just lost, " << Where();
        const auto length = static_cast<long>(endedRun.prints.size());
        const long cutAt = Chance(0.2) ? Between(0, static_cast<int>(length)) : -1;
        const long fastFrom = Chance(0.25) ? Between(0, static_cast<int>(length)) : -1;
        fastWithGamepad = Chance(0.3);
        for (long i = 0; gameplay->ReplayRunning() && !HasFailure(); ++i) {
            RandomInput(true);
            SetFastForward(fastFrom >= 0 && i >= fastFrom && NoNudgeWithinFastStep());
            if (i == cutAt) PressReplayKey(true);
            RunFrame();
            if (i > length + 2) {
                ADD_FAILURE() << "the replay never ends, " << Where();
                break;
            }
        }
        SetFastForward(false);
    }

    // ---- Checks after every frame ----

    void CheckInvariants(const FrameBefore& before) {
        const Camera2D& camera = cameraObject->camera;
        EXPECT_TRUE(Finite(camera.target) && Finite(camera.offset)) << Where();
        EXPECT_TRUE(std::isfinite(camera.rotation) && std::isfinite(camera.zoom)) << Where();
        EXPECT_GT(camera.zoom, 0.0f) << Where();
        EXPECT_TRUE(std::isfinite(cameraObject->targetZoom)) << Where();
        // The camera follows nothing or the gameplay scene's current fighter, whichever
        // scene is showing.
        auto* fighter = gameplay->FindGameObject<Fighter>("playerFighter");
        const Vector3* target = cameraObject->followTarget;
        EXPECT_TRUE(target == nullptr || (fighter && target == &fighter->transform.translation))
            << "camera follows a stale object, " << Where();
        EXPECT_TRUE(Finite(playerInput.pointer) && Finite(playerInput.pointerDelta))
            << "the pointer in a " << GetScreenWidth() << " x " << GetScreenHeight() << " window, "
            << Where();
        CheckWindowAndSound();
        NoteWarnings();
        if (currentScene == gameplay) {
            CheckGameplay(before);
            return;
        }
        EXPECT_FALSE(gameplay->ReplayRunning()) << "a replay runs off screen, " << Where();
        EXPECT_FALSE(gameplay->IsPaused()) << Where();
        live.open = false;  // the soak left the run it had just started
        if (currentScene == menu) {
            auto* mainMenu = static_cast<MainMenuScene*>(menu);
            size_t particles = Count(mainMenu->cursorEmitter.get());
            for (const auto& burst : mainMenu->clickBursts) particles += Count(burst.get());
            maxParticles = std::max(maxParticles, particles);
            EXPECT_LE(particles, kParticleBound) << Where();
        }
    }

    // M and F11 work on every screen, paused or not, replay or not.
    void CheckWindowAndSound() {
        if (playerInput.mutePressed) {
            muted = !muted;
            ++coverage.mutes;
        }
        EXPECT_EQ(fake::state().masterVolume, muted ? 0.0f : 1.0f) << Where();
        if (playerInput.fullscreenPressed) {
            fullscreen = !fullscreen;
            ++coverage.fullscreenToggles;
        }
        EXPECT_EQ(fake::state().borderlessWindowed, fullscreen) << Where();
    }

    // The game warns of a replay gone astray; anything else it warns of is listed at the end.
    void NoteWarnings() {
        std::vector<std::string>& warnings = fake::state().warnings;
        for (const std::string& warning : warnings) {
            if (warning.find("REPLAY: diverged") != std::string::npos) {
                replay.divergenceLogged = true;
            } else if (otherWarnings.size() < 20) {
                otherWarnings.insert(warning);
            }
        }
        warnings.clear();
    }

    void CheckGameplay(const FrameBefore& before) {
        const GameplaySession* session = gameplay->stateMachine->gameplaySession.get();
        ASSERT_NE(session, nullptr) << Where();
        const std::string stateName = StateName();
        // A new run starts with a new session; leaving game over marks it too, since a new
        // session may land at the old one's address.
        if (session != lastSession || (lastState == "GameOverState" && stateName != lastState)) {
            lastScore = 0;
        }
        lastSession = session;
        lastState = stateName;
        if (stateName == "GameOverState") sawGameOver = true;

        EXPECT_GE(session->lives, 0) << Where();
        EXPECT_LE(session->lives, 3) << Where();
        EXPECT_GE(session->score, lastScore) << "score went down, " << Where();
        lastScore = session->score;
        EXPECT_TRUE(std::isfinite(session->survivalTime)) << Where();

        const bool built = CountThroughCallables();
        CheckObjects();
        CheckPause(before);
        if (before.replaying || gameplay->ReplayRunning() || replay.active) {
            FollowReplay();
        } else {
            FollowLiveRun(built);
        }
    }

    void CheckObjects() {
        auto* fighter = gameplay->FindGameObject<Fighter>("playerFighter");
        size_t particles = 0;
        if (fighter) {
            EXPECT_TRUE(Finite(fighter->transform.translation)) << Where();
            EXPECT_TRUE(std::isfinite(fighter->heading) && std::isfinite(fighter->bank)) << Where();
            EXPECT_TRUE(Finite(fighter->localVelocity)) << Where();
            particles += Count(fighter->smoke.get());
        }
        if (auto* missiles = gameplay->FindGameObject<MissileManager>("MissileManager")) {
            EXPECT_LE(missiles->missiles.size(), 5u) << Where();
            for (const auto& missile : missiles->missiles) {
                EXPECT_TRUE(Finite(missile->transform.translation)) << Where();
                EXPECT_TRUE(std::isfinite(missile->angle) && Finite(missile->direction)) << Where();
            }
            for (const auto& burst : missiles->bursts) particles += Count(burst.get());
        }
        // A single flare and a single ship are held in one pointer each: at most one by
        // construction; what is checked is that they stay sound.
        if (auto* flares = gameplay->FindGameObject<FlareManager>("FlareManager")) {
            if (flares->flare) {
                EXPECT_TRUE(Finite(flares->flare->transform.translation)) << Where();
                EXPECT_TRUE(Finite(flares->flare->velocity)) << Where();
            }
            particles += Count(flares->burst.get());
        }
        if (auto* ships = gameplay->FindGameObject<BossManager>("BossEngage")) {
            if (ships->target) {
                EXPECT_TRUE(Finite(ships->target->transform.translation)) << Where();
                particles += Count(ships->target->smoke.get());
            }
            particles += Count(ships->explosion.get());
        }
        maxParticles = std::max(maxParticles, particles);
        EXPECT_LE(particles, kParticleBound) << Where();
    }

    // Wraps the callables of managers the scene built since the last frame; true when it
    // found a new run's managers, so the run was built in this frame. What a replay does
    // again is not counted twice.
    bool CountThroughCallables() {
        bool built = false;
        int* shipsDestroyed = replay.active ? &replayedCounts : &coverage.shipsDestroyed;
        int* flareLures = replay.active ? &replayedCounts : &coverage.flareLures;
        auto* ships = gameplay->FindGameObject<BossManager>("BossEngage");
        if (ships && ships->onTargetDestroyed &&
            !ships->onTargetDestroyed.target<CountShipDestroyed>()) {
            ships->onTargetDestroyed = CountShipDestroyed{ships->onTargetDestroyed, shipsDestroyed};
            built = true;
        }
        auto* flares = gameplay->FindGameObject<FlareManager>("FlareManager");
        if (flares && flares->onFlareLaunched &&
            !flares->onFlareLaunched.target<CountFlareLure>()) {
            flares->onFlareLaunched = CountFlareLure{
                flares->onFlareLaunched, gameplay->FindGameObject<MissileManager>("MissileManager"),
                flareLures};
        }
        return built;
    }

    // ---- Pause ----

    // Only play pauses: P or Start, the window lost or minimised, a gamepad pulled out. P
    // or Start resumes, and so do BACKSPACE, B and the pause menu's RESUME (a click, ENTER
    // or A), never while the options screen is open over it; a frame that stands still
    // moves nothing in the run, and nothing of the run sounds while it is paused.
    void CheckPause(const FrameBefore& before) {
        const bool paused = gameplay->IsPaused();
        const bool awayNow = before.windowLeft || before.gamepadPulled;
        if (paused) {
            EXPECT_EQ(StateName(), "MainPlayState") << "only play pauses, " << Where();
            EXPECT_FALSE(gameplay->ReplayRunning()) << "a replay never pauses, " << Where();
            EXPECT_EQ(fake::state().playingMusic.count(kCombatMusic) +
                          fake::state().playingMusic.count(kEngine) +
                          fake::state().playingMusic.count(kGun),
                      0u)
                << "paused play sounds, " << Where();
        }
        if (auto* label = gameplay->FindUIElement<UIElement>(kPauseLabelKey)) {
            EXPECT_EQ(label->visible, paused) << Where();
        }
        if (before.paused) {
            const bool resumeAsked =
                !before.optionsOpen && (playerInput.pausePressed || playerInput.menuBack ||
                                        playerInput.menuPress || playerInput.pointerPressed);
            if (!resumeAsked) {
                EXPECT_TRUE(paused) << "only the player resumes, " << Where();
            }
            if (!before.optionsOpen && (playerInput.pausePressed || playerInput.menuBack)) {
                EXPECT_FALSE(paused) << "P, Start, BACKSPACE or B resumes, " << Where();
            }
            if (!paused) ++coverage.resumes;
        } else if (before.inPlay) {
            EXPECT_EQ(paused, playerInput.pausePressed || awayNow) << Where();
            if (paused) CountPause(before);
        } else {
            EXPECT_FALSE(paused) << "only play pauses, " << Where();
        }
        if (before.live && currentScene == gameplay && gameplay->StandsStill()) {
            const RunFingerprint now = gameplay->TakeFingerprint(0);
            EXPECT_TRUE(now == before.print)
                << "a frame that stands still moved the run from " << Describe(before.print)
                << " to " << Describe(now) << ", " << Where();
            EXPECT_EQ(gameplay->stateMachine->gameplaySession->survivalTime, before.survivalTime)
                << Where();
        }
    }

    void CountPause(const FrameBefore& before) {
        if (playerInput.pausePressed) {
            ++coverage.pausesByKey;
        } else if (before.gamepadPulled) {
            ++coverage.pausesByUnplug;
        } else {
            ++coverage.pausesByWindow;
        }
    }

    // ---- The run and its replay ----

    RunFingerprint Print(size_t frame) const {
        return gameplay->TakeFingerprint(static_cast<std::int32_t>(frame));
    }

    // The frame that built a run, then every frame that moved it, to its game over.
    void FollowLiveRun(bool built) {
        if (built) {
            live = LiveRun{true, {Print(0)}, {}, fake::state().fileLog.size()};
            ++runsStarted;
            return;
        }
        if (!live.open || gameplay->StandsStill()) return;
        live.prints.push_back(Print(live.prints.size()));
        if (StateName() != "GameOverState") return;
        live.open = false;
        endedRun = std::move(live);
        runJustEnded = true;
        const RunRecord* record = PlayerRuns()->LastRun();
        ASSERT_NE(record, nullptr) << "the run just lost is kept, " << Where();
        EXPECT_EQ(record->frames.size() + 1, endedRun.prints.size())
            << "the record holds the build frame and every frame the run moved, " << Where();
        EXPECT_TRUE(LastRunSavedSince(endedRun.fileLogBefore))
            << "the run just lost is kept as the last run's file, " << Where();
        VerifyEndedRun(*record);
    }

    // A run the soak left alone (no ship called, none moved onto the fighter) replays to its
    // own end in the verifier's world, with no window, as in the game.
    void VerifyEndedRun(const RunRecord& record) {
        if (!endedRun.nudges.empty()) return;
        const std::vector<unsigned char> file = EncodeRunRecord(record);
        const VerificationReport report = VerifyReplay(file.data(), file.size());
        EXPECT_EQ(report.verdict, Verdict::Verified) << report.reason << ", " << Where();
        EXPECT_EQ(report.score, endedRun.prints.back().score) << Where();
        ++coverage.runsVerified;
    }

    // A save of the last run's file (written, or renamed over it) that did not fail.
    static bool LastRunSavedSince(size_t fileLogBefore) {
        const std::vector<std::string>& log = fake::state().fileLog;
        const std::string file = kLastRunFile;
        for (size_t i = fileLogBefore; i < log.size(); ++i) {
            const std::string& entry = log[i];
            const bool load = entry.rfind("LoadFileData", 0) == 0;
            if (!load && entry.size() >= file.size() &&
                entry.compare(entry.size() - file.size(), file.size(), file) == 0) {
                return true;
            }
        }
        return false;
    }

    void FollowReplay() {
        const bool running = gameplay->ReplayRunning();
        if (!replay.active) {
            if (running) BeginReplayCheck();
            return;
        }
        if (running) {
            CompareReplayStep();
            return;
        }
        EndReplayCheck();
    }

    // The frame that pressed R only asks for the replay: its first step is the next frame.
    void BeginReplayCheck() {
        replay = ReplayCheck{};
        replay.active = true;
        replay.writesBefore = WritesButSettings();
        ++coverage.replaysWatched;
        EXPECT_FALSE(endedRun.prints.empty()) << "a replay with no run lost before, " << Where();
    }

    void CompareReplayStep() {
        const int steps = playerInput.fastForwardHeld ? kFastReplaySteps : 1;
        replay.fast = replay.fast || steps > 1;
        replay.step += steps;
        const Fingerprints& run = endedRun.prints;
        if (replay.step >= static_cast<long>(run.size())) {
            ADD_FAILURE() << "the replay plays on past the run's " << run.size() << " frames, "
                          << Where();
            replay.matched = false;
            return;
        }
        const RunFingerprint now = Print(static_cast<size_t>(replay.step));
        if (now != run[replay.step] && replay.matched) {
            ADD_FAILURE() << "the replay went another way: " << Describe(now) << ", the run "
                          << Describe(run[replay.step]) << "; the run's game over at frame "
                          << run.size() - 1 << ", " << Where();
            replay.matched = false;
        }
        ++replay.compared;
    }

    // The replay is over, or cut short: the run's own game-over screen is back, nothing was
    // written, and nothing went astray.
    void EndReplayCheck() {
        const Fingerprints& run = endedRun.prints;
        const bool cutShort = playerInput.replayPressed || playerInput.confirmPressed;
        if (cutShort) {
            ++coverage.replaysCutShort;
        } else if (!run.empty()) {
            CheckReplayEnd(run);
        }
        if (replay.fast) ++coverage.replaysFastForwarded;
        auto* over = dynamic_cast<GameOverState*>(gameplay->stateMachine->currentState.get());
        EXPECT_NE(over, nullptr) << "the run's game-over screen comes back, " << Where();
        if (over && !run.empty()) {
            EXPECT_EQ(over->finalScore, run.back().score) << Where();
        }
        EXPECT_FALSE(replay.divergenceLogged) << "the replay logged a divergence, " << Where();
        EXPECT_EQ(WritesButSettings(), replay.writesBefore)
            << "a replay writes nothing, " << Where();
        replay.active = false;
    }

    // The frame that ends a replay plays what was left of the run, if anything: at most one
    // frame of it at normal speed, at most a fast frame's steps while fast. The world then
    // stands as the run ended.
    void CheckReplayEnd(const Fingerprints& run) {
        const long left = static_cast<long>(run.size()) - 1 - replay.step;
        const long mostLeft = playerInput.fastForwardHeld ? kFastReplaySteps : 1;
        EXPECT_TRUE(left >= 0 && left <= mostLeft)
            << "the replay ended with " << left << " of the run's frames unplayed, " << Where();
        const RunFingerprint now = Print(run.size() - 1);
        EXPECT_TRUE(now == run.back()) << "the replay ended at " << Describe(now) << ", the run at "
                                       << Describe(run.back()) << ", " << Where();
        const int compared = replay.compared + (left > 0 ? 1 : 0);
        if (!replay.fast && replay.matched && compared == static_cast<int>(run.size())) {
            ++coverage.replaysComparedInFull;
        }
    }

    unsigned seed = kDefaultSeed;
    long frames = kDefaultFrames;
    long played = 0;
    std::mt19937 rng;
    Scene* menu = nullptr;
    Scene* credits = nullptr;
    GameplayScene* gameplay = nullptr;
    const GameplaySession* lastSession = nullptr;
    std::string lastState;
    int lastScore = 0;
    int runsStarted = 0;
    bool sawGameOver = false;
    size_t maxParticles = 0;
    Coverage coverage;

    // What the soak did to the window and the gamepads before the coming frame.
    bool windowLeft = false;
    bool gamepadPulled = false;
    int windowAwayFrames = 0;
    std::vector<std::pair<int, int>> gamepadTaps;
    bool muted = false;
    bool fullscreen = false;

    LiveRun live;
    LiveRun endedRun;  // the last run that reached its game over: what R watches again
    bool runJustEnded = false;
    ReplayCheck replay;
    bool fastWithGamepad = false;
    std::set<std::string> otherWarnings;
    int replayedCounts = 0;
};

TEST_F(ChaosSoak, ManyRandomRunsKeepTheGameSound) {
    VisitMenuAndCredits();
    while (played < frames && !HasFailure()) {
        RandomInput();
        const bool wasGameOver = AtGameOver();
        RunFrame();
        if (runJustEnded) {
            runJustEnded = false;
            do {
                WatchTheRunJustLost();
            } while (Chance(0.1) && !HasFailure());
            continue;
        }
        const bool restarted = wasGameOver && currentScene == gameplay &&
                               !gameplay->ReplayRunning() && lastState == "PrePlayState";
        if (!restarted) continue;
        ++coverage.restarts;
        // Between runs, now and then, a trip through the menu and the credits.
        if (Chance(0.5)) VisitMenuAndCredits();
    }
    std::printf(
        "soak: seed %u, %ld frames, %d runs, at most %zu particles; %d ships destroyed, %d "
        "flare lures, %d restarts, %d credit visits, %d gamepad starts\n"
        "soak: %d pauses by key, %d by the window, %d by a gamepad pulled out, %d resumes; "
        "%d resizes (%d to one pixel), %d mutes, %d fullscreen toggles\n"
        "soak: %d replays watched, %d fast-forwarded, %d cut short, %d compared in full; "
        "%d runs verified\n",
        seed, played, runsStarted, maxParticles, coverage.shipsDestroyed, coverage.flareLures,
        coverage.restarts, coverage.creditVisits, coverage.gamepadStarts, coverage.pausesByKey,
        coverage.pausesByWindow, coverage.pausesByUnplug, coverage.resumes, coverage.resizes,
        coverage.onePixelWindows, coverage.mutes, coverage.fullscreenToggles,
        coverage.replaysWatched, coverage.replaysFastForwarded, coverage.replaysCutShort,
        coverage.replaysComparedInFull, coverage.runsVerified);
    for (const std::string& warning : otherWarnings)
        std::printf("soak: warned: %s\n", warning.c_str());
    EXPECT_TRUE(sawGameOver || frames < 20000) << "no run ended, " << Where();
    // A full-length soak meets every part of a run; a shorter one asked for by hand, or one
    // stopped by a failure, may not.
    if (frames >= kDefaultFrames && played >= frames) {
        EXPECT_GT(coverage.shipsDestroyed, 0) << Where();
        EXPECT_GT(coverage.flareLures, 0) << Where();
        EXPECT_GT(coverage.restarts, 0) << Where();
        EXPECT_GT(coverage.creditVisits, 0) << Where();
        EXPECT_GT(coverage.gamepadStarts, 0) << Where();
        EXPECT_GT(coverage.pausesByKey, 0) << Where();
        EXPECT_GT(coverage.pausesByWindow, 0) << Where();
        EXPECT_GT(coverage.pausesByUnplug, 0) << Where();
        EXPECT_GT(coverage.resumes, 0) << Where();
        EXPECT_GT(coverage.resizes, 0) << Where();
        EXPECT_GT(coverage.onePixelWindows, 0) << Where();
        EXPECT_GT(coverage.mutes, 0) << Where();
        EXPECT_GT(coverage.fullscreenToggles, 0) << Where();
        EXPECT_GT(coverage.replaysWatched, 0) << Where();
        EXPECT_GT(coverage.replaysFastForwarded, 0) << Where();
        EXPECT_GT(coverage.replaysCutShort, 0) << Where();
        EXPECT_GT(coverage.replaysComparedInFull, 0) << Where();
    }

    ShutdownGame();
    EXPECT_EQ(fake::state().unloaded, fake::state().loaded)
        << "every asset is released once, " << Where();
}

}  // namespace
