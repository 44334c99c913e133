// Scan-filled shapes and the bevel light of the larger pictures.
#include "Shapes.hpp"

#include <array>
#include <cmath>

#include "Palette.hpp"

namespace {

// Alpha is left out of the comparison, so a half-transparent cell still finds its place on a ramp;
// StepAlongRamp then puts the alpha back.
bool SameColor(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The palette's tones from dark to light, one ramp per hue family.
const std::array<std::array<Color, 5>, 3> kRamps = {{
    {palette::kInk, palette::kCharcoal, palette::kSlate, palette::kSilver, palette::kWhite},
    {palette::kInk, palette::kPlum, palette::kRed, palette::kOrange, palette::kYellow},
    {palette::kInk, palette::kNavy, palette::kBlue, palette::kSky, palette::kAqua},
}};

// The first ramp that holds the colour wins. Ink starts all three, so a lighter ink becomes
// charcoal, never plum or navy. A step past either end (index -1 or 5) returns the colour
// unchanged, as does a colour on no ramp.
Color StepAlongRamp(Color color, int step) {
    for (const auto& ramp : kRamps) {
        for (size_t i = 0; i < ramp.size(); ++i) {
            if (!SameColor(ramp[i], color)) continue;
            const int next = static_cast<int>(i) + step;
            if (next < 0 || next >= static_cast<int>(ramp.size())) return color;
            Color stepped = ramp[next];
            stepped.a = color.a;
            return stepped;
        }
    }
    return color;
}

// Counts how many edges a ray toward +x crosses; an odd count means inside. The strict test on one
// end and not the other counts a shared corner once and skips level edges, which would otherwise
// divide by zero.
bool InsidePolygon(const std::vector<Vector2>& points, float x, float y) {
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vector2 a = points[i];
        const Vector2 b = points[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

float HalfWidthAt(const std::vector<HullStation>& stations, float y) {
    for (size_t i = 1; i < stations.size(); ++i) {
        const HullStation& a = stations[i - 1];
        const HullStation& b = stations[i];
        if (y < a.y || y > b.y) continue;
        const float t = b.y > a.y ? (y - a.y) / (b.y - a.y) : 0.0f;
        return a.halfWidth + (b.halfWidth - a.halfWidth) * t;
    }
    return -1.0f;
}

}  // namespace

void FillPolygon(Canvas& canvas, const std::vector<Vector2>& points, Color color) {
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            if (InsidePolygon(points, x + 0.5f, y + 0.5f)) canvas.Set(x, y, color);
        }
    }
}

void FillMirroredPolygon(Canvas& canvas, const std::vector<Vector2>& points, float axis,
                         Color color) {
    FillPolygon(canvas, points, color);
    std::vector<Vector2> mirrored;
    // With axis 64 a point at x = 44 lands on 84. The two halves are filled one after the other,
    // so where they overlap the cells are painted twice instead of cancelling out under the
    // even-odd rule.
    for (Vector2 p : points) mirrored.push_back({2.0f * axis - p.x, p.y});
    FillPolygon(canvas, mirrored, color);
}

void FillDisc(Canvas& canvas, float cx, float cy, float radius, Color color) {
    for (int y = static_cast<int>(cy - radius - 1); y <= static_cast<int>(cy + radius + 1); ++y) {
        for (int x = static_cast<int>(cx - radius - 1); x <= static_cast<int>(cx + radius + 1);
             ++x) {
            if (std::hypot(x + 0.5f - cx, y + 0.5f - cy) <= radius) canvas.Set(x, y, color);
        }
    }
}

void FillProfile(Canvas& canvas, const std::vector<HullStation>& stations, float axis,
                 Color color) {
    for (int y = 0; y < canvas.Height(); ++y) {
        const float halfWidth = HalfWidthAt(stations, y + 0.5f);
        if (halfWidth <= 0.0f) continue;
        for (int x = 0; x < canvas.Width(); ++x) {
            if (std::fabs(x + 0.5f - axis) <= halfWidth) canvas.Set(x, y, color);
        }
    }
}

Color LighterTone(Color color) {
    return StepAlongRamp(color, +1);
}
Color DarkerTone(Color color) {
    return StepAlongRamp(color, -1);
}

void Bevel(Canvas& layer) {
    const Canvas before = layer;
    auto empty = [&before](int x, int y) { return before.Get(x, y).a == 0; };
    for (int y = 0; y < layer.Height(); ++y) {
        for (int x = 0; x < layer.Width(); ++x) {
            const Color cell = before.Get(x, y);
            if (cell.a == 0) continue;
            // The lit test comes first, so a cell open on both sides, as in a line one cell wide,
            // turns lighter and not darker.
            if (empty(x - 1, y) || empty(x, y - 1)) {
                layer.Set(x, y, LighterTone(cell));
            } else if (empty(x + 1, y) || empty(x, y + 1)) {
                layer.Set(x, y, DarkerTone(cell));
            }
        }
    }
}
