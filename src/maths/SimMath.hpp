// The sine, cosine, arctangent and power the simulation steers and decays by, computed the
// same way on every platform. The C runtimes of Linux, Windows and the browser may round
// sinf and its kin differently in the last bit, and one bit can grow into another game; so
// these use only + - * / and the square root, which IEEE 754 rounds alike everywhere. They
// work in double and round once to float, so they agree with a careful sinf to the last bit
// nearly always and are never more than a rounding step away from it.
#pragma once

namespace simmath {

inline constexpr double kPi = 3.14159265358979323846;

float Sin(float radians);
float Cos(float radians);
// The angle of (x, y) from +x in radians, in [-pi, pi], with atan2f's signs and zeros.
float Atan2(float y, float x);
// base raised to exponent for a base of 0 or more: the per-frame decays raised to the frame
// factor. A negative base gives NaN, as powf does for a fractional exponent.
float Pow(float base, float exponent);

}  // namespace simmath
