// The progress-driven animation every animated UI element shares: a clock that turns
// frame time into a progress from 0 to 1, a callable that applies that progress to the
// element, and the easing curves those callables are written with.
#pragma once

#include <raylib.h>

#include <functional>
#include <optional>
#include <utility>

#include "scene/Frame.hpp"

// Circular ease-out from b at t = 0 to b + c at t = d: fast at first, flat at the end.
float CircularEaseOut(float t, float b, float c, float d);
// An alpha falling from 255 at x = 0 to 0 at x = 1 along the circular ease-out.
float FadeOutAlpha(float x);

// Owners drive the clock through its members: a stop is playing = false, a resume is
// playing = true with elapsed left alone.
class AnimationClock {
public:
    AnimationClock(float duration, bool loop) : duration(duration), loop(loop) {}

    // Rewinds to the start and plays; the element's callable first runs at its next Update.
    void Restart() {
        elapsed = 0.0f;
        playing = true;
    }

    // Moves the clock on by one frame of dt seconds and gives the progress for this frame,
    // or nothing while idle. A non-looping pass ends with exactly one progress of 1; a
    // looping pass wraps to 0 and drops the overshoot, so it never reports 1.
    std::optional<float> Advance(float dt);

    float duration;        // seconds of one pass, greater than 0
    float elapsed = 0.0f;  // seconds into the current pass, already scaled by speed
    bool loop;
    bool playing = false;
    float speed = 1.0f;
};

// Adds the clock and its callable to a static element (Label, SolidColor, TextureImage).
// Self is the animated class itself, so its callable reaches every member of the element.
template <class Base, class Self>
class Animated : public Base, public AnimationClock {
public:
    using Step = std::function<void(Self& element, float progress)>;

    template <class... BaseArgs>
    Animated(float duration, bool loop, Step animation, BaseArgs&&... baseArgs)
        : Base(std::forward<BaseArgs>(baseArgs)...),
          AnimationClock(duration, loop),
          animation(std::move(animation)) {}

    // The callable writes straight into the members the inherited Draw reads this frame.
    void Update() override {
        const std::optional<float> progress = Advance(FrameTime());
        if (progress && animation) animation(static_cast<Self&>(*this), *progress);
    }

    Step animation;
};
