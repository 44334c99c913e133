// The game's textures by file name.
#include "Textures.hpp"

// Builds the texture set in one call, pairing each file name with the result of its own Make
// function and returning the pairs in the order they are pushed. It writes no file itself, so the
// caller gets names and images together.
std::vector<TextureAsset> MakeAllTextures(const PixelFont& font) {
    std::vector<TextureAsset> textures;
    textures.push_back({"fighter1.png", MakeFighterLevel()});
    textures.push_back({"fighter2.png", MakeFighterSlightBank()});
    textures.push_back({"fighter3.png", MakeFighterHardBank()});
    textures.push_back({"fighter_enemy.png", MakeEnemyFighter()});
    textures.push_back({"missile.png", MakeMissile()});
    textures.push_back({"bullet.png", MakeBullet()});
    textures.push_back({"flare_particle.png", MakeFlareParticle()});
    textures.push_back({"flare_ui.png", MakeFlareIcon()});
    textures.push_back({"fighter_ui.png", MakeFighterIcon()});
    textures.push_back({"button.png", MakeButton()});
    textures.push_back({"target_cruiser.png", MakeTargetCruiser()});
    textures.push_back({"target_awacs.png", MakeTargetAwacs()});
    // The argument counts from 0 but the file names from 1, so cloud3.png comes from MakeCloud(2).
    textures.push_back({"cloud1.png", MakeCloud(0)});
    textures.push_back({"cloud2.png", MakeCloud(1)});
    textures.push_back({"cloud3.png", MakeCloud(2)});
    textures.push_back({"logo.png", MakeLogo()});
    // Only the two control cards receive the caller's font; the logo is made without it.
    textures.push_back({"control.png", MakeControlCard(font)});
    textures.push_back({"control_gamepad.png", MakeGamepadControlCard(font)});
    return textures;
}
