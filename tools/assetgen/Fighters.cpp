// The player's fighter in level flight and two bank frames, and the enemy fighter. All
// point up the picture; the bank frames show the plane rolled to its right (right wing
// down), and the game mirrors them for left turns.
#include <cmath>

#include "Palette.hpp"
#include "Textures.hpp"

namespace {

// Left half of the player's jet seen from above; the right half is its mirror image.
// Twin-engine air-superiority layout: long nose, bubble canopy, swept wings, twin tails.
const Grid kFighterHalf = {
    "................",  //
    "...............w",  //
    "...............w",  //
    "..............sw",  //
    "..............sw",  //
    ".............ssa",  //
    ".............sca",  //
    ".............sca",  //
    ".............scc",  //
    "............dsbb",  //
    "............dssw",  //
    "...........wdssw",  //
    "..........wsdssw",  //
    ".........wssdssw",  //
    "........wsssdssw",  //
    ".......wssssdssw",  //
    "......wsssssmssw",  //
    ".....wssssssmssw",  //
    "....wsssssssmssw",  //
    "...wssssssssmssw",  //
    "..rsssssssssmssw",  //
    "..rmmmmmmmmsmssw",  //
    "...........smssw",  //
    "...........smssw",  //
    "..........wsmssw",  //
    ".........wssmssw",  //
    "........wsssmssw",  //
    ".......wssssmssw",  //
    ".......rmmmsmssw",  //
    "............dmd.",  //
    "................",  //
    "................",  //
};

// The twin tail fins stand up from the rear fuselage; seen from above they are thin
// strokes that lean sideways when the plane rolls.
constexpr int kFinsTop = 21;
const Grid kFighterFinsHalf = {
    "...........r",  //
    "...........d",  //
    "...........d",  //
    "...........d",  //
    "...........d",  //
    "...........d",  //
    "...........d",  //
};

// Afterburner glow behind the two nozzles, painted after the outline so it stays soft.
constexpr int kExhaustTop = 30;
const Grid kExhaustHalf = {
    ".............Y..",  //
    ".............O..",  //
};

// Left half of the enemy fighter: a canard delta in the enemy's plum and red.
const Grid kEnemyHalf = {
    "................",  //
    "................",  //
    "...............r",  //
    "...............r",  //
    "..............pr",  //
    "..............pr",  //
    ".............ppy",  //
    ".............ppy",  //
    ".............ppo",  //
    "...........rrppp",  //
    "..........rppdpp",  //
    ".........rpppdpp",  //
    "............pdpp",  //
    "............pdpp",  //
    "...........rpdpp",  //
    "..........rppdpp",  //
    ".........rpppdpp",  //
    "........rppppdpp",  //
    ".......rpppppdpp",  //
    "......rppppppdpp",  //
    ".....rpppppppdpp",  //
    "....rppppppppdpp",  //
    "...rpppppppppdpp",  //
    "..rppppppppppdpp",  //
    ".rpppppppppppdpp",  //
    ".rdddddddddddpdp",  //
    ".............dpp",  //
    ".............ddd",  //
    "..............Oy",  //
    "...............O",  //
    "................",  //
    "................",  //
};

constexpr int kSpriteCells = 32;
constexpr int kFighterScale = 2;  // 32 cells to a 64-pixel texture, drawn 64 units wide
constexpr float kFinHeight = 4.0f;
constexpr float kCanopyHeight = 1.5f;
constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;

char Darker(char c) {
    switch (c) {
        case 'w':
            return 's';
        case 's':
            return 'm';
        case 'm':
            return 'd';
        case 'a':
            return 'c';
        case 'c':
            return 'b';
        default:
            return c;
    }
}

char Lighter(char c) {
    switch (c) {
        case 's':
            return 'w';
        case 'm':
            return 's';
        case 'b':
            return 'c';
        default:
            return c;
    }
}

bool IsCanopy(char c) {
    return c == 'a' || c == 'c' || c == 'b';
}

Grid Blank() {
    return Grid(kSpriteCells, std::string(kSpriteCells, '.'));
}

// A whole sprite row set from its left half; short rows are padded with transparent
// cells.
Grid FullWidth(const Grid& half) {
    Grid padded = half;
    for (std::string& row : padded) row.resize(kSpriteCells / 2, '.');
    return MirrorToFullWidth(padded);
}

// A full-size grid holding the rows from the given row down, transparent elsewhere.
Grid PlacedAt(int top, const Grid& rows) {
    Grid placed = Blank();
    for (size_t i = 0; i < rows.size(); ++i) placed[top + i] = rows[i];
    return placed;
}

// Horizontal distance of a cell's centre from the plane's centre line.
float OffsetFromCentre(int column) {
    return column + 0.5f - kSpriteCells / 2.0f;
}

// Projects the flat planform of a plane rolled right: the span narrows by cos(roll); in
// a bank the lowered right wing turns away from the light above and darkens, and in a
// hard bank the raised left wing catches it and brightens.
Grid RollPlanform(const Grid& flat, float rollDegrees) {
    const float cosRoll = std::cos(rollDegrees * kRadiansPerDegree);
    const bool darkenRight = rollDegrees >= 15.0f;
    const bool lightenLeft = rollDegrees >= 40.0f;
    Grid rolled = Blank();
    for (int y = 0; y < kSpriteCells; ++y) {
        for (int x = 0; x < kSpriteCells; ++x) {
            const int source =
                static_cast<int>(std::floor(kSpriteCells / 2.0f + OffsetFromCentre(x) / cosRoll));
            if (source < 0 || source >= kSpriteCells) continue;
            char cell = flat[y][source];
            const float side = OffsetFromCentre(source);
            if (darkenRight && side > 2.0f) cell = Darker(cell);
            if (lightenLeft && side < -2.0f) cell = Lighter(cell);
            rolled[y][x] = cell;
        }
    }
    return rolled;
}

// Where the foot of a cell of the flat grid lands after the roll.
int RolledColumn(int column, float rollDegrees) {
    const float cosRoll = std::cos(rollDegrees * kRadiansPerDegree);
    return static_cast<int>(std::floor(kSpriteCells / 2.0f + OffsetFromCentre(column) * cosRoll));
}

// How far the top of a part of the given height leans right in the roll.
int Lean(float height, float rollDegrees) {
    return static_cast<int>(std::lround(height * std::sin(rollDegrees * kRadiansPerDegree)));
}

// The canopy bulges above the fuselage: in a roll it is smeared from its foot to where
// its top leans, so it shows wider and off-centre.
void LeanCanopy(Grid& rolled, const Grid& flat, float rollDegrees) {
    const int lean = Lean(kCanopyHeight, rollDegrees);
    for (int y = 0; y < kSpriteCells; ++y) {
        for (int x = 0; x < kSpriteCells; ++x) {
            if (!IsCanopy(flat[y][x])) continue;
            const int foot = RolledColumn(x, rollDegrees);
            for (int i = 0; i <= lean && foot + i < kSpriteCells; ++i)
                rolled[y][foot + i] = flat[y][x];
        }
    }
}

// Tail fins stand up from the fuselage: level, only their edge shows; rolled, their
// left face turns up to the light between the root and the leaning top edge.
Grid LeanFins(const Grid& fins, float rollDegrees) {
    Grid rolled = Blank();
    const int lean = Lean(kFinHeight, rollDegrees);
    for (int y = 0; y < kSpriteCells; ++y) {
        for (int x = 0; x < kSpriteCells; ++x) {
            const char cell = fins[y][x];
            if (cell == '.') continue;
            const int foot = RolledColumn(x, rollDegrees);
            rolled[y][foot] = cell;
            for (int i = 1; i <= lean && foot + i < kSpriteCells; ++i) {
                rolled[y][foot + i] = cell == 'r' ? 'r' : i == lean ? 'w' : 's';
            }
        }
    }
    return rolled;
}

Canvas PaintFighter(const Grid& body, const Grid& fins) {
    Canvas canvas(kSpriteCells, kSpriteCells);
    canvas.DrawGrid(body, 0, 0);
    canvas.DrawGrid(fins, 0, 0);
    canvas.Outline(palette::kInk);
    canvas.DrawGrid(FullWidth(kExhaustHalf), 0, kExhaustTop);
    return canvas.Scaled(kFighterScale);
}

}  // namespace

Grid FighterPlanform() {
    return FullWidth(kFighterHalf);
}

Canvas MakeFighterBanked(float rollDegrees) {
    const Grid flat = FullWidth(kFighterHalf);
    Grid body = RollPlanform(flat, rollDegrees);
    LeanCanopy(body, flat, rollDegrees);
    return PaintFighter(body,
                        LeanFins(PlacedAt(kFinsTop, FullWidth(kFighterFinsHalf)), rollDegrees));
}

Canvas MakeFighterLevel() {
    return MakeFighterBanked(0.0f);
}
Canvas MakeFighterSlightBank() {
    return MakeFighterBanked(30.0f);
}
Canvas MakeFighterHardBank() {
    return MakeFighterBanked(55.0f);
}

Canvas MakeEnemyFighter() {
    Canvas canvas(kSpriteCells, kSpriteCells);
    canvas.DrawGrid(FullWidth(kEnemyHalf), 0, 0);
    canvas.Outline(palette::kInk);
    return canvas.Scaled(kFighterScale);
}
