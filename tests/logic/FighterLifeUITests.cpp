// The life indicator: which icons are lit, in which tint, how the last life pulses, and
// the life-restored message that fades twice as fast as its clock says.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "FakeRaylib.hpp"
#include "assets/Assets.hpp"
#include "entities/FighterLifeUI.hpp"
#include "gameplay/GameplayScene.hpp"
#include "scene/CameraObject.hpp"
#include "ui/AnimatedElements.hpp"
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

    // An indicator with its icons and message held here, as the scene's UI map holds them.
    FighterLifeUI MakeIndicator() {
        FighterLifeUI::Icons icons{};
        for (int i = 0; i < FighterLifeUI::kIconCount; ++i) {
            ownedIcons[i] = CreateFighterLifeIcon(i, iconTexture);
            icons[i] = ownedIcons[i].get();
        }
        bonusLabel = CreateFighterLifeBonusLabel(resources);
        return FighterLifeUI(&session, icons, bonusLabel.get());
    }

    GameplayResource resources{};
    GameplaySession session;
    Texture2D iconTexture{};
    std::array<std::unique_ptr<TextureImage>, FighterLifeUI::kIconCount> ownedIcons;
    std::unique_ptr<AnimatedLabel> bonusLabel;
};

void ExpectTint(Color rgb, unsigned char alpha, Color actual, const char* what) {
    EXPECT_EQ(actual.r, rgb.r) << what;
    EXPECT_EQ(actual.g, rgb.g) << what;
    EXPECT_EQ(actual.b, rgb.b) << what;
    EXPECT_EQ(actual.a, alpha) << what;
}

TEST_F(FighterLifeUITest, IconsLightFromTheRightAndTurnToDangerAtTheLastLife) {
    // A moment where the pulse is neither dark nor full: sin(15 * 0.37) = -0.669, so the
    // lit icon shows (-0.669 / 2 + 1/2) * 255 = 42.2 of 255.
    const double time = 0.37;
    const unsigned char pulse = 42;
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
    FighterLifeUI indicator = MakeIndicator();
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
    FighterLifeUI indicator = MakeIndicator();
    struct Moment {
        double time;
        unsigned char alpha;
    };
    const Moment moments[] = {
        {0.0, 127},          // sin 0 = 0: half strength
        {M_PI / 90.0, 191},  // sin(pi/6) = 1/2: three quarters
        {M_PI / 30.0, 255},  // sin(pi/2) = 1: full
        {M_PI / 10.0, 0},    // sin(3 pi/2) = -1: dark
    };
    for (const Moment& m : moments) {
        fake::state().time = m.time;
        indicator.Update();
        EXPECT_NEAR(indicator.icons[0]->tint.a, m.alpha, 1) << m.time;
    }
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
    FighterLifeUI indicator = MakeIndicator();
    indicator.Update();
    ExpectTint(kDanger, 50, indicator.icons[2]->tint, "in danger");
    session.lives = 2;
    indicator.Update();
    ExpectTint(kNormal, 255, indicator.icons[0]->tint, "restored, rightmost");
    ExpectTint(kNormal, 255, indicator.icons[1]->tint, "restored, middle");
    ExpectTint(kNormal, 100, indicator.icons[2]->tint, "restored, leftmost");
}

// The indicator as the gameplay scene builds and runs it: its icons and message are the
// scene's UI elements, and whole scene updates drive them.
class LifeIndicatorInScene : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        LoadAssets();
        scene = std::make_unique<GameplayScene>(defaultData, gameplayResource, &camera, nullptr);
        scene->OnSceneEnter(nullptr);
        indicator = scene->FindGameObject<FighterLifeUI>("FighterLifeUI");
        ASSERT_NE(indicator, nullptr);
        label = scene->FindUIElement<AnimatedLabel>("FighterLifeBonusLabel");
        ASSERT_NE(label, nullptr);
    }
    void TearDown() override {
        scene.reset();
        UnloadAssets();
    }
    void RunSceneFrames(int count) {
        for (int i = 0; i < count; ++i) {
            scene->Update();
            fake::NextFrame();
        }
    }
    // What a target ship destroyed does to the message.
    void ShowMessage() {
        label->visible = true;
        label->elapsed = 0.0f;
        label->playing = true;
    }

    CameraObject camera;
    std::unique_ptr<GameplayScene> scene;
    FighterLifeUI* indicator = nullptr;
    AnimatedLabel* label = nullptr;
};

TEST_F(LifeIndicatorInScene, TheBonusMessageWaitsHiddenAndTransparentUntilALifeIsRestored) {
    EXPECT_EQ(label->text, "CONDITION RESTORED +1");
    EXPECT_EQ(label->fontSize, 24);
    EXPECT_EQ(label->transform.translation.x, 1130.0f);
    EXPECT_EQ(label->transform.translation.y, 570.0f);
    EXPECT_FALSE(label->visible);
    EXPECT_EQ(label->color.a, 0);
    EXPECT_TRUE(label->shadowEnabled);
    ExpectTint(kNormal, 255, label->shadowColor, "shadow");
    RunSceneFrames(30);
    EXPECT_EQ(label->color.a, 0);
    EXPECT_FALSE(label->playing);
}

// The scene's UI pass and the indicator both advance the message: its 3-second fade is
// over after 1.5 seconds of play.
TEST_F(LifeIndicatorInScene, TheBonusMessageFadesOutInHalfItsDurationBecauseItIsAdvancedTwice) {
    ShowMessage();
    RunSceneFrames(45);  // 0.75 s: half way along the circular fade
    // 255 - 255 * sqrt(1 - (0.5 - 1)^2) = 255 - 220.8 = 34.2
    EXPECT_NEAR(label->color.a, 34, 1);
    EXPECT_EQ(label->shadowColor.a, label->color.a);
    EXPECT_TRUE(label->playing);

    RunSceneFrames(45);  // 1.5 s in all
    EXPECT_LE(label->color.a, 1);
    RunSceneFrames(1);  // whatever the rounding of the clock, it ends here
    EXPECT_EQ(label->color.a, 0);
    EXPECT_EQ(label->shadowColor.a, 0);
    EXPECT_FALSE(label->playing);
    EXPECT_TRUE(label->visible);  // it stays shown, fully transparent
}

TEST_F(LifeIndicatorInScene, RestartingTheBonusMessageWhileItFadesStartsAgainAtFullStrength) {
    ShowMessage();
    RunSceneFrames(1);
    const unsigned char firstFrame = label->color.a;
    // Two sixtieths of its 3 s in (the frame advanced it twice): progress 1/90, and
    // 255 - 255 * sqrt(1 - (1/90 - 1)^2) = 255 - 37.9 = 217.1.
    EXPECT_NEAR(firstFrame, 217, 1);
    RunSceneFrames(60);
    ASSERT_LT(label->color.a, 50);
    ShowMessage();
    RunSceneFrames(1);
    EXPECT_EQ(label->color.a, firstFrame);
    EXPECT_EQ(label->shadowColor.a, firstFrame);
}

}  // namespace
