/*
 * Draws the controls card from a list of rows and tells where its start row lies. ControlCardRows
 * makes the rows in the order of one action table, which the start-row lookup and the check
 * against the default bindings read too. Follow copies the picture's position and opacity, so it
 * has to run before Draw in a frame. Drawing and the click area share one formula for a row's
 * height on the card, which keeps them aligned.
 */
#include "gameplay/ControlCard.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "assets/Palette.hpp"
#include "gameplay/Hud.hpp"
#include "ui/Anchor.hpp"

namespace {

// The control picture's colours: a blue frame round a dark panel, yellow keys, white actions.
constexpr Color kFrame = palette::kBlue;
constexpr Color kFrameInner = palette::kNavy;
constexpr Color kPanel = palette::WithAlpha(palette::kInk, 217);
constexpr Color kRule = palette::kSlate;

constexpr float kFrameWidth = 4.0f;
constexpr int kTitleFontSize = 32;
constexpr float kTitleY = 38.0f;
constexpr float kRuleY = 66.0f;
constexpr int kRuleInset = 32;  // from either side of the card
constexpr int kRowFontSize = 28;
constexpr float kRowSpacing = 34.0f;
constexpr float kColumnGap = 20.0f;  // between the action and its keys, either side of the middle

// StartRowBounds uses a position in this table as an index into the rows, so ControlCardRows must
// add one row per entry in this order. StartPlay is at index 6.
constexpr std::array<Action, 8> kCardActions = {
    Action::SpeedUp, Action::SlowDown, Action::TurnLeft,  Action::TurnRight,
    Action::Fire,    Action::Flare,    Action::StartPlay, Action::Pause,
};

void DrawTextAt(Font font, const std::string& text, Vector2 at, int fontSize, Color color) {
    DrawTextEx(font, text.c_str(), at, static_cast<float>(fontSize), 0.0f, color);
}

}  // namespace

ControlCard::ControlCard(Font font) : font(font) {}

void ControlCard::Follow(const TextureImage& picture) {
    transform.translation = picture.transform.translation;
    alpha = picture.tint.a;
}

Color ControlCard::Faded(Color color) const {
    // The product is worked out in int, so it can't overflow a byte: alpha 217 on a card at 128
    // gives 27776 / 255 = 108.
    color.a = static_cast<unsigned char>(color.a * alpha / 255);
    return color;
}

void ControlCard::Draw() {
    if (!visible || alpha == 0) return;
    const Vector2 topLeft = AnchoredTopLeft(*this, size);
    DrawPanel(topLeft);
    DrawRows(topLeft);
}

void ControlCard::DrawPanel(Vector2 topLeft) const {
    const auto x = static_cast<int>(topLeft.x);
    const auto y = static_cast<int>(topLeft.y);
    const auto w = static_cast<int>(size.x);
    const auto h = static_cast<int>(size.y);
    const auto edge = static_cast<int>(kFrameWidth);
    // The three fills are stacked, leaving 2 pixels of blue and 2 of navy round the edge. The
    // panel isn't opaque, so the colours beneath tint it.
    DrawRectangle(x, y, w, h, Faded(kFrame));
    DrawRectangle(x + edge / 2, y + edge / 2, w - edge, h - edge, Faded(kFrameInner));
    DrawRectangle(x + edge, y + edge, w - 2 * edge, h - 2 * edge, Faded(kPanel));
    DrawRectangle(x + kRuleInset, y + static_cast<int>(kRuleY), w - 2 * kRuleInset, 2,
                  Faded(kRule));
}

// Actions end just left of the middle and their keys start just right of it.
void ControlCard::DrawRows(Vector2 topLeft) const {
    const float middle = topLeft.x + size.x * 0.5f;
    const Vector2 title = MeasureTextEx(font, "CONTROLS", kTitleFontSize, 0.0f);
    DrawTextAt(font, "CONTROLS", {middle - title.x * 0.5f, topLeft.y + kTitleY - title.y * 0.5f},
               kTitleFontSize, Faded(palette::kYellow));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const Vector2 action = MeasureTextEx(font, row.action.c_str(), kRowFontSize, 0.0f);
        const float top = RowMiddleY(topLeft, i) - action.y * 0.5f;
        DrawTextAt(font, row.action, {middle - kColumnGap - action.x, top}, kRowFontSize,
                   Faded(palette::kWhite));
        DrawTextAt(font, row.keys, {middle + kColumnGap, top}, kRowFontSize,
                   Faded(palette::kYellow));
    }
}

// The rows stand in the middle of the space under the rule.
float ControlCard::RowMiddleY(Vector2 topLeft, std::size_t row) const {
    const float rowsMiddle = topLeft.y + (kRuleY + size.y) * 0.5f;
    // With eight rows on a 400-high card the middle is 233 below the top, the first row 114 and
    // the last 352. There must be at least one row, as size() - 1 is unsigned and would wrap.
    const float first = rowsMiddle - static_cast<float>(rows.size() - 1) * kRowSpacing * 0.5f;
    return first + static_cast<float>(row) * kRowSpacing;
}

Rectangle ControlCard::StartRowBounds() const {
    const auto start = static_cast<std::size_t>(
        std::find(kCardActions.begin(), kCardActions.end(), Action::StartPlay) -
        kCardActions.begin());
    if (start >= rows.size()) return Rectangle{0.0f, 0.0f, 0.0f, 0.0f};
    const Vector2 topLeft = AnchoredTopLeft(*this, size);
    const float middle = RowMiddleY(topLeft, start);
    // As tall as the row spacing, so it meets the neighbouring rows' bands without overlapping
    // them: with eight rows it spans 301 to 335 below the card's top.
    return Rectangle{topLeft.x + kRuleInset, middle - kRowSpacing * 0.5f,
                     size.x - 2.0f * kRuleInset, kRowSpacing};
}

std::unique_ptr<ControlCard> CreateControlCard(Font uiFont) {
    auto card = std::make_unique<ControlCard>(uiFont);
    card->visible = false;
    return card;
}

// The gamepad's FLY row goes after the table's rows, so it doesn't shift the index StartRowBounds
// relies on.
std::vector<ControlCard::Row> ControlCardRows(const Bindings& bindings, Device device) {
    std::vector<ControlCard::Row> rows;
    for (Action action : kCardActions) {
        rows.push_back({std::string(ActionLabel(action)), BoundLabels(bindings, action, device)});
    }
    // The stick flies the fighter whatever the buttons are bound to.
    if (device == Device::Gamepad) rows.push_back({"FLY", "LEFT STICK"});
    return rows;
}

bool ControlPictureFits(const Bindings& bindings, Device device) {
    for (Action action : kCardActions) {
        // One differing action is enough to reject the picture; bindings of actions outside the
        // table don't count.
        if (bindings.Of(action, device) != DefaultBindings().Of(action, device)) return false;
    }
    return true;
}
