// Shared helpers of the asset tests: where the build wrote the game's resources, and
// pictures and sounds loaded from them through the real raylib (CPU side, no window).
#pragma once

#include <raylib.h>

#include <string>
#include <vector>

// resources/ beside the game's executable, as the build generated it.
std::string ResourcePath(const std::string& fileName);

// Every file the game loads from resources/, by kind.
const std::vector<std::string>& TextureFiles();
const std::vector<std::string>& SoundFiles();
const std::vector<std::string>& MusicFiles();
std::vector<std::string> AllAssetFiles();

// A picture's pixels as 8-bit RGBA.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Color> pixels;

    Color At(int x, int y) const { return pixels[y * width + x]; }
};
// An empty picture (width 0) when the file cannot be loaded.
Picture LoadPicture(const std::string& fileName);

// 0 (black) to 255 (white), weighted as the eye sees.
float Luminance(Color color);

// Decoded audio: frames of interleaved float samples in -1..1.
struct Audio {
    unsigned sampleRate = 0;
    unsigned channels = 0;
    std::vector<float> samples;

    size_t Frames() const { return channels == 0 ? 0 : samples.size() / channels; }
    float Seconds() const {
        return sampleRate == 0 ? 0.0f : static_cast<float>(Frames()) / sampleRate;
    }
    float Sample(size_t frame, unsigned channel) const {
        return samples[frame * channels + channel];
    }
};
// Empty audio (no samples) when the file cannot be decoded.
Audio LoadAudio(const std::string& fileName);

float PeakOf(const Audio& audio);
float RmsOf(const Audio& audio);
