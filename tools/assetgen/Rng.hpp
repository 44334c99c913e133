// A tiny seeded random generator (xorshift32). The standard library's distributions may
// differ between implementations; this one gives the same numbers everywhere, so every
// build writes the same bytes.
#pragma once

#include <cstdint>

class Rng {
public:
    explicit Rng(uint32_t seed) : state(seed != 0 ? seed : 0x9e3779b9u) {}

    uint32_t NextBits() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Uniform in [0, 1).
    float Unit() { return (NextBits() >> 8) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1).
    float Signed() { return Unit() * 2.0f - 1.0f; }
    float Range(float low, float high) { return low + (high - low) * Unit(); }
    // Uniform whole number in [low, high].
    int Between(int low, int high) {
        return low + static_cast<int>(NextBits() % static_cast<uint32_t>(high - low + 1));
    }

private:
    uint32_t state;
};
