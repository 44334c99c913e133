// What the keyboard and mouse ask of the game, as the one record everything reads: the
// flight keys with their precedence, the gun and the flare buttons, the start and restart
// keys, and the pointer.
#include <gtest/gtest.h>
#include <raylib.h>

#include <string>
#include <vector>

#include "FakeRaylib.hpp"
#include "InputFlags.hpp"
#include "input/PlayerInput.hpp"
#include "input/ScreenFit.hpp"

namespace {

TEST(PlayerInputTest, KeysAndButtonsMapToWhatThePlayerAsksFor) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        std::vector<int> buttons;
        const char* held;    // the record of the first frame
        const char* stayed;  // the record of the next frame, with everything still held
    };
    const Case cases[] = {
        {"nothing", {}, {}, "", ""},
        {"W speeds up", {KEY_W}, {}, "W", "W"},
        {"S slows down", {KEY_S}, {}, "S", "S"},
        {"W beats S", {KEY_W, KEY_S}, {}, "W", "W"},
        {"A turns left", {KEY_A}, {}, "A", "A"},
        {"D turns right", {KEY_D}, {}, "D", "D"},
        {"A beats D", {KEY_A, KEY_D}, {}, "A", "A"},
        {"the left button fires and is the pointer's", {}, {MOUSE_BUTTON_LEFT}, "FPH", "FH"},
        {"the right button drops flares", {}, {MOUSE_BUTTON_RIGHT}, "R", "R"},
        {"ENTER confirms and starts", {KEY_ENTER}, {}, "CT", ""},
        {"SPACE only starts", {KEY_SPACE}, {}, "T", ""},
        {"P pauses", {KEY_P}, {}, "p", ""},
        {"M mutes", {KEY_M}, {}, "m", ""},
        {"F11 goes fullscreen", {KEY_F11}, {}, "X", ""},
        {"R watches a replay once", {KEY_R}, {}, "r", ""},
        {"F speeds a replay up while held", {KEY_F}, {}, ">", ">"},
        {"Alt+Enter goes fullscreen and starts nothing", {KEY_LEFT_ALT, KEY_ENTER}, {}, "X", ""},
        {"right Alt too", {KEY_RIGHT_ALT, KEY_ENTER}, {}, "X", ""},
        {"everything at once",
         {KEY_W, KEY_S, KEY_A, KEY_D, KEY_ENTER, KEY_SPACE, KEY_P, KEY_M, KEY_F11, KEY_R, KEY_F},
         {MOUSE_BUTTON_LEFT, MOUSE_BUTTON_RIGHT},
         "WAFRCTPHpmXr>",
         "WAFRH>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::Reset();
        for (int key : c.keys) fake::Hold(key);
        for (int button : c.buttons) fake::HoldButton(button);
        EXPECT_EQ(Flags(ReadPlayerInput()), c.held);
        fake::NextFrame();
        EXPECT_EQ(Flags(ReadPlayerInput()), c.stayed);
    }
}

TEST(PlayerInputTest, LettingTheGunGoIsSeenOnTheFrameItComesUp) {
    fake::Reset();
    fake::HoldButton(MOUSE_BUTTON_LEFT);
    fake::NextFrame();
    fake::ReleaseButton(MOUSE_BUTTON_LEFT);
    EXPECT_EQ(Flags(ReadPlayerInput()), "f");
    fake::NextFrame();
    EXPECT_EQ(Flags(ReadPlayerInput()), "");
}

// Losing the focus or being minimised asks once for a pause, on the frame it happens; a
// window that never had the focus has lost nothing.
TEST(PlayerInputTest, LeavingTheWindowAsksForAPauseOnce) {
    fake::Reset();
    fake::state().windowFocused = false;
    InputReader reader;
    std::string seen;
    const auto frame = [&] {
        seen += reader.Read().mustPause ? 'X' : '.';
        fake::NextFrame();
    };
    frame();  // never focused
    fake::state().windowFocused = true;
    frame();
    fake::state().windowFocused = false;
    frame();  // lost
    frame();
    fake::state().windowFocused = true;
    frame();
    fake::state().windowMinimized = true;
    frame();  // minimised
    frame();
    fake::state().windowMinimized = false;
    frame();
    EXPECT_EQ(seen, "..X..X..");
}

// The frame fits any window with one scale, centred, and the pointer comes back into frame
// pixels: the shown area's corners are the frame's corners, a bar lies outside the frame,
// and a window with nothing shown maps the pointer off the frame without dividing by 0.
TEST(PlayerInputTest, ThePointerLandsWhereTheWindowShowsTheFrame) {
    struct Case {
        int width, height;
        Rectangle area;  // where the frame is shown
        Vector2 bar;     // a window point on a bar (or anywhere, with nothing shown)
    };
    const Case cases[] = {
        {1280, 720, {0, 0, 1280, 720}, {-5, 10}},
        {1920, 1080, {0, 0, 1920, 1080}, {1925, 10}},
        {1920, 1200, {0, 60, 1920, 1080}, {500, 30}},
        {1000, 1000, {0, 218, 1000, 562.5f}, {500, 100}},
        {640, 360, {0, 0, 640, 360}, {641, 100}},
        {2560, 1080, {320, 0, 1920, 1080}, {100, 500}},
        {1, 1, {0, 0, 1, 0.5625f}, {0.5f, 0.9f}},
        {0, 0, {0, 0, 0, 0}, {0, 0}},
        {-3, 720, {0, 0, 0, 0}, {10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        fake::Reset();
        fake::ResizeWindow(c.width, c.height);
        const ScreenFit fit = FitFrameToWindow(c.width, c.height);
        EXPECT_FLOAT_EQ(fit.area.x, c.area.x);
        EXPECT_FLOAT_EQ(fit.area.y, c.area.y);
        EXPECT_FLOAT_EQ(fit.area.width, c.area.width);
        EXPECT_FLOAT_EQ(fit.area.height, c.area.height);

        const auto pointerAt = [](Vector2 window) {
            fake::MoveMouse(window);
            fake::NextFrame();
            return ReadPlayerInput().pointer;
        };
        const Vector2 bar = pointerAt(c.bar);
        const bool onFrame = bar.x >= 0 && bar.x <= 1280 && bar.y >= 0 && bar.y <= 720;
        EXPECT_FALSE(onFrame) << "a bar at " << bar.x << ", " << bar.y;
        if (c.area.width <= 0) continue;
        const Vector2 topLeft = pointerAt({c.area.x, c.area.y});
        EXPECT_NEAR(topLeft.x, 0.0f, 1e-3f);
        EXPECT_NEAR(topLeft.y, 0.0f, 1e-3f);
        const Vector2 bottomRight = pointerAt({c.area.x + c.area.width, c.area.y + c.area.height});
        EXPECT_NEAR(bottomRight.x, 1280.0f, 1e-2f);
        EXPECT_NEAR(bottomRight.y, 720.0f, 1e-2f);
    }
}

TEST(PlayerInputTest, ThePointersMovementIsMeasuredInFramePixels) {
    fake::Reset();
    fake::ResizeWindow(1920, 1200);  // scale 1.5, bars of 60 above and below
    fake::MoveMouse(Vector2{150.0f, 360.0f});
    fake::NextFrame();
    fake::MoveMouse(Vector2{195.0f, 300.0f});
    const PlayerInput input = ReadPlayerInput();
    EXPECT_FLOAT_EQ(input.pointer.x, 130.0f);
    EXPECT_FLOAT_EQ(input.pointer.y, 160.0f);
    EXPECT_FLOAT_EQ(input.pointerDelta.x, 30.0f);
    EXPECT_FLOAT_EQ(input.pointerDelta.y, -40.0f);
}

}  // namespace
