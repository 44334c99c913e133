// Gamepad vibration: a shake felt in the hands when the fighter is hit or something blows
// up close by. Every plugged pad rumbles; the player's setting picks the strength.
#pragma once

// Both motors of every plugged gamepad at `strength` (0 to 1) for `seconds`. A strength of
// 0 or less asks nothing of the pads.
void RumbleGamepads(float strength, float seconds);
