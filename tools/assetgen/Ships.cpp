// The two target ships, bow up: a gun-bristling sky cruiser and a four-engined AWACS
// with its radar dome. The game draws them 1024 world units square and counts bullets
// within 400 units of the centre as hits, so both spread wide enough to fill that circle.
#include <cmath>
#include <string>

#include "Palette.hpp"
#include "Shapes.hpp"
#include "Textures.hpp"

namespace {

constexpr int kShipCells = 128;
constexpr int kShipScale = 2;  // 256 pixels: one texel per screen pixel at zoom 0.25
constexpr float kAxis = kShipCells / 2.0f;

// Twin-barrelled main turret with an ink rim, barrels toward the bow.
const Grid kMainTurret = {
    "...k...k...",  //
    "..ksk.ksk..",  //
    "..ksk.ksk..",  //
    "..ksk.ksk..",  //
    "..ksk.ksk..",  //
    ".kkskkkskk.",  //
    "kwwwwwwwwsk",  //
    "kwssssssmmk",  //
    "kwssdddssmk",  //
    "kwssdddssmk",  //
    "kwssssssmmk",  //
    "ksssssssmmk",  //
    ".kmmmmmmmk.",  //
    "..kkkkkkk..",  //
};

// Single-barrelled secondary gun.
const Grid kSecondaryTurret = {
    "...k...",  //
    "..ksk..",  //
    "..ksk..",  //
    ".kkskk.",  //
    "kwwwwsk",  //
    "kwsssmk",  //
    "kssssmk",  //
    ".kmmmk.",  //
    "..kkk..",  //
};

// Command bridge seen from above: stepped decks, a window band and a radar mast.
const Grid kBridge = {
    "......dkkd......",  //
    "......mssm......",  //
    "....sswwwwss....",  //
    "...swaaaaaaam...",  //
    "...swwwwsssmd...",  //
    "..sswssssssmmd..",  //
    ".swwssssssssmmd.",  //
    ".swssskkkksssmd.",  //
    ".swsssswwssssmd.",  //
    ".swssssssssssmd.",  //
    ".sssmmmmmmmmssd.",  //
    ".swssssssssssmd.",  //
    ".swsrrrrrrrrsmd.",  //
    ".swssssssssssmd.",  //
    ".smmmmmmmmmmmmd.",  //
    "..dddddddddddd..",  //
};

// A jet engine pod hanging under a wing, intake forward.
const Grid kEnginePod = {
    ".kkk.",  //
    "kdddk",  //
    "swssm",  //
    "swssm",  //
    "swssm",  //
    "swssm",  //
    "swssm",  //
    "swssm",  //
    "smssm",  //
    "smmmd",  //
    ".ddd.",  //
};

Grid FlippedVertically(const Grid& grid) {
    return Grid(grid.rbegin(), grid.rend());
}

// Draws a grid centred on (cx, cy).
void DrawCentred(Canvas& canvas, const Grid& grid, float cx, float cy) {
    const int width = static_cast<int>(grid.front().size());
    const int height = static_cast<int>(grid.size());
    canvas.DrawGrid(grid, static_cast<int>(cx - width / 2.0f),
                    static_cast<int>(cy - height / 2.0f));
}

Canvas LitLayer(Canvas layer) {
    Bevel(layer);
    return layer;
}

// Horizontal plating seams across a deck of one colour, leaving its lit and shaded rims
// alone.
void DrawDeckSeams(Canvas& deck, int firstRow, int lastRow, int spacing, Color plate, Color seam) {
    for (int y = firstRow; y <= lastRow; y += spacing) {
        for (int x = 0; x < deck.Width(); ++x) {
            const Color cell = deck.Get(x, y);
            if (cell.a != 0 && cell.r == plate.r && cell.g == plate.g && cell.b == plate.b) {
                deck.Set(x, y, seam);
            }
        }
    }
}

void DrawGlow(Canvas& canvas, float cx, float top, int length) {
    for (int i = 0; i < length; ++i) {
        const Color core = i < 2 ? palette::kYellow : palette::kOrange;
        const float fade = 1.0f - static_cast<float>(i) / length;
        canvas.Blend(static_cast<int>(cx), static_cast<int>(top) + i,
                     palette::WithAlpha(core, 0.3f + 0.7f * fade));
        canvas.Blend(static_cast<int>(cx) - 1, static_cast<int>(top) + i,
                     palette::WithAlpha(palette::kOrange, 0.5f * fade));
        canvas.Blend(static_cast<int>(cx) + 1, static_cast<int>(top) + i,
                     palette::WithAlpha(palette::kOrange, 0.5f * fade));
    }
}

// --- Cruiser ---------------------------------------------------------------------------

// The enemy's roundel, plum around red, on each wing at `offset` cells from the axis.
void DrawRoundels(Canvas& wings, float offset, float row) {
    for (float side : {-1.0f, 1.0f}) {
        FillDisc(wings, kAxis + side * offset, row, 4.5f, palette::kPlum);
        FillDisc(wings, kAxis + side * offset, row, 2.5f, palette::kRed);
    }
}

Canvas CruiserWings() {
    Canvas wings(kShipCells, kShipCells);
    const std::vector<Vector2> wing = {{44, 58}, {16, 90}, {14, 106}, {22, 108}, {44, 100}};
    FillMirroredPolygon(wings, wing, kAxis, palette::kCharcoal);
    const std::vector<Vector2> edge = {{16, 90}, {14, 106}, {18, 107}, {20, 92}};
    FillMirroredPolygon(wings, edge, kAxis, palette::kRed);
    wings = LitLayer(wings);
    DrawRoundels(wings, 31, 76);
    return wings;
}

Canvas CruiserHull() {
    Canvas hull(kShipCells, kShipCells);
    FillProfile(
        hull,
        {{4, 0}, {8, 3}, {18, 9}, {32, 15}, {48, 19}, {70, 21}, {100, 20}, {112, 17}, {118, 15}},
        kAxis, palette::kCharcoal);
    hull = LitLayer(hull);
    DrawDeckSeams(hull, 24, 116, 12, palette::kCharcoal, palette::kInk);
    // Red bow chevrons.
    for (int i = 0; i < 3; ++i) {
        FillMirroredPolygon(hull,
                            {{kAxis, 10.0f + 3 * i},
                             {kAxis - 8, 18.0f + 3 * i},
                             {kAxis - 8, 19.5f + 3 * i},
                             {kAxis, 11.5f + 3 * i}},
                            kAxis, palette::kRed);
    }
    return hull;
}

// The raised gun deck down the middle of the hull, on which the turrets stand.
Canvas CruiserSpine() {
    Canvas spine(kShipCells, kShipCells);
    FillProfile(spine, {{18, 0}, {22, 5}, {30, 7}, {104, 7}, {110, 5}}, kAxis, palette::kSlate);
    spine = LitLayer(spine);
    DrawDeckSeams(spine, 34, 104, 10, palette::kSlate, palette::kCharcoal);
    return spine;
}

// Lit portholes in rows along both flanks.
void DrawPortholes(Canvas& canvas) {
    for (int y = 30; y <= 108; y += 4) {
        for (float side : {-1.0f, 1.0f}) {
            const int x = static_cast<int>(kAxis + side * 12.0f);
            if (y > 46 && y < 74) continue;  // the bridge stands here
            canvas.Set(x, y, palette::kYellow);
        }
    }
}

Canvas CruiserEngines() {
    Canvas engines(kShipCells, kShipCells);
    for (float x : {kAxis - 13, kAxis - 5, kAxis + 5, kAxis + 13}) {
        engines.FillRect(static_cast<int>(x) - 3, 112, 6, 10, palette::kSlate);
        engines.FillRect(static_cast<int>(x) - 2, 120, 4, 2, palette::kInk);
    }
    return LitLayer(engines);
}

void DrawCruiserGuns(Canvas& canvas) {
    DrawCentred(canvas, kMainTurret, kAxis, 28);
    DrawCentred(canvas, kMainTurret, kAxis, 43);
    DrawCentred(canvas, FlippedVertically(kMainTurret), kAxis, 84);
    DrawCentred(canvas, FlippedVertically(kMainTurret), kAxis, 99);
    for (float side : {-1.0f, 1.0f}) {
        DrawCentred(canvas, kSecondaryTurret, kAxis + side * 15, 52);
        DrawCentred(canvas, kSecondaryTurret, kAxis + side * 15, 70);
        DrawCentred(canvas, kSecondaryTurret, kAxis + side * 24, 86);
        // Missile racks on the wings: rows of little red-tipped rounds.
        for (int i = 0; i < 4; ++i) {
            const int x = static_cast<int>(kAxis + side * (30 + 3 * i));
            canvas.FillRect(x, 96 - i, 2, 5, palette::kWhite);
            canvas.FillRect(x, 96 - i, 2, 1, palette::kRed);
        }
    }
}

void DrawRunningLights(Canvas& canvas, const std::vector<Vector2>& lights) {
    for (Vector2 light : lights) {
        canvas.Set(static_cast<int>(light.x), static_cast<int>(light.y), palette::kYellow);
        canvas.Set(static_cast<int>(2 * kAxis - 1 - light.x), static_cast<int>(light.y),
                   palette::kYellow);
    }
}

// --- AWACS -----------------------------------------------------------------------------

Canvas AwacsWings() {
    Canvas wings(kShipCells, kShipCells);
    FillMirroredPolygon(wings, {{58, 44}, {8, 78}, {6, 86}, {58, 70}}, kAxis, palette::kSilver);
    FillMirroredPolygon(wings, {{58, 102}, {36, 116}, {36, 121}, {58, 115}}, kAxis,
                        palette::kSilver);
    wings = LitLayer(wings);
    // Red wing tips and the enemy's roundel on each wing.
    FillMirroredPolygon(wings, {{12, 75}, {8, 78}, {6, 86}, {10, 85}}, kAxis, palette::kRed);
    DrawRoundels(wings, 34, 70);
    return wings;
}

Canvas AwacsFuselage() {
    Canvas body(kShipCells, kShipCells);
    FillProfile(body, {{3, 0}, {6, 3}, {10, 5}, {16, 7}, {92, 7}, {104, 5}, {116, 2}, {121, 0}},
                kAxis, palette::kSilver);
    body = LitLayer(body);
    // Cockpit windows and a plum cheat line along the spine.
    body.FillRect(static_cast<int>(kAxis) - 3, 9, 6, 2, palette::kNavy);
    body.FillRect(static_cast<int>(kAxis) - 4, 11, 8, 1, palette::kNavy);
    body.FillRect(static_cast<int>(kAxis) - 1, 16, 2, 88, palette::kWhite);
    for (int y = 17; y < 56; y += 3) {
        body.Set(static_cast<int>(kAxis) - 5, y, palette::kNavy);
        body.Set(static_cast<int>(kAxis) + 4, y, palette::kNavy);
    }
    return body;
}

Canvas AwacsTailFin() {
    Canvas fin(kShipCells, kShipCells);
    fin.FillRect(static_cast<int>(kAxis) - 1, 98, 2, 22, palette::kSlate);
    fin.FillRect(static_cast<int>(kAxis) - 1, 98, 2, 3, palette::kRed);
    return LitLayer(fin);
}

// The rotating radar dome on its struts: a dark disc with a pale band across it.
Canvas AwacsRadarDome() {
    Canvas dome(kShipCells, kShipCells);
    const float cy = 78.0f;
    FillDisc(dome, kAxis, cy, 17.0f, palette::kCharcoal);
    dome.FillRect(static_cast<int>(kAxis) - 17, static_cast<int>(cy) - 3, 34, 6, palette::kSilver);
    dome.FillRect(static_cast<int>(kAxis) - 17, static_cast<int>(cy) - 1, 34, 2, palette::kWhite);
    for (int y = 0; y < dome.Height(); ++y) {
        for (int x = 0; x < dome.Width(); ++x) {
            if (std::hypot(x + 0.5f - kAxis, y + 0.5f - cy) > 17.0f)
                dome.Set(x, y, palette::kClear);
        }
    }
    dome = LitLayer(dome);
    FillDisc(dome, kAxis, cy, 3.0f, palette::kRed);
    return dome;
}

}  // namespace

Canvas MakeTargetCruiser() {
    Canvas ship(kShipCells, kShipCells);
    ship.Draw(CruiserWings(), 0, 0);
    ship.Draw(CruiserEngines(), 0, 0);
    ship.Draw(CruiserHull(), 0, 0);
    DrawPortholes(ship);
    ship.Draw(CruiserSpine(), 0, 0);
    DrawCruiserGuns(ship);
    ship.Draw(LitLayer(CanvasFromGrid(kBridge)), static_cast<int>(kAxis) - 8, 55);
    DrawRunningLights(ship, {{15, 104}, {44, 59}});
    ship.Outline(palette::kInk);
    for (float x : {kAxis - 13, kAxis - 5, kAxis + 5, kAxis + 13}) DrawGlow(ship, x, 122, 6);
    return ship.Scaled(kShipScale);
}

Canvas MakeTargetAwacs() {
    Canvas ship(kShipCells, kShipCells);
    ship.Draw(AwacsWings(), 0, 0);
    for (float side : {-1.0f, 1.0f}) {
        DrawCentred(ship, kEnginePod, kAxis + side * 20, 55);
        DrawCentred(ship, kEnginePod, kAxis + side * 38, 66);
    }
    ship.Draw(AwacsFuselage(), 0, 0);
    ship.Draw(AwacsTailFin(), 0, 0);
    ship.Draw(AwacsRadarDome(), 0, 0);
    DrawRunningLights(ship, {{7, 84}, {37, 119}});
    ship.Outline(palette::kInk);
    for (float side : {-1.0f, 1.0f}) {
        DrawGlow(ship, kAxis + side * 20, 61, 5);
        DrawGlow(ship, kAxis + side * 38, 72, 5);
    }
    return ship.Scaled(kShipScale);
}
