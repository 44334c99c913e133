// What the player asks of the game this frame, gathered once at the top of the update
// pass from the keyboard, the mouse and any gamepad. Everything that reacts to the player
// reads this record instead of the devices, so another device, a scaled window or a
// recorded run changes only how it is filled.
#pragma once

#include <raylib.h>

#include <optional>

#include "input/Bindings.hpp"

// Every field an action asks for is read through the player's bindings; the keys and
// buttons named here are the defaults. The menus' own keys are never rebound.
struct PlayerInput {
    // Flight: at most one of each pair is set (W wins over S, A over D), whichever device
    // each half comes from: a gamepad's stick, d-pad and triggers count as the keys.
    bool speedUp = false;
    bool slowDown = false;
    bool turnLeft = false;
    bool turnRight = false;
    // The gun fires while held and falls silent on the frame it is let go.
    bool fireHeld = false;
    bool fireReleased = false;
    // A flare drops whenever this is held and the recharge is over.
    bool flareHeld = false;
    // ENTER or gamepad Start: restarts after game over, starts play after the intro.
    bool confirmPressed = false;
    // ENTER, SPACE or gamepad Start: starts play after the intro.
    bool startPressed = false;
    // The pointer, in pixels of the 1280 x 720 frame wherever the window shows it, and its
    // button.
    Vector2 pointer{0.0f, 0.0f};
    Vector2 pointerDelta{0.0f, 0.0f};
    bool pointerPressed = false;
    bool pointerHeld = false;
    // P or gamepad Start: pauses play, or resumes it.
    bool pausePressed = false;
    // Something took the player away from play (the window lost its focus or was
    // minimised, the browser tab was hidden, or a gamepad was unplugged): play pauses if it
    // is running, and never resumes by itself.
    bool mustPause = false;
    // M: all sound off, or back on.
    bool mutePressed = false;
    // F11 or Alt+Enter: fullscreen at the desktop's size, or back to the window.
    bool fullscreenPressed = false;
    // The gamepad was the last device the player touched (the keyboard and the mouse take
    // this back): the intro shows the gamepad's controls, and the menu its focus.
    bool gamepadInUse = false;
    // UP / DOWN, or the gamepad's d-pad or stick pushed up (-1) or down (+1) this frame:
    // moves a menu's focus.
    int menuMove = 0;
    // LEFT / RIGHT, or the d-pad or stick pushed left (-1) or right (+1) this frame: changes
    // the focused option's value.
    int menuSide = 0;
    // ENTER or gamepad A pressed this frame: presses the focused menu button, or leaves the
    // credits.
    bool menuPress = false;
    // BACKSPACE or gamepad B pressed this frame: a menu goes back a step.
    bool menuBack = false;
    // The game-over screen's way back to the main menu (BACKSPACE or the gamepad's BACK by
    // default).
    bool mainMenuPressed = false;
    // R or gamepad Y: watches the run just lost again, or ends the replay being watched.
    bool replayPressed = false;
    // F or the gamepad's right bumper held: a replay runs four times as fast.
    bool fastForwardHeld = false;
    // Any key or mouse button down or let go, the pointer moved, any gamepad button down or
    // a stick or trigger pushed past its dead zone, bound or not: the player is there.
    bool anythingTouched = false;
};

// The gamepads raylib can tell apart; every one that is plugged in is read, so a
// controller plugged in mid-game works at once.
inline constexpr int kMaxGamepads = 4;

// The keyboard, the mouse and the gamepads as they stand this frame, the pointer mapped
// into the frame as the window shows it. Alone it knows nothing of earlier frames: the
// gamepad counts as in use only on a frame it is touched.
PlayerInput ReadPlayerInput(const Bindings& bindings = DefaultBindings());

// The first bindable input pressed this frame on the device family, for the options screen
// taking a new binding; none when nothing was pressed.
std::optional<InputCode> FirstPressedCode(Device device);

// Reads the devices each frame and adds what only shows between frames: the window losing
// its focus or being minimised, the browser tab hidden, a gamepad going away, the stick's
// push for the menu, the gun falling silent, and which device the player touched last.
class InputReader {
public:
    PlayerInput Read(const Bindings& bindings = DefaultBindings());

private:
    void TrackWindow(PlayerInput& input);
    void TrackStick(PlayerInput& input, int pushedSide, int pushedUpDown);

    // A window that never had the focus (a bare X server gives none) has not lost it.
    bool wasFocused = false;
    bool wasMinimized = false;
    bool gamepadWasAvailable[kMaxGamepads] = {};
    bool gamepadInUse = false;
    int stickWasPushed = 0;      // -1 up, +1 down, 0 inside the dead zone
    int stickWasPushedSide = 0;  // -1 left, +1 right, 0 inside the dead zone
    bool fireWasHeld = false;
};

// This frame's record; the main loop fills it before anything updates.
extern PlayerInput playerInput;
