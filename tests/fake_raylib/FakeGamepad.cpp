// raylib's gamepads on the fake: up to four slots, each plugged in or not, its buttons
// held between frames and its axes wherever a test puts them.
#include <raylib.h>

#include "FakeLedger.hpp"
#include "FakeRaylib.hpp"

using fake::state;
namespace ledger = fake::ledger;

namespace {

constexpr int kRaylibButtons = 32;  // raylib keeps the state of this many buttons per pad

// The slot, when it holds a controller; raylib answers nothing for an empty or unknown one.
const fake::Gamepad* Plugged(int gamepad) {
    if (gamepad < 0 || gamepad >= fake::kFakeGamepads) return nullptr;
    const fake::Gamepad& pad = state().gamepads[gamepad];
    return pad.available ? &pad : nullptr;
}

bool KnownButton(int button) {
    return button > GAMEPAD_BUTTON_UNKNOWN && button < kRaylibButtons;
}

bool DownNow(int gamepad, int button) {
    const fake::Gamepad* pad = Plugged(gamepad);
    return pad && KnownButton(button) && pad->buttonsDown.count(button) > 0;
}

bool DownBefore(int gamepad, int button) {
    return Plugged(gamepad) && ledger::Get().gamepadButtonsBefore[gamepad].count(button) > 0;
}

}  // namespace

bool IsGamepadAvailable(int gamepad) {
    return Plugged(gamepad) != nullptr;
}
const char* GetGamepadName(int gamepad) {
    const fake::Gamepad* pad = Plugged(gamepad);
    return pad ? pad->name.c_str() : nullptr;
}
bool IsGamepadButtonDown(int gamepad, int button) {
    return DownNow(gamepad, button);
}
bool IsGamepadButtonUp(int gamepad, int button) {
    return Plugged(gamepad) && !DownNow(gamepad, button);
}
bool IsGamepadButtonPressed(int gamepad, int button) {
    return DownNow(gamepad, button) && !DownBefore(gamepad, button);
}
bool IsGamepadButtonReleased(int gamepad, int button) {
    return Plugged(gamepad) && KnownButton(button) && !DownNow(gamepad, button) &&
           DownBefore(gamepad, button);
}
// raylib passes vibration to a plugged controller only.
void SetGamepadVibration(int gamepad, float leftMotor, float rightMotor, float duration) {
    if (!Plugged(gamepad)) return;
    state().vibrations.push_back(
        fake::GamepadVibration{gamepad, leftMotor, rightMotor, duration, state().frame});
}
float GetGamepadAxisMovement(int gamepad, int axis) {
    const fake::Gamepad* pad = Plugged(gamepad);
    if (!pad || axis < GAMEPAD_AXIS_LEFT_X || axis > GAMEPAD_AXIS_RIGHT_TRIGGER) return 0.0f;
    return pad->axes[axis];
}

namespace fake {

void PlugGamepad(int pad, const std::string& name) {
    state().gamepads[pad].available = true;
    state().gamepads[pad].name = name;
}

void UnplugGamepad(int pad) {
    state().gamepads[pad] = Gamepad{};
    ledger::Get().gamepadButtonsBefore[pad].clear();
}

void HoldGamepadButton(int pad, int button) {
    state().gamepads[pad].buttonsDown.insert(button);
}

void ReleaseGamepadButton(int pad, int button) {
    state().gamepads[pad].buttonsDown.erase(button);
}

}  // namespace fake
