// The font and the retro screen shader with a real OpenGL context (Xvfb in CI): the font
// loads as the game loads it with every printable ASCII glyph and ships with its licence,
// and the shader compiles, keeps every pixel where it was, draws its scanlines and darkens
// the corners a little. raylib's default shader, which a missing shader file falls back
// to, draws neither; a shader file that is there but does not compile gives no usable
// shader at all, which the game must not present through.
#include <gtest/gtest.h>
#include <raylib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AssetTestSupport.hpp"

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr int kFirstPrintable = 32;
constexpr int kPrintableCount = 95;

std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), {});
}

// A hidden game-sized window for the tests that need OpenGL.
class WithWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (Xvfb)";
        SetTraceLogLevel(LOG_WARNING);
        SetConfigFlags(FLAG_WINDOW_HIDDEN);
        InitWindow(kScreenWidth, kScreenHeight, "VELKORA asset test");
        ASSERT_TRUE(IsWindowReady());
    }
    void TearDown() override {
        if (!IsWindowReady()) return;
        CloseWindow();
    }
};

// Draws the frame into a screen-sized target the way the game presents its frame: the
// render texture flipped upright, through the shader when one is given. The image reads
// as the screen does, top row first.
Image Present(const RenderTexture2D& frame, const Shader* shader) {
    RenderTexture2D screen = LoadRenderTexture(kScreenWidth, kScreenHeight);
    BeginTextureMode(screen);
    ClearBackground(BLACK);
    if (shader != nullptr) BeginShaderMode(*shader);
    DrawTextureRec(
        frame.texture,
        {0, 0, static_cast<float>(frame.texture.width), -static_cast<float>(frame.texture.height)},
        {0, 0}, WHITE);
    if (shader != nullptr) EndShaderMode();
    EndTextureMode();
    Image image = LoadImageFromTexture(screen.texture);
    // A render texture reads back bottom row first.
    ImageFlipVertical(&image);
    UnloadRenderTexture(screen);
    return image;
}

constexpr Color kFlatGrey{200, 200, 200, 255};

// A frame of one flat colour, presented through the shader.
Image PresentFlatFrame(const Shader& shader) {
    RenderTexture2D frame = LoadRenderTexture(kScreenWidth, kScreenHeight);
    BeginTextureMode(frame);
    ClearBackground(kFlatGrey);
    EndTextureMode();
    Image shaded = Present(frame, &shader);
    UnloadRenderTexture(frame);
    return shaded;
}

float Brightness(const Image& image, int x, int y) {
    return Luminance(GetImageColor(image, x, y));
}

// Mean brightness of a region of the image.
float MeanBrightness(const Image& image, Rectangle region) {
    float sum = 0.0f;
    int count = 0;
    for (int y = static_cast<int>(region.y); y < static_cast<int>(region.y + region.height); ++y) {
        for (int x = static_cast<int>(region.x); x < static_cast<int>(region.x + region.width);
             ++x) {
            sum += Brightness(image, x, y);
            ++count;
        }
    }
    return sum / static_cast<float>(count);
}

// Mean brightness of row y across the middle of the frame, where the corners' darkening
// does not reach.
float RowBrightness(const Image& image, int y) {
    return MeanBrightness(image, {480.0f, static_cast<float>(y), 320.0f, 1.0f});
}

// The brightest pixel within `reach` of (x, y).
Vector2 BrightestNear(const Image& image, int x, int y, int reach) {
    Vector2 best{static_cast<float>(x), static_cast<float>(y)};
    float bestValue = -1.0f;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const int px = std::clamp(x + dx, 0, kScreenWidth - 1);
            const int py = std::clamp(y + dy, 0, kScreenHeight - 1);
            if (Brightness(image, px, py) > bestValue) {
                bestValue = Brightness(image, px, py);
                best = {static_cast<float>(px), static_cast<float>(py)};
            }
        }
    }
    return best;
}

}  // namespace

TEST(FontAsset, IsTheDotGothicFontWithEveryPrintableAsciiGlyph) {
    const std::vector<char> font = ReadBytes(ResourcePath("Font.ttf"));
    ASSERT_FALSE(font.empty());
    EXPECT_TRUE(font == ReadBytes(VELKORA_FONT_SOURCE)) << "not a copy of DotGothic16";
    int glyphCount = 0;
    GlyphInfo* glyphs =
        LoadFontData(reinterpret_cast<const unsigned char*>(font.data()),
                     static_cast<int>(font.size()), 64, nullptr, 0, FONT_DEFAULT, &glyphCount);
    ASSERT_NE(glyphs, nullptr);
    ASSERT_EQ(glyphCount, kPrintableCount);
    for (int i = 0; i < glyphCount; ++i) {
        const GlyphInfo& glyph = glyphs[i];
        EXPECT_EQ(glyph.value, kFirstPrintable + i);
        if (glyph.value == ' ') continue;
        const auto* coverage = static_cast<const unsigned char*>(glyph.image.data);
        const int size = glyph.image.width * glyph.image.height;
        EXPECT_TRUE(coverage != nullptr &&
                    std::any_of(coverage, coverage + size, [](unsigned char c) { return c > 128; }))
            << "no ink in glyph '" << static_cast<char>(glyph.value) << "'";
    }
    UnloadFontData(glyphs, glyphCount);
}

// The font's licence asks that every copy carries the copyright notice and the licence.
TEST(FontAsset, ShipsWithItsCopyrightNoticeAndLicence) {
    const std::vector<char> bytes = ReadBytes(ResourcePath("Font-LICENSE.txt"));
    const std::string licence(bytes.begin(), bytes.end());
    EXPECT_NE(licence.find("Copyright: 2020 The DotGothic16 Project Authors"), std::string::npos);
    EXPECT_NE(licence.find("License: OFL-1.1"), std::string::npos);
    EXPECT_NE(licence.find("PERMISSION & CONDITIONS"), std::string::npos);
}

TEST_F(WithWindow, FontLoadsAsTheGameLoadsIt) {
    Font font = LoadFontEx(ResourcePath("Font.ttf").c_str(), 64, nullptr, 0);
    EXPECT_TRUE(IsFontValid(font));
    EXPECT_EQ(font.glyphCount, kPrintableCount);
    EXPECT_GT(MeasureTextEx(font, "START GAME", 20, 0).x, 0.0f);
    UnloadFont(font);
}

// Buttons are hit-tested in unscaled screen pixels, so the effect may dim and tint but
// never move or bend the picture: single bright pixels across the frame, corners
// included, are still brightest where they were.
TEST_F(WithWindow, RetroShaderCompilesAndKeepsEveryPixelInPlace) {
    Shader shader = LoadShader(nullptr, ResourcePath("retro_screen.fs").c_str());
    ASSERT_TRUE(IsShaderValid(shader));
    RenderTexture2D frame = LoadRenderTexture(kScreenWidth, kScreenHeight);
    std::vector<Vector2> dots;
    for (int y : {2, 181, 360, 539, 717}) {
        for (int x : {2, 321, 640, 959, 1277})
            dots.push_back({static_cast<float>(x), static_cast<float>(y)});
    }
    BeginTextureMode(frame);
    ClearBackground(BLACK);
    for (Vector2 dot : dots)
        DrawRectangle(static_cast<int>(dot.x), static_cast<int>(dot.y), 1, 1, WHITE);
    EndTextureMode();
    Image plain = Present(frame, nullptr);
    Image shaded = Present(frame, &shader);
    for (Vector2 dot : dots) {
        const Vector2 expected =
            BrightestNear(plain, static_cast<int>(dot.x), static_cast<int>(dot.y), 4);
        const Vector2 found =
            BrightestNear(shaded, static_cast<int>(expected.x), static_cast<int>(expected.y), 4);
        EXPECT_EQ(found.x, expected.x) << "dot at " << dot.x << "," << dot.y;
        EXPECT_EQ(found.y, expected.y) << "dot at " << dot.x << "," << dot.y;
        EXPECT_GT(Brightness(shaded, static_cast<int>(found.x), static_cast<int>(found.y)), 100.0f);
    }
    UnloadImage(plain);
    UnloadImage(shaded);
    UnloadRenderTexture(frame);
    UnloadShader(shader);
}

// Scanlines: counting from the top row 0, every even row of a flat frame is faintly but
// measurably darker than the odd rows either side of it.
TEST_F(WithWindow, RetroShaderDarkensEveryOtherRowOfAFlatFrame) {
    Shader shader = LoadShader(nullptr, ResourcePath("retro_screen.fs").c_str());
    ASSERT_TRUE(IsShaderValid(shader));
    Image shaded = PresentFlatFrame(shader);
    for (int y = 300; y < 420; y += 2) {
        const float scanline = RowBrightness(shaded, y);
        const float between = std::min(RowBrightness(shaded, y - 1), RowBrightness(shaded, y + 1));
        EXPECT_LT(scanline, between * 0.95f) << "row " << y << " is no scanline";
        EXPECT_GT(scanline, between * 0.80f) << "row " << y << " is too dark";
    }
    UnloadImage(shaded);
    UnloadShader(shader);
}

// The effect stays subtle: the corners of a flat frame are measurably darker than its
// middle, nothing is darker than about half, and the middle, where the game's text is,
// keeps nearly all of its brightness.
TEST_F(WithWindow, RetroShaderDarkensTheCornersAndKeepsTheMiddleBright) {
    Shader shader = LoadShader(nullptr, ResourcePath("retro_screen.fs").c_str());
    ASSERT_TRUE(IsShaderValid(shader));
    Image shaded = PresentFlatFrame(shader);
    const float flat = Luminance(kFlatGrey);
    // Two rows, one of each kind, so the scanlines average out.
    const float middle = MeanBrightness(shaded, {620.0f, 359.0f, 40.0f, 2.0f});
    EXPECT_GT(middle, flat * 0.85f);
    for (Rectangle corner : {Rectangle{0, 0, 20, 20}, Rectangle{1260, 0, 20, 20},
                             Rectangle{0, 700, 20, 20}, Rectangle{1260, 700, 20, 20}}) {
        const float brightness = MeanBrightness(shaded, corner);
        EXPECT_LT(brightness, middle * 0.85f) << "corner at " << corner.x << "," << corner.y;
        EXPECT_GT(brightness, flat * 0.55f) << "corner at " << corner.x << "," << corner.y;
    }
    UnloadImage(shaded);
    UnloadShader(shader);
}

// What the game's presentation relies on when the shader file is damaged: the shipped
// shader cut to half, or bytes that are no shader, do not compile, and raylib hands back
// an invalid shader (not its default one) that is safe to release.
TEST_F(WithWindow, AShaderFileThatDoesNotCompileGivesAnInvalidShader) {
    const std::vector<char> shipped = ReadBytes(ResourcePath("retro_screen.fs"));
    ASSERT_FALSE(shipped.empty());
    const std::string path = ::testing::TempDir() + "velkora_broken_shader.fs";
    const std::vector<std::string> damaged{
        std::string(shipped.begin(), shipped.begin() + shipped.size() / 2),
        std::string("\x7f\x03garbage{{{\n", 13)};
    for (const std::string& bytes : damaged) {
        std::ofstream(path, std::ios::binary) << bytes;
        Shader shader = LoadShader(nullptr, path.c_str());
        EXPECT_FALSE(IsShaderValid(shader)) << bytes.size() << " bytes";
        UnloadShader(shader);
    }
    std::remove(path.c_str());
}
