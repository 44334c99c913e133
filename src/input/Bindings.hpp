// Which keys, mouse buttons and gamepad buttons ask for what. Every action has its own list
// for the keyboard and mouse and one for the gamepad; the defaults are the game's controls
// as they always were. Two actions may share a key only where they never meet (fire and
// fast-forward share the right bumper: one is for play, the other for replays).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class Action : int {
    SpeedUp,
    SlowDown,
    TurnLeft,
    TurnRight,
    Fire,
    Flare,
    Pause,
    StartPlay,    // the intro's last message is up: play begins
    Confirm,      // restarts at the game over, ends a replay
    WatchReplay,  // at the game over, and ends a replay too
    FastForward,  // held during a replay
    MainMenu,     // at the game over: back to the main menu
    Mute,
    Fullscreen,
    Count
};
inline constexpr int kActionCount = static_cast<int>(Action::Count);

// Where an action is asked for; two actions whose moments overlap may not share an input.
enum Moment : unsigned {
    kDuringPlay = 1u << 0,
    kDuringIntro = 1u << 1,
    kAtGameOver = 1u << 2,
    kDuringReplay = 1u << 3,
    kAlways = kDuringPlay | kDuringIntro | kAtGameOver | kDuringReplay,
};

// The two families of devices an action is bound on.
enum class Device : int { KeyboardMouse, Gamepad };

// One key (raylib's KeyboardKey), mouse button (MouseButton) or gamepad button
// (GamepadButton). A trigger counts as pulled by its button or by its axis.
struct InputCode {
    enum class Kind : int { Key, MouseButton, PadButton };
    Kind kind = Kind::Key;
    int value = 0;

    bool operator==(const InputCode& other) const {
        return kind == other.kind && value == other.value;
    }
    bool operator!=(const InputCode& other) const { return !(*this == other); }
    Device Family() const {
        return kind == Kind::PadButton ? Device::Gamepad : Device::KeyboardMouse;
    }
};

// ESC quits the game from any screen and can never be bound.
bool IsBindable(const InputCode& code);

// The menus' own inputs, which move the focus, press and go back in every menu: UP, DOWN,
// LEFT, RIGHT, ENTER, BACKSPACE and the left mouse button; the gamepad's d-pad, A and B.
bool IsMenuInput(const InputCode& code);

// What the settings file calls an input ("W", "ENTER", "MOUSE_LEFT", "PAD_A", "PAD_RT"),
// and back; an unknown name gives nothing.
std::string CodeName(const InputCode& code);
std::optional<InputCode> CodeFromName(std::string_view name);
// What the screens call it ("W", "ENTER", "LEFT MOUSE", "A", "RT", "START").
std::string CodeLabel(const InputCode& code);

// The file's name of an action ("speed_up") and the options screen's ("SPEED UP").
std::string_view ActionKey(Action action);
std::string_view ActionLabel(Action action);
unsigned ActionMoments(Action action);
// Heard while a menu is open: pause (which resumes from the pause menu), sound off / on and
// fullscreen (everywhere). On one of the menus' own inputs such an action would take the
// menu's press or move for itself, so it never has one.
bool HeardInMenus(Action action);

using CodeList = std::vector<InputCode>;

struct Bindings {
    std::array<CodeList, kActionCount> keyboardMouse;
    std::array<CodeList, kActionCount> gamepad;

    const CodeList& Of(Action action, Device device) const;
    CodeList& Of(Action action, Device device);
    bool operator==(const Bindings& other) const;
    bool operator!=(const Bindings& other) const { return !(*this == other); }
};

// The game's own controls, as the README lists them.
const Bindings& DefaultBindings();

// The action, other than `action` itself, that `code` already asks for at a moment `action` is
// asked for too; none when the code is free there.
std::optional<Action> ActionTakingCode(const Bindings& bindings, const InputCode& code,
                                       Action action);

// An action heard in the menus bound to one of the menus' own inputs.
struct MenuInputTaken {
    Action action;
    InputCode code;
};

// What a rebinding came to: made, or refused with nothing changed. A refusal for the menus'
// sake says which action would have had which of their inputs: the one rebound, or the one
// the swap would hand its old code to.
struct RebindOutcome {
    bool bound = false;
    std::optional<MenuInputTaken> menuInputRefused;

    explicit operator bool() const { return bound; }
};

// Binds `action` on the code's device to `code` alone. Where another action already used
// the code at an overlapping moment, the two swap: that action takes the first code
// `action` had on that device. Refused for an unbindable code, and when an action heard in
// the menus would end up on one of the menus' own inputs.
RebindOutcome Rebind(Bindings& bindings, Action action, const InputCode& code);

// The first action heard in the menus that is bound to one of their inputs; none in
// bindings the menus can be used with.
std::optional<MenuInputTaken> FindMenuInputTaken(const Bindings& bindings);

// Two actions that would share a code at the same moment, as "fire and flare share
// MOUSE_LEFT"; empty when the bindings are playable.
std::vector<std::string> BindingClashes(const Bindings& bindings);

// True when the code asks for the action on some device.
bool Binds(const Bindings& bindings, Action action, const InputCode& code);
