// Shared set-up for logic tests: a fresh fake raylib, a running game on top of it, and the
// presses and text look-ups that many tests make.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeRaylib.hpp"
#include "gameplay/GameplayScene.hpp"
#include "scene/SceneRegistry.hpp"

// A key, or a button of gamepad 0, for tables of cases that try the keyboard and the
// gamepad alike.
struct KeyOrPadButton {
    static constexpr int kNone = -1;
    const char* name;
    int key = kNone;
    int padButton = kNone;
};

inline KeyOrPadButton ByKey(const char* name, int key) {
    return KeyOrPadButton{name, key, KeyOrPadButton::kNone};
}
inline KeyOrPadButton ByPad(const char* name, int button) {
    return KeyOrPadButton{name, KeyOrPadButton::kNone, button};
}

// Presses it for the one frame that `runFrame` runs: a key is tapped, and a pad button is
// held through that frame and let go after it, as a quick press of either would be.
template <class RunFrame>
void PressThrough(const KeyOrPadButton& input, RunFrame runFrame) {
    if (input.key != KeyOrPadButton::kNone) fake::Tap(input.key);
    if (input.padButton != KeyOrPadButton::kNone) fake::HoldGamepadButton(0, input.padButton);
    runFrame();
    if (input.padButton != KeyOrPadButton::kNone) fake::ReleaseGamepadButton(0, input.padButton);
}

// The line of text drawn as `text`, or null.
const fake::DrawCall* FindText(const std::vector<fake::DrawCall>& texts, const std::string& text);

// Runs the game's start-up on a fresh fake raylib and shuts it down afterwards.
class RunningGame : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs on the fresh fake before the game starts: texture sizes, missing files, a frame
    // schedule.
    virtual void BeforeStart() {}

    // One frame as the main loop runs it: update, draw, then the input of the next frame.
    void RunFrame();
    void RunFrames(int count);
    // Moves the pointer there (one frame), then presses the left button for the next frame;
    // the release is seen by whatever frame runs after.
    void ClickAt(Vector2 position);
    // The text lines one more frame draws, each with where and how big it is drawn.
    std::vector<fake::DrawCall> TextsDrawn();

    // The run in the gameplay scene: its record, its play state and its objects by name.
    static GameplayScene& Scene() {
        return *static_cast<GameplayScene*>(FindScene("GameplayScene"));
    }
    static GameplaySession& Session() { return *Scene().stateMachine->gameplaySession; }
    template <class T>
    static T* Current() {
        return dynamic_cast<T*>(Scene().stateMachine->currentState.get());
    }
    template <class T>
    static T& Object(const char* name) {
        T* object = Scene().FindGameObject<T>(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
};
