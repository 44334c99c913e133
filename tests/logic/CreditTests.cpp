// The credits: how they open over the darkening sky and how a fresh click, ENTER,
// BACKSPACE or a gamepad's A or B leaves them.
#include <gtest/gtest.h>

#include "GameTestSupport.hpp"
#include "app/Game.hpp"
#include "frontend/CreditScene.hpp"
#include "scene/SceneRegistry.hpp"
#include "ui/AnimatedElements.hpp"

namespace {

// Drives the credits scene inside the running game, frame by frame, and checks the current scene,
// the drawn labels, the credits text and the music. Tests enter in one of two ways: through the
// menu's button, which leaves the mouse button held, or by a direct ChangeScene with no press
// involved. The first way matters because the press that opened the scene must not also close it.
class CreditTest : public RunningGame {
protected:
    // The cast is unchecked, so it holds only while the scene registered under this name is a
    // CreditScene.
    CreditScene& Credits() { return *static_cast<CreditScene*>(FindScene("CreditScene")); }
    unsigned char OverlayAlpha() {
        return Credits().FindUIElement<AnimatedSolidColor>("background")->color.a;
    }
    // Presses the menu's CREDITS button: the credits open in that frame, the button held.
    void OpenWithButtonHeld() {
        fake::MoveMouse(Vector2{640, 520});
        fake::HoldButton(MOUSE_BUTTON_LEFT);
        RunFrame();
        // A failed ASSERT returns from this helper only; the test that called it carries on.
        ASSERT_EQ(currentScene, &Credits());
    }
};

TEST_F(CreditTest, TheClickThatOpenedThemMustBeReleasedBeforeAFreshPressLeaves) {
    OpenWithButtonHeld();
    RunFrames(3);  // still held
    fake::ReleaseButton(MOUSE_BUTTON_LEFT);
    // This frame lets the game see the button up. Without it the release and the next hold would
    // merge into one long hold, as in the test below.
    RunFrame();
    EXPECT_EQ(currentScene, &Credits());
    fake::HoldButton(MOUSE_BUTTON_LEFT);
    RunFrame();
    EXPECT_EQ(currentScene, FindScene("MainMenuScene"));
}

// Let go and pressed again between two frames: the game only ever sees the button held.
TEST_F(CreditTest, AReleaseAndPressWithinOneFrameDoesNotLeave) {
    OpenWithButtonHeld();
    fake::ReleaseButton(MOUSE_BUTTON_LEFT);
    fake::HoldButton(MOUSE_BUTTON_LEFT);
    RunFrames(2);
    EXPECT_EQ(currentScene, &Credits());
}

TEST_F(CreditTest, TheOverlayFadesInAgainOnEveryVisit) {
    OpenWithButtonHeld();
    // One frame into the fade, the alpha is already above 0 but short of its final 170.
    const unsigned char first = OverlayAlpha();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 170);
    RunFrames(20);
    EXPECT_EQ(OverlayAlpha(), 170);
    ChangeScene(FindScene("MainMenuScene"));
    // The button has to be seen up in the menu for a frame, or the second opening would be no
    // fresh press.
    fake::ReleaseButton(MOUSE_BUTTON_LEFT);
    RunFrame();
    OpenWithButtonHeld();
    // Matching the first visit's opening frame shows that the fade starts over and does not go on
    // from 170.
    EXPECT_EQ(OverlayAlpha(), first);
}

TEST_F(CreditTest, TheVersionLineAndTheCreditsBlockAreCentredUnderTheLogo) {
    ChangeScene(&Credits());
    RunFrame();
    const std::vector<fake::DrawCall> texts = TextsDrawn();
    ASSERT_EQ(texts.size(), 4u);  // each label: shadow, then text
    const Vector2 title = MeasureTextEx(defaultData.font, "Velkora 1.0.0", 52, 0);
    // The shadow is drawn with the same string, so the red value of 244 is what picks out the text
    // itself.
    const auto titleText = std::find_if(texts.begin(), texts.end(), [](const auto& t) {
        return t.text == "Velkora 1.0.0" && t.color.r == 244;
    });
    // Fatal, because the lines below dereference the iterator.
    ASSERT_NE(titleText, texts.end());
    EXPECT_FLOAT_EQ(titleText->position.x, 640.0f - title.x / 2);
    EXPECT_FLOAT_EQ(titleText->position.y, 410.0f - title.y / 2);
    const auto& credits = Credits().creditsText;
    const Vector2 block = MeasureTextEx(defaultData.font, credits.c_str(), 32, 0);
    const auto creditText = std::find_if(texts.begin(), texts.end(), [&](const auto& t) {
        return t.text == credits && t.color.r == 244;
    });
    ASSERT_NE(creditText, texts.end());
    EXPECT_FLOAT_EQ(creditText->position.y, 580.0f - block.y / 2);
    // The 40 characters are the first line's 38, its line break and the space that opens the
    // second line.
    EXPECT_EQ(credits.substr(0, 40), " A 2D Flight Shooter Game by Marrowick\n ");
    EXPECT_EQ(credits.back(), '\n');
}

// Five lines, each opening with a space, naming the font and the generator the game ships.
TEST_F(CreditTest, TheCreditsNameTheFontAndTheSoundsTheGameShips) {
    const std::string& credits = Credits().creditsText;
    std::vector<std::string> lines;
    // Each pass takes the text up to the next line break and moves just past it. Text after the
    // last break would be dropped, so the count below relies on the credits ending in one.
    for (size_t start = 0, end; (end = credits.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(credits.substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 5u);
    for (const std::string& line : lines) EXPECT_EQ(line.front(), ' ') << line;
    EXPECT_EQ(lines[1], " Powered by Raylib");
    EXPECT_NE(lines[2].find("Music"), std::string::npos);
    EXPECT_NE(lines[2].find("the game's own generator"), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // "begins with".
    EXPECT_EQ(lines[3].rfind(" DotGothic16 : Font by", 0), 0u);
    EXPECT_NE(lines[3].find("SIL Open Font License 1.1"), std::string::npos);
    EXPECT_EQ(lines[3].back(), ' ');
    EXPECT_NE(lines[4].find("SFX"), std::string::npos);
    EXPECT_NE(lines[4].find("the game's own generator"), std::string::npos);
}

TEST_F(CreditTest, EnterBackspaceAndTheGamepadsAAndBLeave) {
    fake::PlugGamepad(0);
    for (const KeyOrPadButton& c : {ByKey("ENTER", KEY_ENTER), ByKey("BACKSPACE", KEY_BACKSPACE),
                                    ByPad("A", GAMEPAD_BUTTON_RIGHT_FACE_DOWN),
                                    ByPad("B", GAMEPAD_BUTTON_RIGHT_FACE_RIGHT)}) {
        // Each input leaves for the menu, so the credits are opened again for the next one.
        ChangeScene(&Credits());
        RunFrames(2);
        PressThrough(c, [this] { RunFrame(); });
        EXPECT_EQ(currentScene, FindScene("MainMenuScene")) << c.name;
    }
}

TEST_F(CreditTest, TheCreditsHaveNoMusic) {
    // Starts a new frame before entering, so that sound calls made earlier are not taken for the
    // credits' own.
    fake::NextFrame();
    ChangeScene(&Credits());
    RunFrame();
    EXPECT_FALSE(IsMusicValid(Credits().music));
    EXPECT_TRUE(fake::AudioOf("PlayMusicStream").empty());
}

}  // namespace
