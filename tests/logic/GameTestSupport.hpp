// Shared set-up for logic tests: a fresh fake raylib, and a running game on top of it.
#pragma once

#include <gtest/gtest.h>

#include "FakeRaylib.hpp"
#include "gameplay/GameplayScene.hpp"
#include "scene/SceneRegistry.hpp"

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
