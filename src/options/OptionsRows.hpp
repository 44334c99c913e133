// The options screen's first page entry by entry: what each is called, what it shows for
// the settings the game runs with, and how a step changes it. Volumes stop at 0 % and
// 100 %; the other values go round.
#pragma once

#include <string>

#include "settings/Settings.hpp"

enum class OptionRow : int {
    MusicVolume,
    EffectsVolume,
    Display,
    ScreenEffect,
    ScreenShake,
    Flashes,
    Rumble,
    Controls,  // opens the controls page
    Back,      // closes the screen
    Count
};
inline constexpr int kOptionRowCount = static_cast<int>(OptionRow::Count);

const char* OptionRowLabel(OptionRow row);
// The entries that hold a value, shown as "< 70% >"; the others are buttons.
bool HoldsValue(OptionRow row);
// The value as shown between the arrows: "70%", "FULLSCREEN"; empty for the buttons.
std::string OptionRowValue(OptionRow row, const Settings& settings);
// Whether a step down (-1) or up (+1) changes anything: false only at a volume's end.
bool CanStep(OptionRow row, const Settings& settings, int step);
// The settings with the entry one step down (-1) or up (+1).
Settings SteppedSettings(OptionRow row, const Settings& settings, int step);
// ENTER, A or a click on the entry's name: one step up, a full volume going round to 0 %.
Settings CycledSettings(OptionRow row, const Settings& settings);
