// The title logo: "VELKORA" in heavy, forward-leaning block letters with a sunset fill, a
// plum extrusion and an ink outline, and a fighter silhouette streaking past above them
// with its twin contrails. Full colour on a transparent background.
#include <map>
#include <vector>

#include "Palette.hpp"
#include "Textures.hpp"

namespace {

using Glyph = Grid;  // 7 × 9 units, '#' is ink

const std::map<char, Glyph> kLetters = {
    {'V',
     {"##...##", "##...##", "##...##", "##...##", "##...##", ".##.##.", ".##.##.", "..###..",
      "...#..."}},
    {'E',
     {"#######", "#######", "##.....", "##.....", "######.", "##.....", "##.....", "#######",
      "#######"}},
    {'L',
     {"##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "#######",
      "#######"}},
    {'K',
     {"##...##", "##..##.", "##.##..", "####...", "###....", "####...", "##.##..", "##..##.",
      "##...##"}},
    {'O',
     {".#####.", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##",
      ".#####."}},
    {'R',
     {"######.", "##...##", "##...##", "##...##", "######.", "##.##..", "##..##.", "##...##",
      "##...##"}},
    {'A',
     {"..###..", ".##.##.", "##...##", "##...##", "##...##", "#######", "##...##", "##...##",
      "##...##"}},
};

constexpr char kTitle[] = "VELKORA";
constexpr int kUnit = 3;  // logo cells per glyph unit
constexpr int kGlyphWidth = 7;
constexpr int kGlyphHeight = 9;
constexpr int kLetterGap = 1;  // units
constexpr int kSlant = 3;      // the letters lean forward one cell every three rows
constexpr int kLogoWidth = 200;
constexpr int kLogoHeight = 50;
constexpr int kLogoScale = 4;  // 800 × 200: drawn at its own size in the menu
constexpr int kTextLeft = 2;
constexpr int kTextTop = 20;
constexpr int kFighterLeft = 166;

int TextHeight() {
    return kGlyphHeight * kUnit;
}

// Where the title's letters are, as a mask in logo cells, leaning forward.
std::vector<std::vector<bool>> TitleMask() {
    std::vector<std::vector<bool>> mask(kLogoHeight, std::vector<bool>(kLogoWidth, false));
    int penX = kTextLeft;
    for (const char* c = kTitle; *c != '\0'; ++c) {
        const Glyph& glyph = kLetters.at(*c);
        for (int y = 0; y < TextHeight(); ++y) {
            const int lean = (TextHeight() - 1 - y) / kSlant;
            for (int x = 0; x < kGlyphWidth * kUnit; ++x) {
                if (glyph[y / kUnit][x / kUnit] != '#') continue;
                mask[kTextTop + y][penX + x + lean] = true;
            }
        }
        penX += (kGlyphWidth + kLetterGap) * kUnit;
    }
    return mask;
}

// Sunset bands from the top of the letters down, with a white glint on every upper edge.
Color LetterColor(const std::vector<std::vector<bool>>& mask, int x, int y) {
    if (!mask[y - 1][x]) return palette::kWhite;
    const int row = y - kTextTop;
    if (row < TextHeight() / 3) return palette::kYellow;
    if (row < TextHeight() * 2 / 3) return palette::kOrange;
    return palette::kRed;
}

void DrawTitle(Canvas& canvas) {
    const auto mask = TitleMask();
    // A two-cell plum extrusion down and to the right gives the letters depth.
    for (int depth = 2; depth >= 1; --depth) {
        for (int y = 0; y < kLogoHeight; ++y) {
            for (int x = 0; x < kLogoWidth; ++x) {
                if (mask[y][x]) canvas.Set(x + depth, y + depth, palette::kPlum);
            }
        }
    }
    for (int y = 0; y < kLogoHeight; ++y) {
        for (int x = 0; x < kLogoWidth; ++x) {
            if (mask[y][x]) canvas.Set(x, y, LetterColor(mask, x, y));
        }
    }
}

// The player's jet as a navy silhouette, turned to fly toward the right.
Canvas FighterSilhouette() {
    Grid planform = FighterPlanform();
    for (std::string& row : planform) {
        for (char& cell : row) {
            if (cell == 'w')
                cell = 'b';
            else if (cell == 'a' || cell == 'c')
                cell = 'a';
            else if (cell != '.')
                cell = 'n';
        }
    }
    const Canvas upright = CanvasFromGrid(planform);
    Canvas turned(upright.Height(), upright.Width());
    for (int y = 0; y < upright.Height(); ++y) {
        for (int x = 0; x < upright.Width(); ++x) {
            turned.Set(upright.Height() - 1 - y, x, upright.Get(x, y));
        }
    }
    return turned;
}

// Two contrails from the jet's engines back across the whole logo, breaking up into
// dashes as they thin out to the left.
void DrawContrails(Canvas& canvas, int tailX, int centreY) {
    for (int trail : {-2, 1}) {
        const int y = centreY + trail;
        for (int x = tailX; x >= 0; --x) {
            const float thinning = static_cast<float>(x) / tailX;
            if (thinning < 0.35f && (x / 4) % 2 == 1) continue;
            canvas.Set(x, y, palette::WithAlpha(palette::kWhite, 0.35f + 0.65f * thinning));
        }
    }
}

}  // namespace

Canvas MakeLogo() {
    Canvas logo(kLogoWidth, kLogoHeight);
    const Canvas jet = FighterSilhouette();
    const int jetTop = 1;
    DrawContrails(logo, kFighterLeft + 2, jetTop + jet.Height() / 2);
    logo.Draw(jet, kFighterLeft, jetTop);
    DrawTitle(logo);
    logo.Outline(palette::kInk);
    return logo.Scaled(kLogoScale);
}
