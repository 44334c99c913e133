// The four looping streams: the menu and combat music, the engine drone and the gun.
// Every one loops without a click: its last sample flows into its first.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Sequencer.hpp"

// A stream by file name and the function that renders it; the streams are independent,
// so they can be rendered side by side.
struct MusicAsset {
    std::string fileName;  // inside resources/
    bool stereo = true;    // mono streams use the left channel only
    std::function<StereoSamples()> render;
};

// Songs.cpp
StereoSamples MakeMenuMusic();
StereoSamples MakeCombatMusic();
// Loops.cpp
Samples MakeEngineLoop();
Samples MakeGunLoop();

std::vector<MusicAsset> MakeAllMusic();
