// The game's icon for desktop menus and launchers: the player's fighter climbing through a
// patch of sky, in every size of the hicolor icon theme the game installs.
#pragma once

#include <vector>

#include "Canvas.hpp"

struct IconAsset {
    int size;  // width and height in pixels
    Canvas picture;
};

// The icon at 16, 32, 48, 64, 128 and 256 pixels, smallest first.
std::vector<IconAsset> MakeAppIcons();
