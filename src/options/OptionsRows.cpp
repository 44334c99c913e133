/*
 * Maps each entry of the first page to its label, its value as text and the settings that a step
 * on it produces. Both kinds of step go through Stepped, which edits a copy, so the caller's
 * settings stay as they were until it takes over the result. CanStep makes such a trial copy and
 * compares it with the original, so it follows the stepping rules without repeating them.
 */
#include "options/OptionsRows.hpp"

#include <algorithm>
#include <array>

namespace {

constexpr int kFullVolume = 100;

// Indexed by OptionRow's value, so the order here has to follow the enum.
const std::array<const char*, kOptionRowCount> kLabels = {
    "MUSIC VOLUME", "EFFECTS VOLUME", "DISPLAY",  "SCREEN EFFECT", "SCREEN SHAKE",
    "FLASHES",      "RUMBLE",         "CONTROLS", "BACK",
};

// NameOf indexes these lists by the setting's numeric value, so their order has to match the enums
// in the settings. A step up moves one name to the right.
const char* const kScreenEffectNames[] = {"FULL", "SOFT", "OFF"};
const char* const kScreenShakeNames[] = {"FULL", "REDUCED", "OFF"};
const char* const kFlashesNames[] = {"FULL", "REDUCED"};
const char* const kVibrationNames[] = {"OFF", "LOW", "FULL"};

// A step up from 100 gives 0 with goRound; without it the clamp brings it back to 100, the
// unchanged value by which CanStep recognises the end. Going down stops at 0 either way.
int StepPercent(int percent, int step, bool goRound) {
    const int stepped = percent + step * kVolumeStep;
    if (goRound && stepped > kFullVolume) return 0;
    return std::clamp(stepped, 0, kFullVolume);
}

// One of `count` choices, one step on, round past either end.
template <class Choice>
Choice StepChoice(Choice choice, int count, int step) {
    // Adding count keeps the sum from going negative, as % would then give a negative index: with
    // 3 choices, a step of -1 from 0 gives (0 - 1 + 3) % 3 = 2.
    const int index = (static_cast<int>(choice) + step % count + count) % count;
    return static_cast<Choice>(index);
}

template <class Choice, std::size_t N>
const char* NameOf(Choice choice, const char* const (&names)[N]) {
    // A negative value becomes a huge index in this cast, so the one comparison catches both ends.
    const auto index = static_cast<std::size_t>(choice);
    return index < N ? names[index] : "?";
}

Settings Stepped(OptionRow row, Settings settings, int step, bool volumeGoesRound) {
    switch (row) {
        case OptionRow::MusicVolume:
            settings.musicVolume = StepPercent(settings.musicVolume, step, volumeGoesRound);
            break;
        case OptionRow::EffectsVolume:
            settings.effectsVolume = StepPercent(settings.effectsVolume, step, volumeGoesRound);
            break;
        case OptionRow::Display:
            // With two states, either direction is the same flip, so the step isn't read.
            settings.fullscreen = !settings.fullscreen;
            break;
        case OptionRow::ScreenEffect:
            settings.screenEffect = StepChoice(settings.screenEffect, 3, step);
            break;
        case OptionRow::ScreenShake:
            settings.screenShake = StepChoice(settings.screenShake, 3, step);
            break;
        case OptionRow::Flashes:
            settings.flashes = StepChoice(settings.flashes, 2, step);
            break;
        case OptionRow::Rumble:
            settings.vibration = StepChoice(settings.vibration, 3, step);
            break;
        default:
            break;
    }
    return settings;
}

}  // namespace

const char* OptionRowLabel(OptionRow row) {
    const auto index = static_cast<std::size_t>(row);
    return index < kLabels.size() ? kLabels[index] : "";
}

bool HoldsValue(OptionRow row) {
    return row != OptionRow::Controls && row != OptionRow::Back;
}

std::string OptionRowValue(OptionRow row, const Settings& settings) {
    switch (row) {
        case OptionRow::MusicVolume:
            return std::to_string(settings.musicVolume) + "%";
        case OptionRow::EffectsVolume:
            return std::to_string(settings.effectsVolume) + "%";
        case OptionRow::Display:
            return settings.fullscreen ? "FULLSCREEN" : "WINDOW";
        case OptionRow::ScreenEffect:
            return NameOf(settings.screenEffect, kScreenEffectNames);
        case OptionRow::ScreenShake:
            return NameOf(settings.screenShake, kScreenShakeNames);
        case OptionRow::Flashes:
            return NameOf(settings.flashes, kFlashesNames);
        case OptionRow::Rumble:
            return NameOf(settings.vibration, kVibrationNames);
        default:
            return "";
    }
}

bool CanStep(OptionRow row, const Settings& settings, int step) {
    return HoldsValue(row) && SteppedSettings(row, settings, step) != settings;
}

Settings SteppedSettings(OptionRow row, const Settings& settings, int step) {
    return Stepped(row, settings, step, false);
}

Settings CycledSettings(OptionRow row, const Settings& settings) {
    return Stepped(row, settings, 1, true);
}
