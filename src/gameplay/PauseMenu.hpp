// The menu over paused play: RESUME, OPTIONS, MAIN MENU and QUIT GAME under "PAUSED",
// in the main menu's button look. Paused play stands still, so the main loop neither
// clicks nor updates the scene: the scene hands this menu the frame's input itself.
#pragma once

#include <raylib.h>

#include <functional>
#include <memory>
#include <vector>

#include "assets/Assets.hpp"
#include "input/PlayerInput.hpp"
#include "ui/Button.hpp"
#include "ui/MenuFocus.hpp"

class PauseMenu {
public:
    struct Actions {
        std::function<void()> resume;
        std::function<void()> options;
        std::function<void()> mainMenu;
        std::function<void()> quit;
    };

    PauseMenu(const DefaultData& data, Actions actions);

    // No focus yet; a pointer resting on a button shows it under the pointer.
    void Open(Vector2 pointer);
    // A click, the pointer's move, the focus moved and the focused button pressed, in that
    // order, then the buttons' hover and press looks. A press may resume play or leave the
    // run; the menu itself lives on with the scene.
    void Update(const PlayerInput& input);
    void Draw();

    Button* Find(const char* text) const;
    const MenuFocus& Focus() const { return focus; }

private:
    void TakeInput(const PlayerInput& input);
    bool PressUnder(Vector2 pointer);

    std::vector<std::unique_ptr<Button>> buttons;  // top to bottom
    MenuFocus focus;
};
