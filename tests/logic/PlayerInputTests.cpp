// What the keyboard and mouse ask of the game, as the one record everything reads: the
// flight keys with their precedence, the gun and the flare buttons, the start and restart
// keys, and the pointer.
#include <gtest/gtest.h>
#include <raylib.h>

#include <string>
#include <vector>

#include "FakeRaylib.hpp"
#include "input/PlayerInput.hpp"

namespace {

// A frame's record written as letters, one per set flag: W S A D (flight), F fire held,
// f fire released, R flare held, C confirm, T start, P pointer pressed, H pointer held.
std::string Flags(const PlayerInput& input) {
    std::string flags;
    const std::pair<bool, char> all[] = {
        {input.speedUp, 'W'},        {input.slowDown, 'S'},       {input.turnLeft, 'A'},
        {input.turnRight, 'D'},      {input.fireHeld, 'F'},       {input.fireReleased, 'f'},
        {input.flareHeld, 'R'},      {input.confirmPressed, 'C'}, {input.startPressed, 'T'},
        {input.pointerPressed, 'P'}, {input.pointerHeld, 'H'},
    };
    for (const auto& [set, letter] : all) {
        if (set) flags += letter;
    }
    return flags;
}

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
        {"everything at once",
         {KEY_W, KEY_S, KEY_A, KEY_D, KEY_ENTER, KEY_SPACE},
         {MOUSE_BUTTON_LEFT, MOUSE_BUTTON_RIGHT},
         "WAFRCTPH",
         "WAFRH"},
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

TEST(PlayerInputTest, ThePointerIsWhereTheMouseIsInTheFrameWithItsMovement) {
    fake::Reset();
    fake::MoveMouse(Vector2{100.0f, 200.0f});
    fake::NextFrame();
    fake::MoveMouse(Vector2{130.0f, 160.0f});
    const PlayerInput input = ReadPlayerInput();
    EXPECT_FLOAT_EQ(input.pointer.x, 130.0f);
    EXPECT_FLOAT_EQ(input.pointer.y, 160.0f);
    EXPECT_FLOAT_EQ(input.pointerDelta.x, 30.0f);
    EXPECT_FLOAT_EQ(input.pointerDelta.y, -40.0f);
}

}  // namespace
