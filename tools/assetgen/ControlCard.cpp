// The controls cards shown before play, keycaps, a mouse and a gamepad on a dark
// translucent panel, labelled in the game's own font. The keyboard's: W/S speed, A/D turn,
// the mouse's left button fires and its right button drops a flare, ENTER or SPACE starts.
// The gamepad's: the stick or the d-pad turns, the triggers speed up and slow down, A or
// the right bumper fires, B or the left bumper drops a flare, START starts and pauses.
#include <algorithm>
#include <cmath>
#include <string>

#include "Palette.hpp"
#include "Textures.hpp"

namespace {

constexpr int kCardWidth = 320;
constexpr int kCardHeight = 200;
constexpr int kCardScale = 2;  // 640 × 400: drawn 400 pixels high
constexpr int kCornerRadius = 8;
constexpr int kKeySize = 26;
constexpr int kTextInset = 5;  // the font's ink starts this far below the line top

struct Box {
    int x, y, width, height;
};

bool InsideRoundedBox(const Box& box, int x, int y, int radius) {
    const int nearestX = std::max(box.x + radius, std::min(x, box.x + box.width - 1 - radius));
    const int nearestY = std::max(box.y + radius, std::min(y, box.y + box.height - 1 - radius));
    return std::hypot(static_cast<float>(x - nearestX), static_cast<float>(y - nearestY)) <=
           radius + 0.3f;
}

void FillRoundedBox(Canvas& canvas, const Box& box, int radius, Color color) {
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) {
            if (InsideRoundedBox(box, x, y, radius)) canvas.Set(x, y, color);
        }
    }
}

void DrawPanel(Canvas& card) {
    const Box whole{0, 0, kCardWidth, kCardHeight};
    FillRoundedBox(card, whole, kCornerRadius, palette::kBlue);
    FillRoundedBox(card, {2, 2, kCardWidth - 4, kCardHeight - 4}, kCornerRadius - 2,
                   palette::kNavy);
    FillRoundedBox(card, {4, 4, kCardWidth - 8, kCardHeight - 8}, kCornerRadius - 3,
                   palette::WithAlpha(palette::kInk, 0.85f));
}

// A keycap: white top face, grey lip below it, ink rim, and its legend in ink.
void DrawKey(Canvas& card, const PixelFont& font, const Box& key, const std::string& legend) {
    FillRoundedBox(card, key, 3, palette::kInk);
    FillRoundedBox(card, {key.x + 1, key.y + 1, key.width - 2, key.height - 2}, 2,
                   palette::kSilver);
    FillRoundedBox(card, {key.x + 2, key.y + 1, key.width - 4, key.height - 7}, 2, palette::kWhite);
    font.DrawTextCentered(card, legend, key.x + key.width / 2,
                          key.y + (key.height - 7) / 2 - font.LineHeight() / 2 + 2, palette::kInk);
}

int KeyWidthFor(const PixelFont& font, const std::string& legend) {
    return std::max(kKeySize, font.MeasureWidth(legend) + 14);
}

// A label of coloured key names followed by what they do in white.
void DrawLabel(Canvas& card, const PixelFont& font, int centerX, int y, const std::string& keys,
               Color keyColor, const std::string& action) {
    const std::string gap = "  ";
    const int width = font.MeasureWidth(keys + gap + action);
    const int left = centerX - width / 2;
    font.DrawText(card, keys, left, y, keyColor);
    font.DrawText(card, action, left + font.MeasureWidth(keys + gap), y, palette::kWhite);
}

void DrawKeyboardBlock(Canvas& card, const PixelFont& font, int centerX) {
    const int step = kKeySize + 4;
    DrawKey(card, font, {centerX - kKeySize / 2, 42, kKeySize, kKeySize}, "W");
    DrawKey(card, font, {centerX - kKeySize / 2 - step, 42 + step, kKeySize, kKeySize}, "A");
    DrawKey(card, font, {centerX - kKeySize / 2, 42 + step, kKeySize, kKeySize}, "S");
    DrawKey(card, font, {centerX - kKeySize / 2 + step, 42 + step, kKeySize, kKeySize}, "D");
    DrawLabel(card, font, centerX, 108, "W/S", palette::kYellow, "SPEED");
    DrawLabel(card, font, centerX, 130, "A/D", palette::kYellow, "TURN");
}

// A mouse seen from above, cable up, left button orange for the gun and right button
// aqua for the flare, matching their labels.
void DrawMouse(Canvas& card, int centerX, int top) {
    const Box body{centerX - 21, top, 42, 60};
    card.FillRect(centerX - 1, top - 10, 2, 11, palette::kSilver);
    FillRoundedBox(card, body, 14, palette::kInk);
    FillRoundedBox(card, {body.x + 1, body.y + 1, body.width - 2, body.height - 2}, 13,
                   palette::kSilver);
    FillRoundedBox(card, {body.x + 3, body.y + 24, body.width - 8, body.height - 28}, 10,
                   palette::kWhite);
    for (int y = body.y + 1; y < body.y + 24; ++y) {
        for (int x = body.x + 1; x < body.x + body.width - 1; ++x) {
            if (card.Get(x, y).a == 0 || card.Get(x, y).r == palette::kInk.r) continue;
            card.Set(x, y, x < centerX ? palette::kOrange : palette::kAqua);
        }
    }
    card.FillRect(centerX - 1, body.y + 1, 2, 23, palette::kInk);
    card.FillRect(body.x + 1, body.y + 23, body.width - 2, 1, palette::kInk);
    card.FillRect(centerX - 2, body.y + 7, 4, 10, palette::kCharcoal);
}

void DrawMouseBlock(Canvas& card, const PixelFont& font, int centerX) {
    DrawMouse(card, centerX, 44);
    DrawLabel(card, font, centerX, 108, "LEFT", palette::kOrange, "FIRE");
    DrawLabel(card, font, centerX, 130, "RIGHT", palette::kAqua, "FLARE");
}

void DrawStartRow(Canvas& card, const PixelFont& font, int y) {
    const std::string orWord = " OR ";
    const std::string action = "  START";
    const int enterWidth = KeyWidthFor(font, "ENTER");
    const int spaceWidth = KeyWidthFor(font, "SPACE");
    const int total =
        enterWidth + font.MeasureWidth(orWord) + spaceWidth + font.MeasureWidth(action);
    int x = kCardWidth / 2 - total / 2;
    const int textY = y + (kKeySize - 7) / 2 - font.LineHeight() / 2 + 2;
    DrawKey(card, font, {x, y, enterWidth, kKeySize}, "ENTER");
    x += enterWidth;
    font.DrawText(card, orWord, x, textY, palette::kSilver);
    x += font.MeasureWidth(orWord);
    DrawKey(card, font, {x, y, spaceWidth, kKeySize}, "SPACE");
    x += spaceWidth;
    font.DrawText(card, action, x, textY, palette::kWhite);
}

void FillCircle(Canvas& card, int centerX, int centerY, int radius, Color color) {
    FillRoundedBox(card, {centerX - radius, centerY - radius, 2 * radius + 1, 2 * radius + 1},
                   radius, color);
}

// A gamepad seen from above, its d-pad and left stick yellow as the turn and speed labels.
void DrawGamepad(Canvas& card, int centerX, int top) {
    const Box body{centerX - 58, top, 116, 56};
    FillRoundedBox(card, body, 18, palette::kInk);
    FillRoundedBox(card, {body.x + 1, body.y + 1, body.width - 2, body.height - 2}, 17,
                   palette::kSilver);
    FillRoundedBox(card, {body.x + 4, body.y + 4, body.width - 8, body.height - 14}, 14,
                   palette::kWhite);
    const int dpadX = centerX - 32;
    const int dpadY = top + 22;
    card.FillRect(dpadX - 10, dpadY - 4, 21, 9, palette::kInk);
    card.FillRect(dpadX - 4, dpadY - 10, 9, 21, palette::kInk);
    card.FillRect(dpadX - 9, dpadY - 3, 19, 7, palette::kYellow);
    card.FillRect(dpadX - 3, dpadY - 9, 7, 19, palette::kYellow);
    FillCircle(card, centerX + 30, top + 26, 11, palette::kInk);
    FillCircle(card, centerX + 30, top + 26, 10, palette::kCharcoal);
    FillCircle(card, centerX + 30, top + 26, 6, palette::kYellow);
}

void DrawGamepadMoveBlock(Canvas& card, const PixelFont& font, int centerX) {
    DrawGamepad(card, centerX, 42);
    DrawLabel(card, font, centerX, 108, "RT/LT", palette::kYellow, "SPEED");
    DrawLabel(card, font, centerX, 130, "STICK", palette::kYellow, "TURN");
}

// A face button: a round cap with its letter, in the colour of what it does.
void DrawFaceButton(Canvas& card, const PixelFont& font, int centerX, int centerY,
                    const std::string& letter, Color color) {
    FillCircle(card, centerX, centerY, 10, palette::kInk);
    FillCircle(card, centerX, centerY, 9, color);
    font.DrawTextCentered(card, letter, centerX, centerY - font.LineHeight() / 2 + 1,
                          palette::kInk);
}

// The bumpers above the diamond of face buttons: A and RB orange for the gun, B and LB
// aqua for the flare.
void DrawGamepadButtonBlock(Canvas& card, const PixelFont& font, int centerX) {
    const int bumperWidth = KeyWidthFor(font, "LB");
    DrawKey(card, font, {centerX - 48 - bumperWidth / 2, 40, bumperWidth, 20}, "LB");
    DrawKey(card, font, {centerX + 48 - bumperWidth / 2, 40, bumperWidth, 20}, "RB");
    card.FillRect(centerX - 48 - bumperWidth / 2, 58, bumperWidth, 2, palette::kAqua);
    card.FillRect(centerX + 48 - bumperWidth / 2, 58, bumperWidth, 2, palette::kOrange);
    DrawFaceButton(card, font, centerX, 54, "Y", palette::kSilver);
    DrawFaceButton(card, font, centerX - 20, 74, "X", palette::kSilver);
    DrawFaceButton(card, font, centerX + 20, 74, "B", palette::kAqua);
    DrawFaceButton(card, font, centerX, 94, "A", palette::kOrange);
    DrawLabel(card, font, centerX, 108, "A/RB", palette::kOrange, "FIRE");
    DrawLabel(card, font, centerX, 130, "B/LB", palette::kAqua, "FLARE");
}

void DrawGamepadStartRow(Canvas& card, const PixelFont& font, int y) {
    const std::string action = "  START / PAUSE";
    const int startWidth = KeyWidthFor(font, "START");
    const int total = startWidth + font.MeasureWidth(action);
    const int x = kCardWidth / 2 - total / 2;
    const int textY = y + (kKeySize - 7) / 2 - font.LineHeight() / 2 + 2;
    DrawKey(card, font, {x, y, startWidth, kKeySize}, "START");
    font.DrawText(card, action, x + startWidth, textY, palette::kWhite);
}

// The panel, its title and the two rules every card shares.
Canvas MakeCardFrame(const PixelFont& font) {
    Canvas card(kCardWidth, kCardHeight);
    DrawPanel(card);
    font.DrawTextCentered(card, "CONTROLS", kCardWidth / 2, 12 - kTextInset, palette::kYellow);
    card.FillRect(16, 32, kCardWidth - 32, 1, palette::kSlate);
    card.FillRect(16, 156, kCardWidth - 32, 1, palette::kSlate);
    return card;
}

}  // namespace

Canvas MakeControlCard(const PixelFont& font) {
    Canvas card = MakeCardFrame(font);
    DrawKeyboardBlock(card, font, 80);
    DrawMouseBlock(card, font, 240);
    DrawStartRow(card, font, 164);
    return card.Scaled(kCardScale);
}

Canvas MakeGamepadControlCard(const PixelFont& font) {
    Canvas card = MakeCardFrame(font);
    DrawGamepadMoveBlock(card, font, 80);
    DrawGamepadButtonBlock(card, font, 240);
    DrawGamepadStartRow(card, font, 164);
    return card.Scaled(kCardScale);
}
