// Voice rendering: band-limited oscillators, envelope, filters and mixing helpers.
#include "Synth.hpp"

#include <algorithm>
#include <cmath>

#include "Filters.hpp"
#include "Rng.hpp"

namespace {

constexpr float kTwoPi = 6.28318531f;

// Smooths the jump of a square or saw wave over one sample on each side, which removes
// most of the aliasing that makes naive square waves sound harsh.
float PolyBlep(float phase, float increment) {
    if (phase < increment) {
        const float t = phase / increment;
        return t + t - t * t - 1.0f;
    }
    if (phase > 1.0f - increment) {
        const float t = (phase - 1.0f) / increment;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

class Oscillator {
public:
    Oscillator(Waveform wave, uint32_t seed) : wave(wave), rng(seed), noiseValue(rng.Signed()) {}

    float Next(float hz, float duty) {
        // Tones stop at the Nyquist limit; noise may change value as often as every sample.
        const float limit = wave == Waveform::Noise ? 1.0f : 0.5f;
        const float increment = std::fmin(hz / kSampleRate, limit);
        const float value = Sample(increment, duty);
        phase += increment;
        if (phase >= 1.0f) {
            phase -= 1.0f;
            noiseValue = rng.Signed();
        }
        return value;
    }

private:
    float Sample(float increment, float duty) const {
        switch (wave) {
            case Waveform::Square: {
                float value = phase < duty ? 1.0f : -1.0f;
                value += PolyBlep(phase, increment);
                value -= PolyBlep(std::fmod(phase + 1.0f - duty, 1.0f), increment);
                return value;
            }
            case Waveform::Saw:
                return 2.0f * phase - 1.0f - PolyBlep(phase, increment);
            case Waveform::Triangle:
                return 1.0f - 4.0f * std::fabs(phase - 0.5f);
            case Waveform::Sine:
                return std::sin(kTwoPi * phase);
            case Waveform::Noise:
                return noiseValue;
        }
        return 0.0f;
    }

    Waveform wave;
    Rng rng;
    float phase = 0.0f;
    float noiseValue;
};

// Noise changes value once per cycle, so its "pitch" sets how bright it is; 16 changes
// per cycle of the written frequency put a 440 Hz noise at about 7 kHz.
constexpr float kNoiseRateFactor = 16.0f;

float Glide(float from, float to, float t) {
    return from == to ? from : from * std::pow(to / from, t);
}

// The voice's pitch at time t: its glide, then its vibrato.
float PitchAt(const Voice& voice, float slideSeconds, float t) {
    const float hz = Glide(voice.startHz, voice.endHz, std::fmin(t / slideSeconds, 1.0f));
    if (voice.vibratoSemitones == 0.0f) return hz;
    return hz * SemitonesToRatio(voice.vibratoSemitones * std::sin(kTwoPi * voice.vibratoHz * t));
}

// The low-pass cutoff glides over the whole sound.
float CutoffAt(const Voice& voice, float t) {
    const float end = voice.lowpassEndHz > 0.0f ? voice.lowpassEndHz : voice.lowpassHz;
    return Glide(voice.lowpassHz, end, t / voice.TotalSeconds());
}

// A sweeping cutoff is recomputed every so many samples: far too fast to hear as steps.
constexpr size_t kFilterUpdateInterval = 16;

}  // namespace

float Envelope::Level(float t, float held) const {
    auto heldLevel = [this](float time) {
        if (time < attack) return time / attack;
        if (time < attack + decay) return 1.0f - (1.0f - sustain) * (time - attack) / decay;
        return sustain;
    };
    if (t < held) return heldLevel(t);
    if (release <= 0.0f) return 0.0f;
    const float fromRelease = t - held;
    if (fromRelease >= release) return 0.0f;
    // Exponential-looking release: fast at first, then a soft tail.
    const float remaining = 1.0f - fromRelease / release;
    return heldLevel(held) * remaining * remaining;
}

Samples RenderVoice(const Voice& voice) {
    const size_t count = static_cast<size_t>(SecondsToSamples(voice.TotalSeconds()));
    Samples out(count);
    Oscillator oscillator(voice.wave, voice.seed);
    StateVariableFilter lowpass;
    OnePole highpass(std::fmax(voice.highpassHz, 1.0f), kSampleRate);
    const float slide = voice.slideSeconds > 0.0f ? voice.slideSeconds : voice.TotalSeconds();
    const float rateFactor = voice.wave == Waveform::Noise ? kNoiseRateFactor : 1.0f;
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        float value = oscillator.Next(PitchAt(voice, slide, t) * rateFactor, voice.duty);
        if (voice.lowpassHz > 0.0f) {
            if (i % kFilterUpdateInterval == 0) {
                lowpass.SetCutoff(CutoffAt(voice, t), voice.resonance, kSampleRate);
            }
            value = lowpass.Process(value).low;
        }
        if (voice.highpassHz > 0.0f) value = highpass.HighPass(value);
        out[i] = value * voice.envelope.Level(t, voice.seconds) * voice.gain;
    }
    return out;
}

void AddVoice(Samples& buffer, const Voice& voice, double startSeconds) {
    MixInto(buffer, RenderVoice(voice), static_cast<size_t>(SecondsToSamples(startSeconds)));
}

void MixInto(Samples& buffer, const Samples& src, size_t offset, float gain) {
    if (buffer.size() < offset + src.size()) buffer.resize(offset + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) buffer[offset + i] += src[i] * gain;
}

void MixIntoLoop(Samples& loop, const Samples& src, size_t offset, float gain) {
    for (size_t i = 0; i < src.size(); ++i) loop[(offset + i) % loop.size()] += src[i] * gain;
}

float Peak(const Samples& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

void NormalizePeak(Samples& samples, float peak) {
    const float current = Peak(samples);
    if (current <= 0.0f) return;
    for (float& s : samples) s *= peak / current;
}

void FadeEdges(Samples& samples, float fadeInSeconds, float fadeOutSeconds) {
    const size_t fadeIn =
        std::min(samples.size(), static_cast<size_t>(SecondsToSamples(fadeInSeconds)));
    const size_t fadeOut =
        std::min(samples.size(), static_cast<size_t>(SecondsToSamples(fadeOutSeconds)));
    for (size_t i = 0; i < fadeIn; ++i) samples[i] *= static_cast<float>(i) / fadeIn;
    for (size_t i = 0; i < fadeOut; ++i) {
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / fadeOut;
    }
}

double SecondsToSamples(double seconds) {
    return std::round(seconds * kSampleRate);
}

float SemitonesToRatio(float semitones) {
    return std::pow(2.0f, semitones / 12.0f);
}
