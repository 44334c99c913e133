// velkora_assetgen: writes every picture, sound, music stream, the font (with its licence)
// and the retro screen shader the game loads into a resources folder. Runs at build time without a
// display or GPU, and writes the same bytes on every run. It only ever writes its own
// files: the high-score file that lives in the same folder is never touched. With --icons it
// also writes the desktop icon in the hicolor theme's sizes (DIR/16x16/velkora.png, ...);
// with --browser-shader the retro screen shader for WebGL, which the web build puts in
// place of the desktop's.
//
// usage: velkora_assetgen --out DIR --font TTF --font-license FILE [--contact-sheet PNG]
//                         [--icons DIR] [--browser-shader FS]
#include <raylib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>

#include "ContactSheet.hpp"
#include "Icons.hpp"
#include "Music.hpp"
#include "OggWriter.hpp"
#include "PixelFont.hpp"
#include "RetroShader.hpp"
#include "SoundEffects.hpp"
#include "Textures.hpp"

namespace fs = std::filesystem;

namespace {

// Vorbis quality (−0.1 to 1): effects stay crisp, the long music streams stay small.
constexpr float kEffectQuality = 0.5f;
constexpr float kMusicQuality = 0.4f;

struct Options {
    fs::path outDir;
    fs::path font;
    fs::path fontLicense;    // the font's copyright notice and licence, shipped beside it
    fs::path contactSheet;   // empty: none
    fs::path iconsDir;       // empty: none
    fs::path browserShader;  // empty: none
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) throw std::invalid_argument("missing value after " + flag);
        const std::string value = argv[++i];
        if (flag == "--out")
            options.outDir = value;
        else if (flag == "--font")
            options.font = value;
        else if (flag == "--font-license")
            options.fontLicense = value;
        else if (flag == "--contact-sheet")
            options.contactSheet = value;
        else if (flag == "--icons")
            options.iconsDir = value;
        else if (flag == "--browser-shader")
            options.browserShader = value;
        else
            throw std::invalid_argument("unknown option " + flag);
    }
    if (options.outDir.empty() || options.font.empty() || options.fontLicense.empty()) {
        throw std::invalid_argument(
            "usage: velkora_assetgen --out DIR --font TTF --font-license FILE "
            "[--contact-sheet PNG] [--icons DIR] [--browser-shader FS]");
    }
    return options;
}

void CopyFont(const Options& options) {
    if (!fs::is_regular_file(options.font)) {
        throw std::runtime_error("the font " + options.font.string() +
                                 " is missing: install Debian's fonts-dotgothic16");
    }
    fs::copy_file(options.font, options.outDir / "Font.ttf", fs::copy_options::overwrite_existing);
}

// The font's licence asks that every copy of the font travels with its notice and licence.
void CopyFontLicense(const Options& options) {
    if (!fs::is_regular_file(options.fontLicense)) {
        throw std::runtime_error("the font's licence " + options.fontLicense.string() +
                                 " is missing: install Debian's fonts-dotgothic16");
    }
    fs::copy_file(options.fontLicense, options.outDir / "Font-LICENSE.txt",
                  fs::copy_options::overwrite_existing);
}

void WriteTextures(const Options& options, const PixelFont& font) {
    const std::vector<TextureAsset> textures = MakeAllTextures(font);
    for (const TextureAsset& texture : textures) {
        const fs::path path = options.outDir / texture.fileName;
        if (!texture.picture.ExportPng(path.string())) {
            throw std::runtime_error("cannot write " + path.string());
        }
    }
    if (!options.contactSheet.empty() &&
        !MakeContactSheet(textures, font).ExportPng(options.contactSheet.string())) {
        throw std::runtime_error("cannot write " + options.contactSheet.string());
    }
}

void WriteSounds(const Options& options) {
    for (const SoundAsset& sound : MakeAllSounds()) {
        WriteOggMono((options.outDir / sound.fileName).string(), sound.samples, kEffectQuality);
    }
}

void WriteMusicStream(const Options& options, const MusicAsset& music) {
    const std::string path = (options.outDir / music.fileName).string();
    const StereoSamples channels = music.render();
    if (music.stereo) {
        WriteOggStereo(path, channels.left, channels.right, kMusicQuality);
    } else {
        WriteOggMono(path, channels.left, kEffectQuality);
    }
}

// The long music streams take most of the generation time; each is rendered and encoded
// on a thread of its own. Every stream's bytes depend on nothing but its own render.
void WriteMusic(const Options& options) {
    const std::vector<MusicAsset> streams = MakeAllMusic();
    std::vector<std::future<void>> jobs;
    for (const MusicAsset& music : streams) {
        jobs.push_back(
            std::async(std::launch::async, WriteMusicStream, std::cref(options), std::cref(music)));
    }
    for (std::future<void>& job : jobs) job.get();
}

void WriteShaderFile(const fs::path& path, const char* source) {
    std::ofstream file(path, std::ios::binary);
    file << source;
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

void WriteShader(const Options& options) {
    WriteShaderFile(options.outDir / "retro_screen.fs", RetroScreenShaderSource());
    if (options.browserShader.empty()) return;
    fs::create_directories(options.browserShader.parent_path());
    WriteShaderFile(options.browserShader, RetroScreenShaderSourceForBrowsers());
}

void WriteIcons(const Options& options) {
    if (options.iconsDir.empty()) return;
    for (const IconAsset& icon : MakeAppIcons()) {
        const std::string size = std::to_string(icon.size);
        const fs::path folder = options.iconsDir / (size + "x" + size);
        fs::create_directories(folder);
        const fs::path path = folder / "velkora.png";
        if (!icon.picture.ExportPng(path.string())) {
            throw std::runtime_error("cannot write " + path.string());
        }
    }
}

void GenerateAll(const Options& options) {
    fs::create_directories(options.outDir);
    CopyFont(options);
    CopyFontLicense(options);
    const PixelFont font(options.font.string());
    WriteTextures(options, font);
    WriteSounds(options);
    WriteMusic(options);
    WriteShader(options);
    WriteIcons(options);
}

}  // namespace

int main(int argc, char** argv) {
    SetTraceLogLevel(LOG_WARNING);
    try {
        const auto start = std::chrono::steady_clock::now();
        const Options options = ParseOptions(argc, argv);
        GenerateAll(options);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("velkora_assetgen: wrote the game's assets to %s in %.1f s\n",
                    options.outDir.string().c_str(), took.count());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velkora_assetgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
