// What the player asks of the game this frame, gathered once at the top of the update
// pass. Everything that reacts to the player reads this record instead of the devices, so
// another device, a scaled window or a recorded run changes only how it is filled.
#pragma once

#include <raylib.h>

struct PlayerInput {
    // Flight: at most one of each pair is set (W wins over S, A over D).
    bool speedUp = false;
    bool slowDown = false;
    bool turnLeft = false;
    bool turnRight = false;
    // The gun fires while held and falls silent on the frame it is let go.
    bool fireHeld = false;
    bool fireReleased = false;
    // A flare drops whenever this is held and the recharge is over.
    bool flareHeld = false;
    // ENTER: restarts after game over, starts play after the intro.
    bool confirmPressed = false;
    // ENTER or SPACE: starts play after the intro.
    bool startPressed = false;
    // The pointer, in pixels of the 1280 x 720 frame wherever the window shows it, and its
    // button.
    Vector2 pointer{0.0f, 0.0f};
    Vector2 pointerDelta{0.0f, 0.0f};
    bool pointerPressed = false;
    bool pointerHeld = false;
    // P: pauses play, or resumes it.
    bool pausePressed = false;
    // Something took the player away from play (the window lost its focus or was
    // minimised): play pauses if it is running, and never resumes by itself.
    bool mustPause = false;
    // M: all sound off, or back on.
    bool mutePressed = false;
    // F11 or Alt+Enter: fullscreen at the desktop's size, or back to the window.
    bool fullscreenPressed = false;
};

// The keyboard and mouse as they stand this frame, the pointer mapped into the frame as
// the window shows it.
PlayerInput ReadPlayerInput();

// Reads the devices each frame and adds what only shows between frames: the window losing
// its focus or being minimised.
class InputReader {
public:
    PlayerInput Read();

private:
    // A window that never had the focus (a bare X server gives none) has not lost it.
    bool wasFocused = false;
    bool wasMinimized = false;
};

// This frame's record; the main loop fills it before anything updates.
extern PlayerInput playerInput;
