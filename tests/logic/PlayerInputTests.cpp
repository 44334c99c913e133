// What the keyboard and mouse ask of the game, as the one record everything reads: the
// flight keys with their precedence, the gun and the flare buttons, the start and restart
// keys, and the pointer.
#include <gtest/gtest.h>
#include <raylib.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FakeRaylib.hpp"
#include "InputFlags.hpp"
#include "input/Bindings.hpp"
#include "input/PageVisibility.hpp"
#include "input/PlayerInput.hpp"
#include "input/ScreenFit.hpp"

namespace {

// What the player holds down on one frame, on every device; gamepad 0 is plugged in.
struct Touch {
    std::vector<int> keys;
    std::vector<int> buttons;
    std::vector<int> padButtons;
    std::map<int, float> padAxes;

    void Hold() const {
        fake::PlugGamepad(0);
        for (int key : keys) fake::Hold(key);
        for (int button : buttons) fake::HoldButton(button);
        for (int button : padButtons) fake::HoldGamepadButton(0, button);
        for (const auto& [axis, value] : padAxes) fake::state().gamepads[0].axes[axis] = value;
    }
    void Release() const {
        for (int key : keys) fake::Release(key);
        for (int button : buttons) fake::ReleaseButton(button);
        for (int button : padButtons) fake::ReleaseGamepadButton(0, button);
        for (const auto& [axis, value] : padAxes) fake::state().gamepads[0].axes[axis] = 0.0f;
    }
};

Touch Keys(std::vector<int> keys) {
    Touch touch;
    touch.keys = std::move(keys);
    return touch;
}
Touch Mouse(std::vector<int> buttons) {
    Touch touch;
    touch.buttons = std::move(buttons);
    return touch;
}
Touch Pad(std::vector<int> buttons) {
    Touch touch;
    touch.padButtons = std::move(buttons);
    return touch;
}
Touch Axes(std::map<int, float> axes) {
    Touch touch;
    touch.padAxes = std::move(axes);
    return touch;
}
Touch operator+(Touch a, const Touch& b) {
    a.keys.insert(a.keys.end(), b.keys.begin(), b.keys.end());
    a.buttons.insert(a.buttons.end(), b.buttons.begin(), b.buttons.end());
    a.padButtons.insert(a.padButtons.end(), b.padButtons.begin(), b.padButtons.end());
    a.padAxes.insert(b.padAxes.begin(), b.padAxes.end());
    return a;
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
        {"ENTER confirms, starts and presses the menu", {KEY_ENTER}, {}, "CTa", ""},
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
         "WAFRCTPHpmXar>",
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

// Losing the focus, being minimised or, in a browser, the tab hidden between two frames
// asks once for a pause, on the frame it happens; a window that never had the focus has
// lost nothing.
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
    NotePageHidden();  // the tab hidden and shown again: no frame ran in between
    frame();
    frame();
    EXPECT_EQ(seen, "..X..X..X.");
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

// A rebound action answers to its new input alone, on the frame it is held and on the frame
// it is let go; the old input no longer asks for it, and the left mouse button stays the
// pointer's whatever fires the gun. Only a bound key takes the gamepad back.
TEST(PlayerInputTest, AReboundActionAnswersToItsNewInputAlone) {
    struct Case {
        const char* name;
        Action action;
        const char* boundTo;  // as the settings file names it
        Touch byNew, byOld;
        const char* newHeld;  // the record while the new input is held
        const char* newLetGo;
        const char* oldHeld;
    };
    const Case cases[] = {
        {"turn left on LEFT", Action::TurnLeft, "LEFT", Keys({KEY_LEFT}), Keys({KEY_A}), "A", "",
         ""},
        {"fire on SPACE, which still starts play", Action::Fire, "SPACE", Keys({KEY_SPACE}),
         Mouse({MOUSE_BUTTON_LEFT}), "FT", "f", "PH"},
        {"pause on SPACE", Action::Pause, "SPACE", Keys({KEY_SPACE}), Keys({KEY_P}), "Tp", "", ""},
        {"flare on the gamepad's X, B left to the menus", Action::Flare, "PAD_X",
         Pad({GAMEPAD_BUTTON_RIGHT_FACE_LEFT}), Pad({GAMEPAD_BUTTON_RIGHT_FACE_RIGHT}), "RG", "",
         "G"},
        {"speed up on the left trigger's axis; slow down takes the right trigger", Action::SpeedUp,
         "PAD_LT", Axes({{GAMEPAD_AXIS_LEFT_TRIGGER, 1.0f}}),
         Axes({{GAMEPAD_AXIS_RIGHT_TRIGGER, 1.0f}}), "WG", "", "SG"},
        {"speed up on I: I takes the gamepad back, W no longer does", Action::SpeedUp, "I",
         Keys({KEY_I}) + Pad({GAMEPAD_BUTTON_LEFT_TRIGGER_1}),
         Keys({KEY_W}) + Pad({GAMEPAD_BUTTON_LEFT_TRIGGER_1}), "WR", "", "RG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bindings bindings = DefaultBindings();
        ASSERT_TRUE(Rebind(bindings, c.action, CodeFromName(c.boundTo).value()));
        fake::Reset();
        c.byNew.Hold();
        EXPECT_EQ(Flags(ReadPlayerInput(bindings)), c.newHeld);
        fake::NextFrame();
        c.byNew.Release();
        EXPECT_EQ(Flags(ReadPlayerInput(bindings)), c.newLetGo);
        fake::Reset();
        c.byOld.Hold();
        EXPECT_EQ(Flags(ReadPlayerInput(bindings)), c.oldHeld);
    }
}

// The menus have keys of their own, never rebound: the arrows, ENTER and BACKSPACE, the
// d-pad, A and B. A held arrow moves again at the system's key repeat; nothing else does.
TEST(PlayerInputTest, TheMenusKeysAndButtonsMoveAndPress) {
    struct Case {
        const char* name;
        Touch touch;
        const char* held;      // MenuFlags of the first frame
        const char* repeated;  // of the next, still held, the system repeating the keys
    };
    const Case cases[] = {
        {"UP", Keys({KEY_UP}), "^", "^"},
        {"DOWN", Keys({KEY_DOWN}), "v", "v"},
        {"UP and DOWN together", Keys({KEY_UP, KEY_DOWN}), "", ""},
        {"LEFT", Keys({KEY_LEFT}), "<", "<"},
        {"RIGHT", Keys({KEY_RIGHT}), ">", ">"},
        {"ENTER", Keys({KEY_ENTER}), "a", ""},
        {"Alt+Enter is the window's", Keys({KEY_LEFT_ALT, KEY_ENTER}), "", ""},
        {"right Alt+Enter too", Keys({KEY_RIGHT_ALT, KEY_ENTER}), "", ""},
        {"BACKSPACE goes back, and to the main menu", Keys({KEY_BACKSPACE}), "bM", ""},
        {"d-pad up", Pad({GAMEPAD_BUTTON_LEFT_FACE_UP}), "^", ""},
        {"d-pad down", Pad({GAMEPAD_BUTTON_LEFT_FACE_DOWN}), "v", ""},
        {"d-pad left", Pad({GAMEPAD_BUTTON_LEFT_FACE_LEFT}), "<", ""},
        {"d-pad right", Pad({GAMEPAD_BUTTON_LEFT_FACE_RIGHT}), ">", ""},
        {"A", Pad({GAMEPAD_BUTTON_RIGHT_FACE_DOWN}), "a", ""},
        {"B", Pad({GAMEPAD_BUTTON_RIGHT_FACE_RIGHT}), "b", ""},
        {"BACK goes to the main menu", Pad({GAMEPAD_BUTTON_MIDDLE_LEFT}), "M", ""},
        {"UP beats the d-pad down", Keys({KEY_UP}) + Pad({GAMEPAD_BUTTON_LEFT_FACE_DOWN}), "^",
         "^"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::Reset();
        c.touch.Hold();
        EXPECT_EQ(MenuFlags(ReadPlayerInput()), c.held);
        fake::NextFrame();
        for (int key : c.touch.keys) fake::RepeatKey(key);
        EXPECT_EQ(MenuFlags(ReadPlayerInput()), c.repeated);
    }
}

// The options screen takes a new binding from the first bindable input pressed on the
// device it waits for, asking every frame; ESC stays the way out and is never taken.
TEST(PlayerInputTest, TheFirstInputPressedIsTheNewBinding) {
    struct Case {
        const char* name;
        Device device;
        Touch before;       // held since the frame before, and still held
        Touch now;          // pressed on the frame asked about
        const char* taken;  // its name in the settings file, "" for none
    };
    constexpr Device kKeys = Device::KeyboardMouse;
    constexpr Device kPad = Device::Gamepad;
    const Touch none;
    const Case cases[] = {
        {"nothing pressed", kKeys, none, none, ""},
        {"a key", kKeys, none, Keys({KEY_J}), "J"},
        {"ESC, then a key", kKeys, none, Keys({KEY_ESCAPE, KEY_K}), "K"},
        {"ESC alone", kKeys, none, Keys({KEY_ESCAPE}), ""},
        {"a key nothing is bound to, then one", kKeys, none, Keys({KEY_PRINT_SCREEN, KEY_Q}), "Q"},
        {"a key before a mouse button", kKeys, none, Keys({KEY_Q}) + Mouse({MOUSE_BUTTON_RIGHT}),
         "Q"},
        {"a mouse button", kKeys, none, Mouse({MOUSE_BUTTON_MIDDLE}), "MOUSE_MIDDLE"},
        {"a key held since the frame before", kKeys, Keys({KEY_J}), none, ""},
        {"a gamepad button is not the keyboard's", kKeys, none,
         Pad({GAMEPAD_BUTTON_RIGHT_FACE_LEFT}), ""},
        {"nothing pressed on the gamepad", kPad, none, none, ""},
        {"a gamepad button", kPad, none, Pad({GAMEPAD_BUTTON_RIGHT_FACE_LEFT}), "PAD_X"},
        {"a key is not the gamepad's", kPad, none, Keys({KEY_J}), ""},
        {"the guide button is never bound", kPad, none, Pad({GAMEPAD_BUTTON_MIDDLE}), ""},
        {"a trigger's button", kPad, none, Pad({GAMEPAD_BUTTON_RIGHT_TRIGGER_2}), "PAD_RT"},
        {"a trigger pulled as an axis", kPad, none, Axes({{GAMEPAD_AXIS_LEFT_TRIGGER, 0.31f}}),
         "PAD_LT"},
        {"a trigger touched lightly", kPad, none, Axes({{GAMEPAD_AXIS_LEFT_TRIGGER, 0.29f}}), ""},
        {"a trigger held since the frame before", kPad, Axes({{GAMEPAD_AXIS_RIGHT_TRIGGER, 1.0f}}),
         none, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::Reset();
        c.before.Hold();
        FirstPressedCode(c.device);  // the screen starts waiting
        fake::NextFrame();
        c.now.Hold();
        const std::optional<InputCode> taken = FirstPressedCode(c.device);
        EXPECT_EQ(taken ? CodeName(*taken) : "", c.taken);
    }
}

}  // namespace
