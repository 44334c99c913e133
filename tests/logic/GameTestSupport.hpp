// Shared set-up for logic tests: a fresh fake raylib, and a running game on top of it.
#pragma once

#include <gtest/gtest.h>

#include "FakeRaylib.hpp"

// Runs the game's start-up on a fresh fake raylib and shuts it down afterwards.
class RunningGame : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame as the main loop runs it: update, draw, then the input of the next frame.
    void RunFrame();
    void RunFrames(int count);
    // Moves the pointer (one frame) and clicks there (the next frame), releasing after.
    void ClickAt(Vector2 position);
};
