// What a gamepad asks of the game, alone and together with the keyboard and the mouse:
// the stick's dead zone, the triggers, the buttons, values no controller can give, a
// controller plugged in or pulled out mid-run, and which device the player touched last.
#include <gtest/gtest.h>
#include <raylib.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "FakeRaylib.hpp"
#include "InputFlags.hpp"
#include "input/PlayerInput.hpp"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// SDL's -32768 as raylib scales it: a stick pushed fully up or left.
constexpr float kFullTravel = -32768.0f / 32767.0f;

TEST(GamepadInputTest, KeysButtonsAndSticksMapToWhatThePlayerAsksFor) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        std::vector<int> padButtons;
        std::map<int, float> axes;
        const char* held;    // the record of the first frame
        const char* stayed;  // the record of the next frame, with everything still held
    };
    const int allKeys[] = {KEY_W, KEY_S, KEY_A, KEY_D, KEY_ENTER, KEY_SPACE, KEY_P, KEY_M};
    const std::vector<int> everyButton = {
        GAMEPAD_BUTTON_LEFT_FACE_UP,    GAMEPAD_BUTTON_LEFT_FACE_RIGHT,
        GAMEPAD_BUTTON_LEFT_FACE_DOWN,  GAMEPAD_BUTTON_LEFT_FACE_LEFT,
        GAMEPAD_BUTTON_RIGHT_FACE_UP,   GAMEPAD_BUTTON_RIGHT_FACE_RIGHT,
        GAMEPAD_BUTTON_RIGHT_FACE_DOWN, GAMEPAD_BUTTON_RIGHT_FACE_LEFT,
        GAMEPAD_BUTTON_LEFT_TRIGGER_1,  GAMEPAD_BUTTON_LEFT_TRIGGER_2,
        GAMEPAD_BUTTON_RIGHT_TRIGGER_1, GAMEPAD_BUTTON_RIGHT_TRIGGER_2,
        GAMEPAD_BUTTON_MIDDLE_LEFT,     GAMEPAD_BUTTON_MIDDLE,
        GAMEPAD_BUTTON_MIDDLE_RIGHT,    GAMEPAD_BUTTON_LEFT_THUMB,
        GAMEPAD_BUTTON_RIGHT_THUMB};
    const Case cases[] = {
        {"a plugged gamepad at rest", {}, {}, {}, "", ""},
        // Flight, digital like the keys, with the keys' precedence inside the gamepad.
        {"d-pad left turns left", {}, {GAMEPAD_BUTTON_LEFT_FACE_LEFT}, {}, "AG", "AG"},
        {"d-pad right turns right", {}, {GAMEPAD_BUTTON_LEFT_FACE_RIGHT}, {}, "DG", "DG"},
        {"left beats right on the d-pad",
         {},
         {GAMEPAD_BUTTON_LEFT_FACE_LEFT, GAMEPAD_BUTTON_LEFT_FACE_RIGHT},
         {},
         "AG",
         "AG"},
        {"stick left inside the dead zone", {}, {}, {{GAMEPAD_AXIS_LEFT_X, -0.29f}}, "", ""},
        {"stick left past the dead zone", {}, {}, {{GAMEPAD_AXIS_LEFT_X, -0.31f}}, "AG", "AG"},
        {"stick right inside the dead zone", {}, {}, {{GAMEPAD_AXIS_LEFT_X, 0.29f}}, "", ""},
        {"stick right past the dead zone", {}, {}, {{GAMEPAD_AXIS_LEFT_X, 0.31f}}, "DG", "DG"},
        {"stick fully left, as SDL reports it",
         {},
         {},
         {{GAMEPAD_AXIS_LEFT_X, kFullTravel}},
         "AG",
         "AG"},
        {"stick up inside the dead zone", {}, {}, {{GAMEPAD_AXIS_LEFT_Y, -0.29f}}, "", ""},
        {"stick up speeds up", {}, {}, {{GAMEPAD_AXIS_LEFT_Y, -0.31f}}, "WG", "WG"},
        {"stick down slows down", {}, {}, {{GAMEPAD_AXIS_LEFT_Y, 0.31f}}, "SG", "SG"},
        {"right trigger speeds up", {}, {}, {{GAMEPAD_AXIS_RIGHT_TRIGGER, 0.31f}}, "WG", "WG"},
        {"a light touch of the right trigger",
         {},
         {},
         {{GAMEPAD_AXIS_RIGHT_TRIGGER, 0.29f}},
         "",
         ""},
        {"left trigger slows down", {}, {}, {{GAMEPAD_AXIS_LEFT_TRIGGER, 1.0f}}, "SG", "SG"},
        {"triggers at rest read -1",
         {},
         {},
         {{GAMEPAD_AXIS_LEFT_TRIGGER, -1.0f}, {GAMEPAD_AXIS_RIGHT_TRIGGER, -1.0f}},
         "",
         ""},
        {"a trigger reported as a button", {}, {GAMEPAD_BUTTON_RIGHT_TRIGGER_2}, {}, "WG", "WG"},
        {"right trigger beats left trigger",
         {},
         {},
         {{GAMEPAD_AXIS_LEFT_TRIGGER, 1.0f}, {GAMEPAD_AXIS_RIGHT_TRIGGER, 1.0f}},
         "WG",
         "WG"},
        // Buttons.
        {"A fires while held and presses the menu",
         {},
         {GAMEPAD_BUTTON_RIGHT_FACE_DOWN},
         {},
         "FaG",
         "FG"},
        {"the right bumper fires, and speeds a replay up",
         {},
         {GAMEPAD_BUTTON_RIGHT_TRIGGER_1},
         {},
         "FG>",
         "FG>"},
        {"Y watches a replay once", {}, {GAMEPAD_BUTTON_RIGHT_FACE_UP}, {}, "Gr", ""},
        {"B drops flares", {}, {GAMEPAD_BUTTON_RIGHT_FACE_RIGHT}, {}, "RG", "RG"},
        {"the left bumper drops flares", {}, {GAMEPAD_BUTTON_LEFT_TRIGGER_1}, {}, "RG", "RG"},
        {"Start confirms, starts and pauses", {}, {GAMEPAD_BUTTON_MIDDLE_RIGHT}, {}, "CTpG", ""},
        {"d-pad up moves the menu's focus once", {}, {GAMEPAD_BUTTON_LEFT_FACE_UP}, {}, "^G", "G"},
        {"d-pad down moves it the other way", {}, {GAMEPAD_BUTTON_LEFT_FACE_DOWN}, {}, "vG", "G"},
        {"d-pad up and down together move nothing",
         {},
         {GAMEPAD_BUTTON_LEFT_FACE_UP, GAMEPAD_BUTTON_LEFT_FACE_DOWN},
         {},
         "G",
         "G"},
        // What the game does not use, and what no controller can report.
        {"buttons the game does not use",
         {},
         {GAMEPAD_BUTTON_UNKNOWN, GAMEPAD_BUTTON_RIGHT_FACE_LEFT, GAMEPAD_BUTTON_MIDDLE,
          GAMEPAD_BUTTON_LEFT_THUMB, GAMEPAD_BUTTON_RIGHT_THUMB, 31, 32, 400, -3},
         {},
         "",
         ""},
        {"axes beyond full travel",
         {},
         {},
         {{GAMEPAD_AXIS_LEFT_X, -1.5f},
          {GAMEPAD_AXIS_LEFT_Y, 40.0f},
          {GAMEPAD_AXIS_RIGHT_TRIGGER, 2.0f},
          {GAMEPAD_AXIS_LEFT_TRIGGER, -kInfinity}},
         "",
         ""},
        {"axes that are not numbers",
         {},
         {},
         {{GAMEPAD_AXIS_LEFT_X, kNaN},
          {GAMEPAD_AXIS_LEFT_Y, kNaN},
          {GAMEPAD_AXIS_RIGHT_TRIGGER, kNaN},
          {GAMEPAD_AXIS_LEFT_TRIGGER, kInfinity}},
         "",
         ""},
        // Both devices: the pairs keep the keys' precedence whichever device each half
        // comes from, and the keyboard being touched means the gamepad is not in use.
        {"W beats the left trigger", {KEY_W}, {}, {{GAMEPAD_AXIS_LEFT_TRIGGER, 1.0f}}, "W", "W"},
        {"the right trigger beats S", {KEY_S}, {}, {{GAMEPAD_AXIS_RIGHT_TRIGGER, 1.0f}}, "W", "W"},
        {"stick up beats S", {KEY_S}, {}, {{GAMEPAD_AXIS_LEFT_Y, -1.0f}}, "W", "W"},
        {"A beats the stick right", {KEY_A}, {}, {{GAMEPAD_AXIS_LEFT_X, 1.0f}}, "A", "A"},
        {"d-pad left beats D", {KEY_D}, {GAMEPAD_BUTTON_LEFT_FACE_LEFT}, {}, "A", "A"},
        {"ENTER and Start together confirm once",
         {KEY_ENTER},
         {GAMEPAD_BUTTON_MIDDLE_RIGHT},
         {},
         "CTpa",
         ""},
        {"everything at once on both",
         {std::begin(allKeys), std::end(allKeys)},
         everyButton,
         {{GAMEPAD_AXIS_LEFT_X, 1.0f},
          {GAMEPAD_AXIS_LEFT_Y, 1.0f},
          {GAMEPAD_AXIS_LEFT_TRIGGER, 1.0f},
          {GAMEPAD_AXIS_RIGHT_TRIGGER, 1.0f}},
         "WAFRCTpmar>",
         "WAFR>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::Reset();
        fake::PlugGamepad(0);
        for (int key : c.keys) fake::Hold(key);
        for (int button : c.padButtons) fake::HoldGamepadButton(0, button);
        for (const auto& [axis, value] : c.axes) fake::state().gamepads[0].axes[axis] = value;
        EXPECT_EQ(Flags(ReadPlayerInput()), c.held);
        fake::NextFrame();
        EXPECT_EQ(Flags(ReadPlayerInput()), c.stayed);
    }
}

// The gun falls silent when the last thing holding it lets go, and when the controller
// holding it is pulled out.
TEST(GamepadInputTest, TheGunFallsSilentWhenTheLastFireButtonLetsGo) {
    fake::Reset();
    fake::PlugGamepad(0);
    InputReader reader;
    std::string seen;
    const auto frame = [&] {
        const PlayerInput input = reader.Read();
        seen += input.fireReleased ? 'f' : (input.fireHeld ? 'F' : '.');
        fake::NextFrame();
    };
    fake::HoldGamepadButton(0, GAMEPAD_BUTTON_RIGHT_FACE_DOWN);
    fake::HoldGamepadButton(0, GAMEPAD_BUTTON_RIGHT_TRIGGER_1);
    fake::HoldButton(MOUSE_BUTTON_LEFT);
    frame();
    fake::ReleaseGamepadButton(0, GAMEPAD_BUTTON_RIGHT_FACE_DOWN);
    frame();  // the bumper and the mouse still fire
    fake::ReleaseButton(MOUSE_BUTTON_LEFT);
    frame();  // the bumper still fires
    fake::ReleaseGamepadButton(0, GAMEPAD_BUTTON_RIGHT_TRIGGER_1);
    frame();  // silent
    frame();
    fake::HoldGamepadButton(0, GAMEPAD_BUTTON_RIGHT_FACE_DOWN);
    frame();
    fake::UnplugGamepad(0);
    frame();  // pulled out while firing
    frame();
    EXPECT_EQ(seen, "FFFf.Ff.");
}

// A controller plugged in mid-run, in any slot, steers on its first frame; pulling one
// out asks once for a pause, on the frame it goes, even while another stays.
TEST(GamepadInputTest, ControllersComeAndGoMidRun) {
    fake::Reset();
    InputReader reader;
    std::string seen;
    const auto frame = [&] {
        const PlayerInput input = reader.Read();
        seen += input.mustPause ? 'X' : (input.turnLeft ? 'A' : '.');
        fake::NextFrame();
    };
    frame();
    fake::PlugGamepad(2);
    fake::HoldGamepadButton(2, GAMEPAD_BUTTON_LEFT_FACE_LEFT);
    frame();  // plugged in and steering at once
    fake::PlugGamepad(0);
    frame();
    fake::UnplugGamepad(0);
    frame();  // one of two pulled out
    frame();
    fake::UnplugGamepad(2);
    frame();  // the last pulled out
    frame();
    fake::PlugGamepad(1);
    frame();
    EXPECT_EQ(seen, ".AAXAX..");
}

// The gamepad stays the device in use until the keyboard or the mouse is touched, and a
// player with no controller left is not using one.
TEST(GamepadInputTest, TheDeviceTouchedLastIsTheOneInUse) {
    fake::Reset();
    fake::PlugGamepad(0);
    InputReader reader;
    std::string seen;
    const auto frame = [&] {
        seen += reader.Read().gamepadInUse ? 'G' : '.';
        fake::NextFrame();
    };
    frame();  // plugged in, untouched
    fake::state().gamepads[0].axes[GAMEPAD_AXIS_LEFT_X] = 0.2f;
    frame();  // inside the dead zone
    fake::state().gamepads[0].axes[GAMEPAD_AXIS_LEFT_X] = 0.0f;
    fake::HoldGamepadButton(0, GAMEPAD_BUTTON_MIDDLE_RIGHT);
    frame();  // Start
    fake::ReleaseGamepadButton(0, GAMEPAD_BUTTON_MIDDLE_RIGHT);
    frame();
    fake::MoveMouse({100.0f, 100.0f});
    frame();  // the mouse moved
    fake::HoldGamepadButton(0, GAMEPAD_BUTTON_RIGHT_FACE_RIGHT);
    frame();
    fake::ReleaseGamepadButton(0, GAMEPAD_BUTTON_RIGHT_FACE_RIGHT);
    fake::Tap(KEY_M);
    frame();  // a key
    frame();
    fake::HoldGamepadButton(0, GAMEPAD_BUTTON_LEFT_FACE_RIGHT);
    frame();
    fake::UnplugGamepad(0);
    frame();
    EXPECT_EQ(seen, "..GG.G..G.");
}

// The stick moves the menu's focus once per push past the dead zone, as the d-pad does.
TEST(GamepadInputTest, TheStickMovesTheMenuOncePerPush) {
    fake::Reset();
    fake::PlugGamepad(0);
    InputReader reader;
    std::string seen;
    const auto frame = [&](float stickY) {
        fake::state().gamepads[0].axes[GAMEPAD_AXIS_LEFT_Y] = stickY;
        const int move = reader.Read().menuMove;
        seen += move < 0 ? '^' : (move > 0 ? 'v' : '.');
        fake::NextFrame();
    };
    for (float stickY : {0.0f, 0.5f, 1.0f, 0.31f, 0.29f, 0.6f, -0.2f, -0.9f, -1.0f, 7.0f, -0.8f}) {
        frame(stickY);
    }
    // 7.0 is no position a stick can have: read as rest, so -0.8 is a new push.
    EXPECT_EQ(seen, ".v...v.^..^");
}

// Pushed sideways, the stick changes the focused option once per push, as the d-pad does.
TEST(GamepadInputTest, TheStickChangesTheOptionOncePerSidewaysPush) {
    fake::Reset();
    fake::PlugGamepad(0);
    InputReader reader;
    std::string seen;
    for (float stickX : {0.0f, 0.5f, 1.0f, 0.29f, 0.6f, -0.9f, -1.0f, kNaN, -0.8f}) {
        fake::state().gamepads[0].axes[GAMEPAD_AXIS_LEFT_X] = stickX;
        const int side = reader.Read().menuSide;
        seen += side < 0 ? '<' : (side > 0 ? '>' : '.');
        fake::NextFrame();
    }
    EXPECT_EQ(seen, ".>..><..<");
}

}  // namespace
