// Colour panels draw with raylib's integer DrawRectangle; fractional edges are truncated
// toward zero, never rounded.
#include "ui/SolidColor.hpp"

#include "scene/Frame.hpp"
#include "ui/Anchor.hpp"

SolidColor::SolidColor(Vector2 position, Vector2 size, Color color) : color(color), size(size) {
    transform.translation = Vector3{position.x, position.y, 0.0f};
}

void SolidColor::Draw() {
    // A fully transparent panel changes no pixel, yet the flashes wait at alpha 0 over the
    // whole screen all through play: blending them cost a software renderer half a frame.
    if (!visible || color.a == 0) return;
    if (fillScreen) {
        // The frame, not the window: the frame is drawn apart and then scaled to the window.
        DrawRectangle(0, 0, kScreenWidth, kScreenHeight, color);
        return;
    }
    const Vector2 topLeft = AnchoredTopLeft(*this, size);
    DrawRectangle(static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
                  static_cast<int>(size.x), static_cast<int>(size.y), color);
}
