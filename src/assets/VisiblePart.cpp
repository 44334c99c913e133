/*
 * Scans the alpha of every texel for the bounding box of those not fully transparent, then widens
 * the box and clamps it to the picture.
 */
#include "assets/VisiblePart.hpp"

#include <algorithm>

namespace {

Rectangle WholeOf(const Image& image) {
    return Rectangle{0.0f, 0.0f, static_cast<float>(image.width), static_cast<float>(image.height)};
}

}  // namespace

Rectangle VisiblePart(const Image& image) {
    if (image.data == nullptr || image.format != PIXELFORMAT_UNCOMPRESSED_R8G8B8A8 ||
        image.width <= 0 || image.height <= 0) {
        return WholeOf(image);
    }
    const auto* pixels = static_cast<const Color*>(image.data);
    // The box starts inside out, so the first visible texel sets all four edges, and right stays
    // -1 if there is none.
    int left = image.width, top = image.height, right = -1, bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (pixels[y * image.width + x].a == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return WholeOf(image);
    left = std::max(left - 1, 0);
    top = std::max(top - 1, 0);
    right = std::min(right + 1, image.width - 1);
    bottom = std::min(bottom + 1, image.height - 1);
    // Edges are inclusive, hence the + 1: in a 64-texel row, a lone texel at x = 5 gives 4 to 6,
    // width 3.
    return Rectangle{static_cast<float>(left), static_cast<float>(top),
                     static_cast<float>(right - left + 1), static_cast<float>(bottom - top + 1)};
}
