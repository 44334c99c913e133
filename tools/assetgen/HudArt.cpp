// Pictures the game tints: the life icon, the flare cool-down icon and the menu button.
// They are painted white and light grey so that the tint alone gives them their colour.
#include <cmath>

#include "Palette.hpp"
#include "Textures.hpp"

namespace {

constexpr int kIconCells = 32;
constexpr int kIconScale = 2;     // 32 cells to the 64-pixel icon slot
constexpr int kButtonCells = 50;  // 50 × 10 cells: 5 pixels a cell at 250 × 50
constexpr int kButtonRows = 10;
constexpr int kButtonScale = 5;

// The life icon is the player's own jet as a white silhouette: canopy and panel seams
// in light grey keep it readable after the dark tint.
char IconLetter(char fighterLetter) {
    switch (fighterLetter) {
        case '.':
            return '.';
        case 'a':
        case 'c':
        case 'b':
        case 'd':
            return 's';
        default:
            return 'w';
    }
}

// A four-pointed flare star: long rays on the axes, short ones on the diagonals.
bool InFlareStar(float dx, float dy) {
    const float distance = std::hypot(dx, dy);
    if (distance < 4.5f) return true;
    const float alongAxis = std::fmin(std::fabs(dx), std::fabs(dy));
    const float axisReach = std::fmax(std::fabs(dx), std::fabs(dy));
    if (axisReach < 15.0f && alongAxis < 1.6f - axisReach * 0.07f) return true;
    const float diagonalOff = std::fabs(std::fabs(dx) - std::fabs(dy)) * 0.7071f;
    return distance < 9.5f && diagonalOff < 1.2f - distance * 0.06f;
}

bool IsButtonCorner(int x, int y) {
    return (x == 0 || x == kButtonCells - 1) && (y == 0 || y == kButtonRows - 1);
}

Color ButtonCellColor(int x, int y) {
    if (IsButtonCorner(x, y)) return palette::kClear;
    const bool border = x == 0 || y == 0 || x == kButtonCells - 1 || y == kButtonRows - 1;
    if (border) return y == kButtonRows - 1 ? palette::kSlate : palette::kSilver;
    // A light bevel: the bottom inner row in grey, everything else white.
    return y == kButtonRows - 2 ? palette::kSilver : palette::kWhite;
}

}  // namespace

Canvas MakeFighterIcon() {
    Grid icon = FighterPlanform();
    for (std::string& row : icon) {
        for (char& cell : row) cell = IconLetter(cell);
    }
    return CanvasFromGrid(icon).Scaled(kIconScale);
}

Canvas MakeFlareIcon() {
    Canvas canvas(kIconCells, kIconCells);
    const float centre = kIconCells / 2.0f;
    for (int y = 0; y < kIconCells; ++y) {
        for (int x = 0; x < kIconCells; ++x) {
            if (InFlareStar(x + 0.5f - centre, y + 0.5f - centre)) {
                canvas.Set(x, y, palette::kWhite);
            }
        }
    }
    // A light grey rim keeps the white star distinct against clouds.
    canvas.Outline(palette::kSilver);
    return canvas.Scaled(kIconScale);
}

Canvas MakeButton() {
    Canvas canvas(kButtonCells, kButtonRows);
    for (int y = 0; y < kButtonRows; ++y) {
        for (int x = 0; x < kButtonCells; ++x) canvas.Set(x, y, ButtonCellColor(x, y));
    }
    return canvas.Scaled(kButtonScale);
}
