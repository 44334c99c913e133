#include "input/PlayerInput.hpp"

#include <cmath>
#include <initializer_list>

#include "input/ScreenFit.hpp"

PlayerInput playerInput;

namespace {

// A stick turns, speeds up or slows down like a key once it is pushed past this.
constexpr float kStickDeadZone = 0.3f;
// A trigger read as an axis counts as pulled past this (at rest it reads 0 or -1).
constexpr float kTriggerPulled = 0.3f;
// SDL reports a stick pushed fully up or left as -32768 / 32767, a hair beyond -1; any
// value further out, or not a number, is no position a controller can have and reads as
// the stick at rest.
constexpr float kAxisLimit = 1.001f;

// What one frame of the devices gives, and which kinds of device the player touched.
struct DeviceReading {
    PlayerInput input;
    bool keyboardOrMouseTouched = false;
    bool gamepadTouched = false;
    int stickPushed = 0;  // the left stick up (-1) or down (+1) past the dead zone, any pad
    bool gamepadAvailable[kMaxGamepads] = {};
};

// The half of each flight pair, the buttons and the presses one gamepad gives.
struct GamepadIntent {
    bool speedUp = false;
    bool slowDown = false;
    bool turnLeft = false;
    bool turnRight = false;
    bool fireHeld = false;
    bool fireReleased = false;
    bool flareHeld = false;
    bool startPressed = false;
    bool menuPress = false;
    int menuMove = 0;
    int stickPushed = 0;
    bool replayPressed = false;
    bool fastForwardHeld = false;
    bool touched = false;
};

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
    input.replayPressed = IsKeyPressed(KEY_R);
    input.fastForwardHeld = IsKeyDown(KEY_F);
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

// Whatever the keyboard and the mouse gave this frame, a held key included, and the mouse
// moved anywhere over the window.
bool KeyboardOrMouseTouched(const PlayerInput& input) {
    const Vector2 mouseMove = GetMouseDelta();
    return input.speedUp || input.slowDown || input.turnLeft || input.turnRight || input.fireHeld ||
           input.fireReleased || input.flareHeld || input.confirmPressed || input.startPressed ||
           input.pausePressed || input.mutePressed || input.fullscreenPressed ||
           input.replayPressed || input.fastForwardHeld || mouseMove.x != 0.0f ||
           mouseMove.y != 0.0f;
}

float AxisOf(int pad, int axis) {
    const float value = GetGamepadAxisMovement(pad, axis);
    return std::fabs(value) <= kAxisLimit ? value : 0.0f;
}

bool TriggerPulled(int pad, int axis, int button) {
    return AxisOf(pad, axis) > kTriggerPulled || IsGamepadButtonDown(pad, button);
}

bool AnyButtonDown(int pad, std::initializer_list<int> buttons) {
    for (int button : buttons) {
        if (IsGamepadButtonDown(pad, button)) return true;
    }
    return false;
}

bool AnyButtonReleased(int pad, std::initializer_list<int> buttons) {
    for (int button : buttons) {
        if (IsGamepadButtonReleased(pad, button)) return true;
    }
    return false;
}

// A or the right bumper fires, B or the left bumper drops a flare, Start starts and pauses.
void ReadGamepadButtons(int pad, GamepadIntent& intent) {
    intent.fireHeld =
        AnyButtonDown(pad, {GAMEPAD_BUTTON_RIGHT_FACE_DOWN, GAMEPAD_BUTTON_RIGHT_TRIGGER_1});
    intent.fireReleased =
        !intent.fireHeld &&
        AnyButtonReleased(pad, {GAMEPAD_BUTTON_RIGHT_FACE_DOWN, GAMEPAD_BUTTON_RIGHT_TRIGGER_1});
    intent.flareHeld =
        AnyButtonDown(pad, {GAMEPAD_BUTTON_RIGHT_FACE_RIGHT, GAMEPAD_BUTTON_LEFT_TRIGGER_1});
    intent.startPressed = IsGamepadButtonPressed(pad, GAMEPAD_BUTTON_MIDDLE_RIGHT);
    intent.menuPress = IsGamepadButtonPressed(pad, GAMEPAD_BUTTON_RIGHT_FACE_DOWN);
    intent.replayPressed = IsGamepadButtonPressed(pad, GAMEPAD_BUTTON_RIGHT_FACE_UP);
    intent.fastForwardHeld = IsGamepadButtonDown(pad, GAMEPAD_BUTTON_RIGHT_TRIGGER_1);
    // Up and down pressed together cancel out.
    intent.menuMove = (IsGamepadButtonPressed(pad, GAMEPAD_BUTTON_LEFT_FACE_DOWN) ? 1 : 0) -
                      (IsGamepadButtonPressed(pad, GAMEPAD_BUTTON_LEFT_FACE_UP) ? 1 : 0);
}

// The left stick or the d-pad turns; the right trigger or the stick pushed up speeds up,
// the left trigger or the stick pulled down slows down.
void ReadGamepadFlight(int pad, GamepadIntent& intent) {
    const float stickX = AxisOf(pad, GAMEPAD_AXIS_LEFT_X);
    const float stickY = AxisOf(pad, GAMEPAD_AXIS_LEFT_Y);
    if (stickY < -kStickDeadZone) intent.stickPushed = -1;
    if (stickY > kStickDeadZone) intent.stickPushed = 1;
    intent.turnLeft =
        stickX < -kStickDeadZone || IsGamepadButtonDown(pad, GAMEPAD_BUTTON_LEFT_FACE_LEFT);
    intent.turnRight =
        stickX > kStickDeadZone || IsGamepadButtonDown(pad, GAMEPAD_BUTTON_LEFT_FACE_RIGHT);
    intent.speedUp = intent.stickPushed < 0 ||
                     TriggerPulled(pad, GAMEPAD_AXIS_RIGHT_TRIGGER, GAMEPAD_BUTTON_RIGHT_TRIGGER_2);
    intent.slowDown = intent.stickPushed > 0 ||
                      TriggerPulled(pad, GAMEPAD_AXIS_LEFT_TRIGGER, GAMEPAD_BUTTON_LEFT_TRIGGER_2);
}

// Only the buttons and axes the game uses count as touching the gamepad.
GamepadIntent ReadGamepad(int pad) {
    GamepadIntent intent;
    ReadGamepadButtons(pad, intent);
    ReadGamepadFlight(pad, intent);
    const bool dpadUpOrDown =
        AnyButtonDown(pad, {GAMEPAD_BUTTON_LEFT_FACE_UP, GAMEPAD_BUTTON_LEFT_FACE_DOWN});
    intent.touched = intent.speedUp || intent.slowDown || intent.turnLeft || intent.turnRight ||
                     intent.fireHeld || intent.flareHeld || intent.startPressed ||
                     intent.replayPressed || dpadUpOrDown;
    return intent;
}

// The gamepad adds its halves to the keyboard's, and the pairs keep their precedence
// whichever device each half comes from.
void AddGamepad(PlayerInput& input, const GamepadIntent& pad) {
    input.speedUp = input.speedUp || pad.speedUp;
    input.slowDown = !input.speedUp && (input.slowDown || pad.slowDown);
    input.turnLeft = input.turnLeft || pad.turnLeft;
    input.turnRight = !input.turnLeft && (input.turnRight || pad.turnRight);
    input.fireHeld = input.fireHeld || pad.fireHeld;
    input.fireReleased = !input.fireHeld && (input.fireReleased || pad.fireReleased);
    input.flareHeld = input.flareHeld || pad.flareHeld;
    input.confirmPressed = input.confirmPressed || pad.startPressed;
    input.startPressed = input.startPressed || pad.startPressed;
    input.pausePressed = input.pausePressed || pad.startPressed;
    input.menuPress = input.menuPress || pad.menuPress;
    input.replayPressed = input.replayPressed || pad.replayPressed;
    input.fastForwardHeld = input.fastForwardHeld || pad.fastForwardHeld;
    if (pad.menuMove != 0) input.menuMove = pad.menuMove;
}

DeviceReading ReadDevices() {
    DeviceReading reading;
    ReadKeyboard(reading.input);
    ReadMouse(reading.input);
    reading.keyboardOrMouseTouched = KeyboardOrMouseTouched(reading.input);
    for (int pad = 0; pad < kMaxGamepads; ++pad) {
        reading.gamepadAvailable[pad] = IsGamepadAvailable(pad);
        if (!reading.gamepadAvailable[pad]) continue;
        const GamepadIntent intent = ReadGamepad(pad);
        AddGamepad(reading.input, intent);
        reading.gamepadTouched = reading.gamepadTouched || intent.touched;
        if (intent.stickPushed != 0) reading.stickPushed = intent.stickPushed;
    }
    reading.input.gamepadInUse = reading.gamepadTouched && !reading.keyboardOrMouseTouched;
    return reading;
}

}  // namespace

PlayerInput ReadPlayerInput() {
    return ReadDevices().input;
}

PlayerInput InputReader::Read() {
    const DeviceReading reading = ReadDevices();
    PlayerInput input = reading.input;
    TrackWindow(input);
    bool anyAvailable = false;
    for (int pad = 0; pad < kMaxGamepads; ++pad) {
        // A gamepad gone since the last frame took the player's hands off the controls.
        if (gamepadWasAvailable[pad] && !reading.gamepadAvailable[pad]) input.mustPause = true;
        gamepadWasAvailable[pad] = reading.gamepadAvailable[pad];
        anyAvailable = anyAvailable || reading.gamepadAvailable[pad];
    }
    // The stick moves the menu's focus once per push, as the d-pad does.
    if (reading.stickPushed != 0 && reading.stickPushed != stickWasPushed) {
        input.menuMove = reading.stickPushed;
    }
    stickWasPushed = reading.stickPushed;
    if (reading.keyboardOrMouseTouched || !anyAvailable) {
        gamepadInUse = false;
    } else if (reading.gamepadTouched) {
        gamepadInUse = true;
    }
    input.gamepadInUse = gamepadInUse;
    // A gun held on a gamepad that was pulled out falls silent too.
    if (fireWasHeld && !input.fireHeld) input.fireReleased = true;
    fireWasHeld = input.fireHeld;
    return input;
}

void InputReader::TrackWindow(PlayerInput& input) {
    const bool focused = IsWindowFocused();
    const bool minimized = IsWindowMinimized();
    input.mustPause = (wasFocused && !focused) || (minimized && !wasMinimized);
    wasFocused = focused;
    wasMinimized = minimized;
}
