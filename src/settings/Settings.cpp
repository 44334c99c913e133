/*
 * Holds the one settings object the game runs with, compares two sets of settings, and turns the
 * player's choices into factors from 0 to 1. The factor functions read only their argument and
 * keep no state, so a changed setting counts from the next call that is given it.
 */
#include "settings/Settings.hpp"

#include <algorithm>

Settings gameSettings;

namespace {

constexpr float kReducedShake = 0.35f;
constexpr float kReducedFlash = 0.25f;
constexpr float kLowVibration = 0.4f;
constexpr float kSoftScreenEffect = 0.5f;
constexpr float kPercent = 100.0f;

}  // namespace

// Fields are listed by hand: one added to Settings must be added here too, or sets that differ
// only in it compare equal.
bool Settings::operator==(const Settings& other) const {
    return musicVolume == other.musicVolume && effectsVolume == other.effectsVolume &&
           fullscreen == other.fullscreen && windowWidth == other.windowWidth &&
           windowHeight == other.windowHeight && screenEffect == other.screenEffect &&
           screenShake == other.screenShake && flashes == other.flashes &&
           vibration == other.vibration && bindings == other.bindings;
}

float VolumeFraction(int percent) {
    // 80 gives 0.8; 150 is held to 1 and -10 to 0.
    return std::clamp(static_cast<float>(percent) / kPercent, 0.0f, 1.0f);
}

float ShakeScale(ScreenShake shake) {
    switch (shake) {
        case ScreenShake::Full:
            return 1.0f;
        case ScreenShake::Reduced:
            return kReducedShake;
        case ScreenShake::Off:
            return 0.0f;
    }
    // Reached only by a value outside the enumerators, which then counts as full shake.
    return 1.0f;
}

float FlashScale(Flashes flashes) {
    return flashes == Flashes::Reduced ? kReducedFlash : 1.0f;
}

bool CaptionsBlink(Flashes flashes) {
    return flashes == Flashes::Full;
}

float VibrationStrength(Vibration vibration) {
    switch (vibration) {
        case Vibration::Off:
            return 0.0f;
        case Vibration::Low:
            return kLowVibration;
        case Vibration::Full:
            return 1.0f;
    }
    return 1.0f;
}

float ScreenEffectStrength(ScreenEffect effect) {
    switch (effect) {
        case ScreenEffect::Full:
            return 1.0f;
        case ScreenEffect::Soft:
            return kSoftScreenEffect;
        case ScreenEffect::Off:
            return 0.0f;
    }
    return 1.0f;
}
