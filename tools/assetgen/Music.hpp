// The four looping streams: the menu and combat music, the engine drone and the gun.
// Every one loops without a click: its last sample flows into its first.
#pragma once

#include <string>
#include <vector>

#include "Sequencer.hpp"

struct MusicAsset {
    std::string fileName;  // inside resources/
    StereoSamples channels;
    bool stereo = true;  // mono streams use the left channel only
};

// Songs.cpp
StereoSamples MakeMenuMusic();
StereoSamples MakeCombatMusic();
// Loops.cpp
Samples MakeEngineLoop();
Samples MakeGunLoop();

std::vector<MusicAsset> MakeAllMusic();
