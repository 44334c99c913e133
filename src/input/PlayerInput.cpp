#include "input/PlayerInput.hpp"

#include "input/ScreenFit.hpp"

PlayerInput playerInput;

namespace {

bool AltDown() {
    return IsKeyDown(KEY_LEFT_ALT) || IsKeyDown(KEY_RIGHT_ALT);
}

void ReadKeyboard(PlayerInput& input) {
    input.speedUp = IsKeyDown(KEY_W);
    input.slowDown = !input.speedUp && IsKeyDown(KEY_S);
    input.turnLeft = IsKeyDown(KEY_A);
    input.turnRight = !input.turnLeft && IsKeyDown(KEY_D);
    // Alt+Enter belongs to the window: it never also starts or restarts a run.
    const bool enterPressed = IsKeyPressed(KEY_ENTER);
    const bool altEnter = enterPressed && AltDown();
    input.confirmPressed = enterPressed && !altEnter;
    input.startPressed = input.confirmPressed || IsKeyPressed(KEY_SPACE);
    input.pausePressed = IsKeyPressed(KEY_P);
    input.mutePressed = IsKeyPressed(KEY_M);
    input.fullscreenPressed = IsKeyPressed(KEY_F11) || altEnter;
}

void ReadMouse(PlayerInput& input) {
    input.fireHeld = IsMouseButtonDown(MOUSE_BUTTON_LEFT);
    input.fireReleased = IsMouseButtonReleased(MOUSE_BUTTON_LEFT);
    input.flareHeld = IsMouseButtonDown(MOUSE_BUTTON_RIGHT);
    const ScreenFit fit = FitFrameToWindow(GetScreenWidth(), GetScreenHeight());
    input.pointer = WindowToFrame(GetMousePosition(), fit);
    input.pointerDelta = WindowMoveToFrame(GetMouseDelta(), fit);
    input.pointerPressed = IsMouseButtonPressed(MOUSE_BUTTON_LEFT);
    input.pointerHeld = input.fireHeld;
}

}  // namespace

PlayerInput ReadPlayerInput() {
    PlayerInput input;
    ReadKeyboard(input);
    ReadMouse(input);
    return input;
}

PlayerInput InputReader::Read() {
    PlayerInput input = ReadPlayerInput();
    const bool focused = IsWindowFocused();
    const bool minimized = IsWindowMinimized();
    input.mustPause = (wasFocused && !focused) || (minimized && !wasMinimized);
    wasFocused = focused;
    wasMinimized = minimized;
    return input;
}
