// The heads-up display: how each element's animation moves from its start to its end,
// what the elements show before anything restarts them, how a score event updates the
// score lines, and the game-over screen's headline.
#include <gtest/gtest.h>
#include <raylib.h>

#include <functional>
#include <string>
#include <vector>

#include "FakeRaylib.hpp"
#include "gameplay/Hud.hpp"
#include "scene/Scene.hpp"

namespace {

// SetUp runs before each test, so a frame time or texture size that one test puts into the fake is
// cleared before the next, and each test loads its own font after that reset.
class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        font = LoadFontEx("resources/Font.ttf", 64, nullptr, 0);
    }

    // Frames of `seconds` each, as the scene's update pass runs them.
    static void RunFrames(UIElement& element, int frames, float seconds) {
        // The frame time stays set in the fake after this returns, so later updates in the same
        // test go on using it.
        fake::state().frameTime = seconds;
        for (int i = 0; i < frames; ++i) element.Update();
    }

    Font font{};
};

// One value of an element, read after its callable ran at a given progress on a fresh copy.
using ValueAt = std::function<int(float progress)>;

// Calls the element's animation callable directly instead of going through Update, so elapsed
// time, speed and visibility play no part and a point can be checked at an exact progress. Each
// call builds a new element, so no row of a table depends on the one before. The cast cuts
// fractions off rather than rounding: a size of 34.1 reads as 34. Make and read are captured by
// value, so the returned function may outlive the scope that built it.
template <class Make, class Read>
ValueAt ValueAfterStep(Make make, Read read) {
    return [=](float progress) {
        auto element = make();
        element->animation(*element, progress);
        return static_cast<int>(read(*element));
    };
}

TEST_F(HudTest, EachAnimationRunsFromItsStartValueToItsEndValue) {
    const Font uiFont = font;
    const Texture2D control = LoadTexture("resources/control.png");
    // Generic, so that one reader serves both the plain colour flashes and the labels; whatever is
    // read must convert to int.
    const auto alpha = [](const auto& e) { return e.color.a; };
    const auto shadowAlpha = [](const auto& e) { return e.shadowColor.a; };
    const auto size = [](const auto& e) { return e.fontSize; };
    const ValueAt explosion = ValueAfterStep([] { return CreateBossExplosionFlash(); }, alpha);
    const ValueAt damage = ValueAfterStep([] { return CreateDamageFlash(); }, alpha);
    const ValueAt score = ValueAfterStep([=] { return CreateScoreText(uiFont); }, size);
    const auto makeContext = [=] { return CreateScoreContext(uiFont); };
    const auto makeAnnouncement = [=] { return CreateBossEnterLabel(uiFont); };
    const auto makeControl = [=] { return CreateControlImage(control); };
    const ValueAt veil = ValueAfterStep([] { return CreateGameOverBackground(); }, alpha);
    const ValueAt headline = ValueAfterStep([=] { return CreateGameOverLabel(uiFont); }, size);
    struct Point {
        const char* what;
        // The common function type hides which element is behind it, which lets flashes, labels
        // and the picture share one table.
        ValueAt valueAt;
        float progress;
        int expected;
    };
    // Some rows without their own sum: the headline follows 72 + 16 * sin(2 pi p), so a quarter
    // gives 88 and three quarters 56. The three announcement points fit 127.5 + 127.5 * sin(3 pi
    // p): 127.5 at the start, 217.7 at a quarter (cut to 217) and 0 at one half.
    const std::vector<Point> points = {
        {"explosion flash alpha", explosion, 0.0f, 255},
        {"explosion flash alpha", explosion, 1.0f, 0},
        {"damage flash alpha", damage, 0.0f, 100},
        {"damage flash alpha", damage, 0.5f, 13},  // 100 - 100 * sqrt(0.75) = 13.4, truncated
        {"damage flash alpha", damage, 1.0f, 0},
        {"score size", score, 0.0f, 48},
        {"score size", score, 0.5f, 34},  // 48 - 16 * sqrt(0.75) = 34.1
        {"score size", score, 1.0f, 32},
        {"context alpha", ValueAfterStep(makeContext, alpha), 0.0f, 255},
        {"context alpha", ValueAfterStep(makeContext, alpha), 1.0f, 0},
        {"context shadow alpha", ValueAfterStep(makeContext, shadowAlpha), 0.0f, 255},
        {"context shadow alpha", ValueAfterStep(makeContext, shadowAlpha), 1.0f, 0},
        {"announcement alpha", ValueAfterStep(makeAnnouncement, alpha), 0.0f, 127},  // 127.5
        {"announcement alpha", ValueAfterStep(makeAnnouncement, alpha), 0.25f, 217},
        {"announcement alpha", ValueAfterStep(makeAnnouncement, alpha), 0.5f, 0},
        {"announcement shadow alpha", ValueAfterStep(makeAnnouncement, shadowAlpha), 0.5f, 0},
        {"control picture y",
         ValueAfterStep(makeControl, [](const auto& e) { return e.transform.translation.y; }), 0.0f,
         560},
        {"control picture y",
         ValueAfterStep(makeControl, [](const auto& e) { return e.transform.translation.y; }), 1.0f,
         360},
        {"control picture alpha",
         ValueAfterStep(makeControl, [](const auto& e) { return e.tint.a; }), 0.0f, 0},
        {"control picture alpha",
         ValueAfterStep(makeControl, [](const auto& e) { return e.tint.a; }), 0.5f,
         34},  // (1 - sqrt(0.75)) * 255 = 34.2
        {"control picture alpha",
         ValueAfterStep(makeControl, [](const auto& e) { return e.tint.a; }), 1.0f, 255},
        {"veil alpha", veil, 0.0f, 0},
        {"veil alpha", veil, 1.0f, 80},
        {"headline size", headline, 0.0f, 72},
        {"headline size", headline, 0.25f, 88},
        {"headline size", headline, 0.75f, 56},
    };
    for (const Point& point : points) {
        // Names the row in a failure message; with EXPECT below, one wrong row does not hide the
        // others.
        SCOPED_TRACE(std::string(point.what) + " at " + std::to_string(point.progress));
        EXPECT_EQ(point.valueAt(point.progress), point.expected);
    }
}

TEST_F(HudTest, ControlPictureOvershootsToAboutY340BeforeSettling) {
    // The picture travels 200 pixels up, from 560 to 360, and passes its goal by about a tenth of
    // that: 560 - 1.1 * 200 = 340. The sweep looks for the turning point instead of checking a
    // single progress, so both its height and its moment are held.
    auto image = CreateControlImage(LoadTexture("resources/control.png"));
    // Screen y grows downwards, so the highest position is the smallest y; 1000 lies below the
    // whole path, and the first step replaces it.
    float highest = 1000.0f, highestAt = 0.0f;
    for (int step = 0; step <= 100; ++step) {
        // Computed from the whole-number step rather than summed, so rounding errors do not pile
        // up. The samples lie 0.01 apart, within the 0.02 allowed for the moment of the peak.
        const float p = step * 0.01f;
        image->animation(*image, p);
        if (image->transform.translation.y < highest) {
            highest = image->transform.translation.y;
            highestAt = p;
        }
    }
    EXPECT_NEAR(highest, 340.0f, 1.0f);
    EXPECT_NEAR(highestAt, 0.58f, 0.02f);
}

TEST_F(HudTest, ControlPictureKeepsThePicturesProportionsAt400PixelsHigh) {
    // Set before the load, so that the texture handed to the element already has this size. At 400
    // high, a 300 by 200 picture is scaled by 2, giving a width of 600.
    fake::state().textureSizes["resources/control.png"] = Vector2{300.0f, 200.0f};
    auto image = CreateControlImage(LoadTexture("resources/control.png"));
    EXPECT_FLOAT_EQ(image->size.x, 600.0f);
    EXPECT_FLOAT_EQ(image->size.y, 400.0f);
    EXPECT_FALSE(image->visible);
    EXPECT_EQ(image->tint.a, 0);
}

// Nothing shows before its first restart, however long the run has been going.
TEST_F(HudTest, UntilRestartedTheFlashesStayClearAndTheLinesKeepTheirBuiltLooks) {
    auto explosion = CreateBossExplosionFlash();
    auto damage = CreateDamageFlash();
    auto score = CreateScoreText(font);
    auto context = CreateScoreContext(font);
    auto announcement = CreateBossEnterLabel(font);
    // A hidden element's clock can stand still, as the game-over headline's does, and the score
    // line is built hidden. Showing both lines makes the 120 frames, two seconds in all, a real
    // trial.
    score->visible = announcement->visible = true;
    for (UIElement* element : std::vector<UIElement*>{explosion.get(), damage.get(), score.get(),
                                                      context.get(), announcement.get()}) {
        RunFrames(*element, 120, 1.0f / 60.0f);
    }
    // An animation that had started by itself would leave traces: the explosion's first step sets
    // alpha 255, and the score's sets size 48 instead of the built 32.
    EXPECT_EQ(explosion->color.a, 0);
    EXPECT_EQ(damage->color.a, 0);
    EXPECT_EQ(score->fontSize, 32);
    EXPECT_EQ(context->color.a, 0);
    EXPECT_TRUE(context->visible);  // visible, but transparent and empty
    EXPECT_EQ(context->text, "");
    EXPECT_EQ(announcement->color.a, 255);
}

TEST_F(HudTest, TheExplosionFlashCoversEverythingAndTheDamageFlashStaysOnLayerZero) {
    EXPECT_EQ(CreateBossExplosionFlash()->layer, 100);
    EXPECT_TRUE(CreateBossExplosionFlash()->fillScreen);
    EXPECT_EQ(CreateDamageFlash()->layer, 0);
    EXPECT_TRUE(CreateDamageFlash()->fillScreen);
    EXPECT_EQ(CreateGameOverBackground()->layer, -1);
}

class ScoreEventTest : public HudTest {
protected:
    // The base SetUp must come first: it resets the fake and loads the font that both labels are
    // built with.
    void SetUp() override {
        HudTest::SetUp();
        scoreText = scene.AddUIElement(kScoreTextKey, CreateScoreText(font));
        context = scene.AddUIElement(kScoreContextKey, CreateScoreContext(font));
    }

    // Declared before the scene because members are built in this order and the scene's
    // constructor takes it.
    DefaultData data{};
    Scene scene{data};
    GameplaySession session;
    // Both pointers refer to elements held by the scene, so they must not be used once
    // ClearUIElements has run.
    AnimatedLabel* scoreText = nullptr;
    AnimatedLabel* context = nullptr;
};

TEST_F(ScoreEventTest, TwoEventsInOneFrameShowTheSumAndTheSecondText) {
    scoreText->visible = true;
    // Both events land before any update: the points add up, 10 + 500, while the second message
    // replaces the first.
    ApplyScore(scene, session, 10, "MISSILE DODGED +10");
    ApplyScore(scene, session, 500, "TARGET DESTROYED +500");
    scene.Update();

    EXPECT_EQ(session.score, 510);
    EXPECT_EQ(scoreText->text, "SCORE: 510");
    EXPECT_EQ(context->text, "TARGET DESTROYED +500");
    // One frame into the pop and the fade: the score is swollen, the message nearly opaque.
    EXPECT_GT(scoreText->fontSize, 40);
    EXPECT_GT(context->color.a, 200);
    // The shadow has to fade with the text, or it would be left standing after the message is
    // gone.
    EXPECT_EQ(context->color.a, context->shadowColor.a);
}

TEST_F(ScoreEventTest, TheScorePopsBackTo32AndTheMessageFadesOutWithinTheirTimes) {
    scoreText->visible = true;
    ApplyScore(scene, session, 50, "SURVIVED FOR 30 SECONDS +50");
    fake::state().frameTime = 1.0f / 60.0f;
    for (int frame = 0; frame < 30; ++frame) scene.Update();  // 0.5 s
    // The two animations have separate lengths: after half a second the pop is over while the
    // message is still fading.
    EXPECT_EQ(scoreText->fontSize, 32);
    EXPECT_FALSE(scoreText->playing);
    EXPECT_GT(context->color.a, 0);
    // 3.0 s in all, and one frame for the sum of the frame times to reach it.
    for (int frame = 0; frame < 151; ++frame) scene.Update();
    EXPECT_EQ(context->color.a, 0);
    EXPECT_FALSE(context->playing);
}

TEST_F(ScoreEventTest, ALaterEventRestartsTheRunningAnimations) {
    scoreText->visible = true;
    ApplyScore(scene, session, 10, "MISSILE DODGED +10");
    fake::state().frameTime = 1.0f / 60.0f;
    // Two seconds in, the three-second fade is still running but the pop has already ended, so the
    // second event has to restart one of each kind.
    for (int frame = 0; frame < 120; ++frame) scene.Update();
    const unsigned char faded = context->color.a;
    ApplyScore(scene, session, 10, "MISSILE DODGED +10");
    scene.Update();
    EXPECT_GT(context->color.a, faded);
    EXPECT_GT(scoreText->fontSize, 40);
    EXPECT_EQ(scoreText->text, "SCORE: 20");
}

TEST_F(ScoreEventTest, SevenDigitsShowUngrouped) {
    session.score = 1234067;
    ApplyScore(scene, session, 500, "TARGET DESTROYED +500");
    // No scene update comes before this check, so ApplyScore itself must write the text.
    EXPECT_EQ(scoreText->text, "SCORE: 1234567");
}

// During the intro and on the game-over screen the score line is hidden: points still count.
TEST_F(ScoreEventTest, PointsCountWhileTheScoreLineIsHiddenAndItStaysHidden) {
    ApplyScore(scene, session, 10, "MISSILE DODGED +10");
    scene.Update();
    EXPECT_EQ(session.score, 10);
    EXPECT_FALSE(scoreText->visible);
    // The text is kept up to date even while hidden, so the line is right as soon as it is shown.
    EXPECT_EQ(scoreText->text, "SCORE: 10");
}

TEST_F(ScoreEventTest, MissingLinesAreSkippedAndThePointsStillCount) {
    // Removes the two lines that SetUp added, so the lookups by key find nothing. The list must
    // still be empty afterwards: a score event does not put the lines back.
    scene.ClearUIElements();
    ApplyScore(scene, session, 500, "TARGET DESTROYED +500");
    EXPECT_EQ(session.score, 500);
    EXPECT_TRUE(scene.uiElements.empty());
}

class GameOverScreenTest : public HudTest {
protected:
    DefaultData data{};
    Scene scene{data};
};

TEST_F(GameOverScreenTest, TheScreenOpensWithTheCountAtZeroTheBestScoreAndNoHeadlineYet) {
    // With true as the last argument the screen has no label about an unsaved best score, which
    // leaves five elements: veil, headline, final score, best score and restart prompt.
    AddGameOverScreen(scene, font, 510, true);
    ASSERT_EQ(scene.uiElements.size(), 5u);
    EXPECT_EQ(scene.FindUIElement<Label>(kBestNotSavedLabelKey), nullptr);
    auto* headline = scene.FindUIElement<AnimatedLabel>(kGameOverLabelKey);
    auto* prompt = scene.FindUIElement<Label>(kRestartLabelKey);
    // ASSERT rather than EXPECT, since the pointers are dereferenced below.
    ASSERT_NE(headline, nullptr);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(scene.FindUIElement<Label>(kFinalScoreLabelKey)->text, "FINAL SCORE: 0");
    EXPECT_EQ(scene.FindUIElement<Label>(kBestScoreLabelKey)->text, "BEST SCORE: 510");
    EXPECT_FALSE(headline->visible);
    EXPECT_FALSE(prompt->visible);
    EXPECT_EQ(prompt->text, "Press ENTER to Restart");
    EXPECT_EQ(FinalScoreText(37), "FINAL SCORE: 37");
}

TEST_F(GameOverScreenTest, TheVeilFadesInAtOnceWhileTheHiddenHeadlinesPulseWaits) {
    AddGameOverScreen(scene, font, 0, true);
    auto* veil = scene.FindUIElement<AnimatedSolidColor>(kGameOverBackgroundKey);
    auto* headline = scene.FindUIElement<AnimatedLabel>(kGameOverLabelKey);
    fake::state().frameTime = 1.0f / 60.0f;
    for (int frame = 0; frame < 60; ++frame) scene.Update();
    EXPECT_EQ(veil->color.a, 80);
    // Hidden but playing means waiting: no time is used up during the first 60 frames, so the
    // pulse begins at its start when the headline is shown.
    EXPECT_FLOAT_EQ(headline->elapsed, 0.0f);
    EXPECT_TRUE(headline->playing);

    ShowGameOverHeadline(*headline, false);
    for (int frame = 0; frame < 30; ++frame) scene.Update();
    EXPECT_EQ(headline->fontSize, 81);  // 0.5 s into the 5 s pulse: 72 + 16 sin(0.2 pi)
}

TEST_F(GameOverScreenTest, ANewHighScoreHeadlineIsGoldAndPulsesTwiceAsFast) {
    struct Case {
        bool isNewHighScore;
        const char* text;
        Color color;
        float speed;
    };
    for (const Case& c : {Case{false, "MISSION TERMINATED", WHITE, 1.0f},
                          Case{true, "NEW HIGH SCORE!", Color{255, 205, 117, 255}, 2.0f}}) {
        SCOPED_TRACE(c.text);
        auto headline = CreateGameOverLabel(font);
        ShowGameOverHeadline(*headline, c.isNewHighScore);
        EXPECT_TRUE(headline->visible);
        EXPECT_EQ(headline->text, c.text);
        EXPECT_EQ(headline->color.r, c.color.r);
        EXPECT_EQ(headline->color.g, c.color.g);
        EXPECT_EQ(headline->color.b, c.color.b);
        EXPECT_FLOAT_EQ(headline->speed, c.speed);
        // The shadow keeps the same red in both cases; only the text takes the gold.
        EXPECT_EQ(headline->shadowColor.r, 26);
        // A 5 s pulse reaches its crest a quarter of the way in, at 1.25 s or 0.625 s.
        RunFrames(*headline, 1, 1.25f / c.speed);
        // The crest is 72 + 16 in both cases. At double speed one frame of 0.625 s counts as 1.25
        // s, a quarter of the 5 s pulse.
        EXPECT_EQ(headline->fontSize, 88);
    }
}

}  // namespace
