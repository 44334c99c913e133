// The controls a player can rebind: the defaults are playable, binding a key that another
// action uses at the same moment swaps the two, actions that never meet may share a key, ESC
// can never be bound, and every input the game can bind has a name the settings file reads
// back as the same input.
#include <gtest/gtest.h>
#include <raylib.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "input/Bindings.hpp"

namespace {

InputCode Key(int key) {
    return InputCode{InputCode::Kind::Key, key};
}
InputCode Mouse(int button) {
    return InputCode{InputCode::Kind::MouseButton, button};
}
InputCode Pad(int button) {
    return InputCode{InputCode::Kind::PadButton, button};
}

TEST(Bindings, TheDefaultsArePlayable) {
    const Bindings& defaults = DefaultBindings();

    EXPECT_TRUE(BindingClashes(defaults).empty());
    for (int i = 0; i < kActionCount; ++i) {
        const auto action = static_cast<Action>(i);
        EXPECT_FALSE(defaults.Of(action, Device::KeyboardMouse).empty()) << ActionKey(action);
    }
}

TEST(Bindings, RebindingATakenInputSwapsOnlyWithAnActionOfTheSameMoment) {
    struct Change {
        Action action;
        Device device;
        CodeList codes;
    };
    struct Case {
        const char* name;
        Action action;
        InputCode code;
        std::vector<Change> after;  // every list that changed, and nothing else
    };
    const Device keys = Device::KeyboardMouse;
    const Device pad = Device::Gamepad;
    const std::vector<Case> cases = {
        {"turn left to D swaps with turn right",
         Action::TurnLeft,
         Key(KEY_D),
         {{Action::TurnLeft, keys, {Key(KEY_D)}}, {Action::TurnRight, keys, {Key(KEY_A)}}}},
        {"fire to the right mouse button swaps with flare",
         Action::Fire,
         Mouse(MOUSE_BUTTON_RIGHT),
         {{Action::Fire, keys, {Mouse(MOUSE_BUTTON_RIGHT)}},
          {Action::Flare, keys, {Mouse(MOUSE_BUTTON_LEFT)}}}},
        {"fire to F: fast-forward, only in replays, keeps F",
         Action::Fire,
         Key(KEY_F),
         {{Action::Fire, keys, {Key(KEY_F)}}}},
        {"mute, at every moment, to W swaps with speed up",
         Action::Mute,
         Key(KEY_W),
         {{Action::Mute, keys, {Key(KEY_W)}}, {Action::SpeedUp, keys, {Key(KEY_M)}}}},
        {"a free key just replaces the list",
         Action::SpeedUp,
         Key(KEY_UP),
         {{Action::SpeedUp, keys, {Key(KEY_UP)}}}},
        {"fire to B on the gamepad: flare gives up B and takes A",
         Action::Fire,
         Pad(GAMEPAD_BUTTON_RIGHT_FACE_RIGHT),
         {{Action::Fire, pad, {Pad(GAMEPAD_BUTTON_RIGHT_FACE_RIGHT)}},
          {Action::Flare,
           pad,
           {Pad(GAMEPAD_BUTTON_RIGHT_FACE_DOWN), Pad(GAMEPAD_BUTTON_LEFT_TRIGGER_1)}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bindings expected = DefaultBindings();
        for (const Change& change : c.after)
            expected.Of(change.action, change.device) = change.codes;
        Bindings bindings = DefaultBindings();

        EXPECT_TRUE(Rebind(bindings, c.action, c.code));

        EXPECT_TRUE(bindings == expected);
        EXPECT_TRUE(BindingClashes(bindings).empty());
    }
}

// Pause (which resumes from the pause menu), sound off / on and fullscreen are heard while a
// menu is open: on a menu input they would take the menu's press or move for themselves.
// None of them takes one, directly or in a swap, and a refused rebinding changes nothing
// and says which action would have had which input. The actions of play may take them.
TEST(Bindings, ActionsHeardInTheMenusNeverTakeTheMenusOwnInputs) {
    struct Case {
        const char* name;
        Action action;
        InputCode code;
        std::optional<MenuInputTaken> refused;  // none: bound
    };
    const std::vector<Case> cases = {
        {"pause on ENTER", Action::Pause, Key(KEY_ENTER),
         MenuInputTaken{Action::Pause, Key(KEY_ENTER)}},
        {"sound on ENTER", Action::Mute, Key(KEY_ENTER),
         MenuInputTaken{Action::Mute, Key(KEY_ENTER)}},
        {"fullscreen on UP", Action::Fullscreen, Key(KEY_UP),
         MenuInputTaken{Action::Fullscreen, Key(KEY_UP)}},
        {"pause on the left mouse button", Action::Pause, Mouse(MOUSE_BUTTON_LEFT),
         MenuInputTaken{Action::Pause, Mouse(MOUSE_BUTTON_LEFT)}},
        {"pause on the gamepad's A", Action::Pause, Pad(GAMEPAD_BUTTON_RIGHT_FACE_DOWN),
         MenuInputTaken{Action::Pause, Pad(GAMEPAD_BUTTON_RIGHT_FACE_DOWN)}},
        {"sound on the d-pad", Action::Mute, Pad(GAMEPAD_BUTTON_LEFT_FACE_UP),
         MenuInputTaken{Action::Mute, Pad(GAMEPAD_BUTTON_LEFT_FACE_UP)}},
        {"main menu on M would hand BACKSPACE to sound off / on", Action::MainMenu, Key(KEY_M),
         MenuInputTaken{Action::Mute, Key(KEY_BACKSPACE)}},
        {"fire on P would hand the left mouse button to pause", Action::Fire, Key(KEY_P),
         MenuInputTaken{Action::Pause, Mouse(MOUSE_BUTTON_LEFT)}},
        {"fire on START would hand A to pause", Action::Fire, Pad(GAMEPAD_BUTTON_MIDDLE_RIGHT),
         MenuInputTaken{Action::Pause, Pad(GAMEPAD_BUTTON_RIGHT_FACE_DOWN)}},
        {"speed up on UP", Action::SpeedUp, Key(KEY_UP), std::nullopt},
        {"flare on the gamepad's d-pad", Action::Flare, Pad(GAMEPAD_BUTTON_LEFT_FACE_UP),
         std::nullopt},
        {"pause on SPACE", Action::Pause, Key(KEY_SPACE), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bindings bindings = DefaultBindings();

        const RebindOutcome outcome = Rebind(bindings, c.action, c.code);

        EXPECT_EQ(outcome.bound, !c.refused);
        EXPECT_FALSE(FindMenuInputTaken(bindings));
        if (!c.refused) {
            EXPECT_TRUE(Binds(bindings, c.action, c.code));
            continue;
        }
        EXPECT_TRUE(bindings == DefaultBindings());
        ASSERT_TRUE(outcome.menuInputRefused);
        EXPECT_EQ(outcome.menuInputRefused->action, c.refused->action);
        EXPECT_TRUE(outcome.menuInputRefused->code == c.refused->code);
    }
}

TEST(Bindings, EscCanNeverBeBound) {
    Bindings bindings = DefaultBindings();

    EXPECT_FALSE(IsBindable(Key(KEY_ESCAPE)));
    EXPECT_FALSE(Rebind(bindings, Action::Pause, Key(KEY_ESCAPE)));
    EXPECT_TRUE(bindings == DefaultBindings());
    EXPECT_FALSE(CodeFromName(CodeName(Key(KEY_ESCAPE))));
}

// Every key, mouse button and gamepad button raylib knows, bindable or not.
std::vector<InputCode> EveryCode() {
    std::vector<InputCode> codes;
    for (int key = 0; key <= KEY_KB_MENU; ++key) codes.push_back(Key(key));
    for (int button = 0; button <= MOUSE_BUTTON_BACK; ++button) codes.push_back(Mouse(button));
    for (int button = 0; button <= GAMEPAD_BUTTON_RIGHT_THUMB; ++button) {
        codes.push_back(Pad(button));
    }
    return codes;
}

TEST(Bindings, EveryBindableInputHasANameOfItsOwnThatReadsBackAsIt) {
    std::set<std::string> names;
    int bindable = 0;
    for (const InputCode& code : EveryCode()) {
        if (!IsBindable(code)) continue;
        ++bindable;
        const std::string name = CodeName(code);
        SCOPED_TRACE(name);

        EXPECT_TRUE(CodeFromName(name) == code);
        EXPECT_TRUE(names.insert(name).second) << "two inputs are called " << name;
        EXPECT_NE(CodeLabel(code), "?");
    }
    EXPECT_GT(bindable, 0);
    EXPECT_FALSE(CodeFromName("LASER"));
    EXPECT_FALSE(CodeFromName(""));
}

}  // namespace
