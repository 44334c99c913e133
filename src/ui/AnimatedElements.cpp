// Constructors of the animated elements; each is built idle and starts when its owner
// restarts it. Only the label checks visibility: the panels and pictures keep their
// clocks running while hidden because their callables often drive `visible` themselves.
#include "ui/AnimatedElements.hpp"

#include <utility>

AnimatedLabel::AnimatedLabel(Vector2 position, std::string text, Font font, int fontSize,
                             Color color, float duration, bool loop, Step animation)
    : Animated(duration, loop, std::move(animation), position, std::move(text), font, fontSize,
               color) {}

void AnimatedLabel::Update() {
    if (!visible) return;
    Animated::Update();
}

AnimatedSolidColor::AnimatedSolidColor(Vector2 position, Vector2 size, Color color, float duration,
                                       bool loop, Step animation)
    : Animated(duration, loop, std::move(animation), position, size, color) {
    fillScreen = true;
}

AnimatedTextureImage::AnimatedTextureImage(Vector2 position, Texture2D texture, Color tint,
                                           float duration, bool loop, Step animation)
    : Animated(duration, loop, std::move(animation), position, texture, tint) {}
