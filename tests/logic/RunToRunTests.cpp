// What carries from one moment of a run to the next, played through the whole game on the
// fake raylib: a ship destroyed at full strength, the gun held as the run ends, a flare
// dropped before play starts, and the sounds of a second run.
#include <gtest/gtest.h>
#include <raylib.h>
#include <raymath.h>

#include <string>

#include "GameTestSupport.hpp"
#include "WholeRunSupport.hpp"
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

class RunToRun : public WholeRun {};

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
