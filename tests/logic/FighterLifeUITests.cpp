// The life indicator: which icons are lit, in which tint, how the last life pulses, and
// the life-restored message that fades twice as fast as its clock says.
#include <gtest/gtest.h>

#include <cmath>

#include "FakeRaylib.hpp"
#include "entities/FighterLifeUI.hpp"
#include "ui/Animation.hpp"

namespace {

constexpr Color kNormal{26, 28, 44, 255};
constexpr Color kDanger{117, 62, 83, 255};

class FighterLifeUITest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        iconTexture = LoadTexture("resources/fighter_ui.png");
    }

    // The pulse as the indicator computes it: the product in double, then narrowed.
    static unsigned char PulseAt(double time) {
        const float wave = sinf(static_cast<float>(time * 15.0));
        return static_cast<unsigned char>(static_cast<int>((wave * 0.5f + 0.5f) * 255.0f));
    }

    // One frame as the gameplay scene runs it: the UI pass updates every registered
    // element, the bonus label included, then the object pass updates the indicator.
    static void RunSceneFrame(FighterLifeUI& indicator) {
        indicator.bonusLabel->Update();
        indicator.Update();
        fake::NextFrame();
    }

    GameplayResource resources{};
    GameplaySession session;
    Texture2D iconTexture{};
};

void ExpectTint(Color rgb, unsigned char alpha, Color actual, const char* what) {
    EXPECT_EQ(actual.r, rgb.r) << what;
    EXPECT_EQ(actual.g, rgb.g) << what;
    EXPECT_EQ(actual.b, rgb.b) << what;
    EXPECT_EQ(actual.a, alpha) << what;
}

TEST_F(FighterLifeUITest, IconsLightFromTheRightAndTurnToDangerAtTheLastLife) {
    const double time = 0.37;  // a moment where the pulse is neither 0 nor 255
    const unsigned char pulse = PulseAt(time);
    ASSERT_GT(pulse, 0);
    ASSERT_LT(pulse, 255);
    struct Case {
        int lives;
        Color tint;
        unsigned char alphas[3];  // icons at x 1190, 1120, 1050
    };
    const Case cases[] =
        {
            {3, kNormal, {255, 255, 255}}, {2, kNormal, {255, 255, 100}},
            {1, kDanger, {pulse, 50, 50}}, {0, kDanger, {50, 50, 50}},
            {5, kNormal, {255, 255, 255}},  // more lives than icons still lights only three
        };
    FighterLifeUI indicator(resources, &session, iconTexture);
    const float expectedX[3] = {1190.0f, 1120.0f, 1050.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(indicator.icons[i]->transform.translation.x, expectedX[i]);
        EXPECT_EQ(indicator.icons[i]->transform.translation.y, 630.0f);
        EXPECT_EQ(indicator.icons[i]->size.x, 64.0f);
        EXPECT_EQ(indicator.icons[i]->size.y, 64.0f);
    }
    fake::state().time = time;
    for (const Case& c : cases) {
        session.lives = c.lives;
        indicator.Update();
        for (int i = 0; i < 3; ++i) {
            ExpectTint(
                c.tint, c.alphas[i], indicator.icons[i]->tint,
                ("lives " + std::to_string(c.lives) + ", icon " + std::to_string(i)).c_str());
        }
    }
}

TEST_F(FighterLifeUITest, TheLastLifePulsesFromDarkToFullAboutTwoAndAHalfTimesASecond) {
    session.lives = 1;
    FighterLifeUI indicator(resources, &session, iconTexture);
    const double peak = (M_PI / 2.0) / 15.0;        // sin = 1
    const double trough = (3 * M_PI / 2.0) / 15.0;  // sin = -1
    fake::state().time = peak;
    indicator.Update();
    EXPECT_GE(indicator.icons[0]->tint.a, 254);
    fake::state().time = trough;
    indicator.Update();
    EXPECT_LE(indicator.icons[0]->tint.a, 1);
    // Over one second the pulse peaks two or three times.
    int peaks = 0;
    unsigned char before = 0, previous = 0;
    for (int frame = 0; frame <= 60; ++frame) {
        fake::state().time = frame / 60.0;
        indicator.Update();
        const unsigned char now = indicator.icons[0]->tint.a;
        if (frame >= 2 && previous > before && previous >= now) ++peaks;
        before = previous;
        previous = now;
    }
    EXPECT_GE(peaks, 2);
    EXPECT_LE(peaks, 3);
}

TEST_F(FighterLifeUITest, ALifeRestoredFromOneToTwoBringsBackTheNormalTintAtTheNextUpdate) {
    session.lives = 1;
    FighterLifeUI indicator(resources, &session, iconTexture);
    indicator.Update();
    ExpectTint(kDanger, 50, indicator.icons[2]->tint, "in danger");
    session.lives = 2;
    indicator.Update();
    ExpectTint(kNormal, 255, indicator.icons[0]->tint, "restored, rightmost");
    ExpectTint(kNormal, 255, indicator.icons[1]->tint, "restored, middle");
    ExpectTint(kNormal, 100, indicator.icons[2]->tint, "restored, leftmost");
}

TEST_F(FighterLifeUITest, TheBonusMessageWaitsHiddenAndTransparentUntilALifeIsRestored) {
    FighterLifeUI indicator(resources, &session, iconTexture);
    const AnimatedLabel& label = *indicator.bonusLabel;
    EXPECT_EQ(label.text, "CONDITION RESTORED +1");
    EXPECT_EQ(label.fontSize, 24);
    EXPECT_EQ(label.transform.translation.x, 1130.0f);
    EXPECT_EQ(label.transform.translation.y, 570.0f);
    EXPECT_FALSE(label.visible);
    EXPECT_EQ(label.color.a, 0);
    EXPECT_TRUE(label.shadowEnabled);
    ExpectTint(kNormal, 255, label.shadowColor, "shadow");
    for (int frame = 0; frame < 30; ++frame) RunSceneFrame(indicator);
    EXPECT_EQ(label.color.a, 0);
    EXPECT_FALSE(label.playing);
}

// The scene's UI pass and the indicator both advance the label: the 3-second fade is
// over after 1.5 seconds of play.
TEST_F(FighterLifeUITest, TheBonusMessageFadesOutInHalfItsDurationBecauseItIsAdvancedTwice) {
    FighterLifeUI indicator(resources, &session, iconTexture);
    AnimatedLabel& label = *indicator.bonusLabel;
    label.visible = true;
    label.elapsed = 0.0f;
    label.playing = true;

    for (int frame = 0; frame < 45; ++frame) RunSceneFrame(indicator);  // 0.75 s
    const unsigned char halfway = static_cast<unsigned char>(static_cast<int>(FadeOutAlpha(0.5f)));
    EXPECT_NEAR(label.color.a, halfway, 1);
    EXPECT_EQ(label.shadowColor.a, label.color.a);
    EXPECT_TRUE(label.playing);

    for (int frame = 0; frame < 45; ++frame) RunSceneFrame(indicator);  // 1.5 s in all
    EXPECT_LE(label.color.a, 1);
    RunSceneFrame(indicator);  // whatever the rounding of the clock, it ends here
    EXPECT_EQ(label.color.a, 0);
    EXPECT_EQ(label.shadowColor.a, 0);
    EXPECT_FALSE(label.playing);
    EXPECT_TRUE(label.visible);  // it stays shown, fully transparent
}

TEST_F(FighterLifeUITest, RestartingTheBonusMessageWhileItFadesStartsAgainAtFullStrength) {
    FighterLifeUI indicator(resources, &session, iconTexture);
    AnimatedLabel& label = *indicator.bonusLabel;
    label.visible = true;
    label.playing = true;
    RunSceneFrame(indicator);
    const unsigned char firstFrame = label.color.a;
    for (int frame = 0; frame < 60; ++frame) RunSceneFrame(indicator);
    ASSERT_LT(label.color.a, 50);
    label.elapsed = 0.0f;
    label.playing = true;
    RunSceneFrame(indicator);
    EXPECT_EQ(label.color.a, firstFrame);
    EXPECT_EQ(label.shadowColor.a, firstFrame);
}

}  // namespace
