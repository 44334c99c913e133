// Whole runs of the game played by script on the fake raylib: the intro, play with its
// hits, ships and flares, the game-over screen, restarts and shutdown at awkward moments.
// Random values come from a provider that answers the middle of every asked range, so no
// test depends on which object asks first; nothing here relies on the order in which the
// scene updates its game objects.
#include <gtest/gtest.h>
#include <raylib.h>
#include <raymath.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameTestSupport.hpp"
#include "SavesOnTheFakeDisk.hpp"
#include "app/Game.hpp"
#include "entities/Bullet.hpp"
#include "entities/Fighter.hpp"
#include "entities/FighterLifeUI.hpp"
#include "entities/Flare.hpp"
#include "entities/Missile.hpp"
#include "entities/TargetShip.hpp"
#include "gameplay/GameOverState.hpp"
#include "gameplay/GameplayScene.hpp"
#include "gameplay/MainPlayState.hpp"
#include "gameplay/PrePlayState.hpp"
#include "scene/SceneRegistry.hpp"
#include "storage/SavePersistence.hpp"
#include "ui/AnimatedElements.hpp"
#include "ui/Label.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const char* const kScoreFile = "resources/score.vlk";

class GameplayRun : public RunningGame {
protected:
    void SetUp() override {
        RunningGame::SetUp();
        // NOTE: missile launch points are redrawn until they lie off the fighter's nose. The
        // middle of 0..360 (180 degrees, to the fighter's left) is accepted as long as the
        // fighter keeps its heading of 0, which these tests never steer away from.
        fake::state().randomProvider = [](int min, int max) { return min + (max - min) / 2; };
    }

    void TearDown() override {
        if (!shutDown) RunningGame::TearDown();
    }

    // Shuts the game down inside the test, so the test can look at what shutdown did.
    void ShutDownNow() {
        ShutdownGame();
        shutDown = true;
    }

    // Clicks "START GAME" in the menu: the frame of the click builds the run and runs its
    // first update.
    void StartGame() {
        fake::MoveMouse(Vector2{640, 450});
        Frame();
        fake::TapButton(MOUSE_BUTTON_LEFT);
        Frame();
        ASSERT_EQ(currentScene, &Scene());
    }

    // One frame as the main loop runs it, keeping what it played for the test to read.
    void Frame() {
        UpdateFrame();
        DrawFrame();
        lastFrameAudio = fake::state().audio;
        fake::NextFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // One frame that lasts `seconds`; the frames after it are back at 1/60 s.
    void FrameOf(float seconds) {
        fake::state().frameTime = seconds;
        Frame();
        fake::state().frameTime = kFrame;
    }
    // Runs frames of 1/60 s until `seconds` have passed.
    void RunFor(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    // The assets the last frame's calls of `function` named, in order.
    std::vector<std::string> LastFrame(const std::string& function) const {
        std::vector<std::string> assets;
        for (const auto& call : lastFrameAudio) {
            if (call.function == function) assets.push_back(call.asset);
        }
        return assets;
    }

    // From the menu through the intro: ENTER as soon as the last message allows it.
    void StartPlay() {
        StartGame();
        for (int i = 0; i < 20 * 60 && !Scene().readyToStart; ++i) Frame();
        ASSERT_TRUE(Scene().readyToStart);
        fake::Tap(KEY_ENTER);
        Frame();
        ASSERT_NE(Current<MainPlayState>(), nullptr);
    }

    template <class T = UIElement>
    T* Element(const char* name) {
        return Scene().FindUIElement<T>(name);
    }
    Fighter& Player() { return Object<Fighter>("playerFighter"); }
    MissileManager& Missiles() { return Object<MissileManager>("MissileManager"); }
    BossManager& Ships() { return Object<BossManager>("BossEngage"); }
    FlareManager& Flares() { return Object<FlareManager>("FlareManager"); }
    BulletManager& Bullets() { return Object<BulletManager>("BulletManager"); }

    // A missile 60 units ahead of the fighter, flying at its nose: whichever of the two
    // moves first in the next update, the missile reaches the fighter in it.
    void MissileAtTheNose() {
        Fighter& fighter = Player();
        const Vector2 position{fighter.transform.translation.x, fighter.transform.translation.y};
        const Vector2 forward = Vector2Rotate(Vector2{0.0f, -1.0f}, fighter.heading * DEG2RAD);
        Missiles().SpawnMissile(Vector2Add(position, Vector2Scale(forward, 60.0f)),
                                Vector2Negate(forward));
    }

    // Plays on until the last life is lost: lives set to 1 and a missile at the nose.
    void LoseLastLife() {
        Session().lives = 1;
        MissileAtTheNose();
        Frame();
        ASSERT_NE(Current<GameOverState>(), nullptr);
    }

    // A target ship brought in and destroyed through the manager, as the bullets do it.
    void DestroyAShip() {
        Ships().SpawnTarget();
        ASSERT_NE(Ships().target, nullptr);
        Ships().DestroyTarget();
    }

    static bool Playing(const AnimationClock* clock) {
        return clock && clock->playing && clock->elapsed < clock->duration;
    }
    static int Count(const std::vector<std::string>& list, const std::string& item) {
        return static_cast<int>(std::count(list.begin(), list.end(), item));
    }

    // Music stops logged by a shutdown made inside the test (after the last frame ended).
    static std::vector<std::string> StopsDuringShutdown() {
        std::vector<std::string> assets;
        for (const auto& call : fake::state().audio) {
            if (call.function == "StopMusicStream") assets.push_back(call.asset);
        }
        return assets;
    }

    bool shutDown = false;
    std::vector<fake::AudioCall> lastFrameAudio;
};

TEST_F(GameplayRun, TheFirstIntroBlinksThreeMessagesAndEnterStartsPlayAtTheEndOfItsFrame) {
    // Frames of 1/64 s add up exactly in float, so the timeline shows without rounding
    // drift: each message within one frame of its time.
    constexpr float kExactFrame = 1.0f / 64.0f;
    fake::state().frameTime = kExactFrame;
    StartGame();
    auto* intro = Current<PrePlayState>();
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(Player().controllable);
    int frames = 1;  // the click's frame already updated the run
    const auto elapsed = [&] { return frames * double{kExactFrame}; };
    std::vector<double> messageTimes;
    bool enterTriedEarly = false;
    while (messageTimes.size() < 3 && elapsed() < 10.0) {
        // Between the second and the third message ENTER does nothing.
        if (messageTimes.size() == 2 && !enterTriedEarly && elapsed() > 5.0) {
            fake::Tap(KEY_ENTER);
            enterTriedEarly = true;
        }
        // ENTER in the very frame the third message comes.
        const bool thirdComes =
            intro->messageIndex == 2 && intro->messageTimer + kExactFrame >= intro->messageDuration;
        if (thirdComes) fake::Tap(KEY_ENTER);
        Frame();
        frames += 1;
        if (Count(LastFrame("PlaySound"), "resources/enter.ogg") > 0) {
            messageTimes.push_back(elapsed());
            if (messageTimes.size() < 3) {
                EXPECT_NE(Current<PrePlayState>(), nullptr);
            }
        }
    }
    ASSERT_EQ(messageTimes.size(), 3u);
    EXPECT_NEAR(messageTimes[0], 0.8, kExactFrame);
    EXPECT_NEAR(messageTimes[1], 3.8, kExactFrame);
    EXPECT_NEAR(messageTimes[2], 6.8, kExactFrame);
    EXPECT_TRUE(enterTriedEarly);

    // The change came at the end of the frame: play is current, but has not updated yet.
    auto* play = Current<MainPlayState>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(Session().survivalTime, 0.0f);
    EXPECT_EQ(Count(LastFrame("PlaySound"), "resources/random.ogg"), 1);
    EXPECT_EQ(Count(LastFrame("PlayMusicStream"), "resources/music.ogg"), 1);
    EXPECT_TRUE(Player().controllable);
    EXPECT_TRUE(Missiles().spawningEnabled);
    EXPECT_TRUE(Ships().engagementsEnabled);
    auto* score = Element<AnimatedLabel>("ScoreText");
    EXPECT_TRUE(score->visible);
    EXPECT_TRUE(score->playing);
    EXPECT_EQ(Element<Label>("IntroMessege")->text, "");
    EXPECT_FALSE(Element("ControlImage")->visible);
}

// The intro's card shows the gamepad's buttons while the player is on a gamepad and the
// keys again once the mouse moves; Start on the gamepad begins play and takes the card away.
TEST_F(GameplayRun, TheIntroShowsTheControlsOfTheDeviceInUse) {
    StartGame();
    for (int i = 0; i < 20 * 60 && !Scene().readyToStart; ++i) Frame();
    ASSERT_TRUE(Scene().readyToStart);
    const auto cardDrawn = [] {
        for (const auto& draw : fake::DrawsOf("DrawTexturePro")) {
            if (draw.texturePath.rfind("resources/control", 0) == 0) return draw.texturePath;
        }
        return std::string("none");
    };
    const auto frameShowing = [&] {
        UpdateFrame();
        DrawFrame();
        const std::string card = cardDrawn();
        fake::NextFrame();
        return card;
    };
    EXPECT_EQ(frameShowing(), "resources/control.png");
    fake::PlugGamepad(0);
    EXPECT_EQ(frameShowing(), "resources/control.png");  // plugged in, not yet touched
    fake::HoldGamepadButton(0, GAMEPAD_BUTTON_LEFT_FACE_LEFT);
    EXPECT_EQ(frameShowing(), "resources/control_gamepad.png");
    fake::ReleaseGamepadButton(0, GAMEPAD_BUTTON_LEFT_FACE_LEFT);
    EXPECT_EQ(frameShowing(), "resources/control_gamepad.png");
    fake::MoveMouse(Vector2{300.0f, 300.0f});
    EXPECT_EQ(frameShowing(), "resources/control.png");
    // Start: play begins at the end of the frame's update, and the card is gone from its
    // picture.
    fake::HoldGamepadButton(0, GAMEPAD_BUTTON_MIDDLE_RIGHT);
    EXPECT_EQ(frameShowing(), "none");
    EXPECT_NE(Current<MainPlayState>(), nullptr);
}

TEST_F(GameplayRun, EachIntroMessageBlinksThenStaysUntilShortlyBeforeTheNext) {
    StartGame();
    auto* intro = Element<Label>("IntroMessege");
    for (int i = 0; i < 120 && intro->text.empty(); ++i) Frame();
    ASSERT_EQ(intro->text, "COMBAT RANGE INBOUND");
    struct Moment {
        float secondsIn;  // since the message came
        bool visible;
    };
    float at = 0.0f;
    for (Moment moment : {Moment{0.1f, true}, Moment{0.4f, false}, Moment{0.6f, true},
                          Moment{2.6f, true}, Moment{2.8f, false}}) {
        SCOPED_TRACE(moment.secondsIn);
        RunFor(moment.secondsIn - at);
        at = moment.secondsIn;
        EXPECT_EQ(intro->visible, moment.visible);
    }
}

TEST_F(GameplayRun, TheFlyInRaisesTheFighterAndSwellsTheEngineEvenThroughALongFrame) {
    fake::state().frameTime = 0.25f;
    StartGame();
    fake::state().frameTime = kFrame;
    // One update of the half-second fly-in: the fighter is 250 pixels below the centre.
    EXPECT_FLOAT_EQ(cameraObject->screenOffset.y, 250.0f);
    // A stalled frame: the fly-in ends at once and the engine is at full volume, not
    // quieter (or negative) for the rest of the run.
    FrameOf(2.0f);
    EXPECT_EQ(cameraObject->screenOffset.y, 0.0f);
    std::vector<float> volumes;
    for (const auto& call : lastFrameAudio) {
        if (call.function != "SetMusicVolume") continue;
        EXPECT_EQ(call.asset, "resources/fighter_engine.ogg");
        volumes.push_back(call.value);
    }
    EXPECT_EQ(volumes, std::vector<float>{1.0f});
}

TEST_F(GameplayRun, AMissileHitCostsALifeOnceASecondAndAlwaysShakes) {
    StartPlay();
    // Two missiles reaching the fighter in the same frame cost one life.
    MissileAtTheNose();
    MissileAtTheNose();
    Frame();
    EXPECT_EQ(Session().lives, 2);
    EXPECT_GT(cameraObject->shakeAmount, 70.0f);  // 80, decayed once by the camera
    EXPECT_TRUE(Playing(Element<AnimatedSolidColor>("DamageFlash")));
    EXPECT_TRUE(Player().smoke->emitting);
    EXPECT_FLOAT_EQ(Player().smoke->spawnInterval, 0.5f);
    EXPECT_TRUE(Missiles().missiles.empty());

    RunFor(0.5f);
    cameraObject->shakeAmount = 0.0f;
    MissileAtTheNose();
    Frame();
    EXPECT_EQ(Session().lives, 2) << "a hit within a second of the last costs nothing";
    EXPECT_GT(cameraObject->shakeAmount, 70.0f) << "but it still shakes the view";

    RunFor(0.6f);
    MissileAtTheNose();
    Frame();
    EXPECT_EQ(Session().lives, 1);
    EXPECT_FLOAT_EQ(Player().smoke->spawnInterval, 0.2f);
}

TEST_F(GameplayRun, HitsDuringTheIntroChangeNothing) {
    StartGame();
    MissileAtTheNose();
    Frame();
    EXPECT_EQ(Session().lives, 3);
    EXPECT_FALSE(Element<AnimatedSolidColor>("DamageFlash")->playing);
    EXPECT_NE(Current<PrePlayState>(), nullptr);
}

TEST_F(GameplayRun, TheLastLifeLostEndsTheRunInsideTheMissileManagersUpdate) {
    StartPlay();
    Session().score = 120;
    LoseLastLife();
    // The game-over entry (its scoring sound) ran between the hit's callable (the large
    // explosion) and the rest of the missile manager's hit (the hit sound): inside the
    // missile manager's update, in the frame of the hit.
    const std::vector<std::string> sounds = LastFrame("PlaySound");
    const auto at = [&](const char* sound) {
        return std::find(sounds.begin(), sounds.end(), sound) - sounds.begin();
    };
    ASSERT_EQ(Count(sounds, "resources/large_explosion.ogg"), 1);
    ASSERT_EQ(Count(sounds, "resources/scoring.ogg"), 1);
    ASSERT_EQ(Count(sounds, "resources/hit.ogg"), 1);
    EXPECT_LT(at("resources/large_explosion.ogg"), at("resources/scoring.ogg"));
    EXPECT_LT(at("resources/scoring.ogg"), at("resources/hit.ogg"));
    // Its first update followed in the same frame; the best score is kept already.
    EXPECT_FLOAT_EQ(Current<GameOverState>()->timer, kFrame);
    EXPECT_EQ(fake::state().files[kScoreFile], (std::vector<unsigned char>{0x78, 0, 0, 0}));
    EXPECT_EQ(Session().lives, 0);
    EXPECT_FALSE(Player().active);
    EXPECT_FALSE(Missiles().spawningEnabled);
    EXPECT_FALSE(Ships().engagementsEnabled);
    EXPECT_FALSE(Element("ScoreText")->visible);
    EXPECT_EQ(Count(LastFrame("StopMusicStream"), "resources/music.ogg"), 1);
    EXPECT_EQ(Count(LastFrame("StopMusicStream"), "resources/fighter_engine.ogg"), 1);
    EXPECT_NE(Element("GameOverBackground"), nullptr);
}

TEST_F(GameplayRun, AShipShotDownPaysFiveHundredGivesALifeBackAndFlashesWhite) {
    StartPlay();
    Session().lives = 2;
    Ships().spawnTimer = 0.001f;
    Frame();
    BossInstance* ship = Ships().target.get();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(Bullets().target, ship);
    EXPECT_FLOAT_EQ(cameraObject->targetZoom, 0.25f);
    EXPECT_FLOAT_EQ(Missiles().spawnInterval.x, 10.0f);
    EXPECT_FLOAT_EQ(Missiles().spawnInterval.y, 15.0f);

    // The ship is brought over the fighter with one hit point left, and the gun opens up.
    ship->transform.translation = Player().transform.translation;
    ship->hitPoints = 1;
    const int scoreBefore = Session().score;
    fake::HoldButton(MOUSE_BUTTON_LEFT);
    for (int i = 0; i < 10 && Ships().target; ++i) Frame();
    fake::ReleaseButton(MOUSE_BUTTON_LEFT);
    ASSERT_EQ(Ships().target, nullptr);

    EXPECT_EQ(Session().score, scoreBefore + 500);
    EXPECT_EQ(Element<Label>("ScoreText")->text, "SCORE: " + std::to_string(scoreBefore + 500));
    EXPECT_EQ(Element<Label>("ScoreContext")->text, "TARGET DESTROYED +500");
    EXPECT_EQ(Session().lives, 3);
    EXPECT_TRUE(Element("FighterLifeBonusLabel")->visible);
    EXPECT_TRUE(Playing(Element<AnimatedSolidColor>("BossExplosionSolidColor")));
    EXPECT_EQ(Bullets().target, nullptr);
    EXPECT_FLOAT_EQ(cameraObject->targetZoom, 0.5f);
    EXPECT_GT(cameraObject->shakeAmount, 0.0f);
    EXPECT_EQ(Scene().targetsDestroyed, 1);
    EXPECT_FLOAT_EQ(Missiles().spawnInterval.x, 3.5f);
    EXPECT_FLOAT_EQ(Missiles().spawnInterval.y, 7.0f);
    EXPECT_FLOAT_EQ(Missiles().missileTurnRate, 2.25f);
}

TEST_F(GameplayRun, SurvivingPaysFiftyEveryThirtySecondsAtMostOnceAFrame) {
    StartPlay();
    Missiles().spawningEnabled = false;  // a 61-second frame would otherwise meet missiles
    FrameOf(61.0f);
    EXPECT_EQ(Session().score, 50);
    EXPECT_EQ(Element<Label>("ScoreContext")->text, "SURVIVED FOR 30 SECONDS +50");
    Frame();
    EXPECT_EQ(Session().score, 100);
    Frame();
    EXPECT_EQ(Session().score, 100);
}

TEST_F(GameplayRun, TheFinalScoreCountsUpAndEnterRestartsOnlyAfterOneAndAHalfSeconds) {
    StartPlay();
    Session().score = 75;
    LoseLastLife();  // the game-over state has updated once, by one frame
    auto* over = Current<GameOverState>();
    FrameOf(1.0f - kFrame);  // 1.0 s: half of 75, truncated
    EXPECT_EQ(Element<Label>("FinalScoreLabel")->text, "FINAL SCORE: 37");
    EXPECT_FALSE(Element("RestartLabel")->visible);

    fake::Tap(KEY_ENTER);
    FrameOf(0.4f);  // 1.4 s
    EXPECT_EQ(Current<GameOverState>(), over);
    EXPECT_EQ(Element<Label>("FinalScoreLabel")->text, "FINAL SCORE: 52");

    FrameOf(0.05f);  // a frame with the key up, so it can be pressed again
    fake::Tap(KEY_ENTER);
    FrameOf(0.15f);  // 1.6 s: ENTER restarts, although the prompt has not shown yet
    EXPECT_NE(Current<PrePlayState>(), nullptr);
    EXPECT_EQ(Session().score, 0);
}

TEST_F(GameplayRun, TheHeadlineAndThePromptFollowTheCountUp) {
    StartPlay();
    Session().score = 40;
    LoseLastLife();
    FrameOf(2.0f);
    EXPECT_EQ(Element<Label>("FinalScoreLabel")->text, "FINAL SCORE: 40");
    auto* headline = Element<AnimatedLabel>("GameOverLabel");
    EXPECT_TRUE(headline->visible);
    EXPECT_EQ(headline->text, "NEW HIGH SCORE!");
    EXPECT_EQ(Count(LastFrame("PlaySound"), "resources/new_hiscore.ogg"), 1);
    EXPECT_TRUE(Playing(Element<AnimatedSolidColor>("BossExplosionSolidColor")));
    // The prompt: on from 2.0 s, off from 2.5 s, on again from 3.0 s.
    EXPECT_TRUE(Element("RestartLabel")->visible);
    FrameOf(0.6f);
    EXPECT_FALSE(Element("RestartLabel")->visible);
    FrameOf(0.5f);
    EXPECT_TRUE(Element("RestartLabel")->visible);
    EXPECT_EQ(Count(LastFrame("PlaySound"), "resources/new_hiscore.ogg"), 0);
}

TEST_F(GameplayRun, PointsAfterGameOverCountForTheRunButAreNeverSaved) {
    StartPlay();
    Session().score = 30;
    LoseLastLife();
    const size_t writes = fake::state().writeLog.size();
    // A missile left in flight is dodged once it is out of range: +10 for the session only.
    const Vector3 at = Player().transform.translation;
    Missiles().SpawnMissile(Vector2{at.x, at.y + 8990.0f}, Vector2{0.0f, 1.0f});
    Frame();
    EXPECT_EQ(Session().score, 40);
    EXPECT_FALSE(Element("ScoreText")->visible);
    EXPECT_EQ(Current<GameOverState>()->finalScore, 30);
    FrameOf(3.0f);
    EXPECT_EQ(Element<Label>("FinalScoreLabel")->text, "FINAL SCORE: 30");
    EXPECT_EQ(fake::state().writeLog.size(), writes);
    EXPECT_EQ(fake::state().files[kScoreFile], (std::vector<unsigned char>{30, 0, 0, 0}));
}

// The line under the best score owns up to a best that lives only until the game ends,
// also when its copy to lasting storage fails after the screen came up (in a browser).
TEST_F(GameplayRun, ABestThatCouldNotBeSavedIsSaidSoUnderTheBestScore) {
    struct Case {
        const char* name;
        void (*prepareDisk)();
        bool lineShown;
        int copiesFailingLater = 0;
    };
    const Case cases[] = {
        {"saved", [] {}, false},
        {"write fails",
         [] { fake::state().failWrites.insert(TemporaryFileOfTheNextSave(kScoreFile)); }, true},
        {"rename fails", [] { fake::state().failRenames.insert(kScoreFile); }, true},
        {"kept file unreadable",
         [] {
             fake::state().files[kScoreFile] = {0x10, 0x27, 0, 0};
             fake::state().failReads.insert(kScoreFile);
         },
         true},
        {"an earlier copy failed", NoteFailedStorageCopy, false},
        {"the copy fails after the screen came up", [] {}, true, 1},
        {"two copies fail", [] {}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.prepareDisk();
        StartPlay();
        Session().score = 40;
        LoseLastLife();
        FrameOf(0.5f);
        for (int i = 0; i < c.copiesFailingLater; ++i) NoteFailedStorageCopy();
        FrameOf(1.5f);
        EXPECT_EQ(Element<AnimatedLabel>("GameOverLabel")->text, "NEW HIGH SCORE!");
        EXPECT_EQ(Element<Label>("BestScoreLabel")->text, "BEST SCORE: 40");
        auto* notSaved = Element<Label>("BestNotSavedLabel");
        ASSERT_EQ(notSaved != nullptr, c.lineShown);
        if (!notSaved) continue;
        EXPECT_EQ(notSaved->text, "BEST SCORE COULD NOT BE SAVED");
        EXPECT_TRUE(notSaved->visible);
        EXPECT_GT(notSaved->transform.translation.y,
                  Element("BestScoreLabel")->transform.translation.y);
    }
}

// The restart builds the new run after the frame's updates; the frame it draws must
// already be the fly-in's first: the fighter out of sight below, its engine silent.
TEST_F(GameplayRun, TheFirstFrameAfterARestartIsTheFirstOfTheFlyIn) {
    StartPlay();
    RunFor(1.0f);
    LoseLastLife();
    RunFor(1.6f);
    fake::Tap(KEY_ENTER);
    Frame();
    ASSERT_NE(Current<PrePlayState>(), nullptr);
    EXPECT_FLOAT_EQ(cameraObject->camera.offset.y, 360.0f + 1000.0f);
    std::vector<float> engineVolumes;
    for (const auto& call : lastFrameAudio) {
        if (call.function == "SetMusicVolume" && call.asset == "resources/fighter_engine.ogg") {
            engineVolumes.push_back(call.value);
        }
    }
    ASSERT_FALSE(engineVolumes.empty());
    EXPECT_EQ(engineVolumes.back(), 0.0f);
}

TEST_F(GameplayRun, ARestartLeavesNothingOfTheOldRun) {
    StartPlay();
    const std::size_t freshElements = Scene().uiElements.size();
    const std::size_t freshObjects = Scene().gameObjects.size();
    // The run ends with missiles in flight, a ship on the field (zoomed out) and points.
    Missiles().LaunchMissile();
    Missiles().LaunchMissile();
    Ships().SpawnTarget();
    Frames(3);
    Session().score = 10;
    LoseLastLife();
    RunFor(1.6f);
    fake::Tap(KEY_ENTER);
    Frame();

    ASSERT_NE(Current<PrePlayState>(), nullptr);
    EXPECT_EQ(Session().lives, 3);
    EXPECT_EQ(Session().score, 0);
    EXPECT_TRUE(Missiles().missiles.empty());
    EXPECT_TRUE(Missiles().bursts.empty());
    EXPECT_FALSE(Missiles().spawningEnabled);
    EXPECT_EQ(Ships().target, nullptr);
    EXPECT_FALSE(Ships().engagementsEnabled);
    EXPECT_EQ(Flares().flare, nullptr);
    EXPECT_TRUE(Bullets().bullets.empty());
    EXPECT_EQ(Bullets().target, nullptr);
    EXPECT_TRUE(Player().active);
    EXPECT_FALSE(Player().controllable);
    EXPECT_EQ(Scene().uiElements.size(), freshElements);
    EXPECT_EQ(Scene().gameObjects.size(), freshObjects);
    EXPECT_EQ(Element("GameOverLabel"), nullptr);
    EXPECT_FALSE(Element("ScoreText")->visible);
    EXPECT_EQ(Element<Label>("ScoreText")->text, "SCORE: 0");
    EXPECT_EQ(Object<FighterLifeUI>("FighterLifeUI").gameplaySession, &Session());
    EXPECT_EQ(cameraObject->followTarget, &Player().transform.translation);
    // The new run starts at the normal view, not at the ship's.
    EXPECT_FLOAT_EQ(cameraObject->targetZoom, 0.5f);
    EXPECT_FLOAT_EQ(cameraObject->camera.zoom, 0.5f);
    EXPECT_FLOAT_EQ(Missiles().spawnInterval.x, 5.0f);
    EXPECT_FLOAT_EQ(Missiles().spawnInterval.y, 9.0f);

    // The intro has been seen: play starts as soon as the new fly-in is over.
    RunFor(0.6f);
    fake::Tap(KEY_ENTER);
    Frame();
    EXPECT_NE(Current<MainPlayState>(), nullptr);
    EXPECT_EQ(Element<Label>("IntroMessege")->text, "");
}

TEST_F(GameplayRun, DestroyedShipsRaiseTheDifficultyAcrossRunsUpToTheSixth) {
    StartPlay();
    for (int i = 0; i < 3; ++i) DestroyAShip();
    EXPECT_EQ(Scene().targetsDestroyed, 3);
    EXPECT_FLOAT_EQ(Missiles().missileTurnRate, 2.5f);
    LoseLastLife();
    RunFor(1.6f);
    fake::Tap(KEY_ENTER);
    Frame();
    RunFor(0.6f);
    fake::Tap(KEY_ENTER);
    Frame();
    ASSERT_NE(Current<MainPlayState>(), nullptr);

    // The new run starts gently, but its first ship already brings the later rhythm.
    EXPECT_FLOAT_EQ(Missiles().missileTurnRate, 2.0f);
    Ships().SpawnTarget();
    EXPECT_FLOAT_EQ(Missiles().spawnInterval.x, 8.0f);
    EXPECT_FLOAT_EQ(Missiles().spawnInterval.y, 10.0f);
    EXPECT_FLOAT_EQ(Missiles().missileTurnRate, 2.5f);
    Ships().DestroyTarget();

    struct Step {
        int targetsDestroyed;
        Vector2 interval;
        float turnRate;
    };
    for (Step step : {Step{5, {2.5f, 3.5f}, 2.6f}, Step{6, {2.0f, 3.0f}, 2.75f},
                      Step{6, {2.0f, 3.0f}, 2.75f}}) {
        SCOPED_TRACE(step.targetsDestroyed);
        DestroyAShip();
        EXPECT_EQ(Scene().targetsDestroyed, step.targetsDestroyed);
        EXPECT_FLOAT_EQ(Missiles().spawnInterval.x, step.interval.x);
        EXPECT_FLOAT_EQ(Missiles().spawnInterval.y, step.interval.y);
        EXPECT_FLOAT_EQ(Missiles().missileTurnRate, step.turnRate);
    }
    // Every retune draws the next launch from its own range, in hundredths of a second.
    const auto& calls = fake::state().randomCalls;
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const fake::RandomCall& call) {
        return call.min == 200 && call.max == 300;
    }));
}

TEST_F(GameplayRun, AFlareLuresTheMissilesInFlightAndLeavesThemBlindWhenItBurnsOut) {
    StartPlay();
    Missiles().LaunchMissile();
    fake::HoldButton(MOUSE_BUTTON_RIGHT);
    Frame();
    fake::ReleaseButton(MOUSE_BUTTON_RIGHT);
    Flare* flare = Flares().flare.get();
    ASSERT_NE(flare, nullptr);
    ASSERT_EQ(Missiles().missiles.size(), 1u);
    EXPECT_EQ(Missiles().missiles.front()->target, flare);
    Missiles().LaunchMissile();  // launched after the flare: still after the fighter
    EXPECT_EQ(Missiles().missiles.back()->target, &Player());
    RunFor(3.1f);
    EXPECT_EQ(Flares().flare, nullptr);
    ASSERT_FALSE(Missiles().missiles.empty());
    EXPECT_EQ(Missiles().missiles.front()->target, nullptr);
}

TEST_F(GameplayRun, ARestartWithAFlareBurningRetiresItBeforeTheMissilesGo) {
    StartPlay();
    Missiles().LaunchMissile();
    fake::HoldButton(MOUSE_BUTTON_RIGHT);
    Frame();
    fake::ReleaseButton(MOUSE_BUTTON_RIGHT);
    ASSERT_NE(Flares().flare, nullptr);
    LoseLastLife();
    RunFor(1.6f);
    ASSERT_NE(Flares().flare, nullptr) << "the flare burns on through the game-over screen";
    fake::Tap(KEY_ENTER);
    Frame();
    EXPECT_NE(Current<PrePlayState>(), nullptr);
    EXPECT_EQ(Flares().flare, nullptr);
    EXPECT_TRUE(Missiles().missiles.empty());
    Frames(5);
}

// Shutting the program down (ESC, the window closed) in the middle of a run. The sanitizer
// build judges the memory; here the play state still leaves properly after the objects
// it looks up are gone.
TEST_F(GameplayRun, ShutdownDuringTheIntroTearsTheRunDown) {
    StartGame();
    RunFor(1.0f);
    ShutDownNow();
    EXPECT_EQ(currentScene, nullptr);
    EXPECT_EQ(fake::state().unloaded, fake::state().loaded);
}

TEST_F(GameplayRun, ShutdownDuringPlayWithAFlareAShipAndMissilesTearsTheRunDown) {
    StartPlay();
    Missiles().LaunchMissile();
    Missiles().LaunchMissile();
    Ships().SpawnTarget();
    fake::HoldButton(MOUSE_BUTTON_RIGHT);
    fake::HoldButton(MOUSE_BUTTON_LEFT);
    Frames(3);
    ASSERT_NE(Flares().flare, nullptr);
    ASSERT_NE(Ships().target, nullptr);
    ASSERT_EQ(Missiles().missiles.size(), 2u);
    ASSERT_FALSE(Bullets().bullets.empty());
    ShutDownNow();
    // The play state's exit ran after the objects were gone: the music still stopped.
    EXPECT_EQ(Count(StopsDuringShutdown(), "resources/music.ogg"), 1);
    EXPECT_EQ(fake::state().unloaded, fake::state().loaded);
}

TEST_F(GameplayRun, ShutdownDuringGameOverTearsTheRunDown) {
    StartPlay();
    Missiles().LaunchMissile();
    LoseLastLife();
    RunFor(2.5f);
    ShutDownNow();
    EXPECT_EQ(fake::state().unloaded, fake::state().loaded);
}

}  // namespace
