// A cell of the controls page waiting for the player's new key or button. It looks at
// presses from the frame after it opened, so the press that chose the cell binds nothing,
// and gives up unchanged after five seconds. A gamepad cell also gives up on the keyboard's
// BACKSPACE; a keyboard cell can bind BACKSPACE itself, so a click elsewhere is its way out.
#pragma once

#include <optional>

#include "input/Bindings.hpp"
#include "input/PlayerInput.hpp"

inline constexpr float kCaptureSeconds = 5.0f;

class BindingCapture {
public:
    // `openedByClick`: the left button that chose the cell binds nothing until let go.
    BindingCapture(Action action, Device device, bool openedByClick);

    enum class Outcome { Waiting, Bound, GaveUp };
    struct Result {
        Outcome outcome = Outcome::Waiting;
        InputCode code;  // the new binding, when bound
    };
    // One frame of waiting: its real seconds, the player's input, the first press on the
    // cell's device this frame, and whether the pointer is over the cell (a left click
    // there binds the left button, anywhere else it gives up).
    Result Update(float seconds, const PlayerInput& input, std::optional<InputCode> pressed,
                  bool pointerOnCell);

    Action action;
    Device device;

private:
    Result TakeKeyboardOrMouse(const PlayerInput& input, std::optional<InputCode> pressed,
                               bool pointerOnCell) const;
    Result TakeGamepad(const PlayerInput& input, std::optional<InputCode> pressed) const;

    float secondsLeft = kCaptureSeconds;
    bool leftButtonHeld;
};
