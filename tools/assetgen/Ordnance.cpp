// What flies off the planes: the homing missile, the gun's tracer and the decoy flare's
// glowing orb. Missile and tracer point up the picture.
#include <cmath>

#include "Palette.hpp"
#include "Textures.hpp"

namespace {

// Left half of the missile: red seeker warhead, white body, canards, tail fins, flame.
const Grid kMissileHalf = {
    "................",  //
    "...............y",  //
    "..............ry",  //
    "..............rr",  //
    "..............rr",  //
    "..............dd",  //
    "..............sw",  //
    "..............sw",  //
    "..............sw",  //
    ".............msw",  //
    "............mmsw",  //
    ".............dsw",  //
    "..............sw",  //
    "..............sw",  //
    "..............sw",  //
    "..............rr",  //
    "..............sw",  //
    "..............sw",  //
    "..............sw",  //
    "..............sw",  //
    "..............sw",  //
    ".............msw",  //
    "............mmsw",  //
    "...........mmmsw",  //
    "..........mmmmsw",  //
    "..........rdddsw",  //
    "..............dd",  //
};

constexpr int kMissileFlameTop = 27;
const Grid kMissileFlameHalf = {
    "...............y",  //
    "..............Oy",  //
    "..............Oo",  //
    "...............O",  //
    "...............R",  //
};

// Left half of the tracer: a white-hot head with a yellow and orange glow that fades
// down its tail.
const Grid kTracerHalf = {
    "........",  //
    ".......Y",  //
    "......Yw",  //
    "......Yw",  //
    "......Yw",  //
    "......Oy",  //
    "......Oy",  //
    "......Oy",  //
    ".......y",  //
    ".......o",  //
    ".......o",  //
    ".......O",  //
    ".......O",  //
    ".......R",  //
    "........",  //
    "........",  //
};

constexpr int kMissileScale = 2;  // 32 cells, drawn 64 units
constexpr int kTracerScale = 2;   // 16 cells, drawn 32 units
constexpr int kFlareCells = 32;
constexpr int kFlareScale = 2;  // drawn 64 to 96 units

Grid Mirrored(const Grid& half, size_t halfWidth, size_t rows) {
    Grid padded = half;
    padded.resize(rows);
    for (std::string& row : padded) row.resize(halfWidth, '.');
    return MirrorToFullWidth(padded);
}

// The flare's light in rings from the centre outward: a white core, yellow and orange
// fire, then a pale halo whose opacity steps down to nothing. The halo is white and
// yellow rather than orange so that, blended over the blue sky, it still reads as light.
Color FlareRingColor(float distance) {
    if (distance < 3.0f) return palette::kWhite;
    if (distance < 5.0f) return palette::kYellow;
    if (distance < 6.5f) return palette::kOrange;
    if (distance < 8.5f) return palette::WithAlpha(palette::kYellow, 0.6f);
    if (distance < 11.0f) return palette::WithAlpha(palette::kWhite, 0.35f);
    if (distance < 13.5f) return palette::WithAlpha(palette::kWhite, 0.18f);
    if (distance < 15.5f) return palette::WithAlpha(palette::kWhite, 0.08f);
    return palette::kClear;
}

}  // namespace

Canvas MakeMissile() {
    Canvas canvas(32, 32);
    canvas.DrawGrid(Mirrored(kMissileHalf, 16, 32), 0, 0);
    canvas.Outline(palette::kInk);
    canvas.DrawGrid(Mirrored(kMissileFlameHalf, 16, kMissileFlameHalf.size()), 0, kMissileFlameTop);
    return canvas.Scaled(kMissileScale);
}

Canvas MakeBullet() {
    return CanvasFromGrid(Mirrored(kTracerHalf, 8, 16)).Scaled(kTracerScale);
}

Canvas MakeFlareParticle() {
    Canvas canvas(kFlareCells, kFlareCells);
    const float centre = kFlareCells / 2.0f;
    for (int y = 0; y < kFlareCells; ++y) {
        for (int x = 0; x < kFlareCells; ++x) {
            const float distance = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
            canvas.Set(x, y, FlareRingColor(distance));
        }
    }
    return canvas.Scaled(kFlareScale);
}
