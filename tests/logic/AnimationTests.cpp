// The animation clock the animated labels, panels and pictures share, the easing curves
// their callables use, and how an animated element shows what its callable wrote.
#include <gtest/gtest.h>

#include <vector>

#include "FakeRaylib.hpp"
#include "ui/AnimatedElements.hpp"

namespace {

// Steps animated elements by hand on a faked frame clock and checks what reaches their callables
// and the screen. A test sets the fake frameTime and the element's playing flag, then calls
// Update(), which turns elapsed time into a progress value for the callable. That value is either
// recorded or written back into the element, where Draw() turns it into recorded draw calls. The
// fake raylib state is global, so it is reset before every test.
class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override { fake::Reset(); }

    // A callable that only records the progress it was run with.
    template <class Element>
    auto Recorder() {
        // Captures the fixture and not the element, so a panel can be returned by value; the
        // element must not be updated after the fixture is gone.
        return [this](Element&, float progress) { progresses.push_back(progress); };
    }

    AnimatedSolidColor MakePanel(float duration, bool loop) {
        return AnimatedSolidColor({0, 0}, {1280, 720}, BLACK, duration, loop,
                                  Recorder<AnimatedSolidColor>());
    }

    std::vector<float> progresses;
};

TEST_F(AnimationTest, CircularEaseOutRunsFastFromStartToStartPlusChange) {
    struct Case {
        // t runs from 0 to the duration d, b is the start and c the signed change: at t = d the
        // first curve gives 48 + -16 = 32. Halfway, the circular curve has covered sqrt(1 - 0.5 *
        // 0.5) = 0.866 of the change.
        float t, b, c, d, expected;
    };
    const Case cases[] = {
        {0.0f, 48.0f, -16.0f, 1.0f, 48.0f},   {1.0f, 48.0f, -16.0f, 1.0f, 32.0f},
        {0.0f, 0.95f, 0.05f, 10.0f, 0.95f},   {10.0f, 0.95f, 0.05f, 10.0f, 1.0f},
        {0.5f, 0.0f, 1.0f, 1.0f, 0.8660254f},  // most of the way at half time
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CircularEaseOut(c.t, c.b, c.c, c.d), c.expected, 1e-5f) << c.t;
    }
    EXPECT_FLOAT_EQ(FadeOutAlpha(0.0f), 255.0f);
    EXPECT_FLOAT_EQ(FadeOutAlpha(1.0f), 0.0f);
    // The tolerance is wider than above because float rounding near 255 is already about 1.5e-5.
    EXPECT_NEAR(FadeOutAlpha(0.5f), 255.0f - 255.0f * 0.8660254f, 1e-3f);
}

TEST_F(AnimationTest, IdleAnimationNeverRunsItsCallable) {
    AnimatedSolidColor panel = MakePanel(1.0f, true);
    // playing is never set here, so this also pins that a new element starts idle.
    for (int frame = 0; frame < 3; ++frame) panel.Update();

    EXPECT_TRUE(progresses.empty());
    EXPECT_FLOAT_EQ(panel.elapsed, 0.0f);
}

TEST_F(AnimationTest, ProgressIsScaledFrameTimeOverDuration) {
    AnimatedSolidColor panel = MakePanel(2.0f, false);
    panel.playing = true;
    panel.speed = 2.0f;
    // Each frame adds 0.25 * 2 = 0.5 to elapsed, which over the duration of 2 is 0.25 progress.
    // These values are exact in binary, so the vectors can be compared with ==.
    fake::state().frameTime = 0.25f;

    panel.Update();
    panel.Update();

    EXPECT_EQ(progresses, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_FLOAT_EQ(panel.elapsed, 1.0f);
}

TEST_F(AnimationTest, NonLoopingPassEndsWithOneCallAtOneEvenAfterALongFrame) {
    AnimatedSolidColor panel = MakePanel(0.25f, false);
    panel.playing = true;
    // Four times the duration, so unclamped progress would be 4. The second Update() must add no
    // call, since the first one ended the pass.
    fake::state().frameTime = 1.0f;

    panel.Update();
    panel.Update();

    EXPECT_EQ(progresses, std::vector<float>{1.0f});
    EXPECT_FALSE(panel.playing);
}

TEST_F(AnimationTest, LoopingPassWrapsToZeroAndDropsTheOvershoot) {
    AnimatedSolidColor panel = MakePanel(0.25f, true);
    panel.playing = true;
    // Passes the 0.25 duration by 0.05: the callable gets 0 on that frame, not 1, and the next
    // frame gives 0.1 / 0.25 = 0.4.
    fake::state().frameTime = 0.3f;
    panel.Update();
    fake::state().frameTime = 0.1f;
    panel.Update();

    ASSERT_EQ(progresses.size(), 2u);
    EXPECT_FLOAT_EQ(progresses[0], 0.0f);
    EXPECT_FLOAT_EQ(progresses[1], 0.4f);  // 0.6 had the 0.05 overshoot been carried
    EXPECT_TRUE(panel.playing);
}

TEST_F(AnimationTest, HiddenLabelFreezesItsClockWhileHiddenPanelsAndPicturesRunOn) {
    const Font font = LoadFontEx("resources/Font.ttf", 64, nullptr, 0);
    std::vector<float> label, panel, picture;
    AnimatedLabel warning({640, 640}, "", font, 28, RED, 1.0f, true,
                          [&](AnimatedLabel&, float p) { label.push_back(p); });
    AnimatedSolidColor flash({0, 0}, {1280, 720}, WHITE, 1.0f, true,
                             [&](AnimatedSolidColor&, float p) { panel.push_back(p); });
    AnimatedTextureImage hint({640, -200}, LoadTexture("resources/control.png"), WHITE, 1.0f, true,
                              [&](AnimatedTextureImage&, float p) { picture.push_back(p); });
    fake::state().frameTime = 0.25f;
    // All three are playing while hidden, so only visibility can account for the difference
    // between them.
    warning.playing = flash.playing = hint.playing = true;
    warning.visible = flash.visible = hint.visible = false;

    for (int frame = 0; frame < 2; ++frame) {
        warning.Update();
        flash.Update();
        hint.Update();
    }
    warning.visible = true;
    warning.Update();

    // A clock that ran on while hidden would give 0.75 here.
    EXPECT_EQ(label, std::vector<float>{0.25f});  // resumes from where it was hidden
    EXPECT_EQ(panel, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ(picture, (std::vector<float>{0.25f, 0.5f}));
}

// The screen flash of a destroyed target: it fades out and hides itself at the end.
TEST_F(AnimationTest, FlashShowsWhatItsCallableWroteAndEndsHiddenAndIdle) {
    InitWindow(1280, 720, "VELKORA");
    // Starts with alpha 0, so the alpha drawn later can only come from the callable.
    AnimatedSolidColor flash({0, 0}, {1280, 720}, Color{244, 244, 244, 0}, 2.0f, false,
                             [](AnimatedSolidColor& self, float p) {
                                 self.color.a = static_cast<unsigned char>(FadeOutAlpha(p));
                                 if (p >= 1.0f) self.visible = false;
                             });
    flash.elapsed = 0.0f;
    flash.playing = true;
    // Two such frames fill the two-second pass, with progress 0.5 and then 1.
    fake::state().frameTime = 1.0f;

    flash.Update();
    flash.Draw();
    const auto rectangles = fake::DrawsOf("DrawRectangle");
    ASSERT_EQ(rectangles.size(), 1u);
    EXPECT_FLOAT_EQ(rectangles[0].dest.width, 1280.0f);  // built covering the screen
    EXPECT_FLOAT_EQ(rectangles[0].dest.height, 720.0f);
    EXPECT_EQ(rectangles[0].color.a, 34);  // 255 - 255 * sqrt(0.75), truncated

    // Drops the first frame's draw calls; otherwise its rectangle would still be there for the
    // final check.
    fake::NextFrame();
    flash.Update();
    flash.Draw();
    EXPECT_FALSE(flash.playing);
    EXPECT_TRUE(fake::state().draws.empty());
}

TEST_F(AnimationTest, PoppingLabelDrawsItsAnimatedSizeCentredOnItsPosition) {
    const Font font = LoadFontEx("resources/Font.ttf", 64, nullptr, 0);
    AnimatedLabel score({640, 80}, "SCORE: 0", font, 32, Color{41, 54, 111, 255}, 0.5f, false,
                        [](AnimatedLabel& self, float p) {
                            // The curve's duration is 1, not the label's 0.5, because p is already
                            // a fraction of the pass.
                            self.fontSize = static_cast<int>(CircularEaseOut(p, 48, -16, 1));
                        });
    score.playing = true;
    fake::state().frameTime = 0.25f;

    score.Update();
    score.Draw();

    // Progress 0.5: 48 - 16 * 0.866 = 34.1, truncated to 34; 8 characters are 136 wide.
    const auto texts = fake::DrawsOf("DrawTextEx");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "SCORE: 0");
    // The label was built with size 32, so 34 shows that the callable's size is used.
    EXPECT_FLOAT_EQ(texts[0].size, 34.0f);
    // Half the text's width and height are taken off the position: 136 / 2 = 68 and 34 / 2 = 17.
    EXPECT_FLOAT_EQ(texts[0].position.x, 640.0f - 68.0f);
    EXPECT_FLOAT_EQ(texts[0].position.y, 80.0f - 17.0f);
    EXPECT_EQ(texts[0].color.b, 111);
}

}  // namespace
