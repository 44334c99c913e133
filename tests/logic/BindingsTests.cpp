// The controls a player can rebind: the defaults are playable, binding a key that another
// action uses at the same moment swaps the two, actions that never meet may share a key, ESC
// can never be bound, and every input the game can bind has a name the settings file reads
// back as the same input.
#include <gtest/gtest.h>
#include <raylib.h>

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
