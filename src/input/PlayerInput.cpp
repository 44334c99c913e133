#include "input/PlayerInput.hpp"

PlayerInput playerInput;

PlayerInput ReadPlayerInput() {
    PlayerInput input;
    input.speedUp = IsKeyDown(KEY_W);
    input.slowDown = !input.speedUp && IsKeyDown(KEY_S);
    input.turnLeft = IsKeyDown(KEY_A);
    input.turnRight = !input.turnLeft && IsKeyDown(KEY_D);
    input.fireHeld = IsMouseButtonDown(MOUSE_BUTTON_LEFT);
    input.fireReleased = IsMouseButtonReleased(MOUSE_BUTTON_LEFT);
    input.flareHeld = IsMouseButtonDown(MOUSE_BUTTON_RIGHT);
    input.confirmPressed = IsKeyPressed(KEY_ENTER);
    input.startPressed = input.confirmPressed || IsKeyPressed(KEY_SPACE);
    // The window and the frame have the same size, so no scaling is applied.
    input.pointer = GetMousePosition();
    input.pointerDelta = GetMouseDelta();
    input.pointerPressed = IsMouseButtonPressed(MOUSE_BUTTON_LEFT);
    input.pointerHeld = input.fireHeld;
    return input;
}
