// The simulation's own sine, cosine, arctangent and power: as close to the C runtime's as a
// float allows, with the C runtime's signs and edges, and the same bits forever after (a
// change would make every kept replay go another way).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "maths/SimMath.hpp"

namespace {

std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// How many floats lie between a and b.
std::int64_t UlpsApart(float a, float b) {
    auto ordered = [](float value) {
        const auto bits = static_cast<std::int64_t>(Bits(value));
        return bits & 0x80000000 ? 0x80000000 - bits : bits;
    };
    return std::llabs(ordered(a) - ordered(b));
}

// Over the angles, headings and decays a run meets, each function is the exact value
// rounded to a float (the C runtime's double result, rounded, stands in for the exact
// value) and never more than one step from the C runtime's own float function.
TEST(SimMath, EachIsTheRoundedExactValueAndWithinAStepOfTheCRuntimes) {
    std::mt19937 rng(2026);
    std::uniform_real_distribution<float> angle(-40.0f, 40.0f);
    std::uniform_real_distribution<float> coordinate(-5000.0f, 5000.0f);
    std::uniform_real_distribution<float> decay(0.5f, 1.0f);
    std::uniform_real_distribution<float> frameFactor(0.0f, 12.0f);
    int roundedExactly = 0;
    constexpr int kSamples = 20000;
    for (int i = 0; i < kSamples; ++i) {
        const float x = angle(rng), a = coordinate(rng), b = coordinate(rng);
        const float base = decay(rng), k = frameFactor(rng);
        const float ours[] = {simmath::Sin(x), simmath::Cos(x), simmath::Atan2(a, b),
                              simmath::Pow(base, k)};
        const float runtime[] = {std::sin(x), std::cos(x), std::atan2(a, b), std::pow(base, k)};
        const float exact[] = {static_cast<float>(std::sin(double{x})),
                               static_cast<float>(std::cos(double{x})),
                               static_cast<float>(std::atan2(double{a}, double{b})),
                               static_cast<float>(std::pow(double{base}, double{k}))};
        for (int f = 0; f < 4; ++f) {
            ASSERT_LE(UlpsApart(ours[f], runtime[f]), 1) << "function " << f << " at sample " << i;
            roundedExactly += ours[f] == exact[f];
        }
    }
    EXPECT_GE(roundedExactly, 4 * kSamples - 4);
}

TEST(SimMath, EdgesAndSignsAreTheCRuntimes) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float y, x;
    } atan2Cases[] = {{0.0f, 0.0f},  {-0.0f, 0.0f},  {0.0f, -0.0f},   {-0.0f, -0.0f},
                      {0.0f, -1.0f}, {-0.0f, -1.0f}, {1.0f, 0.0f},    {-1.0f, 0.0f},
                      {kInf, kInf},  {-kInf, kInf},  {kInf, -kInf},   {3.0f, kInf},
                      {3.0f, -kInf}, {kInf, 2.0f},   {1e-30f, 1e30f}, {-1e30f, 1e-30f}};
    for (const auto& c : atan2Cases) {
        SCOPED_TRACE(testing::Message() << "atan2(" << c.y << ", " << c.x << ")");
        EXPECT_EQ(Bits(simmath::Atan2(c.y, c.x)), Bits(std::atan2(c.y, c.x)));
    }
    EXPECT_TRUE(std::isnan(simmath::Atan2(kNaN, 1.0f)));
    for (float x : {0.0f, -0.0f, 1e-30f, -1e-30f}) {
        EXPECT_EQ(Bits(simmath::Sin(x)), Bits(x)) << "sin of a tiny angle is the angle";
    }
    EXPECT_EQ(simmath::Cos(0.0f), 1.0f);
    for (float x : {kNaN, kInf, -kInf}) {
        EXPECT_TRUE(std::isnan(simmath::Sin(x)));
        EXPECT_TRUE(std::isnan(simmath::Cos(x)));
    }
    for (float x : {0.3f, 2.0f, 17.5f}) {
        EXPECT_EQ(simmath::Sin(-x), -simmath::Sin(x)) << "sine is odd";
        EXPECT_EQ(simmath::Cos(-x), simmath::Cos(x)) << "cosine is even";
    }
    EXPECT_EQ(simmath::Pow(0.9f, 0.0f), 1.0f);
    EXPECT_EQ(simmath::Pow(1.0f, 1e9f), 1.0f);
    EXPECT_EQ(simmath::Pow(0.0f, 2.0f), 0.0f);
    EXPECT_EQ(simmath::Pow(0.5f, 3.0f), 0.125f);
    // An hour's frame raises a decay to the power 216000: it dies away to nothing.
    EXPECT_EQ(simmath::Pow(0.9f, 216000.0f), 0.0f);
    EXPECT_TRUE(std::isnan(simmath::Pow(-0.5f, 0.5f)));
}

// The bits every platform must produce; a change here changes every kept run.
TEST(SimMath, TheSameBitsAsEver) {
    const struct {
        float x;
        std::uint32_t sine, cosine;
    } angles[] = {
        {0.5f, 0x3EF57744u, 0x3F60A940u},        {-1.25f, 0xBF72F0A8u, 0x3EA171EFu},
        {3.14159274f, 0xB3BBBD2Eu, 0xBF800000u}, {100.0f, 0xBF01A12Eu, 0x3F5CC0EEu},
        {12345.6777f, 0xBF344B08u, 0x3F35BE20u}, {1e-8f, 0x322BCC77u, 0x3F800000u},
    };
    for (const auto& c : angles) {
        EXPECT_EQ(Bits(simmath::Sin(c.x)), c.sine) << c.x;
        EXPECT_EQ(Bits(simmath::Cos(c.x)), c.cosine) << c.x;
    }
    const struct {
        float a, b;
        std::uint32_t bits;
    } atan2s[] = {{1.0f, 1.0f, 0x3F490FDBu},
                  {-3.0f, 0.5f, 0xBFB3EC43u},
                  {0.25f, -7.0f, 0x4046C6F6u},
                  {-2.0f, -2.5f, 0xC01DE0E6u},
                  {0.001f, 4000.0f, 0x348637BDu}};
    for (const auto& c : atan2s) EXPECT_EQ(Bits(simmath::Atan2(c.a, c.b)), c.bits);
    const struct {
        float base, exponent;
        std::uint32_t bits;
    } powers[] = {{0.9f, 1.0f, 0x3F666666u},
                  {0.9f, 0.5f, 0x3F72DCE8u},
                  {0.99f, 2.4f, 0x3F79E622u},
                  {0.5f, 3.0f, 0x3E000000u}};
    for (const auto& c : powers) EXPECT_EQ(Bits(simmath::Pow(c.base, c.exponent)), c.bits);
}

}  // namespace
