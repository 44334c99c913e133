// The four ways the combat entities turn angles into directions and back. Headings steer
// (0 = up the screen, clockwise positive); pictures are drawn pointing up the screen;
// launch and spawn points and particles measure from +x; raylib's DrawPoly puts its first
// corner at angle 0. Each conversion lives here once, so no entity mixes them up.
#pragma once

#include <raylib.h>

#include "maths/SimMath.hpp"

// `v` turned by `radians`, clockwise on screen, as raymath's Vector2Rotate turns it but with
// the simulation's own sine and cosine, so a run turns alike on every platform.
inline Vector2 Rotate(Vector2 v, float radians) {
    const float cosine = simmath::Cos(radians);
    const float sine = simmath::Sin(radians);
    return Vector2{v.x * cosine - v.y * sine, v.x * sine + v.y * cosine};
}

// A vector given in the flier's own frame (forward = (0, -1)) turned by a heading in degrees.
inline Vector2 RotateByHeading(Vector2 local, float headingDegrees) {
    return Rotate(local, headingDegrees * DEG2RAD);
}

// The unit vector of a heading: the up vector (0, -1) turned clockwise by the heading.
inline Vector2 HeadingToForward(float headingDegrees) {
    return RotateByHeading(Vector2{0.0f, -1.0f}, headingDegrees);
}

// The drawing angle that makes a picture drawn pointing up the screen point along
// `direction`: atan2 in degrees plus 90. The zero vector gives 90.
inline float TextureRotationFor(Vector2 direction) {
    return simmath::Atan2(direction.y, direction.x) * RAD2DEG + 90.0f;
}

// The point `radius` away from `centre` at an angle measured in degrees from +x
// (cos for x, sin for y).
inline Vector2 PointFromAngle(Vector2 centre, float radius, float degreesFromX) {
    const float radians = degreesFromX * DEG2RAD;
    return Vector2{centre.x + simmath::Cos(radians) * radius,
                   centre.y + simmath::Sin(radians) * radius};
}

// The DrawPoly rotation that puts a polygon's first corner on `direction`: raylib places
// that corner at angle 0 (+x), so the raw atan2 in degrees is the right angle, no offset.
inline float PolyRotationFor(Vector2 direction) {
    return simmath::Atan2(direction.y, direction.x) * RAD2DEG;
}
