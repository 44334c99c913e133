// Hover easing is per frame, not per second: each frame closes half the gap to the target
// scale. A click presses the drawn button for ten frames without touching its hit area.
#include "ui/Button.hpp"

#include <algorithm>

#include "ui/Anchor.hpp"
#include "ui/Animation.hpp"

namespace {
constexpr float kHoverEasing = 0.5f;
constexpr float kLetterSpacing = 0.0f;
}  // namespace

Button::Button(Vector2 position, Vector2 size) : size(size), baseSize(size) {
    transform.translation = Vector3{position.x, position.y, 0.0f};
}

// Every edge of the rectangle counts as inside.
bool Button::Contains(Vector2 point) const {
    const Vector2 topLeft = AnchoredTopLeft(*this, size);
    return point.x >= topLeft.x && point.x <= topLeft.x + size.x && point.y >= topLeft.y &&
           point.y <= topLeft.y + size.y;
}

void Button::OnMouseMove(Vector2 point) {
    if (!enabled) return;
    hovered = Contains(point);
}

// The action runs before the sound, so an action that switches scenes still clicks. The
// button is done with itself before the action runs: an action may tear down the UI that
// owns it, so afterwards only the copied sound is touched.
void Button::OnMouseClick(Vector2 point) {
    if (Contains(point)) Press();
}

void Button::Press() {
    if (!enabled) return;
    pressFrame = 0;
    const Sound click = clickSound;
    if (onClick) onClick();
    PlaySound(click);
}

void Button::ComeToRest() {
    hovered = false;
    pressFrame = -1;
    currentScale = 1.0f;
    size = baseSize;
}

void Button::Update() {
    if (pressFrame >= 0 && pressFrame < pressFrames) {
        ++pressFrame;
    } else {
        pressFrame = -1;
    }
    const float target = hovered ? hoverScale : 1.0f;
    currentScale += (target - currentScale) * kHoverEasing;
    size = Vector2{baseSize.x * currentScale, baseSize.y * currentScale};
}

// NOTE: the press shrinks only what is drawn; `size`, and with it the hit area, follows the
// hover alone. The click's own Update has already counted the press to 1, so the frame on
// screen is pressFrame - 1: 0.95 in the frame drawn right after the click, easing back to
// 1.0 ten frames later.
float Button::PressFactor() const {
    if (pressFrame < 0) return pressScale;
    const float shownFrame = static_cast<float>(std::max(pressFrame - 1, 0));
    return pressScale * CircularEaseOut(shownFrame, pressMinScale, 1.0f - pressMinScale,
                                        static_cast<float>(pressFrames));
}

void Button::Draw() {
    if (!visible) return;
    const float press = PressFactor();
    const Vector2 drawnSize{size.x * press, size.y * press};
    const Vector2 topLeft = AnchoredTopLeft(*this, drawnSize);
    const Rectangle area{topLeft.x, topLeft.y, drawnSize.x, drawnSize.y};
    if (IsTextureValid(texture)) {
        const Rectangle source{0.0f, 0.0f, static_cast<float>(texture.width),
                               static_cast<float>(texture.height)};
        DrawTexturePro(texture, source, area, Vector2{0.0f, 0.0f}, transform.rotation.z, color);
    } else {
        // A picture that failed to load leaves a plain rectangle in the button's colour.
        DrawRectangle(static_cast<int>(area.x), static_cast<int>(area.y),
                      static_cast<int>(area.width), static_cast<int>(area.height), color);
    }
    DrawCaption(area);
}

// The caption is centred in the drawn rectangle but keeps its size under hover and press.
void Button::DrawCaption(Rectangle area) const {
    if (text.empty()) return;
    const float textSize = static_cast<float>(fontSize);
    const Vector2 measured = MeasureTextEx(font, text.c_str(), textSize, kLetterSpacing);
    const Vector2 at{area.x + area.width * 0.5f - measured.x * 0.5f,
                     area.y + area.height * 0.5f - measured.y * 0.5f};
    DrawTextEx(font, text.c_str(), at, textSize, kLetterSpacing, textColor);
}
