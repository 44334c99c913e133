/*
 * Passes raylib one strength, capped at 1, for both motors; a zero or negative duration also
 * reaches no pad.
 */
#include "input/Rumble.hpp"

#include <raylib.h>

#include <algorithm>

#include "input/PlayerInput.hpp"

void RumbleGamepads(float strength, float seconds) {
    if (strength <= 0.0f || seconds <= 0.0f) return;
    const float motor = std::min(strength, 1.0f);
    for (int pad = 0; pad < kMaxGamepads; ++pad) {
        if (IsGamepadAvailable(pad)) SetGamepadVibration(pad, motor, motor, seconds);
    }
}
