// Three clouds built from overlapping puffs. The game draws them over the planes and the
// missiles, so even their thickest part lets the action show through.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Palette.hpp"
#include "Rng.hpp"
#include "Textures.hpp"

namespace {

constexpr int kCloudCells = 64;
constexpr int kCloudScale = 4;  // drawn 600 to 900 units square
constexpr float kCoreOpacity = 0.66f;
constexpr float kBodyOpacity = 0.5f;
constexpr float kFringeOpacity = 0.3f;
constexpr float kCrownOpacity = 0.78f;

struct Puff {
    float x, y, radius;
};

struct CloudShape {
    std::vector<Puff> puffs;
    float flatBottom;  // puffs are cut off below this row: cumulus sit on a flat base
};

// How deep inside the cloud a point lies: 1 at a puff's centre, 0 on its rim.
float Density(const CloudShape& shape, float x, float y) {
    if (y > shape.flatBottom) return 0.0f;
    float density = 0.0f;
    for (const Puff& puff : shape.puffs) {
        density = std::max(density, 1.0f - std::hypot(x - puff.x, y - puff.y) / puff.radius);
    }
    return density;
}

// A row of puffs along a line, big in the middle and small at the ends.
void AddPuffRow(CloudShape& shape, Rng& rng, float centreX, float baseY, float halfLength,
                float maxRadius, int count) {
    for (int i = 0; i < count; ++i) {
        const float along = count == 1 ? 0.0f : -1.0f + 2.0f * i / (count - 1);
        const float radius = maxRadius * (1.0f - 0.45f * along * along) * rng.Range(0.85f, 1.1f);
        shape.puffs.push_back({centreX + along * halfLength + rng.Range(-2.0f, 2.0f),
                               baseY - radius * 0.45f, radius});
    }
}

CloudShape WideCumulus() {
    Rng rng(11);
    CloudShape shape{{}, 46.0f};
    AddPuffRow(shape, rng, 32.0f, 46.0f, 22.0f, 12.0f, 7);
    AddPuffRow(shape, rng, 30.0f, 38.0f, 10.0f, 11.0f, 3);
    return shape;
}

CloudShape TallHeap() {
    Rng rng(23);
    CloudShape shape{{}, 54.0f};
    AddPuffRow(shape, rng, 32.0f, 54.0f, 20.0f, 10.0f, 6);
    AddPuffRow(shape, rng, 34.0f, 45.0f, 13.0f, 11.0f, 4);
    AddPuffRow(shape, rng, 31.0f, 37.0f, 8.0f, 10.0f, 3);
    return shape;
}

// Broken fair-weather puffs: three small clouds in one picture.
CloudShape ScatteredPuffs() {
    Rng rng(37);
    CloudShape shape{{}, 60.0f};
    AddPuffRow(shape, rng, 20.0f, 24.0f, 11.0f, 7.5f, 4);
    AddPuffRow(shape, rng, 44.0f, 42.0f, 13.0f, 8.5f, 5);
    AddPuffRow(shape, rng, 18.0f, 56.0f, 8.0f, 6.0f, 3);
    return shape;
}

CloudShape ShapeOf(int variant) {
    switch (variant % 3) {
        case 0:
            return WideCumulus();
        case 1:
            return TallHeap();
        default:
            return ScatteredPuffs();
    }
}

// The puff that a point belongs to: the one it lies deepest inside.
const Puff& OwnerPuff(const CloudShape& shape, float x, float y) {
    const Puff* owner = &shape.puffs.front();
    float best = -1e9f;
    for (const Puff& puff : shape.puffs) {
        const float depth = 1.0f - std::hypot(x - puff.x, y - puff.y) / puff.radius;
        if (depth > best) {
            best = depth;
            owner = &puff;
        }
    }
    return *owner;
}

// Sun from the upper left: the crown of every puff catches a brighter highlight, the
// undersides along the cloud's lower rim fall into a cool grey, and the flat base is
// grey all along, in flat pixel-art bands. Even the highlight stays partly see-through.
Color CloudColor(const CloudShape& shape, int x, int y) {
    const float cx = x + 0.5f;
    const float cy = y + 0.5f;
    const float density = Density(shape, cx, cy);
    if (density <= 0.0f) return palette::kClear;
    if (density <= 0.12f) return palette::WithAlpha(palette::kWhite, kFringeOpacity);
    const Puff& puff = OwnerPuff(shape, cx, cy);
    const float up = (cy - puff.y) / puff.radius;
    const float across = (cx - puff.x) / puff.radius;
    const bool nearUnderside = Density(shape, cx, cy + 4.0f) <= 0.12f;
    if (cy > shape.flatBottom - 3.0f || (up > 0.45f && nearUnderside)) {
        return palette::WithAlpha(palette::kSilver, kBodyOpacity + 0.1f);
    }
    if (up < -0.45f && across < 0.25f) return palette::WithAlpha(palette::kWhite, kCrownOpacity);
    return palette::WithAlpha(palette::kWhite, density > 0.3f ? kCoreOpacity : kBodyOpacity);
}

}  // namespace

Canvas MakeCloud(int variant) {
    const CloudShape shape = ShapeOf(variant);
    Canvas canvas(kCloudCells, kCloudCells);
    for (int y = 0; y < kCloudCells; ++y) {
        for (int x = 0; x < kCloudCells; ++x) canvas.Set(x, y, CloudColor(shape, x, y));
    }
    return canvas.Scaled(kCloudScale);
}
