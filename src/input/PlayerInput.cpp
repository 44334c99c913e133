#include "input/PlayerInput.hpp"

#include <array>
#include <cmath>
#include <initializer_list>

#include "input/PageVisibility.hpp"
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
// The mouse buttons a player can bind, and the gamepad's buttons, in raylib's numbers.
constexpr int kLastBindableMouseButton = MOUSE_BUTTON_EXTRA;
constexpr int kLastGamepadButton = GAMEPAD_BUTTON_RIGHT_THUMB;
constexpr int kNoAxis = -1;

// The menus' own keys and buttons: never rebound, so a player can always find the way.
constexpr int kMenuUpKey = KEY_UP;
constexpr int kMenuDownKey = KEY_DOWN;
constexpr int kMenuLeftKey = KEY_LEFT;
constexpr int kMenuRightKey = KEY_RIGHT;
constexpr int kMenuPressKey = KEY_ENTER;
constexpr int kMenuBackKey = KEY_BACKSPACE;
constexpr int kMenuPressButton = GAMEPAD_BUTTON_RIGHT_FACE_DOWN;  // A
constexpr int kMenuBackButton = GAMEPAD_BUTTON_RIGHT_FACE_RIGHT;  // B
constexpr int kMenuButtons[] = {GAMEPAD_BUTTON_LEFT_FACE_UP,
                                GAMEPAD_BUTTON_LEFT_FACE_DOWN,
                                GAMEPAD_BUTTON_LEFT_FACE_LEFT,
                                GAMEPAD_BUTTON_LEFT_FACE_RIGHT,
                                kMenuPressButton,
                                kMenuBackButton};

// How one family of devices answers for one action this frame.
struct ActionState {
    bool down = false;
    bool pressed = false;
    bool released = false;

    void Add(const ActionState& other) {
        down = down || other.down;
        pressed = pressed || other.pressed;
        released = released || other.released;
    }
};
using ActionStates = std::array<ActionState, kActionCount>;

// A stick pushed past the dead zone: -1 up or left, +1 down or right, 0 at rest.
struct StickPush {
    int x = 0;
    int y = 0;
};

// What the menus get from one family of devices: moves and presses.
struct MenuIntent {
    int move = 0;
    int side = 0;
    bool press = false;
    bool back = false;
};

// What one frame of the devices gives, and which kinds of device the player touched.
struct DeviceReading {
    PlayerInput input;
    bool keyboardOrMouseTouched = false;
    bool gamepadTouched = false;
    StickPush stick;  // the left stick of any pad
    bool gamepadAvailable[kMaxGamepads] = {};
};

ActionState& StateOf(ActionStates& states, Action action) {
    return states[static_cast<std::size_t>(action)];
}
const ActionState& StateOf(const ActionStates& states, Action action) {
    return states[static_cast<std::size_t>(action)];
}

bool AltDown() {
    return IsKeyDown(KEY_LEFT_ALT) || IsKeyDown(KEY_RIGHT_ALT);
}

// Alt+Enter belongs to the window: it never also starts, restarts or presses anything.
bool AltEnterPressed() {
    return IsKeyPressed(KEY_ENTER) && AltDown();
}

// -1 up or left, +1 down or right, 0 for neither or both.
int Direction(bool negative, bool positive) {
    return (positive ? 1 : 0) - (negative ? 1 : 0);
}

bool AnyKeyDown(std::initializer_list<int> keys) {
    for (int key : keys) {
        if (IsKeyDown(key)) return true;
    }
    return false;
}

bool KeyPressedOrRepeated(int key) {
    return IsKeyPressed(key) || IsKeyPressedRepeat(key);
}

ActionState ReadKeyOrMouse(const InputCode& code) {
    ActionState state;
    if (code.kind == InputCode::Kind::MouseButton) {
        state.down = IsMouseButtonDown(code.value);
        state.pressed = IsMouseButtonPressed(code.value);
        state.released = IsMouseButtonReleased(code.value);
    } else if (code.kind == InputCode::Kind::Key) {
        state.down = IsKeyDown(code.value);
        state.pressed = IsKeyPressed(code.value) && !(code.value == KEY_ENTER && AltDown());
        state.released = IsKeyReleased(code.value);
    }
    return state;
}

ActionStates ReadKeyboardAndMouse(const Bindings& bindings) {
    ActionStates states;
    for (int i = 0; i < kActionCount; ++i) {
        const auto action = static_cast<Action>(i);
        for (const InputCode& code : bindings.Of(action, Device::KeyboardMouse)) {
            StateOf(states, action).Add(ReadKeyOrMouse(code));
        }
    }
    return states;
}

MenuIntent ReadKeyboardMenu() {
    MenuIntent menu;
    menu.move = Direction(KeyPressedOrRepeated(kMenuUpKey), KeyPressedOrRepeated(kMenuDownKey));
    menu.side = Direction(KeyPressedOrRepeated(kMenuLeftKey), KeyPressedOrRepeated(kMenuRightKey));
    menu.press = IsKeyPressed(kMenuPressKey) && !AltDown();
    menu.back = IsKeyPressed(kMenuBackKey);
    return menu;
}

// An action held while its input is down counts as touched for as long as it is held (and,
// for a key or a mouse button, on the frame it is let go); one asked for by a press only on
// the frame of the press.
bool IsHeldAction(Action action) {
    switch (action) {
        case Action::SpeedUp:
        case Action::SlowDown:
        case Action::TurnLeft:
        case Action::TurnRight:
        case Action::Fire:
        case Action::Flare:
        case Action::FastForward:
            return true;
        default:
            return false;
    }
}

bool AnyActionTouched(const ActionStates& states, bool releaseTouches) {
    for (int i = 0; i < kActionCount; ++i) {
        const ActionState& state = states[static_cast<std::size_t>(i)];
        const bool touched = IsHeldAction(static_cast<Action>(i))
                                 ? state.down || (releaseTouches && state.released)
                                 : state.pressed;
        if (touched) return true;
    }
    return false;
}

// Any bound key or mouse button asking for its action, a menu key, the pointer's button,
// or the mouse moved anywhere over the window.
bool KeyboardOrMouseTouched(const ActionStates& states) {
    if (AnyActionTouched(states, true)) return true;
    const Vector2 mouseMove = GetMouseDelta();
    return AnyKeyDown({kMenuUpKey, kMenuDownKey, kMenuLeftKey, kMenuRightKey, kMenuPressKey,
                       kMenuBackKey}) ||
           IsMouseButtonDown(MOUSE_BUTTON_LEFT) || IsMouseButtonReleased(MOUSE_BUTTON_LEFT) ||
           mouseMove.x != 0.0f || mouseMove.y != 0.0f;
}

float AxisOf(int pad, int axis) {
    const float value = GetGamepadAxisMovement(pad, axis);
    return std::fabs(value) <= kAxisLimit ? value : 0.0f;
}

// The axis a trigger also reports itself on; none for any other button.
int TriggerAxisOf(int button) {
    if (button == GAMEPAD_BUTTON_LEFT_TRIGGER_2) return GAMEPAD_AXIS_LEFT_TRIGGER;
    if (button == GAMEPAD_BUTTON_RIGHT_TRIGGER_2) return GAMEPAD_AXIS_RIGHT_TRIGGER;
    return kNoAxis;
}

bool TriggerAxisPulled(int pad, int button) {
    const int axis = TriggerAxisOf(button);
    return axis != kNoAxis && AxisOf(pad, axis) > kTriggerPulled;
}

// A trigger counts as held by its button or by its axis; raylib also reports a pulled
// trigger as its button, so the presses and releases come from the button.
ActionState ReadPadButton(int pad, const InputCode& code) {
    ActionState state;
    if (code.kind != InputCode::Kind::PadButton) return state;
    state.down = IsGamepadButtonDown(pad, code.value) || TriggerAxisPulled(pad, code.value);
    state.pressed = IsGamepadButtonPressed(pad, code.value);
    state.released = !state.down && IsGamepadButtonReleased(pad, code.value);
    return state;
}

StickPush ReadStick(int pad) {
    const float x = AxisOf(pad, GAMEPAD_AXIS_LEFT_X);
    const float y = AxisOf(pad, GAMEPAD_AXIS_LEFT_Y);
    return StickPush{Direction(x<-kStickDeadZone, x> kStickDeadZone),
                     Direction(y<-kStickDeadZone, y> kStickDeadZone)};
}

// The bound buttons and triggers, and the left stick flying the fighter whatever the
// bindings say: pushed up it speeds up, pulled down it slows down, sideways it turns.
ActionStates ReadGamepad(int pad, const Bindings& bindings, StickPush stick) {
    ActionStates states;
    for (int i = 0; i < kActionCount; ++i) {
        const auto action = static_cast<Action>(i);
        for (const InputCode& code : bindings.Of(action, Device::Gamepad)) {
            StateOf(states, action).Add(ReadPadButton(pad, code));
        }
    }
    StateOf(states, Action::SpeedUp).down |= stick.y < 0;
    StateOf(states, Action::SlowDown).down |= stick.y > 0;
    StateOf(states, Action::TurnLeft).down |= stick.x < 0;
    StateOf(states, Action::TurnRight).down |= stick.x > 0;
    return states;
}

MenuIntent ReadGamepadMenu(int pad) {
    MenuIntent menu;
    menu.move = Direction(IsGamepadButtonPressed(pad, GAMEPAD_BUTTON_LEFT_FACE_UP),
                          IsGamepadButtonPressed(pad, GAMEPAD_BUTTON_LEFT_FACE_DOWN));
    menu.side = Direction(IsGamepadButtonPressed(pad, GAMEPAD_BUTTON_LEFT_FACE_LEFT),
                          IsGamepadButtonPressed(pad, GAMEPAD_BUTTON_LEFT_FACE_RIGHT));
    menu.press = IsGamepadButtonPressed(pad, kMenuPressButton);
    menu.back = IsGamepadButtonPressed(pad, kMenuBackButton);
    return menu;
}

// Only what the game uses counts as touching the gamepad: a bound button or trigger, the
// stick past its dead zone, and the menus' buttons.
bool GamepadTouched(int pad, const ActionStates& states, StickPush stick) {
    if (AnyActionTouched(states, false)) return true;
    for (int button : kMenuButtons) {
        if (IsGamepadButtonDown(pad, button)) return true;
    }
    return stick.x != 0 || stick.y != 0;
}

// raylib numbers every key it knows below this.
constexpr int kKeyCodesEnd = KEY_KB_MENU + 1;

bool AnyKeyOrButtonTouched() {
    for (int key = KEY_SPACE; key < kKeyCodesEnd; ++key) {
        if (IsKeyDown(key) || IsKeyReleased(key)) return true;
    }
    for (int button = MOUSE_BUTTON_LEFT; button <= MOUSE_BUTTON_BACK; ++button) {
        if (IsMouseButtonDown(button) || IsMouseButtonReleased(button)) return true;
    }
    return false;
}

bool AnyPadPartTouched(int pad) {
    for (int button = GAMEPAD_BUTTON_UNKNOWN + 1; button <= kLastGamepadButton; ++button) {
        if (IsGamepadButtonDown(pad, button)) return true;
    }
    const float rightX = AxisOf(pad, GAMEPAD_AXIS_RIGHT_X);
    const float rightY = AxisOf(pad, GAMEPAD_AXIS_RIGHT_Y);
    return std::fabs(rightX) > kStickDeadZone || std::fabs(rightY) > kStickDeadZone ||
           TriggerAxisPulled(pad, GAMEPAD_BUTTON_LEFT_TRIGGER_2) ||
           TriggerAxisPulled(pad, GAMEPAD_BUTTON_RIGHT_TRIGGER_2);
}

// Beyond what the game's actions use: any key, button, stick or trigger at all.
bool AnythingTouched(const DeviceReading& reading) {
    if (reading.keyboardOrMouseTouched || reading.gamepadTouched) return true;
    if (reading.stick.x != 0 || reading.stick.y != 0) return true;
    const Vector2 mouseMove = GetMouseDelta();
    if (mouseMove.x != 0.0f || mouseMove.y != 0.0f || AnyKeyOrButtonTouched()) return true;
    for (int pad = 0; pad < kMaxGamepads; ++pad) {
        if (reading.gamepadAvailable[pad] && AnyPadPartTouched(pad)) return true;
    }
    return false;
}

void AddMenu(MenuIntent& menu, const MenuIntent& other) {
    if (menu.move == 0) menu.move = other.move;
    if (menu.side == 0) menu.side = other.side;
    menu.press = menu.press || other.press;
    menu.back = menu.back || other.back;
}

// Both families together: the pairs keep their precedence (speed up over slow down, left
// over right) whichever device each half comes from.
void FillActions(PlayerInput& input, const ActionStates& keys, const ActionStates& pads) {
    const auto down = [&](Action a) { return StateOf(keys, a).down || StateOf(pads, a).down; };
    const auto pressed = [&](Action a) {
        return StateOf(keys, a).pressed || StateOf(pads, a).pressed;
    };
    input.speedUp = down(Action::SpeedUp);
    input.slowDown = !input.speedUp && down(Action::SlowDown);
    input.turnLeft = down(Action::TurnLeft);
    input.turnRight = !input.turnLeft && down(Action::TurnRight);
    input.fireHeld = down(Action::Fire);
    input.fireReleased = !input.fireHeld && (StateOf(keys, Action::Fire).released ||
                                             StateOf(pads, Action::Fire).released);
    input.flareHeld = down(Action::Flare);
    input.pausePressed = pressed(Action::Pause);
    input.startPressed = pressed(Action::StartPlay);
    input.confirmPressed = pressed(Action::Confirm);
    input.replayPressed = pressed(Action::WatchReplay);
    input.fastForwardHeld = down(Action::FastForward);
    input.mainMenuPressed = pressed(Action::MainMenu);
    input.mutePressed = pressed(Action::Mute);
    input.fullscreenPressed = pressed(Action::Fullscreen) || AltEnterPressed();
}

void FillMenu(PlayerInput& input, const MenuIntent& menu) {
    input.menuMove = menu.move;
    input.menuSide = menu.side;
    input.menuPress = menu.press;
    input.menuBack = menu.back;
}

// The pointer is the UI's: its left button clicks whatever fires the gun.
void ReadPointer(PlayerInput& input) {
    const ScreenFit fit = FitFrameToWindow(GetScreenWidth(), GetScreenHeight());
    input.pointer = WindowToFrame(GetMousePosition(), fit);
    input.pointerDelta = WindowMoveToFrame(GetMouseDelta(), fit);
    input.pointerPressed = IsMouseButtonPressed(MOUSE_BUTTON_LEFT);
    input.pointerHeld = IsMouseButtonDown(MOUSE_BUTTON_LEFT);
}

DeviceReading ReadDevices(const Bindings& bindings) {
    DeviceReading reading;
    const ActionStates keys = ReadKeyboardAndMouse(bindings);
    MenuIntent menu = ReadKeyboardMenu();
    reading.keyboardOrMouseTouched = KeyboardOrMouseTouched(keys);
    ActionStates pads;
    for (int pad = 0; pad < kMaxGamepads; ++pad) {
        reading.gamepadAvailable[pad] = IsGamepadAvailable(pad);
        if (!reading.gamepadAvailable[pad]) continue;
        const StickPush stick = ReadStick(pad);
        const ActionStates padStates = ReadGamepad(pad, bindings, stick);
        for (int i = 0; i < kActionCount; ++i) pads[i].Add(padStates[i]);
        AddMenu(menu, ReadGamepadMenu(pad));
        reading.gamepadTouched = reading.gamepadTouched || GamepadTouched(pad, padStates, stick);
        if (stick.x != 0) reading.stick.x = stick.x;
        if (stick.y != 0) reading.stick.y = stick.y;
    }
    FillActions(reading.input, keys, pads);
    FillMenu(reading.input, menu);
    ReadPointer(reading.input);
    reading.input.gamepadInUse = reading.gamepadTouched && !reading.keyboardOrMouseTouched;
    reading.input.anythingTouched = AnythingTouched(reading);
    return reading;
}

std::optional<InputCode> FirstPressedKeyOrMouse() {
    // Draining raylib's queue of this frame's key presses: nothing else reads it.
    for (int key = GetKeyPressed(); key != 0; key = GetKeyPressed()) {
        const InputCode code{InputCode::Kind::Key, key};
        if (key != KEY_ESCAPE && IsBindable(code)) return code;
    }
    for (int button = MOUSE_BUTTON_LEFT; button <= kLastBindableMouseButton; ++button) {
        const InputCode code{InputCode::Kind::MouseButton, button};
        if (IsMouseButtonPressed(button) && IsBindable(code)) return code;
    }
    return std::nullopt;
}

// Where each pad's triggers stood the last time the options screen asked for a new binding
// (it asks every frame it waits): a trigger that reports only its axis is taken on the
// frame it is pulled past the line, not while it stays held.
bool triggerWasPulled[kMaxGamepads][2] = {};

std::optional<InputCode> FirstPulledTrigger(int pad) {
    bool(&wasPulled)[2] = triggerWasPulled[pad];
    std::optional<InputCode> pulled;
    const int triggers[2] = {GAMEPAD_BUTTON_LEFT_TRIGGER_2, GAMEPAD_BUTTON_RIGHT_TRIGGER_2};
    for (int t = 0; t < 2; ++t) {
        const bool now = TriggerAxisPulled(pad, triggers[t]);
        if (now && !wasPulled[t] && !pulled) {
            pulled = InputCode{InputCode::Kind::PadButton, triggers[t]};
        }
        wasPulled[t] = now;
    }
    return pulled;
}

std::optional<InputCode> FirstPressedPadButton() {
    std::optional<InputCode> found;
    for (int pad = 0; pad < kMaxGamepads; ++pad) {
        if (!IsGamepadAvailable(pad)) {
            triggerWasPulled[pad][0] = triggerWasPulled[pad][1] = false;
            continue;
        }
        for (int button = GAMEPAD_BUTTON_UNKNOWN + 1; button <= kLastGamepadButton && !found;
             ++button) {
            const InputCode code{InputCode::Kind::PadButton, button};
            if (IsGamepadButtonPressed(pad, button) && IsBindable(code)) found = code;
        }
        // Every pad's triggers are looked at, so each one's last position stays current.
        const std::optional<InputCode> trigger = FirstPulledTrigger(pad);
        if (!found) found = trigger;
    }
    return found;
}

}  // namespace

PlayerInput ReadPlayerInput(const Bindings& bindings) {
    return ReadDevices(bindings).input;
}

std::optional<InputCode> FirstPressedCode(Device device) {
    return device == Device::Gamepad ? FirstPressedPadButton() : FirstPressedKeyOrMouse();
}

PlayerInput InputReader::Read(const Bindings& bindings) {
    const DeviceReading reading = ReadDevices(bindings);
    PlayerInput input = reading.input;
    TrackWindow(input);
    bool anyAvailable = false;
    for (int pad = 0; pad < kMaxGamepads; ++pad) {
        // A gamepad gone since the last frame took the player's hands off the controls.
        if (gamepadWasAvailable[pad] && !reading.gamepadAvailable[pad]) input.mustPause = true;
        gamepadWasAvailable[pad] = reading.gamepadAvailable[pad];
        anyAvailable = anyAvailable || reading.gamepadAvailable[pad];
    }
    TrackStick(input, reading.stick.x, reading.stick.y);
    if (reading.keyboardOrMouseTouched || !anyAvailable) {
        gamepadInUse = false;
    } else if (reading.gamepadTouched) {
        gamepadInUse = true;
    }
    input.gamepadInUse = gamepadInUse;
    // A gun held on a gamepad that was pulled out, or on a trigger's axis, falls silent too.
    if (fireWasHeld && !input.fireHeld) input.fireReleased = true;
    fireWasHeld = input.fireHeld;
    return input;
}

// The stick moves a menu's focus, or changes the focused option, once per push, as the
// d-pad does.
void InputReader::TrackStick(PlayerInput& input, int pushedSide, int pushedUpDown) {
    if (pushedUpDown != 0 && pushedUpDown != stickWasPushed) input.menuMove = pushedUpDown;
    if (pushedSide != 0 && pushedSide != stickWasPushedSide) input.menuSide = pushedSide;
    stickWasPushed = pushedUpDown;
    stickWasPushedSide = pushedSide;
}

void InputReader::TrackWindow(PlayerInput& input) {
    const bool focused = IsWindowFocused();
    const bool minimized = IsWindowMinimized();
    input.mustPause = (wasFocused && !focused) || (minimized && !wasMinimized) || TakePageHidden();
    wasFocused = focused;
    wasMinimized = minimized;
}
