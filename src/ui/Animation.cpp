// The animation clock's frame step and the easing curves of the game's callables.
#include "ui/Animation.hpp"

#include <cmath>

float CircularEaseOut(float t, float b, float c, float d) {
    const float x = t / d - 1.0f;
    return c * std::sqrt(1.0f - x * x) + b;
}

float FadeOutAlpha(float x) {
    return CircularEaseOut(x, 255.0f, -255.0f, 1.0f);
}

std::optional<float> AnimationClock::Advance(float dt) {
    if (!playing) return std::nullopt;
    elapsed += dt * speed;
    const float progress = elapsed / duration;
    if (progress < 1.0f) return progress;
    // The final state is the callable's value at the end, whatever the frame rate.
    if (!loop) {
        playing = false;
        return 1.0f;
    }
    elapsed = 0.0f;
    return 0.0f;
}
