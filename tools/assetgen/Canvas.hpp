// A CPU-side RGBA picture the sprite painters draw into, pixel by pixel or from character
// grids, and export as PNG. It wraps a raylib Image and never needs a window or GPU.
#pragma once

#include <raylib.h>

#include <string>
#include <vector>

using Grid = std::vector<std::string>;

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas& other);
    Canvas& operator=(const Canvas& other);
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;

    int Width() const { return image.width; }
    int Height() const { return image.height; }
    bool Contains(int x, int y) const;

    Color Get(int x, int y) const;
    // Replaces the pixel; points outside the canvas are ignored.
    void Set(int x, int y, Color color);
    // Paints the colour over the pixel by its alpha ("source over").
    void Blend(int x, int y, Color color);
    void FillRect(int x, int y, int width, int height, Color color);
    void BlendRect(int x, int y, int width, int height, Color color);

    // Paints a character grid (letters of palette::FromLetter) with its top-left corner at
    // (x, y); transparent cells leave the canvas untouched.
    void DrawGrid(const Grid& grid, int x, int y);
    // Paints src over this canvas with its top-left corner at (x, y).
    void Draw(const Canvas& src, int x, int y);

    // Rings every shape with a one-pixel outline: each transparent pixel that touches a
    // fully opaque one (left, right, above or below) takes the colour. Glows and other
    // translucent cells get no outline.
    void Outline(Color color);
    // Replaces every pixel of one exact colour by another.
    void Recolor(Color from, Color to);

    Canvas MirroredHorizontally() const;
    // Nearest-neighbour enlargement by a whole factor: each pixel becomes a square block.
    Canvas Scaled(int factor) const;

    // Writes a PNG; returns false when the file could not be written.
    bool ExportPng(const std::string& path) const;
    const Image& AsImage() const { return image; }

private:
    Color* Pixels() const { return static_cast<Color*>(image.data); }
    Image image{};
};

// A canvas exactly the size of the grid, painted from it.
Canvas CanvasFromGrid(const Grid& grid);

// The grid with every row followed by its own mirror image: the left half of a
// symmetric sprite becomes the whole sprite.
Grid MirrorToFullWidth(const Grid& leftHalf);
