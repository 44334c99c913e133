// What every moving thing shares about a frame: the screen it is drawn on, the frame
// factor that keeps motion the same at any frame rate, and how animated values become
// colour bytes.
#pragma once

#include <raylib.h>

#include <optional>

inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 720;
inline constexpr Vector2 kScreenSize{1280.0f, 720.0f};
inline constexpr Vector2 kScreenCentre{640.0f, 360.0f};

// The longest step the world takes in one frame: an hour, when a machine put to sleep in the
// middle of a run wakes up. Every shorter frame, a stall of a few seconds included, moves
// the world by its own time, and a run's record holds every step a replay file can hold.
inline constexpr float kLongestFrameStep = 3600.0f;

// The time the world moves by this frame: the frame's own time up to kLongestFrameStep, or
// while a run is replayed the step its frame took when it was played.
float FrameTime();
// A replay steps the world by the recorded times; nothing gives the frames their own back.
void SetReplayedFrameTime(std::optional<float> seconds);

// Speeds and turn rates are given per 1/60 s; this is how many sixtieths the last frame took.
inline float FrameFactor() {
    return FrameTime() * 60.0f;
}

// Animated values are computed in float and truncated toward zero; only the low byte of
// the result is kept, as a cast through int does. A float cast straight to a byte is
// undefined outside 0..255.
inline unsigned char AlphaByte(float value) {
    return static_cast<unsigned char>(static_cast<int>(value));
}
