// Loading the generated files through raylib's CPU-side loaders.
#include "AssetTestSupport.hpp"

#include <algorithm>
#include <cmath>

std::string ResourcePath(const std::string& fileName) {
    return std::string(VELKORA_RESOURCES_DIR) + "/" + fileName;
}

const std::vector<std::string>& TextureFiles() {
    static const std::vector<std::string> files = {
        "fighter1.png",      "fighter2.png",       "fighter3.png",       "missile.png",
        "fighter_enemy.png", "control.png",        "target_cruiser.png", "target_awacs.png",
        "bullet.png",        "flare_particle.png", "flare_ui.png",       "fighter_ui.png",
        "button.png",        "logo.png",           "cloud1.png",         "cloud2.png",
        "cloud3.png",        "control_gamepad.png"};
    return files;
}

// The audio tests keep a table of length limits that must have as many entries as this list, so a
// new sound needs a row there too.
const std::vector<std::string>& SoundFiles() {
    static const std::vector<std::string> files = {"hit.ogg",
                                                   "random.ogg",
                                                   "clash.ogg",
                                                   "launched.ogg",
                                                   "boom_small.ogg",
                                                   "alert.ogg",
                                                   "beep.ogg",
                                                   "enter.ogg",
                                                   "large_explosion.ogg",
                                                   "flare.ogg",
                                                   "target_destroyed.ogg",
                                                   "scoring.ogg",
                                                   "new_hiscore.ogg",
                                                   "target_hit1.ogg",
                                                   "target_hit2.ogg",
                                                   "target_hit3.ogg",
                                                   "target_hit4.ogg",
                                                   "click.ogg"};
    return files;
}

const std::vector<std::string>& MusicFiles() {
    static const std::vector<std::string> files = {"fighter_engine.ogg", "gun.ogg", "music.ogg",
                                                   "wave.ogg"};
    return files;
}

std::vector<std::string> AllAssetFiles() {
    // Copies the static list, so the appends below leave TextureFiles() as it was. The result is
    // 18 + 18 + 4 + 3 = 43 names, grouped by kind and not sorted.
    std::vector<std::string> files = TextureFiles();
    files.insert(files.end(), SoundFiles().begin(), SoundFiles().end());
    files.insert(files.end(), MusicFiles().begin(), MusicFiles().end());
    files.push_back("Font.ttf");
    files.push_back("Font-LICENSE.txt");
    files.push_back("retro_screen.fs");
    return files;
}

Picture LoadPicture(const std::string& fileName) {
    // Hides raylib's info line for each load but keeps the warning that explains a failed one. The
    // level is global to the process.
    SetTraceLogLevel(LOG_WARNING);
    Picture picture;
    Image image = LoadImage(ResourcePath(fileName).c_str());
    if (!IsImageValid(image)) return picture;
    // LoadImageColors converts whatever format the file had into one Color per pixel, in rows from
    // the top, which is the layout Picture::At indexes.
    Color* colors = LoadImageColors(image);
    picture.width = image.width;
    picture.height = image.height;
    // The pixels are copied out before raylib's array is freed, so the returned picture owns its
    // data.
    picture.pixels.assign(colors, colors + image.width * image.height);
    UnloadImageColors(colors);
    UnloadImage(image);
    return picture;
}

float Luminance(Color color) {
    // The weights add up to 1, so white gives 255, while pure green gives 0.7152 * 255, about 182.
    // Alpha plays no part.
    return 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
}

Audio LoadAudio(const std::string& fileName) {
    SetTraceLogLevel(LOG_WARNING);
    Audio audio;
    Wave wave = LoadWave(ResourcePath(fileName).c_str());
    if (!IsWaveValid(wave)) return audio;
    float* samples = LoadWaveSamples(wave);
    audio.sampleRate = wave.sampleRate;
    audio.channels = wave.channels;
    // frameCount counts frames, not samples: one second of 44100 Hz stereo is 44100 * 2 = 88200
    // floats. The cast widens the product before it is formed.
    audio.samples.assign(samples, samples + static_cast<size_t>(wave.frameCount) * wave.channels);
    UnloadWaveSamples(samples);
    UnloadWave(wave);
    return audio;
}

float PeakOf(const Audio& audio) {
    float peak = 0.0f;
    // The absolute value makes a trough of -0.9 count as a peak of 0.9. Empty audio gives 0, so a
    // file that failed to load passes an upper limit.
    for (float s : audio.samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

float RmsOf(const Audio& audio) {
    // Without this, empty audio would divide 0 by 0 and return NaN.
    if (audio.samples.empty()) return 0.0f;
    // The sum is a double because 45 s of stereo at 44100 Hz is 3,969,000 squares, and a float
    // total that large would lose the small ones. All channels are pooled into one figure.
    double sum = 0.0;
    for (float s : audio.samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / audio.samples.size()));
}
