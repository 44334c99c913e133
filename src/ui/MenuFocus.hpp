// A menu's buttons in the game's look, and the focus the keyboard or a gamepad walks over
// them: the main menu and the pause menu share both, so a player meets one way of moving
// through every list of buttons.
#pragma once

#include <raylib.h>

#include <functional>
#include <memory>
#include <vector>

#include "assets/Assets.hpp"
#include "ui/Button.hpp"

// A cream button with a dark caption, the click sound and the UI font.
std::unique_ptr<Button> CreateMenuButton(const DefaultData& data, Vector2 position, Vector2 size,
                                         const char* text, std::function<void()> action);

// The first push lands on the top button; later ones step along and stop at either end.
// The focused button alone shows the hover look, wherever the pointer rests. The pointer
// moving takes the focus back, leaving the pointer's own hover as it is.
class MenuFocus {
public:
    void Move(int step);
    void TakeBack() { focused = -1; }
    // Runs the focused button's press (its look, action and sound); nothing while the
    // pointer has the focus.
    void PressFocused();
    // No focus, and every button at rest with no hover or press look: the menu as it opens.
    void Clear();

    std::vector<Button*> buttons;  // top to bottom; owned by the menu that built them
    int focused = -1;              // index into buttons; -1 while the pointer has the focus
};
