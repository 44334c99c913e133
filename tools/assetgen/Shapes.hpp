// Filled shapes and light for the larger pictures (ships, logo): polygons, discs, hull
// outlines given as half-widths, and a bevel that lights the upper-left edges of a shape
// and shades its lower-right edges with the palette's neighbouring tones.
#pragma once

#include <raylib.h>

#include <vector>

#include "Canvas.hpp"

struct HullStation {
    float y;          // row along the length
    float halfWidth;  // half of the width at that row
};

// Fills every cell whose centre lies inside the polygon (even-odd rule).
void FillPolygon(Canvas& canvas, const std::vector<Vector2>& points, Color color);
// The polygon and its mirror image about the vertical line x = axis.
void FillMirroredPolygon(Canvas& canvas, const std::vector<Vector2>& points, float axis,
                         Color color);
void FillDisc(Canvas& canvas, float cx, float cy, float radius, Color color);
// A shape symmetric about x = axis whose width is interpolated between the stations.
void FillProfile(Canvas& canvas, const std::vector<HullStation>& stations, float axis, Color color);

// One step along the palette's light ramps (ink → charcoal → slate → silver → white,
// plum → red → orange → yellow, navy → blue → sky → aqua); other colours stay.
Color LighterTone(Color color);
Color DarkerTone(Color color);

// Lights a shape drawn alone on its layer: cells with empty space above or to the left
// take the lighter tone, cells with empty space below or to the right the darker one.
void Bevel(Canvas& layer);
