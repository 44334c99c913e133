// Every picture the game loads, each painted by its own function, and the list that
// names them by file.
#pragma once

#include <string>
#include <vector>

#include "Canvas.hpp"
#include "PixelFont.hpp"

// Fighters.cpp
Canvas MakeFighterLevel();
Canvas MakeFighterSlightBank();
Canvas MakeFighterHardBank();
Canvas MakeEnemyFighter();
// The player's jet as a 32 × 32 letter grid, for the life icon.
Grid FighterPlanform();

// Ordnance.cpp
Canvas MakeMissile();
Canvas MakeBullet();
Canvas MakeFlareParticle();

// HudArt.cpp
Canvas MakeFighterIcon();
Canvas MakeFlareIcon();
Canvas MakeButton();

// Ships.cpp
Canvas MakeTargetCruiser();
Canvas MakeTargetAwacs();

// Clouds.cpp
Canvas MakeCloud(int variant);

// Logo.cpp
Canvas MakeLogo();

// ControlCard.cpp
Canvas MakeControlCard(const PixelFont& font);
Canvas MakeGamepadControlCard(const PixelFont& font);

struct TextureAsset {
    std::string fileName;  // inside resources/
    Canvas picture;
};

// All seventeen textures, in the order the contact sheet shows them.
std::vector<TextureAsset> MakeAllTextures(const PixelFont& font);
