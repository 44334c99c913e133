/*
 * Turns a row, or a row and a device, into the rectangle it takes up in the frame, and turns a
 * pointer position back into the row or cell under it. The hit tests call the same area functions
 * that report the rectangles, so moving a constant moves both together. Vertical positions are
 * counted down from the centre of a page's first row, and nothing here keeps state between calls.
 */
#include "options/OptionsLayout.hpp"

namespace {

constexpr float kMainFirstRowY = 210.0f;  // centre of MUSIC VOLUME
constexpr float kMainRowStep = 46.0f;
constexpr float kMainRowHeight = 42.0f;
constexpr float kMainButtonGap = 14.0f;  // extra space above CONTROLS
constexpr float kMainRowInset = 20.0f;   // between the panel's side and a row's highlight
constexpr float kValueCentreX = 800.0f;
constexpr float kValueWidth = 240.0f;
constexpr Vector2 kMainButtonSize{260.0f, 40.0f};

constexpr float kFirstActionY = 126.0f;  // centre of the first action's row
constexpr float kActionRowStep = 35.0f;
// Smaller than kActionRowStep, which leaves 4 pixels between the cells of neighbouring rows that
// belong to neither.
constexpr float kCellHeight = 31.0f;
constexpr float kKeyboardCellLeft = 470.0f;
constexpr float kKeyboardCellWidth = 330.0f;
constexpr float kGamepadCellLeft = 830.0f;
constexpr float kGamepadCellWidth = 300.0f;
constexpr float kControlsButtonGap = 12.0f;  // extra space above RESET CONTROLS
constexpr float kControlsButtonStep = 40.0f;
constexpr Vector2 kControlsButtonSize{300.0f, 34.0f};

Rectangle Centred(float centreX, float centreY, Vector2 size) {
    return Rectangle{centreX - size.x * 0.5f, centreY - size.y * 0.5f, size.x, size.y};
}

// Both buttons get the gap, so BACK stays one normal step below CONTROLS: 210 + 46 * 7 + 14 = 546
// and 210 + 46 * 8 + 14 = 592.
float MainRowCentreY(OptionRow row) {
    const int index = static_cast<int>(row);
    const float gap = HoldsValue(row) ? 0.0f : kMainButtonGap;
    return kMainFirstRowY + kMainRowStep * static_cast<float>(index) + gap;
}

float ActionRowCentreY(int row) {
    return kFirstActionY + kActionRowStep * static_cast<float>(row);
}

}  // namespace

bool IsInside(Rectangle area, Vector2 point) {
    return point.x >= area.x && point.x <= area.x + area.width && point.y >= area.y &&
           point.y <= area.y + area.height;
}

Rectangle MainRowArea(OptionRow row) {
    const float centreY = MainRowCentreY(row);
    const float centreX = kMainPanel.x + kMainPanel.width * 0.5f;
    if (!HoldsValue(row)) return Centred(centreX, centreY, kMainButtonSize);
    const float width = kMainPanel.width - 2.0f * kMainRowInset;
    return Centred(centreX, centreY, Vector2{width, kMainRowHeight});
}

// Spans x 680 to 920, within the entry's own 340 to 940, so a point on a value is also found by
// MainRowAt. A button gets a rectangle here too, so HoldsValue has to be asked separately.
Rectangle ValueArea(OptionRow row) {
    return Centred(kValueCentreX, MainRowCentreY(row), Vector2{kValueWidth, kMainRowHeight});
}

std::optional<OptionRow> MainRowAt(Vector2 point) {
    for (int index = 0; index < kOptionRowCount; ++index) {
        const auto row = static_cast<OptionRow>(index);
        if (IsInside(MainRowArea(row), point)) return row;
    }
    return std::nullopt;
}

Rectangle ControlsRowArea(int row) {
    const float centreX = kControlsPanel.x + kControlsPanel.width * 0.5f;
    if (row < kActionCount) {
        const float left = kActionLabelX - 10.0f;
        const float right = kGamepadCellLeft + kGamepadCellWidth + 10.0f;
        return Rectangle{left, ActionRowCentreY(row) - kActionRowStep * 0.5f, right - left,
                         kActionRowStep};
    }
    const float buttonsTop = ActionRowCentreY(kActionCount - 1) + kControlsButtonGap;
    // The factor is 1 for kResetControlsRow and 2 for kControlsBackRow, which puts their centres
    // 52 and 92 pixels below the last action's.
    const float centreY =
        buttonsTop + kControlsButtonStep * static_cast<float>(row - kActionCount + 1);
    return Centred(centreX, centreY, kControlsButtonSize);
}

Rectangle CellArea(int row, Device device) {
    const bool keyboard = device == Device::KeyboardMouse;
    const float left = keyboard ? kKeyboardCellLeft : kGamepadCellLeft;
    const float width = keyboard ? kKeyboardCellWidth : kGamepadCellWidth;
    return Rectangle{left, ActionRowCentreY(row) - kCellHeight * 0.5f, width, kCellHeight};
}

// Tests the cells, not the whole action rows: an action's name and the strip between the columns,
// x 800 to 830, find nothing.
std::optional<OptionsFocus> ControlsTargetAt(Vector2 point) {
    for (int row = 0; row < kActionCount; ++row) {
        for (const Device device : {Device::KeyboardMouse, Device::Gamepad}) {
            if (IsInside(CellArea(row, device), point)) return OptionsFocus{row, device, true};
        }
    }
    for (const int row : {kResetControlsRow, kControlsBackRow}) {
        if (IsInside(ControlsRowArea(row), point))
            return OptionsFocus{row, Device::KeyboardMouse, true};
    }
    return std::nullopt;
}
