// Writes float samples as an Ogg Vorbis file. The stream serial number is fixed, so the
// same samples always give the same bytes.
#pragma once

#include <string>

#include "Synth.hpp"

// Mono file from one channel; throws std::runtime_error when encoding or writing fails.
void WriteOggMono(const std::string& path, const Samples& mono, float quality);
// Stereo file from two channels of equal length.
void WriteOggStereo(const std::string& path, const Samples& left, const Samples& right,
                    float quality);
