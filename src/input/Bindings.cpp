/*
 * Holds which inputs each action listens to, and changes them without letting actions heard at the
 * same moment share a code or letting an action heard in the menus newly take an input the menus
 * need. Rebind works on a copy: SwapIn settles the code with the actions it clashes with,
 * NewMenuInputTaken checks the result, and only then does the copy replace the caller's bindings.
 * BindingClashes and FindMenuInputTaken look for the same two conflicts in a whole set without
 * changing it. Two fixed tables serve all of this: NamedCodes decides what can be bound, and
 * kActions says when each action is heard.
 */
#include "input/Bindings.hpp"

#include <raylib.h>

#include <algorithm>

namespace {

// Names are unique but labels are not: the A key and the gamepad's A button both show "A", so only
// a name can be turned back into a code. The pointers are not owned; they lead to literals or to
// the static store in NamedCodes.
struct NamedCode {
    InputCode code;
    const char* name;   // in the settings file
    const char* label;  // on the screens
};

InputCode Key(int key) {
    return InputCode{InputCode::Kind::Key, key};
}
InputCode Mouse(int button) {
    return InputCode{InputCode::Kind::MouseButton, button};
}
InputCode Pad(int button) {
    return InputCode{InputCode::Kind::PadButton, button};
}

// Every input the game can bind. Letters and digits are added by NamedCodes itself.
const std::vector<NamedCode>& NamedCodes() {
    // Built once, on the first call, and never changed afterwards, so the pointers FindNamed hands
    // out into it stay good.
    static const std::vector<NamedCode> codes = [] {
        std::vector<NamedCode> list = {
            {Key(KEY_SPACE), "SPACE", "SPACE"},
            {Key(KEY_ENTER), "ENTER", "ENTER"},
            {Key(KEY_TAB), "TAB", "TAB"},
            {Key(KEY_BACKSPACE), "BACKSPACE", "BACKSPACE"},
            {Key(KEY_INSERT), "INSERT", "INSERT"},
            {Key(KEY_DELETE), "DELETE", "DELETE"},
            {Key(KEY_RIGHT), "RIGHT", "RIGHT"},
            {Key(KEY_LEFT), "LEFT", "LEFT"},
            {Key(KEY_DOWN), "DOWN", "DOWN"},
            {Key(KEY_UP), "UP", "UP"},
            {Key(KEY_PAGE_UP), "PAGE_UP", "PAGE UP"},
            {Key(KEY_PAGE_DOWN), "PAGE_DOWN", "PAGE DOWN"},
            {Key(KEY_HOME), "HOME", "HOME"},
            {Key(KEY_END), "END", "END"},
            {Key(KEY_LEFT_SHIFT), "LEFT_SHIFT", "LEFT SHIFT"},
            {Key(KEY_LEFT_CONTROL), "LEFT_CONTROL", "LEFT CTRL"},
            {Key(KEY_LEFT_ALT), "LEFT_ALT", "LEFT ALT"},
            {Key(KEY_RIGHT_SHIFT), "RIGHT_SHIFT", "RIGHT SHIFT"},
            {Key(KEY_RIGHT_CONTROL), "RIGHT_CONTROL", "RIGHT CTRL"},
            {Key(KEY_RIGHT_ALT), "RIGHT_ALT", "RIGHT ALT"},
            {Key(KEY_APOSTROPHE), "APOSTROPHE", "'"},
            {Key(KEY_COMMA), "COMMA", ","},
            {Key(KEY_MINUS), "MINUS", "-"},
            {Key(KEY_PERIOD), "PERIOD", "."},
            {Key(KEY_SLASH), "SLASH", "/"},
            {Key(KEY_SEMICOLON), "SEMICOLON", ";"},
            {Key(KEY_EQUAL), "EQUAL", "="},
            {Key(KEY_LEFT_BRACKET), "LEFT_BRACKET", "["},
            {Key(KEY_BACKSLASH), "BACKSLASH", "\\"},
            {Key(KEY_RIGHT_BRACKET), "RIGHT_BRACKET", "]"},
            {Key(KEY_GRAVE), "GRAVE", "`"},
            {Key(KEY_KP_0), "KP_0", "PAD 0"},
            {Key(KEY_KP_1), "KP_1", "PAD 1"},
            {Key(KEY_KP_2), "KP_2", "PAD 2"},
            {Key(KEY_KP_3), "KP_3", "PAD 3"},
            {Key(KEY_KP_4), "KP_4", "PAD 4"},
            {Key(KEY_KP_5), "KP_5", "PAD 5"},
            {Key(KEY_KP_6), "KP_6", "PAD 6"},
            {Key(KEY_KP_7), "KP_7", "PAD 7"},
            {Key(KEY_KP_8), "KP_8", "PAD 8"},
            {Key(KEY_KP_9), "KP_9", "PAD 9"},
            {Key(KEY_KP_DECIMAL), "KP_DECIMAL", "PAD ."},
            {Key(KEY_KP_DIVIDE), "KP_DIVIDE", "PAD /"},
            {Key(KEY_KP_MULTIPLY), "KP_MULTIPLY", "PAD *"},
            {Key(KEY_KP_SUBTRACT), "KP_SUBTRACT", "PAD -"},
            {Key(KEY_KP_ADD), "KP_ADD", "PAD +"},
            {Key(KEY_KP_ENTER), "KP_ENTER", "PAD ENTER"},
            {Mouse(MOUSE_BUTTON_LEFT), "MOUSE_LEFT", "LEFT MOUSE"},
            {Mouse(MOUSE_BUTTON_RIGHT), "MOUSE_RIGHT", "RIGHT MOUSE"},
            {Mouse(MOUSE_BUTTON_MIDDLE), "MOUSE_MIDDLE", "MIDDLE MOUSE"},
            {Mouse(MOUSE_BUTTON_SIDE), "MOUSE_SIDE", "MOUSE SIDE"},
            {Mouse(MOUSE_BUTTON_EXTRA), "MOUSE_EXTRA", "MOUSE EXTRA"},
            {Pad(GAMEPAD_BUTTON_RIGHT_FACE_DOWN), "PAD_A", "A"},
            {Pad(GAMEPAD_BUTTON_RIGHT_FACE_RIGHT), "PAD_B", "B"},
            {Pad(GAMEPAD_BUTTON_RIGHT_FACE_LEFT), "PAD_X", "X"},
            {Pad(GAMEPAD_BUTTON_RIGHT_FACE_UP), "PAD_Y", "Y"},
            {Pad(GAMEPAD_BUTTON_LEFT_TRIGGER_1), "PAD_LB", "LB"},
            {Pad(GAMEPAD_BUTTON_RIGHT_TRIGGER_1), "PAD_RB", "RB"},
            {Pad(GAMEPAD_BUTTON_LEFT_TRIGGER_2), "PAD_LT", "LT"},
            {Pad(GAMEPAD_BUTTON_RIGHT_TRIGGER_2), "PAD_RT", "RT"},
            {Pad(GAMEPAD_BUTTON_LEFT_FACE_UP), "PAD_UP", "D-PAD UP"},
            {Pad(GAMEPAD_BUTTON_LEFT_FACE_DOWN), "PAD_DOWN", "D-PAD DOWN"},
            {Pad(GAMEPAD_BUTTON_LEFT_FACE_LEFT), "PAD_LEFT", "D-PAD LEFT"},
            {Pad(GAMEPAD_BUTTON_LEFT_FACE_RIGHT), "PAD_RIGHT", "D-PAD RIGHT"},
            {Pad(GAMEPAD_BUTTON_MIDDLE_LEFT), "PAD_BACK", "BACK"},
            {Pad(GAMEPAD_BUTTON_MIDDLE_RIGHT), "PAD_START", "START"},
            {Pad(GAMEPAD_BUTTON_LEFT_THUMB), "PAD_LEFT_STICK", "LEFT STICK"},
            {Pad(GAMEPAD_BUTTON_RIGHT_THUMB), "PAD_RIGHT_STICK", "RIGHT STICK"},
        };
        // The names must outlive the table: they are kept in a static store of their own,
        // filled before any pointer into it is taken.
        static std::vector<std::string> letterNames;
        for (char c = 'A'; c <= 'Z'; ++c) letterNames.emplace_back(1, c);
        for (char c = '0'; c <= '9'; ++c) letterNames.emplace_back(1, c);
        for (int f = 1; f <= 12; ++f) letterNames.push_back("F" + std::to_string(f));
        // One index runs on through the three loops below, so they must follow the order in which
        // the store was filled: letters at 0 to 25, digits at 26 to 35, F1 to F12 at 36 to 47.
        int index = 0;
        for (int key = KEY_A; key <= KEY_Z; ++key, ++index) {
            list.push_back({Key(key), letterNames[index].c_str(), letterNames[index].c_str()});
        }
        for (int key = KEY_ZERO; key <= KEY_NINE; ++key, ++index) {
            list.push_back({Key(key), letterNames[index].c_str(), letterNames[index].c_str()});
        }
        for (int key = KEY_F1; key <= KEY_F12; ++key, ++index) {
            list.push_back({Key(key), letterNames[index].c_str(), letterNames[index].c_str()});
        }
        return list;
    }();
    return codes;
}

// Null for a code that is not in the table, such as the Escape key; each caller turns that into
// its own answer.
const NamedCode* FindNamed(const InputCode& code) {
    for (const NamedCode& named : NamedCodes()) {
        if (named.code == code) return &named;
    }
    return nullptr;
}

// The moments are a set of bits: two actions can clash over a code only if their sets share one.
struct ActionInfo {
    const char* key;
    const char* label;
    unsigned moments;
};

// InfoOf uses an action's number as the row index, so the rows must stand in the order of the
// Action enum. A row out of place would give an action another's settings key and moments.
constexpr std::array<ActionInfo, kActionCount> kActions = {{
    {"speed_up", "SPEED UP", kDuringPlay},
    {"slow_down", "SLOW DOWN", kDuringPlay},
    {"turn_left", "TURN LEFT", kDuringPlay},
    {"turn_right", "TURN RIGHT", kDuringPlay},
    {"fire", "FIRE", kDuringPlay},
    {"flare", "FLARE", kDuringPlay},
    {"pause", "PAUSE", kDuringPlay},
    {"start_play", "START PLAY", kDuringIntro},
    {"confirm", "RESTART", kAtGameOver | kDuringReplay},
    {"watch_replay", "WATCH REPLAY", kAtGameOver | kDuringReplay},
    {"fast_forward", "FAST REPLAY", kDuringReplay},
    {"main_menu", "MAIN MENU", kAtGameOver},
    {"mute", "SOUND OFF / ON", kAlways},
    {"fullscreen", "FULLSCREEN", kAlways},
}};

const ActionInfo& InfoOf(Action action) {
    return kActions[static_cast<std::size_t>(action)];
}

// One code may serve several actions here as long as their moments differ: ENTER is on both START
// PLAY and RESTART. The order in a list matters too, since SwapIn hands on the first code.
Bindings MakeDefaultBindings() {
    Bindings b;
    auto set = [&b](Action action, CodeList keys, CodeList pads) {
        b.Of(action, Device::KeyboardMouse) = std::move(keys);
        b.Of(action, Device::Gamepad) = std::move(pads);
    };
    // The stick also flies the fighter whatever the bindings say; these are its buttons.
    set(Action::SpeedUp, {Key(KEY_W)}, {Pad(GAMEPAD_BUTTON_RIGHT_TRIGGER_2)});
    set(Action::SlowDown, {Key(KEY_S)}, {Pad(GAMEPAD_BUTTON_LEFT_TRIGGER_2)});
    set(Action::TurnLeft, {Key(KEY_A)}, {Pad(GAMEPAD_BUTTON_LEFT_FACE_LEFT)});
    set(Action::TurnRight, {Key(KEY_D)}, {Pad(GAMEPAD_BUTTON_LEFT_FACE_RIGHT)});
    set(Action::Fire, {Mouse(MOUSE_BUTTON_LEFT)},
        {Pad(GAMEPAD_BUTTON_RIGHT_FACE_DOWN), Pad(GAMEPAD_BUTTON_RIGHT_TRIGGER_1)});
    set(Action::Flare, {Mouse(MOUSE_BUTTON_RIGHT)},
        {Pad(GAMEPAD_BUTTON_RIGHT_FACE_RIGHT), Pad(GAMEPAD_BUTTON_LEFT_TRIGGER_1)});
    set(Action::Pause, {Key(KEY_P)}, {Pad(GAMEPAD_BUTTON_MIDDLE_RIGHT)});
    set(Action::StartPlay, {Key(KEY_ENTER), Key(KEY_SPACE)}, {Pad(GAMEPAD_BUTTON_MIDDLE_RIGHT)});
    set(Action::Confirm, {Key(KEY_ENTER)}, {Pad(GAMEPAD_BUTTON_MIDDLE_RIGHT)});
    set(Action::WatchReplay, {Key(KEY_R)}, {Pad(GAMEPAD_BUTTON_RIGHT_FACE_UP)});
    set(Action::FastForward, {Key(KEY_F)}, {Pad(GAMEPAD_BUTTON_RIGHT_TRIGGER_1)});
    set(Action::MainMenu, {Key(KEY_BACKSPACE)}, {Pad(GAMEPAD_BUTTON_MIDDLE_LEFT)});
    set(Action::Mute, {Key(KEY_M)}, {});
    set(Action::Fullscreen, {Key(KEY_F11)}, {});
    return b;
}

bool Contains(const CodeList& list, const InputCode& code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

// The swap itself, with no check beyond the moments.
void SwapIn(Bindings& bindings, Action action, const InputCode& code) {
    // The old first code is copied out before the list is overwritten. Only that one can be handed
    // on: binding FIRE anew on the gamepad replaces both A and RB, and RB goes to nobody.
    CodeList& own = bindings.Of(action, code.Family());
    const std::optional<InputCode> given =
        own.empty() ? std::nullopt : std::optional<InputCode>(own.front());
    // Must be set before the loop, so that the clash check for the old code no longer finds it on
    // this action. Binding FIRE to the right mouse button takes it from FLARE, which then gets the
    // left one.
    own = {code};
    // Every action that met this one on the code gives it up, and takes this one's old
    // code in its place (if it had one, and if that does not clash there in turn).
    while (const std::optional<Action> taker = ActionTakingCode(bindings, code, action)) {
        // Each pass removes the code from one action and never puts it back, so the loop ends. An
        // action whose only code is taken may be left with an empty list.
        CodeList& theirs = bindings.Of(*taker, code.Family());
        theirs.erase(std::remove(theirs.begin(), theirs.end(), code), theirs.end());
        if (given && *given != code && !ActionTakingCode(bindings, *given, *taker) &&
            !Contains(theirs, *given)) {
            theirs.insert(theirs.begin(), *given);
        }
    }
}

// A menu input that an action heard in the menus has in `after` and did not have before.
std::optional<MenuInputTaken> NewMenuInputTaken(const Bindings& before, const Bindings& after) {
    // Both devices are checked, and every action heard in the menus, not just the one being bound:
    // the swap may have handed a menu input to another action.
    for (int i = 0; i < kActionCount; ++i) {
        const auto action = static_cast<Action>(i);
        if (!HeardInMenus(action)) continue;
        for (const Device device : {Device::KeyboardMouse, Device::Gamepad}) {
            for (const InputCode& code : after.Of(action, device)) {
                // An input the action already had does not count, so an older conflict does not
                // block an unrelated change.
                if (IsMenuInput(code) && !Contains(before.Of(action, device), code)) {
                    return MenuInputTaken{action, code};
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace

bool IsBindable(const InputCode& code) {
    return FindNamed(code) != nullptr;
}

// The inputs that MUTE, PAUSE and FULLSCREEN may not newly take through Rebind. SPACE is not among
// them, so PAUSE can be put on it.
bool IsMenuInput(const InputCode& code) {
    static const CodeList menuInputs = {
        Key(KEY_UP),
        Key(KEY_DOWN),
        Key(KEY_LEFT),
        Key(KEY_RIGHT),
        Key(KEY_ENTER),
        Key(KEY_BACKSPACE),
        Mouse(MOUSE_BUTTON_LEFT),
        Pad(GAMEPAD_BUTTON_LEFT_FACE_UP),
        Pad(GAMEPAD_BUTTON_LEFT_FACE_DOWN),
        Pad(GAMEPAD_BUTTON_LEFT_FACE_LEFT),
        Pad(GAMEPAD_BUTTON_LEFT_FACE_RIGHT),
        Pad(GAMEPAD_BUTTON_RIGHT_FACE_DOWN),   // A
        Pad(GAMEPAD_BUTTON_RIGHT_FACE_RIGHT),  // B
    };
    return Contains(menuInputs, code);
}

// An unlisted code gives an empty string, which CodeFromName does not turn back into a code.
std::string CodeName(const InputCode& code) {
    const NamedCode* named = FindNamed(code);
    return named ? named->name : "";
}

// The match is exact, case included, and against the name rather than the label: "PAGE_UP" is
// found, "PAGE UP" is not.
std::optional<InputCode> CodeFromName(std::string_view name) {
    for (const NamedCode& named : NamedCodes()) {
        if (name == named.name) return named.code;
    }
    return std::nullopt;
}

// Unlike CodeName, this gives a visible mark for an unlisted code, so the screen never shows a
// blank.
std::string CodeLabel(const InputCode& code) {
    const NamedCode* named = FindNamed(code);
    return named ? named->label : "?";
}

std::string_view ActionKey(Action action) {
    return InfoOf(action).key;
}

std::string_view ActionLabel(Action action) {
    return InfoOf(action).label;
}

unsigned ActionMoments(Action action) {
    return InfoOf(action).moments;
}

// An action added here also comes under the menu input check in Rebind and FindMenuInputTaken.
bool HeardInMenus(Action action) {
    return action == Action::Pause || action == Action::Mute || action == Action::Fullscreen;
}

// Any device but the gamepad reads the keyboard and mouse list. The action's number is the index,
// with no range check, so it must be a real action.
const CodeList& Bindings::Of(Action action, Device device) const {
    const auto index = static_cast<std::size_t>(action);
    return device == Device::Gamepad ? gamepad[index] : keyboardMouse[index];
}

CodeList& Bindings::Of(Action action, Device device) {
    const auto index = static_cast<std::size_t>(action);
    return device == Device::Gamepad ? gamepad[index] : keyboardMouse[index];
}

// The order inside a list counts: the same two codes the other way round compare as different.
bool Bindings::operator==(const Bindings& other) const {
    return keyboardMouse == other.keyboardMouse && gamepad == other.gamepad;
}

// Built on the first call and shared from then on; a caller that wants to change the bindings
// needs a copy.
const Bindings& DefaultBindings() {
    static const Bindings defaults = MakeDefaultBindings();
    return defaults;
}

// Gives the first such action in table order, leaving out the asking action itself. ENTER on START
// PLAY is no conflict for RESTART, because the two list no moment in common.
std::optional<Action> ActionTakingCode(const Bindings& bindings, const InputCode& code,
                                       Action action) {
    for (int i = 0; i < kActionCount; ++i) {
        const auto other = static_cast<Action>(i);
        if (other == action || (ActionMoments(other) & ActionMoments(action)) == 0) continue;
        if (Contains(bindings.Of(other, code.Family()), code)) return other;
    }
    return std::nullopt;
}

// Either the whole change goes through or the caller's bindings stay untouched.
RebindOutcome Rebind(Bindings& bindings, Action action, const InputCode& code) {
    if (!IsBindable(code)) return RebindOutcome{};
    Bindings rebound = bindings;
    SwapIn(rebound, action, code);
    // The action reported need not be the one being bound. From the defaults, FIRE on P would hand
    // the left mouse button to PAUSE; as the menus use that button, the change is refused and
    // PAUSE is named.
    if (std::optional<MenuInputTaken> taken = NewMenuInputTaken(bindings, rebound)) {
        return RebindOutcome{false, taken};
    }
    bindings = std::move(rebound);
    return RebindOutcome{true, std::nullopt};
}

std::optional<MenuInputTaken> FindMenuInputTaken(const Bindings& bindings) {
    // Measured against empty bindings, every menu input held by an action heard in the menus
    // counts as new, so the first one is reported.
    static const Bindings none{};
    return NewMenuInputTaken(none, bindings);
}

// Lists conflicts for the reader and repairs none; an empty result means no two actions heard at
// the same moment share a code.
std::vector<std::string> BindingClashes(const Bindings& bindings) {
    std::vector<std::string> clashes;
    for (int i = 0; i < kActionCount; ++i) {
        // Starting after i compares each pair once and never an action with itself.
        for (int j = i + 1; j < kActionCount; ++j) {
            const auto first = static_cast<Action>(i);
            const auto second = static_cast<Action>(j);
            if ((ActionMoments(first) & ActionMoments(second)) == 0) continue;
            for (const Device device : {Device::KeyboardMouse, Device::Gamepad}) {
                for (const InputCode& code : bindings.Of(first, device)) {
                    if (!Contains(bindings.Of(second, device), code)) continue;
                    // Uses the settings file's names, with the earlier action in the table first,
                    // as in "fire and pause share P".
                    clashes.push_back(std::string(ActionKey(first)) + " and " +
                                      std::string(ActionKey(second)) + " share " + CodeName(code));
                }
            }
        }
    }
    return clashes;
}

// Looks only in the list of the code's own device, and at any place in it, not just the first.
bool Binds(const Bindings& bindings, Action action, const InputCode& code) {
    return Contains(bindings.Of(action, code.Family()), code);
}
