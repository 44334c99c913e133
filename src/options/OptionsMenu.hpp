// The options screen, drawn over the scene that opened it (the main menu, or the pause
// menu during a run): the sound, the screen, the rumble and the controls, each changed at
// once and kept. It works with the mouse alone, the keyboard alone and the gamepad alone,
// with a visible focus; BACKSPACE, the gamepad's B or its BACK entry closes it.
#pragma once

#include <raylib.h>

#include <functional>
#include <memory>

#include "assets/Assets.hpp"
#include "input/PlayerInput.hpp"
#include "settings/Settings.hpp"

class OptionsMenu {
public:
    // `changed` gets the whole new settings each time the player changes one (the game
    // applies and saves them); `closed` runs when the player leaves the screen.
    OptionsMenu(DefaultData& data, std::function<void(const Settings&)> changed,
                std::function<void()> closed);
    ~OptionsMenu();
    OptionsMenu(const OptionsMenu&) = delete;
    OptionsMenu& operator=(const OptionsMenu&) = delete;

    // Shows the screen on its first entry, from the settings the game runs with now. The
    // first update after opening takes no presses: they are the ones that opened it.
    void Open();
    bool IsOpen() const;
    // Waiting for the key or button of a new binding: every key is the screen's this frame.
    bool TakingBinding() const;
    // Everything the player does this frame: the pointer, the menu moves and presses, and
    // a new binding being taken (read from the devices with FirstPressedCode). `closed` may
    // run inside it, and may destroy the menu: nothing of it is touched afterwards.
    void Update(const PlayerInput& input);
    // In the 1280 x 720 frame's pixels, over everything else.
    void Draw() const;

private:
    struct Screen;
    std::unique_ptr<Screen> screen;
};
