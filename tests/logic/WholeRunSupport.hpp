// Whole runs played through the game's main loop on the fake raylib: the menu's START
// GAME, the intro, play, the end of a run and the next one.
#pragma once

#include <gtest/gtest.h>
#include <raylib.h>
#include <raymath.h>

#include <string>
#include <vector>

#include "GameTestSupport.hpp"
#include "app/Game.hpp"
#include "entities/Fighter.hpp"
#include "entities/Flare.hpp"
#include "entities/Missile.hpp"
#include "entities/TargetShip.hpp"
#include "gameplay/GameOverState.hpp"
#include "gameplay/MainPlayState.hpp"
#include "gameplay/PrePlayState.hpp"
#include "scene/SceneRegistry.hpp"

inline constexpr const char* kGun = "resources/gun.ogg";
inline constexpr const char* kEngine = "resources/fighter_engine.ogg";
inline constexpr const char* kCombatMusic = "resources/music.ogg";
inline constexpr const char* kFlareSound = "resources/flare.ogg";

// A whole run played through the game's main loop: the intro, play, losing it and playing
// again, with the audio of the last frame kept.
class WholeRun : public RunningGame {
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

    // The main menu's START GAME: the pointer onto it for a frame, then a click.
    void ClickStartGame() {
        fake::MoveMouse(Vector2{640, 450});
        Frame();
        fake::TapButton(MOUSE_BUTTON_LEFT);
        Frame();
    }
    // "START GAME", then frames until the last intro message hands over the controls.
    void StartIntro() {
        ClickStartGame();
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
