/*
 * Finds one scale and a centred rectangle for the window; the two mappings undo that fit to bring
 * pointer positions and movements back into frame pixels.
 */
#include "input/ScreenFit.hpp"

#include <algorithm>

ScreenFit FitFrameToWindow(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return ScreenFit{};
    const float width = static_cast<float>(windowWidth);
    const float height = static_cast<float>(windowHeight);
    // The smaller ratio keeps both sides inside: 1600 x 720 gives min(1.25, 1) = 1, so 320 pixels
    // remain and left is 160.
    const float scale = std::min(width / kFrameWidth, height / kFrameHeight);
    const float shownWidth = kFrameWidth * scale;
    const float shownHeight = kFrameHeight * scale;
    // Whole pixels for the bars: the picture's edges then fall on pixel boundaries.
    const float left = static_cast<float>(static_cast<int>((width - shownWidth) * 0.5f));
    const float top = static_cast<float>(static_cast<int>((height - shownHeight) * 0.5f));
    return ScreenFit{Rectangle{left, top, shownWidth, shownHeight}, scale};
}

Vector2 WindowToFrame(Vector2 point, const ScreenFit& fit) {
    if (fit.scale <= 0.0f) return Vector2{-1.0f, -1.0f};
    return Vector2{(point.x - fit.area.x) / fit.scale, (point.y - fit.area.y) / fit.scale};
}

Vector2 WindowMoveToFrame(Vector2 move, const ScreenFit& fit) {
    if (fit.scale <= 0.0f) return Vector2{0.0f, 0.0f};
    // A movement has no origin, so the bars' offset stays out.
    return Vector2{move.x / fit.scale, move.y / fit.scale};
}
