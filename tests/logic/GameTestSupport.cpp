/*
 * Drives the real game on the fake raylib: start-up follows a reset of the fake, and a frame
 * updates before it draws.
 */
#include "GameTestSupport.hpp"

#include "app/Game.hpp"

// The result points into `texts`, so it is valid only while that vector lives unchanged.
const fake::DrawCall* FindText(const std::vector<fake::DrawCall>& texts, const std::string& text) {
    for (const auto& call : texts) {
        if (call.text == text) return &call;
    }
    return nullptr;
}

void RunningGame::SetUp() {
    fake::Reset();
    quitRequested = false;
    // Comes after the reset, which would otherwise wipe what a test prepares here.
    BeforeStart();
    InitGame();
}

void RunningGame::TearDown() {
    ShutdownGame();
}

void RunningGame::RunFrame() {
    UpdateFrame();
    BeginDrawing();
    DrawFrame();
    EndDrawing();
}

void RunningGame::RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
}

std::vector<fake::DrawCall> RunningGame::TextsDrawn() {
    UpdateFrame();
    DrawFrame();
    std::vector<fake::DrawCall> texts = fake::DrawsOf("DrawTextEx");
    fake::NextFrame();
    return texts;
}

void RunningGame::ClickAt(Vector2 position) {
    fake::MoveMouse(position);
    RunFrame();
    fake::TapButton(MOUSE_BUTTON_LEFT);
    RunFrame();
}
