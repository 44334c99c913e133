// Labels are measured on every draw, so an animation that changes the text or the font
// size keeps the label anchored on the same point.
#include "ui/Label.hpp"

#include <utility>

#include "ui/Anchor.hpp"

namespace {
constexpr float kLetterSpacing = 0.0f;
}  // namespace

Label::Label(Vector2 position, std::string text, Font font, int fontSize, Color color)
    : text(std::move(text)), color(color), font(font), fontSize(fontSize) {
    transform.translation = Vector3{position.x, position.y, 0.0f};
}

Rectangle Label::Bounds() const {
    const Vector2 measured =
        MeasureTextEx(font, text.c_str(), static_cast<float>(fontSize), kLetterSpacing);
    const Vector2 topLeft = AnchoredTopLeft(*this, measured);
    return Rectangle{topLeft.x, topLeft.y, measured.x, measured.y};
}

void Label::Draw() {
    if (!visible) return;
    const float size = static_cast<float>(fontSize);
    const Rectangle bounds = Bounds();
    const Vector2 topLeft{bounds.x, bounds.y};
    // The shadow goes first so the text covers it.
    if (shadowEnabled) {
        const Vector2 shadowAt{topLeft.x, topLeft.y + shadowOffset};
        DrawTextEx(font, text.c_str(), shadowAt, size, kLetterSpacing, shadowColor);
    }
    DrawTextEx(font, text.c_str(), topLeft, size, kLetterSpacing, color);
}
