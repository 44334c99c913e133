// The input record written as letters, so that tables of cases read at a glance.
#pragma once

#include <string>
#include <utility>

#include "input/PlayerInput.hpp"

// One letter per set flag: W S A D (flight), F fire held, f fire released, R flare held,
// C confirm, T start, P pointer pressed, H pointer held, p pause, m mute, X fullscreen,
// ^ and v the menu's focus moved up or down, a menu press, G the gamepad in use, r replay,
// > fast replay.
inline std::string Flags(const PlayerInput& input) {
    std::string flags;
    const std::pair<bool, char> all[] = {
        {input.speedUp, 'W'},        {input.slowDown, 'S'},          {input.turnLeft, 'A'},
        {input.turnRight, 'D'},      {input.fireHeld, 'F'},          {input.fireReleased, 'f'},
        {input.flareHeld, 'R'},      {input.confirmPressed, 'C'},    {input.startPressed, 'T'},
        {input.pointerPressed, 'P'}, {input.pointerHeld, 'H'},       {input.pausePressed, 'p'},
        {input.mutePressed, 'm'},    {input.fullscreenPressed, 'X'}, {input.menuMove < 0, '^'},
        {input.menuMove > 0, 'v'},   {input.menuPress, 'a'},         {input.gamepadInUse, 'G'},
        {input.replayPressed, 'r'},  {input.fastForwardHeld, '>'},
    };
    for (const auto& [set, letter] : all) {
        if (set) flags += letter;
    }
    return flags;
}

// What the menus and the game-over screen read, one letter each: ^ and v the focus moved up
// or down, < and > the focused option changed left or right, a a menu press, b a menu going
// back, M the game-over screen's way to the main menu.
inline std::string MenuFlags(const PlayerInput& input) {
    std::string flags;
    const std::pair<bool, char> all[] = {
        {input.menuMove < 0, '^'},    {input.menuMove > 0, 'v'}, {input.menuSide < 0, '<'},
        {input.menuSide > 0, '>'},    {input.menuPress, 'a'},    {input.menuBack, 'b'},
        {input.mainMenuPressed, 'M'},
    };
    for (const auto& [set, letter] : all) {
        if (set) flags += letter;
    }
    return flags;
}
