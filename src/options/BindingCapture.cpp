/*
 * Decides each frame whether a waiting cell binds, gives up or keeps waiting. Update sends the
 * press to the rule for the cell's device, and the clock runs down only when that rule is still
 * waiting.
 */
#include "options/BindingCapture.hpp"

namespace {

constexpr InputCode kLeftMouse{InputCode::Kind::MouseButton, MOUSE_BUTTON_LEFT};

BindingCapture::Result Bound(InputCode code) {
    return {BindingCapture::Outcome::Bound, code};
}
constexpr BindingCapture::Result kWaiting{};
constexpr BindingCapture::Result kGaveUp{BindingCapture::Outcome::GaveUp, InputCode{}};

}  // namespace

BindingCapture::BindingCapture(Action action, Device device, bool openedByClick)
    : action(action), device(device), leftButtonHeld(openedByClick) {}

// A press in the frame that runs out the time still counts.
BindingCapture::Result BindingCapture::Update(float seconds, const PlayerInput& input,
                                              std::optional<InputCode> pressed,
                                              bool pointerOnCell) {
    // Cleared on the first frame the button is up, after which a left click counts again.
    if (!input.pointerHeld) leftButtonHeld = false;
    const Result taken = device == Device::Gamepad
                             ? TakeGamepad(input, pressed)
                             : TakeKeyboardOrMouse(input, pressed, pointerOnCell);
    if (taken.outcome != Outcome::Waiting) return taken;
    secondsLeft -= seconds;
    return secondsLeft > 0.0f ? kWaiting : kGaveUp;
}

BindingCapture::Result BindingCapture::TakeKeyboardOrMouse(const PlayerInput& input,
                                                           std::optional<InputCode> pressed,
                                                           bool pointerOnCell) const {
    // The click is tested before the other codes, so it wins over a key pressed in the same frame.
    const bool leftClick = (pressed && *pressed == kLeftMouse) || input.pointerPressed;
    if (leftClick) {
        // The opening click is still down: without this it would bind the left button at once, or
        // give up.
        if (leftButtonHeld) return kWaiting;
        return pointerOnCell ? Bound(kLeftMouse) : kGaveUp;
    }
    return pressed ? Bound(*pressed) : kWaiting;
}

// The gamepad's B binds like any other button; BACKSPACE or a click gives up.
BindingCapture::Result BindingCapture::TakeGamepad(const PlayerInput& input,
                                                   std::optional<InputCode> pressed) const {
    // Looked at before menuBack, which the gamepad's B may set too; the other order would make B
    // give up.
    if (pressed) return Bound(*pressed);
    return input.menuBack || input.pointerPressed ? kGaveUp : kWaiting;
}
