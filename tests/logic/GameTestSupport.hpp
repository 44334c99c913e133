// Shared set-up for logic tests: a fresh fake raylib, and a running game on top of it.
#pragma once

#include <gtest/gtest.h>

#include "FakeRaylib.hpp"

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
};
