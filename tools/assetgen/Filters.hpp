// The synthesizer's filters: a state-variable filter that stays stable while its cutoff
// sweeps, and one-pole low- and high-pass filters for gentle colouring.
#pragma once

#include <cmath>

class StateVariableFilter {
public:
    struct Outputs {
        float low, band, high;
    };

    // Only the coefficients change here, the integrator states carry on, so the cutoff can sweep
    // mid-sound. q must be above zero.
    void SetCutoff(float cutoffHz, float q, float sampleRate) {
        // The tangent below blows up at half the sample rate; at 48000 Hz the cap is 21600.
        const float limited = std::fmin(cutoffHz, sampleRate * 0.45f);
        const float g = std::tan(3.14159265f * limited / sampleRate);
        k = 1.0f / q;
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }

    Outputs Process(float input) {
        const float v3 = input - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        return {v2, v1, input - k * v1 - v2};
    }

private:
    // Until SetCutoff runs, these defaults send the input to high and leave low and band at zero.
    float k = 1.0f, a1 = 1.0f, a2 = 0.0f, a3 = 0.0f;
    float ic1 = 0.0f;
    float ic2 = 0.0f;
};

class OnePole {
public:
    OnePole(float cutoffHz, float sampleRate)
        : coefficient(1.0f - std::exp(-2.0f * 3.14159265f * cutoffHz / sampleRate)) {}

    float LowPass(float input) {
        state += coefficient * (input - state);
        return state;
    }
    // Advances the same state as LowPass, so calling both for one sample steps the filter twice.
    float HighPass(float input) { return input - LowPass(input); }

private:
    float coefficient;
    float state = 0.0f;
};
