// Every one-shot sound of the game, synthesised: impacts, explosions, warnings, blips,
// the score ticker and the high-score fanfare.
#pragma once

#include <string>
#include <vector>

#include "Synth.hpp"

struct SoundAsset {
    std::string fileName;  // inside resources/
    Samples samples;       // mono, 44.1 kHz
};

std::vector<SoundAsset> MakeAllSounds();
