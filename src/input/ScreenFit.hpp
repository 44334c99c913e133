// How the game's fixed frame sits in a window of any size: scaled by one factor until it
// touches two opposite sides, centred, with bars where the aspects differ.
#pragma once

#include <raylib.h>

// The frame everything is laid out in, whatever the window's size.
inline constexpr float kFrameWidth = 1280.0f;
inline constexpr float kFrameHeight = 720.0f;

struct ScreenFit {
    Rectangle area{0.0f, 0.0f, 0.0f, 0.0f};  // where the frame is shown, in window pixels
    float scale = 0.0f;                      // window pixels per frame pixel; 0 when hidden
};

// A window without area (minimised, or reported as 0 wide) shows nothing: scale 0.
ScreenFit FitFrameToWindow(int windowWidth, int windowHeight);

// A window point in frame pixels: inside the shown area it lands in 0..1280 x 0..720, on a
// bar outside it. With nothing shown the point lands outside the frame, so it hovers
// and clicks nothing.
Vector2 WindowToFrame(Vector2 point, const ScreenFit& fit);
// A movement of the pointer in frame pixels (none while nothing is shown).
Vector2 WindowMoveToFrame(Vector2 move, const ScreenFit& fit);
