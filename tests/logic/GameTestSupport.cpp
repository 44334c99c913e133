#include "GameTestSupport.hpp"

#include "app/Game.hpp"

void RunningGame::SetUp() {
    fake::Reset();
    quitRequested = false;
    InitGame();
}

void RunningGame::TearDown() {
    ShutdownGame();
}

void RunningGame::RunFrame() {
    UpdateFrame();
    DrawFrame();
    fake::NextFrame();
}

void RunningGame::RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
}

void RunningGame::ClickAt(Vector2 position) {
    fake::MoveMouse(position);
    RunFrame();
    fake::PressMouseButton(MOUSE_BUTTON_LEFT);
    RunFrame();
    fake::ReleaseMouseButton(MOUSE_BUTTON_LEFT);
}
