// Text painted into canvases from the game's TrueType font, rasterised on the CPU (no
// window, no GPU). At its native size the dot font's glyphs land one dot per pixel, and
// thresholding keeps every dot crisp.
#pragma once

#include <raylib.h>

#include <string>

#include "Canvas.hpp"

class PixelFont {
public:
    // Throws std::runtime_error when the file cannot be read or holds no glyphs.
    explicit PixelFont(const std::string& ttfPath);
    ~PixelFont();
    PixelFont(const PixelFont&) = delete;
    PixelFont& operator=(const PixelFont&) = delete;

    // Width in pixels of one line of printable ASCII text.
    int MeasureWidth(const std::string& text) const;
    int LineHeight() const;
    // Paints one line with its top-left corner at (x, y).
    void DrawText(Canvas& canvas, const std::string& text, int x, int y, Color color) const;
    void DrawTextCentered(Canvas& canvas, const std::string& text, int centerX, int y,
                          Color color) const;

private:
    const GlyphInfo* Glyph(char c) const;
    int Advance(const GlyphInfo& glyph) const;

    GlyphInfo* glyphs = nullptr;
    int glyphCount = 0;
};
