// The player's settings as the speakers, the window, the picture and the gamepads show them:
// the volumes, the window kept, the screen effect, the shake as drawn, the flashes and the
// rumble. None of it may change what happens: a run replays the same under any settings.
#include <gtest/gtest.h>
#include <raylib.h>
#include <raymath.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "WholeRunSupport.hpp"
#include "app/Presentation.hpp"
#include "gameplay/Hud.hpp"
#include "gameplay/SceneNames.hpp"
#include "settings/Settings.hpp"
#include "ui/AnimatedElements.hpp"
#include "ui/Label.hpp"

namespace {

constexpr const char* kSettingsPath = "resources/settings.ini";
constexpr const char* kMenuMusic = "resources/wave.ogg";
constexpr Color kExplosionWhite{244, 244, 244, 255};
constexpr Color kDamagePlum{117, 62, 83, 255};
// The alphas the two flashes start from at full strength.
constexpr float kExplosionFlashFull = 255.0f;
constexpr float kDamageFlashFull = 100.0f;

using Fingerprints = std::vector<RunFingerprint>;

class Presentation : public WholeRun {
protected:
    void TearDown() override {
        WholeRun::TearDown();
        // The settings are the game's own global: the next test starts from the defaults.
        gameSettings = Settings{};
    }

    // One frame as Frame() runs it, with what it drew.
    std::vector<fake::DrawCall> DrawnFrame() {
        UpdateFrame();
        DrawFrame();
        std::vector<fake::DrawCall> draws = fake::state().draws;
        frameAudio = fake::state().audio;
        fake::NextFrame();
        return draws;
    }

    // A missile 60 units ahead of the fighter, flying at it: the next frame is a hit.
    void MissileAtTheNose() { MissileAt(60.0f, 0.0f); }
    // A missile `ahead` units before the fighter's nose and `aside` to its right, flying at
    // the fighter.
    void MissileAt(float ahead, float aside) {
        const Fighter& fighter = Player();
        const Vector2 at{fighter.transform.translation.x, fighter.transform.translation.y};
        const Vector2 forward = Vector2Rotate(Vector2{0.0f, -1.0f}, fighter.heading * DEG2RAD);
        const Vector2 right{-forward.y, forward.x};
        const Vector2 from =
            Vector2Add(at, Vector2Add(Vector2Scale(forward, ahead), Vector2Scale(right, aside)));
        Missiles().SpawnMissile(from, Vector2Normalize(Vector2Subtract(at, from)));
    }

    // The strongest alpha of a full-screen panel of this colour among the draws.
    static int PeakAlpha(const std::vector<fake::DrawCall>& draws, Color colour) {
        int peak = 0;
        for (const fake::DrawCall& draw : draws) {
            const bool panel = draw.function == "DrawRectangle" && draw.dest.width == 1280.0f;
            const bool same =
                draw.color.r == colour.r && draw.color.g == colour.g && draw.color.b == colour.b;
            if (panel && same) peak = std::max(peak, static_cast<int>(draw.color.a));
        }
        return peak;
    }

    static int SettingsWrites() {
        const auto& log = fake::state().fileLog;
        return static_cast<int>(std::count_if(log.begin(), log.end(), [](const std::string& e) {
            return e.rfind("FileRename", 0) == 0 && e.find("settings.ini") != std::string::npos;
        }));
    }
    static Settings SavedSettings() {
        const std::vector<unsigned char>& bytes = fake::state().files.at(kSettingsPath);
        return ParseSettings(std::string(bytes.begin(), bytes.end())).settings;
    }
};

// ---- Sound ----

// Every sound and every one of the missiles' voices (aliases, which keep the volume their
// source had when they were made) goes silent, and so do the engine and the gun, while the
// menu's and the run's music keep the music volume.
TEST_F(Presentation, EffectsAtZeroSilenceEverySoundVoiceAndLoopButNotTheMusic) {
    Settings settings;
    settings.effectsVolume = 0;
    settings.musicVolume = 70;
    fake::state().keepLogsAcrossFrames = true;
    fake::state().audio.clear();
    ChangeSettings(settings);

    std::set<const void*> silenced;
    for (const fake::AudioCall& call : fake::AudioOf("SetSoundVolume")) {
        EXPECT_FLOAT_EQ(call.value, 0.0f) << call.asset;
        silenced.insert(call.voice);
    }
    const fake::AssetCounts& loaded = fake::state().loaded;
    EXPECT_EQ(silenced.size(), static_cast<size_t>(loaded.sounds + loaded.soundAliases));
    std::map<std::string, float> streams;
    for (const fake::AudioCall& call : fake::AudioOf("SetMusicVolume")) {
        streams[call.asset] = call.value;
    }
    EXPECT_FLOAT_EQ(streams.at(kEngine), 0.0f);
    EXPECT_FLOAT_EQ(streams.at(kGun), 0.0f);
    EXPECT_FLOAT_EQ(streams.at(kMenuMusic), 0.7f);
    EXPECT_FLOAT_EQ(streams.at(kCombatMusic), 0.7f);
    EXPECT_EQ(fake::state().masterVolume, 1.0f) << "M's mute is the only master volume";
}

// The engine swells on the fly-in up to the effects volume, never past it.
TEST_F(Presentation, TheEnginesFlyInRisesToTheEffectsVolume) {
    for (int percent : {0, 50, 100}) {
        Settings settings;
        settings.effectsVolume = percent;
        ChangeSettings(settings);
        if (percent > 0) PlayAgain();
        float loudest = -1.0f;
        fake::state().keepLogsAcrossFrames = true;
        fake::state().audio.clear();
        if (percent == 0) {
            StartIntro();
        } else {
            RunFor(1.0f);
        }
        for (const fake::AudioCall& call : fake::AudioOf("SetMusicVolume")) {
            if (call.asset == kEngine) loudest = std::max(loudest, call.value);
        }
        fake::state().keepLogsAcrossFrames = false;
        EXPECT_FLOAT_EQ(loudest, VolumeFraction(percent)) << percent << " %";
        PressEnter();
        LoseLastLife();
    }
}

// ---- The window ----

// With no settings file the game starts as it always did and writes nothing; a drag of the
// window's edge is kept once, after the window has kept its size for a moment, and so is
// fullscreen by its key.
TEST_F(Presentation, AWindowResizedOrMadeFullscreenIsKeptOnceItSettles) {
    RunFor(2.0f);
    EXPECT_EQ(GetScreenWidth(), 1280);
    EXPECT_EQ(GetScreenHeight(), 720);
    EXPECT_FALSE(IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE));
    EXPECT_EQ(SettingsPath(), kSettingsPath);
    EXPECT_EQ(fake::state().files.count(kSettingsPath), 0u) << "nothing changed, nothing written";

    for (int step = 0; step < 30; ++step) {
        fake::ResizeWindow(1300 + step * 10, 740 + step * 5);
        Frame();
    }
    EXPECT_EQ(SettingsWrites(), 0) << "no save in the middle of a drag";
    RunFor(0.6f);
    ASSERT_EQ(SettingsWrites(), 1);
    EXPECT_EQ(SavedSettings().windowWidth, 1590);
    EXPECT_EQ(SavedSettings().windowHeight, 885);
    EXPECT_FALSE(SavedSettings().fullscreen);

    fake::Hold(KEY_F11);
    Frame();
    fake::Release(KEY_F11);
    RunFor(1.0f);
    ASSERT_EQ(SettingsWrites(), 2);
    EXPECT_TRUE(SavedSettings().fullscreen);
    EXPECT_EQ(SavedSettings().windowWidth, 1590) << "the window's own size, not the monitor's";
}

// What a settings file says of the window is put up at start-up: its size, no larger than
// the monitor the window opened on (the first, as SDL opens it, wherever that one sits on
// the desktop), with the window wholly on that monitor and centred where it fits; and
// fullscreen over a window that comes back at that size and place.
TEST_F(Presentation, TheWindowStartsAsTheSettingsFileLeftItWhollyOnItsMonitor) {
    const std::vector<fake::Monitor> oneMonitor = {fake::Monitor{0, 0, 1920, 1080}};
    // A small monitor first, to the right of a larger one.
    const std::vector<fake::Monitor> smallFirst = {fake::Monitor{1920, 0, 1280, 720},
                                                   fake::Monitor{0, 0, 1920, 1080}};
    struct Case {
        const char* name;
        std::vector<fake::Monitor> monitors;
        int width, height;
        bool fullscreen;
        int shownX, shownY, shownWidth, shownHeight;  // the window as it opens
    };
    const Case cases[] = {
        {"a size that fits, centred", oneMonitor, 1600, 900, false, 160, 90, 1600, 900},
        {"a size that fits only when moved", oneMonitor, 1800, 1000, false, 60, 40, 1800, 1000},
        {"a maximised window's size from a larger screen", oneMonitor, 3000, 2000, false, 0, 0,
         1920, 1080},
        {"taller than the monitor only", oneMonitor, 1280, 1400, false, 320, 0, 1280, 1080},
        {"the first monitor off the desktop's corner", smallFirst, 1600, 900, false, 1920, 0, 1280,
         720},
        {"a small size there", smallFirst, 1024, 600, false, 2048, 60, 1024, 600},
        {"fullscreen over a window", oneMonitor, 1024, 600, true, 0, 0, 1920, 1080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShutdownGame();
        fake::Reset();
        fake::state().monitors = c.monitors;
        Settings settings;
        settings.windowWidth = c.width;
        settings.windowHeight = c.height;
        settings.fullscreen = c.fullscreen;
        const std::string text = FormatSettings(settings);
        fake::state().files[kSettingsPath].assign(text.begin(), text.end());
        InitGame();
        RunFor(0.1f);
        EXPECT_EQ(GetScreenWidth(), c.shownWidth);
        EXPECT_EQ(GetScreenHeight(), c.shownHeight);
        EXPECT_EQ(fake::WindowPosition().x, c.shownX);
        EXPECT_EQ(fake::WindowPosition().y, c.shownY);
        EXPECT_EQ(IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE), c.fullscreen);
        if (!c.fullscreen) continue;
        fake::Hold(KEY_F11);
        Frame();
        fake::Release(KEY_F11);
        Frame();
        EXPECT_EQ(GetScreenWidth(), c.width);
        EXPECT_EQ(GetScreenHeight(), c.height);
        EXPECT_EQ(fake::WindowPosition().x, (1920 - c.width) / 2);
        EXPECT_EQ(fake::WindowPosition().y, (1080 - c.height) / 2);
    }
}

// A window the player stretched past its monitor's edge stays as they left it whatever else
// changes in OPTIONS; DISPLAY alone fills the screen, and gives that same window back.
TEST_F(Presentation, OnlyTheDisplaySettingTouchesTheWindow) {
    RunFor(0.1f);
    fake::ResizeWindow(2400, 1000);
    RunFor(0.6f);
    ASSERT_EQ(SettingsWrites(), 1);
    const Vector2 place = fake::WindowPosition();
    Settings changed = gameSettings;
    changed.effectsVolume = 50;
    changed.screenEffect = ScreenEffect::Soft;
    ChangeSettings(changed);
    Frame();
    EXPECT_EQ(GetScreenWidth(), 2400);
    EXPECT_EQ(GetScreenHeight(), 1000);
    EXPECT_EQ(fake::WindowPosition().x, place.x);
    EXPECT_EQ(fake::WindowPosition().y, place.y);
    EXPECT_EQ(SavedSettings().windowWidth, 2400);
    EXPECT_EQ(SavedSettings().effectsVolume, 50);

    changed.fullscreen = true;
    ChangeSettings(changed);
    Frame();
    EXPECT_TRUE(IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE));
    EXPECT_EQ(GetScreenWidth(), 1920);
    changed.fullscreen = false;
    ChangeSettings(changed);
    Frame();
    EXPECT_FALSE(IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE));
    EXPECT_EQ(GetScreenWidth(), 2400);
    EXPECT_EQ(fake::WindowPosition().x, place.x);
}

// ---- The picture ----

// The retro effect's strength is set every frame; even off, the frame goes through the
// shader, which keeps it opaque.
TEST_F(Presentation, TheScreenEffectIsAsStrongAsTheSettingAsks) {
    for (const auto& [effect, strength] :
         {std::pair{ScreenEffect::Full, 1.0f}, std::pair{ScreenEffect::Soft, 0.5f},
          std::pair{ScreenEffect::Off, 0.0f}}) {
        Settings settings;
        settings.screenEffect = effect;
        ChangeSettings(settings);
        std::vector<float> strengths;
        int shaded = 0;
        for (const fake::DrawCall& draw : DrawnFrame()) {
            if (draw.function == "SetShaderValue" && draw.text == "strength") {
                strengths.push_back(draw.size);
            }
            if (draw.function == "BeginShaderMode") ++shaded;
        }
        EXPECT_EQ(strengths, std::vector<float>{strength});
        EXPECT_EQ(shaded, 1);
    }
}

// A hit shakes the camera the world moves by as it always did (the replay and the missiles'
// sound pan rely on it); the picture shows that wobble scaled by the setting, and with the
// shake off the view stays on the fighter.
TEST_F(Presentation, TheShakeShownFollowsTheSettingWhileTheCamerasShakeStaysAsItWas) {
    StartPlay();
    float shakeAfterHit = -1.0f;
    for (const auto& [shake, scale] :
         {std::pair{ScreenShake::Full, 1.0f}, std::pair{ScreenShake::Reduced, 0.35f},
          std::pair{ScreenShake::Off, 0.0f}}) {
        Settings settings;
        settings.screenShake = shake;
        ChangeSettings(settings);
        Session().lives = Session().maxLives;
        MissileAtTheNose();
        const std::vector<fake::DrawCall> draws = DrawnFrame();
        const auto mode = std::find_if(draws.begin(), draws.end(), [](const fake::DrawCall& d) {
            return d.function == "BeginMode2D";
        });
        ASSERT_NE(mode, draws.end());
        const Camera2D& real = cameraObject->camera;
        const Vector2 followed{cameraObject->transform.translation.x,
                               cameraObject->transform.translation.y};
        const Vector2 wobble = Vector2Subtract(real.target, followed);
        const Vector2 shown = Vector2Subtract(mode->camera.target, followed);
        ASSERT_GT(Vector2Length(wobble), 10.0f) << "the hit shook the camera";
        EXPECT_NEAR(shown.x, wobble.x * scale, 1e-3f);
        EXPECT_NEAR(shown.y, wobble.y * scale, 1e-3f);
        EXPECT_EQ(mode->camera.zoom, real.zoom);
        EXPECT_EQ(mode->camera.offset.x, real.offset.x);
        if (shakeAfterHit < 0.0f) shakeAfterHit = cameraObject->shakeAmount;
        EXPECT_EQ(cameraObject->shakeAmount, shakeAfterHit) << "the shake itself is unchanged";
        RunFor(1.0f);
    }
}

// Reduced flashes: the hit's flash and the new best's flash reach a quarter of their
// strength at most, and the captions that blink (the intro's messages, the restart prompt)
// stay on instead.
class FlashesSetting : public Presentation, public ::testing::WithParamInterface<Flashes> {};

INSTANTIATE_TEST_SUITE_P(Flashes, FlashesSetting,
                         ::testing::Values(Flashes::Full, Flashes::Reduced),
                         [](const ::testing::TestParamInfo<Flashes>& info) {
                             return info.param == Flashes::Full ? "Full" : "Reduced";
                         });

TEST_P(FlashesSetting, FlashesAndBlinkingCaptionsAreAsCalmAsTheSettingAsks) {
    const bool reduced = GetParam() == Flashes::Reduced;
    Settings settings;
    settings.flashes = GetParam();
    ChangeSettings(settings);

    // The intro: frames a message was hidden during its first three quarters of a second.
    fake::MoveMouse(Vector2{640, 450});
    Frame();
    fake::TapButton(MOUSE_BUTTON_LEFT);
    int messageHidden = 0;
    for (int i = 0; i < 20 * 60 && !Scene().readyToStart; ++i) {
        Frame();
        const auto* intro = Scene().FindUIElement<Label>(kIntroMessageKey);
        const auto* state = Current<PrePlayState>();
        if (state && state->messageIndex > 0 && state->messageTimer < 0.75f && !intro->visible) {
            ++messageHidden;
        }
    }
    ASSERT_TRUE(Scene().readyToStart);
    EXPECT_EQ(messageHidden > 0, !reduced) << messageHidden << " frames hidden";
    PressEnter();

    MissileAtTheNose();
    int hitPeak = 0;
    for (int i = 0; i < 30; ++i) hitPeak = std::max(hitPeak, PeakAlpha(DrawnFrame(), kDamagePlum));

    RunFor(1.0f);           // past the hit's moment of invulnerability
    Session().score = 700;  // a new best: the game-over screen flashes white
    LoseLastLife();
    int bestPeak = 0;
    std::set<bool> promptShown;
    for (int i = 0; i < 5 * 60; ++i) {
        bestPeak = std::max(bestPeak, PeakAlpha(DrawnFrame(), kExplosionWhite));
        if (Current<GameOverState>()->timer >= 2.0f) {
            promptShown.insert(Scene().FindUIElement<Label>(kRestartLabelKey)->visible);
        }
    }
    // The strongest alpha drawn: full, the hit's flash reaches 74 of its 100 and the new
    // best's 222 of its 255 in their first frame at 60 fps; reduced, 18 and 55.
    const float share = reduced ? FlashScale(Flashes::Reduced) : 0.7f;
    if (reduced) {
        EXPECT_GT(hitPeak, 0);
        EXPECT_LT(hitPeak, share * kDamageFlashFull);
        EXPECT_GT(bestPeak, 0);
        EXPECT_LT(bestPeak, share * kExplosionFlashFull);
        EXPECT_EQ(promptShown, std::set<bool>{true}) << "the prompt stays on";
    } else {
        EXPECT_GE(hitPeak, share * kDamageFlashFull);
        EXPECT_GE(bestPeak, share * kExplosionFlashFull);
        EXPECT_EQ(promptShown, (std::set<bool>{false, true})) << "the prompt blinks";
    }
}

// The target ship's announcement blinks, or with flashes reduced stays fully on.
TEST_F(Presentation, TheTargetShipAnnouncementStaysOnWithReducedFlashes) {
    for (Flashes flashes : {Flashes::Full, Flashes::Reduced}) {
        gameSettings.flashes = flashes;
        auto label = CreateBossEnterLabel(GetFontDefault());
        label->visible = true;
        label->Restart();
        std::set<int> alphas;
        for (int i = 0; i < 180; ++i) {
            label->Update();
            alphas.insert(label->color.a);
            fake::NextFrame();
        }
        if (flashes == Flashes::Reduced) {
            EXPECT_EQ(alphas, std::set<int>{255});
        } else {
            EXPECT_LT(*alphas.begin(), 50);
        }
    }
}

// The caption under a far target ship's marker blinks, or with flashes reduced stays on; the
// setting changed mid-run (from the pause menu's options) takes effect at once.
TEST_F(Presentation, TheTargetCaptionStaysOnWithReducedFlashes) {
    const auto captionFrames = [this](int frames) {
        int shown = 0;
        for (int i = 0; i < frames; ++i) {
            for (const fake::DrawCall& draw : DrawnFrame()) shown += draw.text == "TARGET";
        }
        return shown;
    };
    StartPlay();
    Ships().SpawnTarget();
    ASSERT_NE(Ships().target, nullptr);
    EXPECT_GT(Vector2Distance(Ships().target->Position(), Player().Position()), 2000.0f);
    const int blinking = captionFrames(120);
    EXPECT_GT(blinking, 40);
    EXPECT_LT(blinking, 80);
    Settings reduced = gameSettings;
    reduced.flashes = Flashes::Reduced;
    ChangeSettings(reduced);
    EXPECT_EQ(captionFrames(120), 120);
}

// ---- Rumble ----

// Every plugged pad shakes at the setting's strength when the fighter is hit, or a missile
// bursts close by; a burst far off is not felt.
TEST_F(Presentation, TheGamepadsRumbleAtTheSettingsStrengthOnAHitAndANearbyBurst) {
    fake::PlugGamepad(0);
    fake::PlugGamepad(2);
    StartPlay();
    Missiles().spawningEnabled = false;  // only the test's missiles fly
    struct Case {
        const char* event;
        float ahead, aside;  // where the missile starts
        bool outOfFuel;
        float felt;  // before the setting's strength
    };
    for (const auto& [vibration, strength] :
         {std::pair{Vibration::Off, 0.0f}, std::pair{Vibration::Low, 0.4f},
          std::pair{Vibration::Full, 1.0f}}) {
        Settings settings;
        settings.vibration = vibration;
        ChangeSettings(settings);
        for (const Case c : {Case{"hit", 60.0f, 0.0f, false, 1.0f},
                             Case{"burst 250 away", 0.0f, 250.0f, true, 0.5f},
                             Case{"burst 1000 away", 0.0f, 1000.0f, true, 0.0f}}) {
            Session().lives = Session().maxLives;
            fake::state().vibrations.clear();
            MissileAt(c.ahead, c.aside);
            if (c.outOfFuel) Missiles().missiles.back()->age = Missiles().missiles.back()->lifetime;
            Frame();
            const float felt = strength * c.felt;
            if (felt == 0.0f) {
                EXPECT_TRUE(fake::state().vibrations.empty()) << c.event << " " << strength;
                continue;
            }
            ASSERT_EQ(fake::state().vibrations.size(), 2u) << c.event << " " << strength;
            std::set<int> pads;
            for (const fake::GamepadVibration& v : fake::state().vibrations) {
                pads.insert(v.pad);
                EXPECT_FLOAT_EQ(v.leftMotor, felt) << c.event;
                EXPECT_FLOAT_EQ(v.rightMotor, felt) << c.event;
                EXPECT_GT(v.seconds, 0.0f);
            }
            EXPECT_EQ(pads, (std::set<int>{0, 2}));
            RunFor(1.0f);
        }
    }
}

// ---- Settings never change a run ----

// Flies slow and straight into the missiles, turning now and then and firing in bursts,
// so that the run has hits, shakes and flashes in it.
class SlowPilot {
public:
    void Fly() {
        ++frame;
        fake::Hold(KEY_S);
        if (frame % 300 == 0) fake::Hold(KEY_A);
        if (frame % 300 == 60) fake::Release(KEY_A);
        if (frame % 90 == 0) fake::HoldButton(MOUSE_BUTTON_LEFT);
        if (frame % 90 == 45) fake::ReleaseButton(MOUSE_BUTTON_LEFT);
    }
    void LetGo() {
        for (int key : {KEY_S, KEY_A}) fake::Release(key);
        fake::ReleaseButton(MOUSE_BUTTON_LEFT);
    }

private:
    int frame = 0;
};

class SettingsAndReplays : public Presentation {
protected:
    // raylib's own sequence of random numbers: with every draw in the middle of its range,
    // the launcher would look for a launch point off the fighter's nose for ever.
    void SetUp() override {
        Presentation::SetUp();
        fake::state().randomProvider = nullptr;
    }

    // A run from START GAME to its game over, the state after each frame.
    Fingerprints PlayRun() {
        Fingerprints prints;
        fake::MoveMouse(Vector2{640, 450});
        RunFrame();
        fake::TapButton(MOUSE_BUTTON_LEFT);
        RunFrame();
        prints.push_back(Scene().TakeFingerprint(0));
        // Bounded: an intro that never lets play start must fail, not fill the memory.
        for (int i = 0; i < 60 * 60 && (!Scene().readyToStart || Current<PrePlayState>()); ++i) {
            if (Scene().readyToStart && prints.size() % 2 == 0) fake::Tap(KEY_ENTER);
            RunFrame();
            prints.push_back(Scene().TakeFingerprint(static_cast<int>(prints.size())));
        }
        SlowPilot pilot;
        for (int i = 0; i < 10 * 60 * 60 && !Current<GameOverState>(); ++i) {
            pilot.Fly();
            RunFrame();
            prints.push_back(Scene().TakeFingerprint(static_cast<int>(prints.size())));
        }
        pilot.LetGo();
        EXPECT_NE(Current<GameOverState>(), nullptr) << "the pilot survived every missile";
        return prints;
    }
    // Every frame of the replay of the last run, at most `longest` of them.
    Fingerprints WatchReplay(size_t longest) {
        fake::Tap(KEY_R);
        RunFrame();
        EXPECT_TRUE(Scene().ReplayRunning());
        Fingerprints prints;
        while (Scene().ReplayRunning() && prints.size() < longest) {
            RunFrame();
            prints.push_back(Scene().TakeFingerprint(static_cast<int>(prints.size())));
        }
        return prints;
    }
    static bool Diverged() {
        const auto& warnings = fake::state().warnings;
        return std::any_of(warnings.begin(), warnings.end(), [](const std::string& w) {
            return w.find("REPLAY: diverged") != std::string::npos;
        });
    }
};

// Recorded with everything full, watched with the calmest settings there are: the replay
// goes as the run went, frame by frame, and a replay being watched never rumbles.
TEST_F(SettingsAndReplays, ARunReplaysFrameByFrameUnderTheCalmestSettingsAndNeverRumbles) {
    fake::PlugGamepad(0);
    const Fingerprints run = PlayRun();
    ASSERT_FALSE(fake::state().vibrations.empty()) << "the run had hits to feel";
    Settings calm;
    calm.musicVolume = 0;
    calm.effectsVolume = 0;
    calm.screenEffect = ScreenEffect::Off;
    calm.screenShake = ScreenShake::Off;
    calm.flashes = Flashes::Reduced;
    ChangeSettings(calm);
    fake::state().vibrations.clear();
    const Fingerprints replay = WatchReplay(run.size() + 60);
    ASSERT_EQ(run.size(), replay.size());
    for (size_t i = 0; i < run.size(); ++i) ASSERT_EQ(run[i], replay[i]) << "frame " << i;
    EXPECT_FALSE(Diverged());
    EXPECT_TRUE(fake::state().vibrations.empty());
}

}  // namespace
