#include "GameTestSupport.hpp"

#include "app/Game.hpp"

void RunningGame::SetUp() {
    fake::Reset();
    quitRequested = false;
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

void RunningGame::ClickAt(Vector2 position) {
    fake::MoveMouse(position);
    RunFrame();
    fake::TapButton(MOUSE_BUTTON_LEFT);
    RunFrame();
}
