// Pixel-level painting on a raylib Image kept in 32-bit RGBA.
#include "Canvas.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "Palette.hpp"

// Paints into a raylib Image through bounds-checked pixel access: rectangles, grids, outlines and
// other canvases all go through Set or Blend, so whatever hangs over an edge is clipped. Each
// canvas owns its pixels: copying duplicates them, moving hands them over and the destructor frees
// them. Pixels are addressed row by row as four-byte Colors, so the image has to stay in the RGBA
// format it is created with.
Canvas::Canvas(int width, int height) {
    image = GenImageColor(width, height, palette::kClear);
}

Canvas::~Canvas() {
    UnloadImage(image);
}

Canvas::Canvas(const Canvas& other) {
    image = ImageCopy(other.image);
}

Canvas& Canvas::operator=(const Canvas& other) {
    // Without this check, assigning a canvas to itself would free the pixels it is about to copy.
    if (this != &other) {
        UnloadImage(image);
        image = ImageCopy(other.image);
    }
    return *this;
}

// The source keeps an empty image, so its destructor does not free the pixels a second time.
Canvas::Canvas(Canvas&& other) noexcept : image(std::exchange(other.image, Image{})) {}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    // The old pixels pass to the other canvas, which frees them when it is destroyed.
    std::swap(image, other.image);
    return *this;
}

bool Canvas::Contains(int x, int y) const {
    return x >= 0 && y >= 0 && x < image.width && y < image.height;
}

Color Canvas::Get(int x, int y) const {
    // Reading outside gives the clear colour, which lets Outline look past the edges without a
    // check of its own.
    return Contains(x, y) ? Pixels()[y * image.width + x] : palette::kClear;
}

void Canvas::Set(int x, int y, Color color) {
    if (Contains(x, y)) Pixels()[y * image.width + x] = color;
}

void Canvas::Blend(int x, int y, Color color) {
    // Besides saving work, leaving at alpha 0 prevents a division of 0 by 0 below when the pixel
    // underneath is clear too.
    if (!Contains(x, y) || color.a == 0) return;
    const Color under = Get(x, y);
    const float srcAlpha = color.a / 255.0f;
    const float dstAlpha = under.a / 255.0f * (1.0f - srcAlpha);
    const float outAlpha = srcAlpha + dstAlpha;
    auto channel = [&](unsigned char src, unsigned char dst) {
        // Colours are stored unmultiplied, hence the division by the resulting alpha. Red at alpha
        // 51 (0.2) over opaque blue gives red 51, blue 204, alpha 255. Adding 0.5 rounds, as the
        // cast only truncates.
        return static_cast<unsigned char>((src * srcAlpha + dst * dstAlpha) / outAlpha + 0.5f);
    };
    Set(x, y,
        Color{channel(color.r, under.r), channel(color.g, under.g), channel(color.b, under.b),
              static_cast<unsigned char>(outAlpha * 255.0f + 0.5f)});
}

void Canvas::FillRect(int x, int y, int width, int height, Color color) {
    for (int row = y; row < y + height; ++row) {
        for (int col = x; col < x + width; ++col) Set(col, row, color);
    }
}

void Canvas::BlendRect(int x, int y, int width, int height, Color color) {
    for (int row = y; row < y + height; ++row) {
        for (int col = x; col < x + width; ++col) Blend(col, row, color);
    }
}

void Canvas::DrawGrid(const Grid& grid, int x, int y) {
    for (int row = 0; row < static_cast<int>(grid.size()); ++row) {
        const std::string& line = grid[row];
        for (int col = 0; col < static_cast<int>(line.size()); ++col) {
            Blend(x + col, y + row, palette::FromLetter(line[col]));
        }
    }
}

void Canvas::Draw(const Canvas& src, int x, int y) {
    for (int row = 0; row < src.Height(); ++row) {
        for (int col = 0; col < src.Width(); ++col) Blend(x + col, y + row, src.Get(col, row));
    }
}

void Canvas::Outline(Color color) {
    // Neighbours are judged on this copy. On the canvas itself, an opaque outline pixel just set
    // would count as solid and the outline would spread.
    const Canvas before = *this;
    auto solid = [&before](int x, int y) { return before.Get(x, y).a == 255; };
    for (int y = 0; y < Height(); ++y) {
        for (int x = 0; x < Width(); ++x) {
            if (before.Get(x, y).a != 0) continue;
            if (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1)) {
                Set(x, y, color);
            }
        }
    }
}

void Canvas::Recolor(Color from, Color to) {
    const int count = Width() * Height();
    for (int i = 0; i < count; ++i) {
        Color& pixel = Pixels()[i];
        if (pixel.r == from.r && pixel.g == from.g && pixel.b == from.b && pixel.a == from.a) {
            pixel = to;
        }
    }
}

Canvas Canvas::MirroredHorizontally() const {
    Canvas mirrored = *this;
    ImageFlipHorizontal(&mirrored.image);
    return mirrored;
}

Canvas Canvas::Scaled(int factor) const {
    Canvas scaled = *this;
    ImageResizeNN(&scaled.image, Width() * factor, Height() * factor);
    return scaled;
}

bool Canvas::ExportPng(const std::string& path) const {
    return ExportImage(image, path.c_str());
}

Canvas CanvasFromGrid(const Grid& grid) {
    size_t width = 0;
    // Rows may differ in length: "AB" above "ABCD" gives a 4 x 2 canvas, and the short row leaves
    // its last two pixels clear.
    for (const std::string& line : grid) width = std::max(width, line.size());
    // Also catches a grid whose rows are all empty.
    if (width == 0) throw std::invalid_argument("empty sprite grid");
    Canvas canvas(static_cast<int>(width), static_cast<int>(grid.size()));
    canvas.DrawGrid(grid, 0, 0);
    return canvas;
}

Grid MirrorToFullWidth(const Grid& leftHalf) {
    Grid full;
    full.reserve(leftHalf.size());
    // "AB" becomes "ABBA": the middle column is doubled, so the full width is always even.
    for (const std::string& line : leftHalf)
        full.push_back(line + std::string(line.rbegin(), line.rend()));
    return full;
}
