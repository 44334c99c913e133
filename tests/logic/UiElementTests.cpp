// Labels, pictures and colour panels: where they land on the screen and what a hidden
// one draws. The fake font measures half the font size per character.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FakeRaylib.hpp"
#include "ui/Label.hpp"
#include "ui/SolidColor.hpp"
#include "ui/TextureImage.hpp"

namespace {

// Each test builds a label, picture or panel, draws it and reads back the calls the fake raylib
// recorded, so places, sizes and colours are checked as numbers. The fixture resets the fake
// before each test and loads one font for the labels. Tests that walk a table reset it again for
// each case, because they count the calls of one drawing. Positions are anchor points: an
// element's origin tells which fraction of its size lies to the left of and above that point.
constexpr Color kTextColor{244, 244, 244, 244};
// Differs from the text colour in all four channels, so a shadow and a text drawn in each other's
// colour cannot pass.
constexpr Color kShadowColor{41, 54, 111, 255};

class UiElementTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        font = LoadFontEx("resources/Font.ttf", 64, nullptr, 0);
    }

    Font font{};
};

// Compares channel by channel because raylib's Color is a plain C struct without an equality
// operator. EXPECT rather than ASSERT lets one failure report all the channels that differ.
void ExpectSameColor(Color expected, Color actual) {
    EXPECT_EQ(expected.r, actual.r);
    EXPECT_EQ(expected.g, actual.g);
    EXPECT_EQ(expected.b, actual.b);
    EXPECT_EQ(expected.a, actual.a);
}

TEST_F(UiElementTest, LabelShadowIsDrawnFirstTwoPixelsStraightBelowTheText) {
    Label title({640, 410}, "Velkora", font, 52, kTextColor);
    title.shadowEnabled = true;
    title.shadowColor = kShadowColor;

    title.Draw();

    // "Velkora" measures 7 x 26 = 182 by 52, centred on (640, 410).
    const auto texts = fake::DrawsOf("DrawTextEx");
    // ASSERT ends the test here on a wrong count; the lines below index the list and would read
    // past its end.
    ASSERT_EQ(texts.size(), 2u);
    // The left edge is 640 - 182 / 2 = 549 and the text's top 410 - 52 / 2 = 384, so the shadow
    // sits at 386. The calls are kept in drawing order: the shadow must be entry 0, or it would
    // cover the text.
    EXPECT_FLOAT_EQ(texts[0].position.x, 549.0f);
    EXPECT_FLOAT_EQ(texts[0].position.y, 386.0f);
    ExpectSameColor(kShadowColor, texts[0].color);
    EXPECT_FLOAT_EQ(texts[1].position.x, 549.0f);
    EXPECT_FLOAT_EQ(texts[1].position.y, 384.0f);
    ExpectSameColor(kTextColor, texts[1].color);
    for (const auto& text : texts) {
        EXPECT_EQ(text.text, "Velkora");
        EXPECT_FLOAT_EQ(text.size, 52.0f);
        EXPECT_FLOAT_EQ(text.spacing, 0.0f);
    }
}

TEST_F(UiElementTest, MultiLineLabelIsCentredAsOneBlock) {
    Label credits({640, 580}, " AB\n CDEFG\n", font, 32, kTextColor);

    credits.Draw();

    // Longest line 6 characters: 96 wide; two breaks: 32 + 2 x 34 = 100 high.
    const auto texts = fake::DrawsOf("DrawTextEx");
    // The text goes out in a single call with its breaks inside, not line by line.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, " AB\n CDEFG\n");
    // 640 - 96 / 2 = 592 and 580 - 100 / 2 = 530. The leading space counts towards the longest
    // line, and the break at the end adds height although no text follows it.
    EXPECT_FLOAT_EQ(texts[0].position.x, 592.0f);
    EXPECT_FLOAT_EQ(texts[0].position.y, 530.0f);
}

TEST_F(UiElementTest, LabelStaysCentredWhenAnAnimationChangesItsFontSize) {
    Label score({640, 80}, "SCORE: 0", font, 48, kTextColor);
    score.Draw();
    // The first drawing has to come before this change. A label that measured itself once and kept
    // the result would put its left edge at 544 again, where size 32 needs 640 - 64 = 576.
    score.fontSize = 32;
    score.Draw();

    const auto texts = fake::DrawsOf("DrawTextEx");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_FLOAT_EQ(texts[0].position.x, 640.0f - 8 * 24 / 2.0f);
    EXPECT_FLOAT_EQ(texts[0].position.y, 80.0f - 24.0f);
    EXPECT_FLOAT_EQ(texts[1].position.x, 640.0f - 8 * 16 / 2.0f);
    EXPECT_FLOAT_EQ(texts[1].position.y, 80.0f - 16.0f);
}

TEST_F(UiElementTest, HiddenElementsDrawNothingAtAll) {
    auto label = std::make_unique<Label>(Vector2{640, 410}, "Velkora", font, 52, kTextColor);
    label->shadowEnabled = true;
    auto picture =
        std::make_unique<TextureImage>(Vector2{640, 200}, LoadTexture("resources/logo.png"), WHITE);
    auto panel = std::make_unique<SolidColor>(Vector2{0, 0}, Vector2{1280, 720}, BLACK);
    auto flash = std::make_unique<SolidColor>(Vector2{0, 0}, Vector2{1280, 720}, WHITE);
    // A panel that fills the screen takes its rectangle from elsewhere than its own position and
    // size, so it is hidden here as a case of its own.
    flash->fillScreen = true;
    std::vector<std::unique_ptr<UIElement>> elements;
    elements.push_back(std::move(label));
    elements.push_back(std::move(picture));
    elements.push_back(std::move(panel));
    elements.push_back(std::move(flash));

    // The text, the picture and both panels have colours with an alpha above 0, so only the
    // visible flag can keep them from drawing.
    for (auto& element : elements) {
        element->visible = false;
        element->Draw();
    }

    // Looks at the whole record and not at one function's calls, so a shadow or a shape drawn by
    // some other call would fail too.
    EXPECT_TRUE(fake::state().draws.empty());
}

TEST_F(UiElementTest, PictureIsStretchedIntoItsAnchoredRectangleAndTurnsAboutItsCorner) {
    // Given before the texture is loaded below, so that the picture is built with 128 x 64 and an
    // aspect ratio of 2.
    fake::state().textureSizes["resources/logo.png"] = Vector2{128, 64};
    TextureImage logo({640, 200}, LoadTexture("resources/logo.png"), WHITE);
    ASSERT_FLOAT_EQ(logo.aspectRatio, 2.0f);
    logo.size = Vector2{logo.aspectRatio * 200.0f, 200.0f};
    // The anchor is the bottom-left corner: x = 640 - 0 x 400 = 640 and y = 200 - 1 x 200 = 0.
    logo.origin = Vector2{0.0f, 1.0f};
    logo.transform.rotation.z = 15.0f;

    logo.Draw();

    const auto pictures = fake::DrawsOf("DrawTexturePro");
    ASSERT_EQ(pictures.size(), 1u);
    const auto& drawn = pictures[0];
    EXPECT_EQ(drawn.texturePath, "resources/logo.png");
    EXPECT_FLOAT_EQ(drawn.source.width, 128.0f);
    EXPECT_FLOAT_EQ(drawn.source.height, 64.0f);
    EXPECT_FLOAT_EQ(drawn.dest.x, 640.0f);
    EXPECT_FLOAT_EQ(drawn.dest.y, 0.0f);
    EXPECT_FLOAT_EQ(drawn.dest.width, 400.0f);
    EXPECT_FLOAT_EQ(drawn.dest.height, 200.0f);
    // raylib turns a texture about this point, measured from the top-left corner of the
    // destination. Zero therefore means a turn about (640, 0), not about the anchor at (640, 200).
    EXPECT_FLOAT_EQ(drawn.origin.x, 0.0f);
    EXPECT_FLOAT_EQ(drawn.origin.y, 0.0f);
    EXPECT_FLOAT_EQ(drawn.rotation, 15.0f);
}

// It covers the frame, whatever size the window has.
TEST_F(UiElementTest, FullScreenPanelIgnoresItsPositionSizeAndOrigin) {
    InitWindow(1280, 720, "VELKORA");
    // A panel that took the window's present size would come out as 640 x 360 and fail below.
    fake::ResizeWindow(640, 360);
    SolidColor overlay({300.5f, 200.0f}, {10, 10}, Color{26, 28, 44, 170});
    overlay.fillScreen = true;
    overlay.origin = Vector2{0.0f, 0.0f};

    overlay.Draw();

    const auto rectangles = fake::DrawsOf("DrawRectangle");
    ASSERT_EQ(rectangles.size(), 1u);
    EXPECT_FLOAT_EQ(rectangles[0].dest.x, 0.0f);
    EXPECT_FLOAT_EQ(rectangles[0].dest.y, 0.0f);
    EXPECT_FLOAT_EQ(rectangles[0].dest.width, 1280.0f);
    EXPECT_FLOAT_EQ(rectangles[0].dest.height, 720.0f);
    ExpectSameColor(Color{26, 28, 44, 170}, rectangles[0].color);
}

// The flashes wait over the whole screen at alpha 0 all through play. At alpha 0 a panel
// changes no pixel and is not drawn at all; the faintest visible one still is.
TEST_F(UiElementTest, OnlyAFullyTransparentPanelIsLeftUndrawn) {
    const struct Case {
        unsigned char alpha;
        size_t drawn;
    } cases[] = {{0, 0}, {1, 1}, {255, 1}};
    for (const Case& c : cases) {
        // Forgets the case before; without this the count at alpha 255 would be 2.
        fake::Reset();
        InitWindow(1280, 720, "VELKORA");
        SolidColor flash({0, 0}, {1280, 720}, Color{244, 244, 244, c.alpha});
        flash.fillScreen = true;
        flash.Draw();
        // The conversion to int prints the alpha as a number; an unsigned char would be printed as
        // a character.
        EXPECT_EQ(fake::DrawsOf("DrawRectangle").size(), c.drawn) << "alpha " << int{c.alpha};
    }
}

TEST_F(UiElementTest, PanelEdgesAreTruncatedTowardZero) {
    struct Case {
        Vector2 position, size, origin;
        Rectangle expected;
    };
    const Case cases[] = {
        // Rounding would give 11, 21, 101, 51.
        {{10.7f, 20.9f}, {100.9f, 50.6f}, {0.0f, 0.0f}, {10, 20, 100, 50}},
        // Left and top are -1.5: flooring would give -2.
        {{0.0f, 0.0f}, {3.0f, 3.0f}, {0.5f, 0.5f}, {-1, -1, 3, 3}},
    };
    for (const Case& c : cases) {
        fake::Reset();
        SolidColor panel(c.position, c.size, BLACK);
        // In the second case half of 3 is 1.5, so the edge lies at 0 - 1.5 = -1.5 and is cut to
        // -1.
        panel.origin = c.origin;
        panel.Draw();
        const auto rectangles = fake::DrawsOf("DrawRectangle");
        ASSERT_EQ(rectangles.size(), 1u);
        EXPECT_FLOAT_EQ(rectangles[0].dest.x, c.expected.x);
        EXPECT_FLOAT_EQ(rectangles[0].dest.y, c.expected.y);
        EXPECT_FLOAT_EQ(rectangles[0].dest.width, c.expected.width);
        EXPECT_FLOAT_EQ(rectangles[0].dest.height, c.expected.height);
    }
}

}  // namespace
