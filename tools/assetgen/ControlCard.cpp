// The controls card shown before play: W/S speed, A/D turn, the mouse's left button fires
// and its right button drops a flare, ENTER or SPACE starts. Keycaps and a mouse on a
// dark translucent panel, labelled in the game's own font.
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

}  // namespace

Canvas MakeControlCard(const PixelFont& font) {
    Canvas card(kCardWidth, kCardHeight);
    DrawPanel(card);
    font.DrawTextCentered(card, "CONTROLS", kCardWidth / 2, 12 - kTextInset, palette::kYellow);
    card.FillRect(16, 32, kCardWidth - 32, 1, palette::kSlate);
    DrawKeyboardBlock(card, font, 80);
    DrawMouseBlock(card, font, 240);
    card.FillRect(16, 156, kCardWidth - 32, 1, palette::kSlate);
    DrawStartRow(card, font, 164);
    return card.Scaled(kCardScale);
}
