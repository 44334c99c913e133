/*
 * Packs the inputs that steer a run into 16 bits and back, and compares two game states. PackInput
 * and UnpackInput have to pair the same field with the same bit, or a replay would steer
 * differently from its recording.
 */
#include "replay/RunRecord.hpp"

namespace {

// Bit positions in a packed input; the order is part of the replay file's format.
enum InputBit : std::uint16_t {
    kSpeedUp = 1u << 0,
    kSlowDown = 1u << 1,
    kTurnLeft = 1u << 2,
    kTurnRight = 1u << 3,
    kFireHeld = 1u << 4,
    kFireReleased = 1u << 5,
    kFlareHeld = 1u << 6,
    kConfirmPressed = 1u << 7,
    kStartPressed = 1u << 8,
    kGamepadInUse = 1u << 9,
};

// Only ever sets bits, so the caller has to start from zero.
void SetBit(std::uint16_t& bits, bool on, InputBit bit) {
    if (on) bits = static_cast<std::uint16_t>(bits | bit);
}

}  // namespace

bool RunFingerprint::operator==(const RunFingerprint& other) const {
    // The floats are compared exactly, without a tolerance, so even a tiny drift in position or
    // heading counts as a different run.
    return frame == other.frame && score == other.score && lives == other.lives && x == other.x &&
           y == other.y && heading == other.heading && missiles == other.missiles &&
           ships == other.ships;
}

std::uint16_t PackInput(const PlayerInput& input) {
    std::uint16_t bits = 0;
    SetBit(bits, input.speedUp, kSpeedUp);
    SetBit(bits, input.slowDown, kSlowDown);
    SetBit(bits, input.turnLeft, kTurnLeft);
    SetBit(bits, input.turnRight, kTurnRight);
    SetBit(bits, input.fireHeld, kFireHeld);
    SetBit(bits, input.fireReleased, kFireReleased);
    SetBit(bits, input.flareHeld, kFlareHeld);
    SetBit(bits, input.confirmPressed, kConfirmPressed);
    SetBit(bits, input.startPressed, kStartPressed);
    SetBit(bits, input.gamepadInUse, kGamepadInUse);
    return bits;
}

PlayerInput UnpackInput(std::uint16_t bits) {
    // Fields without a bit keep PlayerInput's defaults, and bits above kGamepadInUse are ignored.
    PlayerInput input;
    input.speedUp = bits & kSpeedUp;
    input.slowDown = bits & kSlowDown;
    input.turnLeft = bits & kTurnLeft;
    input.turnRight = bits & kTurnRight;
    input.fireHeld = bits & kFireHeld;
    input.fireReleased = bits & kFireReleased;
    input.flareHeld = bits & kFlareHeld;
    input.confirmPressed = bits & kConfirmPressed;
    input.startPressed = bits & kStartPressed;
    input.gamepadInUse = bits & kGamepadInUse;
    return input;
}
