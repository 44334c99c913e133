/*
 * Draws the two options pages from the settings, the focus and the capture it is handed, and
 * changes none of them. Each page lays down its panel first, then the title and the rows over it,
 * so the order of the calls is the order of the layers. Positions come from the shared layout
 * functions and constants, and text that must stay within a width goes through FittedTextSize
 * before it is drawn.
 */
#include "options/OptionsDrawing.hpp"

#include <cmath>

#include "assets/Palette.hpp"

namespace {

// Alpha runs to 255, so 190 leaves about a quarter of the scene showing through, while the panel's
// 245 is nearly solid.
constexpr Color kVeil = palette::WithAlpha(palette::kInk, 190);
constexpr Color kPanelFill = palette::WithAlpha(palette::kInk, 245);

// Measuring and drawing must use the same spacing, or centred and fitted text would be off.
constexpr float kLetterSpacing = 0.0f;
constexpr float kSmallestTextSize = 12.0f;
constexpr float kTextSizeStep = 2.0f;
constexpr float kPanelBorder = 3.0f;
constexpr float kTitleShadow = 3.0f;
constexpr float kArrowInset = 16.0f;   // from a value's side to its arrow's centre
constexpr float kArrowRoom = 44.0f;    // a value's width left to its arrows
constexpr float kCellPadding = 16.0f;  // a cell's width left around its text
constexpr float kFocusedButtonScale = 1.1f;
constexpr float kRefusalBandHeight = 40.0f;  // over the title, clear of the column heads
constexpr const char* kPressAKey = "PRESS A KEY";
constexpr const char* kPressAButton = "PRESS A BUTTON";

// DrawRectangle takes whole pixels; rounding to the nearest puts an x of 10.6 at 11, where a bare
// cast would give 10.
void DrawBox(Rectangle area, Color color) {
    DrawRectangle(static_cast<int>(std::lround(area.x)), static_cast<int>(std::lround(area.y)),
                  static_cast<int>(std::lround(area.width)),
                  static_cast<int>(std::lround(area.height)), color);
}

// The border is what stays visible of the slate box once the fill, inset by 3 pixels on each side,
// covers its middle. The veil covers the whole 1280 x 720 frame and has to come first, or it would
// dim the panel too.
void DrawPanel(Rectangle panel) {
    DrawBox(Rectangle{0.0f, 0.0f, 1280.0f, 720.0f}, kVeil);
    DrawBox(panel, palette::kSlate);
    DrawBox(Rectangle{panel.x + kPanelBorder, panel.y + kPanelBorder,
                      panel.width - 2.0f * kPanelBorder, panel.height - 2.0f * kPanelBorder},
            kPanelFill);
}

// Left-aligned at `left`, centred on `centreY`.
void DrawTextFrom(const Font& font, const std::string& text, float left, float centreY, float size,
                  Color color) {
    // DrawTextEx places text by its top left corner, so half the measured height is taken off to
    // centre it.
    const Vector2 measured = MeasureTextEx(font, text.c_str(), size, kLetterSpacing);
    DrawTextEx(font, text.c_str(), Vector2{left, centreY - measured.y * 0.5f}, size, kLetterSpacing,
               color);
}

void DrawTextCentred(const Font& font, const std::string& text, Vector2 centre, float size,
                     Color color) {
    const Vector2 measured = MeasureTextEx(font, text.c_str(), size, kLetterSpacing);
    DrawTextEx(font, text.c_str(),
               Vector2{centre.x - measured.x * 0.5f, centre.y - measured.y * 0.5f}, size,
               kLetterSpacing, color);
}

// Only the width is fitted; the text's height is not checked against the area.
void DrawFittedCentred(const Font& font, const std::string& text, Rectangle area, float size,
                       Color color) {
    const Vector2 centre{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
    DrawTextCentred(font, text, centre, FittedTextSize(font, text, size, area.width), color);
}

void DrawTitle(const Font& font, const char* title, Rectangle panel, float centreY, float size) {
    const float centreX = panel.x + panel.width * 0.5f;
    // The shadow goes first, 3 pixels lower, so the yellow letters lie over it.
    DrawTextCentred(font, title, Vector2{centreX, centreY + kTitleShadow}, size,
                    palette::kCharcoal);
    DrawTextCentred(font, title, Vector2{centreX, centreY}, size, palette::kYellow);
}

// As the main menu's buttons: the button picture in cream with ink text, grown and sky-blue
// under the focus.
void DrawButton(const DefaultData& data, Rectangle area, const char* text, float size,
                bool focused) {
    const float scale = focused ? kFocusedButtonScale : 1.0f;
    // Grows about the centre: at 1.1 an area with x 100 and width 200 is drawn from 90 with width
    // 220, and its middle stays at 200.
    const Rectangle drawn{area.x - area.width * (scale - 1.0f) * 0.5f,
                          area.y - area.height * (scale - 1.0f) * 0.5f, area.width * scale,
                          area.height * scale};
    const Color tint = focused ? palette::kSky : palette::kCream;
    const Texture2D& texture = data.buttonTexture;
    // Without a usable picture a plain box in the same tint stands in, so the button and its focus
    // still show.
    if (IsTextureValid(texture)) {
        const Rectangle source{0.0f, 0.0f, static_cast<float>(texture.width),
                               static_cast<float>(texture.height)};
        DrawTexturePro(texture, source, drawn, Vector2{0.0f, 0.0f}, 0.0f, tint);
    } else {
        DrawBox(drawn, tint);
    }
    // Fitted to the area before it grows, so the label keeps its size when the focus arrives.
    DrawFittedCentred(data.font, text, area, size, palette::kInk);
}

void DrawValue(const Font& font, const Settings& settings, OptionRow row, bool focused) {
    const Rectangle area = ValueArea(row);
    const float centreY = area.y + area.height * 0.5f;
    const Color shown = focused ? palette::kInk : palette::kWhite;
    // An arrow turns slate when the value cannot step that way, focused or not.
    const Color lower = CanStep(row, settings, -1) ? shown : palette::kSlate;
    const Color raise = CanStep(row, settings, 1) ? shown : palette::kSlate;
    DrawTextCentred(font, "<", Vector2{area.x + kArrowInset, centreY}, kMainRowTextSize, lower);
    DrawTextCentred(font, ">", Vector2{area.x + area.width - kArrowInset, centreY},
                    kMainRowTextSize, raise);
    // Half of kArrowRoom goes to each side: a value area 300 wide leaves 256 for the text,
    // starting 22 pixels in.
    const Rectangle between{area.x + kArrowRoom * 0.5f, area.y, area.width - kArrowRoom,
                            area.height};
    DrawFittedCentred(font, OptionRowValue(row, settings), between, kMainRowTextSize, shown);
}

void DrawValueRow(const Font& font, const Settings& settings, OptionRow row, bool focused) {
    const Rectangle area = MainRowArea(row);
    // The fill must come before the label and the value, whose focused colour is ink, chosen to be
    // read on sky blue.
    if (focused) DrawBox(area, palette::kSky);
    DrawTextFrom(font, OptionRowLabel(row), kMainLabelX, area.y + area.height * 0.5f,
                 kMainRowTextSize, focused ? palette::kInk : palette::kCream);
    DrawValue(font, settings, row, focused);
}

void DrawCell(const Font& font, Rectangle area, const std::string& text, bool focused,
              bool waiting) {
    // The dash is what CellText returns for an action with no codes; the two must stay the same.
    const bool empty = text == "-";
    Color fill = palette::kCharcoal;
    Color ink = empty ? palette::kSilver : palette::kWhite;
    // Waiting is tested before the focus, so a cell that has both shows as waiting.
    if (waiting) {
        fill = palette::kYellow;
        ink = palette::kInk;
    } else if (focused) {
        fill = palette::kSky;
        ink = palette::kInk;
    }
    DrawBox(area, fill);
    const Rectangle inside{area.x + kCellPadding * 0.5f, area.y, area.width - kCellPadding,
                           area.height};
    DrawFittedCentred(font, text, inside, kControlsTextSize, ink);
}

void DrawActionRow(const Font& font, const Bindings& bindings, int row, const OptionsFocus& focus,
                   const BindingCapture* capture) {
    // The row number is the action's enum value, so the rows appear in the order of the enum.
    const auto action = static_cast<Action>(row);
    const bool rowFocused = focus.shown && focus.row == row;
    const Rectangle keyboardCell = CellArea(row, Device::KeyboardMouse);
    // The label may run from its left edge to the keyboard cell less the padding; a longer one is
    // shrunk so that it does not run under the cell.
    const float labelWidth = keyboardCell.x - kActionLabelX - kCellPadding;
    const std::string label(ActionLabel(action));
    DrawTextFrom(font, label, kActionLabelX, keyboardCell.y + keyboardCell.height * 0.5f,
                 FittedTextSize(font, label, kControlsTextSize, labelWidth),
                 rowFocused ? palette::kYellow : palette::kCream);
    for (const Device device : {Device::KeyboardMouse, Device::Gamepad}) {
        // The capture is null while no cell waits. Both the action and the device must match, so
        // only one cell asks for a press and its neighbour keeps showing its binding.
        const bool waiting = capture && capture->action == action && capture->device == device;
        const char* ask = device == Device::Gamepad ? kPressAButton : kPressAKey;
        DrawCell(font, CellArea(row, device), waiting ? ask : CellText(bindings.Of(action, device)),
                 rowFocused && focus.column == device, waiting);
    }
}

// In place of the page's title: the band spans the action rows, in the wine of danger.
void DrawRefusal(const Font& font, const std::string& refusal) {
    // Row 0 lends only its x and width; the band's height and place come from the title's line.
    const Rectangle rows = ControlsRowArea(0);
    const Rectangle band{rows.x, kControlsTitleY - kRefusalBandHeight * 0.5f, rows.width,
                         kRefusalBandHeight};
    DrawBox(band, palette::kWine);
    const Rectangle inside{band.x + kCellPadding, band.y, band.width - 2.0f * kCellPadding,
                           band.height};
    DrawFittedCentred(font, refusal, inside, kControlsTextSize, palette::kWhite);
}

void DrawColumnHeads(const Font& font) {
    for (const Device device : {Device::KeyboardMouse, Device::Gamepad}) {
        // The first row's cells give each column's centre, so the heads follow the columns if the
        // layout moves.
        const Rectangle cell = CellArea(0, device);
        const char* head = device == Device::Gamepad ? "GAMEPAD" : "KEYBOARD / MOUSE";
        DrawTextCentred(font, head, Vector2{cell.x + cell.width * 0.5f, kColumnHeadY},
                        kColumnHeadSize, palette::kSilver);
    }
}

}  // namespace

// Joins the labels in list order: two codes labelled W and UP read "W / UP".
std::string CellText(const CodeList& codes) {
    if (codes.empty()) return "-";
    std::string text;
    for (const InputCode& code : codes) {
        if (!text.empty()) text += " / ";
        text += CodeLabel(code);
    }
    return text;
}

// Steps down by 2 until the text fits or the size is 12 or less: 20 tries 20, 18, 16, 14 and then
// settles for 12 unmeasured. Text can therefore still be wider than asked at the smallest size,
// and a size that starts at 12 or below comes back unchanged.
float FittedTextSize(const Font& font, const std::string& text, float size, float width) {
    while (size > kSmallestTextSize &&
           MeasureTextEx(font, text.c_str(), size, kLetterSpacing).x > width) {
        size -= kTextSizeStep;
    }
    return size;
}

// Rows are numbered as the OptionRow values, and focus.row uses the same numbers. Rows holding a
// value get a label with arrows, the others a button; with focus.shown false none is highlighted.
void DrawOptionsMainPage(const DefaultData& data, const Settings& settings,
                         const OptionsFocus& focus) {
    DrawPanel(kMainPanel);
    DrawTitle(data.font, "OPTIONS", kMainPanel, kMainTitleY, kMainTitleSize);
    for (int index = 0; index < kOptionRowCount; ++index) {
        const auto row = static_cast<OptionRow>(index);
        const bool focused = focus.shown && focus.row == index;
        if (HoldsValue(row)) {
            DrawValueRow(data.font, settings, row, focused);
        } else {
            DrawButton(data, MainRowArea(row), OptionRowLabel(row), kMainRowTextSize, focused);
        }
    }
}

void DrawOptionsControlsPage(const DefaultData& data, const Settings& settings,
                             const OptionsFocus& focus, const BindingCapture* capture,
                             const std::string& refusal) {
    DrawPanel(kControlsPanel);
    // A refusal takes the title's place for as long as the caller passes a text that is not empty.
    if (refusal.empty()) {
        DrawTitle(data.font, "CONTROLS", kControlsPanel, kControlsTitleY, kControlsTitleSize);
    } else {
        DrawRefusal(data.font, refusal);
    }
    DrawColumnHeads(data.font);
    for (int row = 0; row < kActionCount; ++row) {
        DrawActionRow(data.font, settings.bindings, row, focus, capture);
    }
    // The two buttons sit outside the action loop and are reached by row numbers of their own; the
    // focus's column plays no part here.
    DrawButton(data, ControlsRowArea(kResetControlsRow), "RESET CONTROLS", kControlsTextSize,
               focus.shown && focus.row == kResetControlsRow);
    DrawButton(data, ControlsRowArea(kControlsBackRow), "BACK", kControlsTextSize,
               focus.shown && focus.row == kControlsBackRow);
}
