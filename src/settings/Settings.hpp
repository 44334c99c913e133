// What the player set up their way: the volumes, the window, how calm the screen is, the
// gamepad's rumble and the controls. Kept as a plain-text settings.ini (one `key = value` a
// line); a file the game cannot fully use still gives it everything it can, and defaults
// for the rest, so that no file can make the game unplayable.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "input/Bindings.hpp"
#include "storage/GameFolders.hpp"

enum class ScreenEffect : int { Full, Soft, Off };
enum class ScreenShake : int { Full, Reduced, Off };
enum class Flashes : int { Full, Reduced };
enum class Vibration : int { Off, Low, Full };

inline constexpr int kVolumeStep = 10;  // percent
inline constexpr int kMinWindowWidthSetting = 640;
inline constexpr int kMinWindowHeightSetting = 360;
inline constexpr int kMaxWindowSideSetting = 16384;
// Larger files are no settings file this game wrote; they are not read.
inline constexpr long kLongestSettingsFileBytes = 64 * 1024;

struct Settings {
    int musicVolume = 100;    // percent, 0 to 100 in steps of 10
    int effectsVolume = 100;  // percent, 0 to 100 in steps of 10
    bool fullscreen = false;
    int windowWidth = 1280;  // the window's size when it is not fullscreen
    int windowHeight = 720;
    ScreenEffect screenEffect = ScreenEffect::Full;
    ScreenShake screenShake = ScreenShake::Full;
    Flashes flashes = Flashes::Full;
    Vibration vibration = Vibration::Full;
    Bindings bindings = DefaultBindings();

    bool operator==(const Settings& other) const;
    bool operator!=(const Settings& other) const { return !(*this == other); }
};

// What a settings file gave: the settings to use, and one line for the log for each thing
// in it that could not be used (the default stands for it).
struct LoadedSettings {
    Settings settings;
    std::vector<std::string> problems;
};

// Pure: the text of a settings file to settings, and back. Formatting then parsing gives
// the same settings, and parsing never fails: it falls back, line by line.
LoadedSettings ParseSettings(std::string_view text);
std::string FormatSettings(const Settings& settings);

// Where settings.ini lives (set once at start-up, before anything loads or saves); empty:
// settings are not kept. The folder (and its parents) is made, for its owner alone, at the
// first save. The second form takes GameFolders' choice whole: a location with a problem
// keeps no settings, and each save logs why.
void SetSettingsLocation(std::string path, std::string folderToMake);
void SetSettingsLocation(const KeptFileLocation& location);
const std::string& SettingsPath();

// Reads the settings file. A missing file gives the defaults quietly; one that is not a
// regular file, cannot be read or is larger than kLongestSettingsFileBytes gives the
// defaults with one problem line. Every problem is logged as a warning ("SETTINGS: ...").
LoadedSettings LoadSettings(const std::string& path);
// Writes the whole file through the game's one save routine; the old file stays whole when
// the save fails. Returns an empty string on success, else what went wrong (also logged).
std::string SaveSettings(const std::string& path, const Settings& settings);

// The settings the game runs with; the options screen changes them, and the rest of the
// game reads them each frame.
extern Settings gameSettings;

// The fractions the presentation uses.
float VolumeFraction(int percent);
float ShakeScale(ScreenShake shake);              // 1, 0.35 or 0
float FlashScale(Flashes flashes);                // 1 or 0.25: reduced flashes reach a quarter
bool CaptionsBlink(Flashes flashes);              // false when flashes are reduced
float VibrationStrength(Vibration vibration);     // 0, 0.4 or 1
float ScreenEffectStrength(ScreenEffect effect);  // 1, 0.5 or 0
