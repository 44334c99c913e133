// Every series below is a Taylor series summed far past the precision of a double, after a
// reduction of the argument that keeps its terms small. Its coefficients are worked out by
// the compiler with the same IEEE 754 double arithmetic as everything else, so they come
// out the same on every platform.
#include "maths/SimMath.hpp"

#include <array>
#include <cmath>
#include <limits>

namespace simmath {
namespace {

constexpr double kHalfPi = kPi / 2.0;
constexpr double kSixthPi = kPi / 6.0;
constexpr double kLn2 = 0.693147180559945309417;
// pi/2 less its nearest double: what kHalfPi leaves out.
constexpr double kHalfPiBeyondDouble = 6.123233995736766036e-17;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Past this the whole number of quarter turns no longer fits the exact products below; no
// angle of a run comes near it.
constexpr double kLargestAngle = 1.0e15;

// The first `bits` significant bits of a positive v whose top bit is worth 2^top.
constexpr double LeadingBits(double v, int top, int bits) {
    double scale = 1.0;
    for (int i = 0; i < bits - 1 - top; ++i) scale *= 2.0;
    for (int i = 0; i > bits - 1 - top; --i) scale *= 0.5;
    return static_cast<double>(static_cast<long long>(v * scale)) / scale;
}

// pi/2 in three parts. The first two hold 26 bits each, so a count of quarter turns below
// 2^27 multiplies them exactly and the reduced angle keeps its precision.
constexpr double kHalfPi1 = LeadingBits(kHalfPi, 0, 26);
constexpr double kHalfPi2 = LeadingBits(kHalfPi - kHalfPi1, -26, 26);
constexpr double kHalfPi3 = (kHalfPi - kHalfPi1 - kHalfPi2) + kHalfPiBeyondDouble;

template <std::size_t N>
using Coefficients = std::array<double, N>;

// (-1)^k / (2k+1)!: the sine's series divided by its first term.
constexpr Coefficients<11> SineCoefficients() {
    Coefficients<11> c{};
    c[0] = 1.0;
    for (int k = 1; k < 11; ++k) c[k] = -c[k - 1] / ((2.0 * k) * (2.0 * k + 1.0));
    return c;
}
// (-1)^k / (2k)!
constexpr Coefficients<12> CosineCoefficients() {
    Coefficients<12> c{};
    c[0] = 1.0;
    for (int k = 1; k < 12; ++k) c[k] = -c[k - 1] / ((2.0 * k - 1.0) * (2.0 * k));
    return c;
}
// (-1)^k / (2k+1)
constexpr Coefficients<12> ArctangentCoefficients() {
    Coefficients<12> c{};
    for (int k = 0; k < 12; ++k) c[k] = (k % 2 == 0 ? 1.0 : -1.0) / (2.0 * k + 1.0);
    return c;
}
// 1 / (2k+1)
constexpr Coefficients<13> AreaTangentCoefficients() {
    Coefficients<13> c{};
    for (int k = 0; k < 13; ++k) c[k] = 1.0 / (2.0 * k + 1.0);
    return c;
}
// 1 / k!
constexpr Coefficients<21> ExponentialCoefficients() {
    Coefficients<21> c{};
    c[0] = 1.0;
    for (int k = 1; k < 21; ++k) c[k] = c[k - 1] / k;
    return c;
}

constexpr Coefficients<11> kSine = SineCoefficients();
constexpr Coefficients<12> kCosine = CosineCoefficients();
constexpr Coefficients<12> kArctangent = ArctangentCoefficients();
constexpr Coefficients<13> kAreaTangent = AreaTangentCoefficients();
constexpr Coefficients<21> kExponential = ExponentialCoefficients();

// c[0] + c[1] x + c[2] x^2 + ..., by Horner's rule.
template <std::size_t N>
double Polynomial(const Coefficients<N>& c, double x) {
    double sum = c[N - 1];
    for (std::size_t k = N - 1; k-- > 0;) sum = sum * x + c[k];
    return sum;
}

bool IsNaN(double x) {
    return x != x;
}

double Abs(double x) {
    return x < 0.0 ? -x : x;
}

bool Reducible(double x) {
    return !IsNaN(x) && Abs(x) <= kLargestAngle;
}

// The nearest whole number, halves away from zero, for |x| below 2^62.
double Nearest(double x) {
    return static_cast<double>(static_cast<long long>(x < 0.0 ? x - 0.5 : x + 0.5));
}

// sin r and cos r for |r| <= pi/4, through r^21 and r^22.
double SinSeries(double r) {
    return r * Polynomial(kSine, r * r);
}
double CosSeries(double r) {
    return Polynomial(kCosine, r * r);
}

// An angle as a whole number of quarter turns and what is left, within pi/4.
struct Reduced {
    double rest;
    int quadrant;  // the quarter turns, modulo 4
};

Reduced ReduceAngle(double x) {
    const double turns = Nearest(x / kHalfPi);
    const double rest = ((x - turns * kHalfPi1) - turns * kHalfPi2) - turns * kHalfPi3;
    int quadrant = static_cast<int>(static_cast<long long>(turns) % 4);
    if (quadrant < 0) quadrant += 4;
    return Reduced{rest, quadrant};
}

// sin of the angle `quarterTurns` quarter turns past x.
double SinAfterQuarterTurns(double x, int quarterTurns) {
    const Reduced angle = ReduceAngle(x);
    switch ((angle.quadrant + quarterTurns) % 4) {
        case 0:
            return SinSeries(angle.rest);
        case 1:
            return CosSeries(angle.rest);
        case 2:
            return -SinSeries(angle.rest);
        default:
            return -CosSeries(angle.rest);
    }
}

// atan t for 0 <= t <= 1. Above tan(pi/12) the angle is counted from pi/6, and what is left
// is halved once (atan t = 2 atan(t / (1 + sqrt(1 + t^2)))): the series gets |t| <= 0.14.
double AtanOfFraction(double t) {
    constexpr double kTanTwelfthPi = 0.26794919243112270;
    double from = 0.0;
    if (t > kTanTwelfthPi) {
        const double root3 = std::sqrt(3.0);
        t = (t * root3 - 1.0) / (t + root3);
        from = kSixthPi;
    }
    const double halved = t / (1.0 + std::sqrt(1.0 + t * t));
    return from + 2.0 * halved * Polynomial(kArctangent, halved * halved);
}

// ln x for a finite x above 0: x = m 2^e by halving and doubling, which are exact, then
// ln m = 2 atanh((m - 1) / (m + 1)) with |(m - 1) / (m + 1)| <= 0.18.
double Log(double x) {
    constexpr double kSqrtHalf = 0.70710678118654752;
    constexpr double kSqrtTwo = 1.41421356237309505;
    int exponent = 0;
    while (x > kSqrtTwo) {
        x *= 0.5;
        ++exponent;
    }
    while (x < kSqrtHalf) {
        x *= 2.0;
        --exponent;
    }
    const double s = (x - 1.0) / (x + 1.0);
    return exponent * kLn2 + 2.0 * s * Polynomial(kAreaTangent, s * s);
}

// e^z as 2^n e^r with |r| <= ln2/2. Far beyond what a float holds, it is 0 or infinity.
double Exp(double z) {
    if (z > 200.0) return kInfinity;
    if (z < -200.0) return 0.0;
    constexpr double kLn2High = LeadingBits(kLn2, -1, 26);  // n times it is exact
    constexpr double kLn2Low = kLn2 - kLn2High;
    const double n = Nearest(z / kLn2);
    double result = Polynomial(kExponential, (z - n * kLn2High) - n * kLn2Low);
    for (double i = 0.0; i < n; i += 1.0) result *= 2.0;
    for (double i = 0.0; i > n; i -= 1.0) result *= 0.5;
    return result;
}

bool NegativeOrMinusZero(double x) {
    return x < 0.0 || (x == 0.0 && 1.0 / x < 0.0);
}

}  // namespace

float Sin(float radians) {
    if (!Reducible(radians)) return static_cast<float>(kNaN);
    return static_cast<float>(SinAfterQuarterTurns(radians, 0));
}

float Cos(float radians) {
    if (!Reducible(radians)) return static_cast<float>(kNaN);
    return static_cast<float>(SinAfterQuarterTurns(radians, 1));
}

float Atan2(float y, float x) {
    const double ay = Abs(y);
    const double ax = Abs(x);
    if (IsNaN(ay) || IsNaN(ax)) return static_cast<float>(kNaN);
    double angle = 0.0;
    if (ay == kInfinity && ax == kInfinity) {
        angle = kPi / 4.0;
    } else if (ay <= ax) {
        if (ax > 0.0) angle = AtanOfFraction(ay / ax);
    } else {
        angle = kHalfPi - AtanOfFraction(ay == kInfinity ? 0.0 : ax / ay);
    }
    if (NegativeOrMinusZero(x)) angle = kPi - angle;
    return static_cast<float>(NegativeOrMinusZero(y) ? -angle : angle);
}

float Pow(float base, float exponent) {
    const double b = base;
    const double e = exponent;
    if (e == 0.0 || b == 1.0) return 1.0f;
    if (IsNaN(b) || IsNaN(e) || b < 0.0) return static_cast<float>(kNaN);
    if (b == 0.0) return static_cast<float>(e > 0.0 ? 0.0 : kInfinity);
    if (b == kInfinity) return static_cast<float>(e > 0.0 ? kInfinity : 0.0);
    return static_cast<float>(Exp(e * Log(b)));
}

}  // namespace simmath
