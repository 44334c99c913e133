// Where everything on the options screen sits in the 1280 x 720 frame: the first page's
// entries with their values, and the controls page's rows of cells, one per action, with
// RESET CONTROLS and BACK below them. Drawing and the pointer's hit tests both read it.
#pragma once

#include <raylib.h>

#include <optional>

#include "input/Bindings.hpp"
#include "options/OptionsRows.hpp"

enum class OptionsPage { Main, Controls };

// The controls page's rows: one per action, then these two.
inline constexpr int kResetControlsRow = kActionCount;
inline constexpr int kControlsBackRow = kActionCount + 1;
inline constexpr int kControlsRowCount = kActionCount + 2;

// What the keyboard, the gamepad or the pointer's hover has chosen: a row of the page and,
// on the controls page, the cell of the row's device. Hidden while the pointer rests over
// nothing, until the keyboard or the gamepad moves it again.
struct OptionsFocus {
    int row = 0;
    Device column = Device::KeyboardMouse;
    bool shown = true;
};

// The first page.
inline constexpr Rectangle kMainPanel{320.0f, 84.0f, 640.0f, 556.0f};
inline constexpr float kMainTitleY = 138.0f;  // centre of the title
inline constexpr float kMainTitleSize = 56.0f;
inline constexpr float kMainRowTextSize = 28.0f;
inline constexpr float kMainLabelX = 364.0f;  // where the entries' names start

Rectangle MainRowArea(OptionRow row);  // the whole entry; a button's own rectangle
Rectangle ValueArea(OptionRow row);    // "< 70% >": the left half lowers, the right half raises
std::optional<OptionRow> MainRowAt(Vector2 point);

// The controls page.
inline constexpr Rectangle kControlsPanel{120.0f, 10.0f, 1040.0f, 700.0f};
inline constexpr float kControlsTitleY = 46.0f;
inline constexpr float kControlsTitleSize = 44.0f;
inline constexpr float kColumnHeadY = 92.0f;
inline constexpr float kColumnHeadSize = 20.0f;
inline constexpr float kControlsTextSize = 24.0f;
inline constexpr float kActionLabelX = 160.0f;

Rectangle ControlsRowArea(int row);  // a whole action row; RESET CONTROLS' and BACK's buttons
Rectangle CellArea(int row, Device device);
std::optional<OptionsFocus> ControlsTargetAt(Vector2 point);

// Every edge counts as inside, as with the menu's buttons.
bool IsInside(Rectangle area, Vector2 point);
