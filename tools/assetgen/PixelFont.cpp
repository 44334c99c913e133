// Glyph bitmaps from raylib's CPU font loader, blitted by hand with a hard threshold.
#include "PixelFont.hpp"

#include <stdexcept>

namespace {

// DotGothic16 has 16 dots to the em and 1448 font units from ascender to descender per
// 1000 to the em; raylib scales the ascender-to-descender height to the requested size,
// so 23 pixels give dots of 0.99 pixel: one dot, one pixel.
constexpr int kNativeSize = 23;
constexpr unsigned char kInkThreshold = 110;

}  // namespace

PixelFont::PixelFont(const std::string& ttfPath) {
    int dataSize = 0;
    unsigned char* data = LoadFileData(ttfPath.c_str(), &dataSize);
    if (data == nullptr) throw std::runtime_error("cannot read the font " + ttfPath);
    glyphs = LoadFontData(data, dataSize, kNativeSize, nullptr, 0, FONT_DEFAULT, &glyphCount);
    UnloadFileData(data);
    if (glyphs == nullptr || glyphCount == 0) {
        throw std::runtime_error("no glyphs in the font " + ttfPath);
    }
}

PixelFont::~PixelFont() {
    UnloadFontData(glyphs, glyphCount);
}

const GlyphInfo* PixelFont::Glyph(char c) const {
    for (int i = 0; i < glyphCount; ++i) {
        if (glyphs[i].value == c) return &glyphs[i];
    }
    return nullptr;
}

int PixelFont::Advance(const GlyphInfo& glyph) const {
    return glyph.advanceX > 0 ? glyph.advanceX : glyph.image.width;
}

int PixelFont::LineHeight() const {
    return kNativeSize;
}

int PixelFont::MeasureWidth(const std::string& text) const {
    int width = 0;
    for (char c : text) {
        if (const GlyphInfo* glyph = Glyph(c)) width += Advance(*glyph);
    }
    return width;
}

void PixelFont::DrawText(Canvas& canvas, const std::string& text, int x, int y, Color color) const {
    int penX = x;
    for (char c : text) {
        const GlyphInfo* glyph = Glyph(c);
        if (glyph == nullptr) continue;
        const Image& bitmap = glyph->image;
        // The space glyph comes as a blank RGBA image; only grey coverage maps carry ink.
        const auto* coverage = bitmap.format == PIXELFORMAT_UNCOMPRESSED_GRAYSCALE
                                   ? static_cast<const unsigned char*>(bitmap.data)
                                   : nullptr;
        for (int row = 0; row < bitmap.height && coverage != nullptr; ++row) {
            for (int col = 0; col < bitmap.width; ++col) {
                if (coverage[row * bitmap.width + col] < kInkThreshold) continue;
                canvas.Blend(penX + glyph->offsetX + col, y + glyph->offsetY + row, color);
            }
        }
        penX += Advance(*glyph);
    }
}

void PixelFont::DrawTextCentered(Canvas& canvas, const std::string& text, int centerX, int y,
                                 Color color) const {
    DrawText(canvas, text, centerX - MeasureWidth(text) / 2, y, color);
}
