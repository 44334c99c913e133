// What carries from one moment of a run to the next, played through the whole game on the
// fake raylib: a ship destroyed at full strength, the gun held as the run ends, a flare
// dropped before play starts, and the sounds of a second run.
#include <gtest/gtest.h>
#include <raylib.h>
#include <raymath.h>

#include <string>

#include "GameTestSupport.hpp"
#include "app/Game.hpp"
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
#include "ui/Label.hpp"

namespace {

constexpr const char* kGun = "resources/gun.ogg";
constexpr const char* kEngine = "resources/fighter_engine.ogg";
constexpr const char* kCombatMusic = "resources/music.ogg";
constexpr const char* kFlareSound = "resources/flare.ogg";

class RunToRun : public RunningGame {
protected:
    void SetUp() override {
        RunningGame::SetUp();
        // The middle of every asked range, so nothing depends on which object draws first.
        fake::state().randomProvider = [](int min, int max) { return min + (max - min) / 2; };
    }

    void Frame() {
        UpdateFrame();
        DrawFrame();
        frameAudio = fake::state().audio;
        fake::NextFrame();
    }
    void RunFor(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) Frame();
    }
    int PlayedLastFrame(const std::string& asset) const {
        int count = 0;
        for (const auto& call : frameAudio) {
            if (call.function == "PlaySound" && call.asset == asset) ++count;
        }
        return count;
    }
    static bool Playing(const char* music) { return fake::state().playingMusic.count(music) > 0; }

    // "START GAME", then frames until the last intro message hands over the controls.
    void StartIntro() {
        fake::MoveMouse(Vector2{640, 450});
        Frame();
        fake::TapButton(MOUSE_BUTTON_LEFT);
        Frame();
        ASSERT_EQ(currentScene, &Scene());
        for (int i = 0; i < 20 * 60 && !Scene().readyToStart; ++i) Frame();
        ASSERT_TRUE(Scene().readyToStart);
    }
    void PressEnter() {
        fake::Tap(KEY_ENTER);
        Frame();
    }
    void StartPlay() {
        StartIntro();
        PressEnter();
        ASSERT_NE(Current<MainPlayState>(), nullptr);
    }
    // Lives down to one and a missile at the nose: the run ends in the next frame.
    void LoseLastLife() {
        Session().lives = 1;
        Fighter& fighter = Player();
        const Vector2 at{fighter.transform.translation.x, fighter.transform.translation.y};
        const Vector2 forward = Vector2Rotate(Vector2{0.0f, -1.0f}, fighter.heading * DEG2RAD);
        Missiles().SpawnMissile(Vector2Add(at, Vector2Scale(forward, 60.0f)),
                                Vector2Negate(forward));
        Frame();
        ASSERT_NE(Current<GameOverState>(), nullptr);
    }
    // From game over to the next run's play: ENTER once restarting is allowed, then ENTER
    // again once the new fly-in is over.
    void PlayAgain() {
        RunFor(1.6f);
        PressEnter();
        ASSERT_NE(Current<PrePlayState>(), nullptr);
    }

    Fighter& Player() { return Object<Fighter>("playerFighter"); }
    MissileManager& Missiles() { return Object<MissileManager>("MissileManager"); }
    FlareManager& Flares() { return Object<FlareManager>("FlareManager"); }
    BossManager& Ships() { return Object<BossManager>("BossEngage"); }

    std::vector<fake::AudioCall> frameAudio;
};

// Destroying a ship gives a life back, but never a fourth: the indicator still shows
// three lit icons, the fighter no damage, and the message still shows the ship paid off.
TEST_F(RunToRun, AShipDestroyedAtFullStrengthLeavesThreeLives) {
    StartPlay();
    ASSERT_EQ(Session().lives, 3);
    Ships().SpawnTarget();
    ASSERT_NE(Ships().target, nullptr);
    Ships().DestroyTarget();
    Frame();
    EXPECT_EQ(Session().lives, 3);
    const FighterLifeUI& lives = Object<FighterLifeUI>("FighterLifeUI");
    for (const TextureImage* icon : lives.icons) EXPECT_EQ(icon->tint.a, 255);
    EXPECT_FALSE(Player().smoke->emitting);
    EXPECT_TRUE(lives.bonusLabel->visible);
}

// The gun's loop stops with the run even though the button is still held, and stays off
// through the game-over screen.
TEST_F(RunToRun, TheGunFallsSilentWhenTheRunEndsWhileFiring) {
    StartPlay();
    fake::HoldButton(MOUSE_BUTTON_LEFT);
    RunFor(0.2f);
    ASSERT_TRUE(Playing(kGun));
    LoseLastLife();
    EXPECT_FALSE(Playing(kGun));
    RunFor(1.0f);
    EXPECT_FALSE(Playing(kGun));
    fake::ReleaseButton(MOUSE_BUTTON_LEFT);
}

// The controls come with the last intro message, before play: a flare dropped then is in
// hand again once play starts.
TEST_F(RunToRun, AFlareDroppedDuringTheIntroIsReadyAgainWhenPlayStarts) {
    StartIntro();
    fake::HoldButton(MOUSE_BUTTON_RIGHT);
    Frame();
    fake::ReleaseButton(MOUSE_BUTTON_RIGHT);
    ASSERT_EQ(PlayedLastFrame(kFlareSound), 1);
    RunFor(0.5f);
    ASSERT_NE(Scene().FindUIElement<Label>("FlareCoolDownLabel")->text, "READY");

    PressEnter();
    ASSERT_NE(Current<MainPlayState>(), nullptr);
    EXPECT_EQ(Scene().FindUIElement<Label>("FlareCoolDownLabel")->text, "READY");
    fake::HoldButton(MOUSE_BUTTON_RIGHT);
    Frame();
    fake::ReleaseButton(MOUSE_BUTTON_RIGHT);
    EXPECT_EQ(PlayedLastFrame(kFlareSound), 1) << "a second flare at once";
}

// The run's end stops the engine and the combat music; the next run brings both back:
// the engine with the new fighter's fly-in, the music with play.
TEST_F(RunToRun, TheSecondRunStartsTheEngineAndTheCombatMusicAgain) {
    StartPlay();
    ASSERT_TRUE(Playing(kEngine));
    ASSERT_TRUE(Playing(kCombatMusic));
    LoseLastLife();
    EXPECT_FALSE(Playing(kEngine));
    EXPECT_FALSE(Playing(kCombatMusic));

    PlayAgain();
    EXPECT_TRUE(Playing(kEngine));
    EXPECT_FALSE(Playing(kCombatMusic));
    RunFor(0.6f);
    PressEnter();
    ASSERT_NE(Current<MainPlayState>(), nullptr);
    EXPECT_TRUE(Playing(kEngine));
    EXPECT_TRUE(Playing(kCombatMusic));
}

}  // namespace
