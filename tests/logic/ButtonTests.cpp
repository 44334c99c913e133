// The menu button: hover growth, the hit test, clicks with their action and sound, the
// press that shrinks the drawn button, and the fallback without a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FakeRaylib.hpp"
#include "ui/Button.hpp"

namespace {

// "START GAME" of the main menu: at rest it covers x 515 to 765 and y 425 to 475.
class ButtonTest : public ::testing::Test {
protected:
    // The fake is reset before LoadSound, so that the sound is loaded into a clean state and
    // nothing recorded by an earlier test counts in this one. The button's action does nothing but
    // count, which lets the tests tell the action apart from the sound and the press.
    void SetUp() override {
        fake::Reset();
        button.clickSound = LoadSound("resources/click.ogg");
        button.onClick = [this] { ++clicks; };
    }

    Button button{{640, 450}, {250, 50}};
    int clicks = 0;
};

// Each update closes half of what is left to the hover scale of 1.2: 1.1, 1.15, 1.175, 1.1875,
// 1.19375. The fifth value is still 0.00625 short, hence the tolerance of 0.012. The size follows
// the scale, so the hit area grows along with the picture.
TEST_F(ButtonTest, ButtonGrowsTowardHoverScaleWhilePointerIsOver) {
    button.OnMouseMove({640, 450});
    std::vector<float> scales;
    for (int frame = 0; frame < 5; ++frame) {
        button.Update();
        scales.push_back(button.currentScale);
    }

    EXPECT_FLOAT_EQ(scales[0], 1.1f);
    EXPECT_FLOAT_EQ(scales[1], 1.15f);
    EXPECT_FLOAT_EQ(scales[2], 1.175f);
    EXPECT_NEAR(scales[4], 1.2f, 0.012f);
    EXPECT_FLOAT_EQ(button.size.x, 250.0f * scales[4]);
    EXPECT_FLOAT_EQ(button.size.y, 50.0f * scales[4]);

    // Leaving closes half the gap back to 1 each frame.
    button.OnMouseMove({0, 0});
    button.Update();
    EXPECT_FLOAT_EQ(button.currentScale, scales[4] + (1.0f - scales[4]) * 0.5f);
}

TEST_F(ButtonTest, EveryEdgeOfTheButtonCountsAsInside) {
    struct Case {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {{515, 450}, true},     {{765, 450}, true},     {{640, 425}, true},
        {{640, 475}, true},     {{515, 425}, true},     {{765, 475}, true},
        {{514.9f, 450}, false}, {{765.1f, 450}, false}, {{640, 424.9f}, false},
        {{640, 475.1f}, false},
    };
    for (const Case& c : cases) {
        // Reset for each case, so that one click counts as exactly 1 whatever the cases before it
        // did.
        clicks = 0;
        button.OnMouseMove(c.point);
        button.OnMouseClick(c.point);
        EXPECT_EQ(button.hovered, c.inside) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(clicks, c.inside ? 1 : 0) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(ButtonTest, HoveredButtonIsHitOverItsEnlargedRectangle) {
    button.OnMouseMove({640, 450});
    button.Update();  // scale 1.1: 275 wide, from x 502.5

    // x 505 lies left of the resting edge at 515 but right of the grown edge at 502.5, so only the
    // enlarged rectangle can contain it.
    button.OnMouseMove({505, 450});
    button.OnMouseClick({505, 450});

    EXPECT_TRUE(button.hovered);
    EXPECT_EQ(clicks, 1);
}

// The pointer has to be over the button before it is disabled: the later move away is then
// ignored, hovered stays true, and the easing goes on toward the hover scale. A pressFrame of -1
// means that no press is running.
TEST_F(ButtonTest, DisabledButtonIgnoresPointerAndClicksButKeepsEasing) {
    button.OnMouseMove({640, 450});
    button.enabled = false;

    button.OnMouseMove({0, 0});
    button.OnMouseClick({640, 450});
    button.Update();

    EXPECT_TRUE(button.hovered);
    EXPECT_FLOAT_EQ(button.currentScale, 1.1f);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(fake::AudioAssetsOf("PlaySound").empty());
    EXPECT_EQ(button.pressFrame, -1);
}

TEST_F(ButtonTest, ClickRunsTheActionBeforeTheClickSoundAndRestartsThePress) {
    // The action copies the list of sounds played up to the moment it runs, so an empty copy next
    // to one recorded click sound gives the order of the two.
    std::vector<std::string> soundsHeardByAction;
    button.onClick = [&] { soundsHeardByAction = fake::AudioAssetsOf("PlaySound"); };
    button.OnMouseClick({640, 450});
    EXPECT_TRUE(soundsHeardByAction.empty());
    EXPECT_EQ(fake::AudioAssetsOf("PlaySound"), std::vector<std::string>{"resources/click.ogg"});
    EXPECT_EQ(button.pressFrame, 0);

    // Three updates move the press on from its start, so the 0 after the second click shows a
    // restart and not a value left from the first.
    for (int frame = 0; frame < 3; ++frame) button.Update();
    button.OnMouseClick({640, 450});
    EXPECT_EQ(button.pressFrame, 0);
}

// Visibility matters to drawing and not to clicking. The click without an action still plays its
// sound and starts the press, which makes two sounds in all.
TEST_F(ButtonTest, HiddenButtonOrButtonWithoutActionStillClicks) {
    button.visible = false;
    button.OnMouseClick({640, 450});
    EXPECT_EQ(clicks, 1);

    button.onClick = nullptr;
    button.OnMouseClick({640, 450});
    EXPECT_EQ(fake::AudioAssetsOf("PlaySound").size(), 2u);
    EXPECT_EQ(button.pressFrame, 0);

    button.Draw();
    EXPECT_TRUE(fake::state().draws.empty());
}

// The press shrinks what is drawn, centred on the button, and leaves the hit area alone.
TEST_F(ButtonTest, ClickPressesTheDrawnButtonForTenFramesButNotItsHitArea) {
    button.texture = LoadTexture("resources/button.png");
    button.OnMouseClick({640, 450});

    std::vector<float> drawnWidths;
    // Eleven rounds: round 0 draws the smallest size, rounds 1 to 9 grow back, and round 10 is at
    // full width again with the press over.
    for (int frame = 0; frame <= 10; ++frame) {
        button.Update();
        button.Draw();
        const auto drawn = fake::DrawsOf("DrawTexturePro");
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_FLOAT_EQ(drawn[0].dest.x + drawn[0].dest.width * 0.5f, 640.0f);
        EXPECT_FLOAT_EQ(drawn[0].dest.y + drawn[0].dest.height * 0.5f, 450.0f);
        drawnWidths.push_back(drawn[0].dest.width);
        // Drops this round's recorded draws; without it the next round would find two and the
        // count of one would fail.
        fake::NextFrame();
        EXPECT_FLOAT_EQ(button.size.x, 250.0f);
    }

    EXPECT_NEAR(drawnWidths[0], 250.0f * 0.95f, 0.001f);
    for (int frame = 1; frame < 10; ++frame) {
        EXPECT_GT(drawnWidths[frame], drawnWidths[frame - 1]) << frame;
        EXPECT_LT(drawnWidths[frame], 250.0f) << frame;
    }
    EXPECT_FLOAT_EQ(drawnWidths[10], 250.0f);
    EXPECT_EQ(button.pressFrame, -1);
    button.OnMouseMove({515, 425});
    EXPECT_TRUE(button.hovered);
}

TEST_F(ButtonTest, ButtonWithoutValidPictureDrawsAFilledRectangleInItsColour) {
    // The fractional centre shows how the rectangle lands on whole pixels: 640.6 - 100 = 540.6 is
    // cut to 540, where rounding would give 541.
    Button quit({640.6f, 590.0f}, {200, 40});
    quit.color = Color{255, 253, 207, 255};

    quit.Draw();

    const auto rectangles = fake::DrawsOf("DrawRectangle");
    ASSERT_EQ(rectangles.size(), 1u);
    EXPECT_FLOAT_EQ(rectangles[0].dest.x, 540.0f);
    EXPECT_FLOAT_EQ(rectangles[0].dest.y, 570.0f);
    EXPECT_FLOAT_EQ(rectangles[0].dest.width, 200.0f);
    EXPECT_FLOAT_EQ(rectangles[0].dest.height, 40.0f);
    EXPECT_EQ(rectangles[0].color.b, 207);
    EXPECT_TRUE(fake::DrawsOf("DrawTexturePro").empty());
    EXPECT_TRUE(fake::DrawsOf("DrawTextEx").empty());  // no caption to draw
}

TEST_F(ButtonTest, CaptionIsCentredInTheGrownButtonAtItsOwnSize) {
    button.texture = LoadTexture("resources/button.png");
    button.font = LoadFontEx("resources/Font.ttf", 64, nullptr, 0);
    button.text = "START GAME";
    button.textColor = Color{26, 28, 44, 255};
    // With a zero origin the position is the button's top left corner instead of its centre, so
    // the pointer at (700, 460) is inside and the caption's centre is half the grown size away
    // from (640, 450).
    button.origin = Vector2{0.0f, 0.0f};
    button.OnMouseMove({700, 460});
    button.Update();  // 275 x 55 from (640, 450)

    button.Draw();

    // "START GAME" measures 100 x 20 at the default size 20.
    const auto captions = fake::DrawsOf("DrawTextEx");
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0].text, "START GAME");
    // The caption does not grow with the button: it stays at 20, where a scaled one would be 22,
    // and half its measured 100 x 20 is taken off to centre it at (727.5, 467.5).
    EXPECT_FLOAT_EQ(captions[0].size, 20.0f);
    EXPECT_FLOAT_EQ(captions[0].position.x, 640.0f + 137.5f - 50.0f);
    EXPECT_FLOAT_EQ(captions[0].position.y, 450.0f + 27.5f - 10.0f);
    EXPECT_EQ(captions[0].color.r, 26);
}

}  // namespace
