// Shared set-up for the combat entity tests: a fresh fake raylib with the game's assets
// loaded into the shared records, and helpers to tick an object at a chosen frame rate.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "FakeRaylib.hpp"
#include "assets/Assets.hpp"
#include "input/PlayerInput.hpp"
#include "scene/GameObject.hpp"

// One update of the object with what the player holds this frame, read as the main loop
// reads it before anything updates.
inline void UpdateWithInput(GameObject& object) {
    playerInput = ReadPlayerInput();
    object.Update();
}

class EntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        LoadAssets();
    }
    void TearDown() override { UnloadAssets(); }

    static void SetFps(int fps) { fake::state().frameTime = 1.0f / static_cast<float>(fps); }

    // Frames of the object's own update, each followed by the end of the frame.
    static void Tick(GameObject& object, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            UpdateWithInput(object);
            fake::NextFrame();
        }
    }

    // `seconds` of updates at `fps` frames per second.
    static void TickFor(GameObject& object, float seconds, int fps) {
        SetFps(fps);
        Tick(object, static_cast<int>(std::lround(seconds * static_cast<float>(fps))));
    }

    // The four hit sounds a target ship carries, as the ship manager hands them over.
    static std::array<Sound, 4> TargetHitSounds() {
        const Sound* sounds = gameplayResource.targetHitSounds;
        return {sounds[0], sounds[1], sounds[2], sounds[3]};
    }

    static Vector2 PositionOf(const GameObject& object) {
        return Vector2{object.transform.translation.x, object.transform.translation.y};
    }
};

// The frame rates at which motion that does not depend on the frame rate is compared.
inline constexpr int kComparedFrameRates[] = {30, 60, 144};
