// A small synthesizer for the game's sounds and music: one voice is an oscillator
// (square, saw, triangle, sine or noise) with a pitch slide, vibrato, an ADSR envelope
// and a low-pass filter sweep. Everything renders to 44.1 kHz float samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kSampleRate = 44100;

using Samples = std::vector<float>;

enum class Waveform { Square, Saw, Triangle, Sine, Noise };

struct Envelope {
    float attack = 0.002f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;

    // Loudness at time t of a note held for `held` seconds before its release starts.
    float Level(float t, float held) const;
};

struct Voice {
    Waveform wave = Waveform::Square;
    float seconds = 0.2f;  // how long the note is held; the release follows
    float startHz = 440.0f;
    float endHz = 440.0f;        // reached after slideSeconds on an exponential glide
    float slideSeconds = -1.0f;  // < 0: slide over the whole sound
    float duty = 0.5f;           // pulse width of the square
    float vibratoHz = 0.0f;
    float vibratoSemitones = 0.0f;
    Envelope envelope;
    float lowpassHz = 0.0f;     // 0: no filter
    float lowpassEndHz = 0.0f;  // 0: the same as lowpassHz
    float resonance = 0.7f;     // filter Q; higher rings at the cutoff
    float highpassHz = 0.0f;    // 0: no filter
    float gain = 1.0f;
    uint32_t seed = 1;  // noise seed

    float TotalSeconds() const { return seconds + envelope.release; }
};

// Renders the voice alone, from its first sample to the end of its release.
Samples RenderVoice(const Voice& voice);

// Mixes the voice into the buffer starting at the given second; the buffer grows to fit.
void AddVoice(Samples& buffer, const Voice& voice, double startSeconds);
// Mixes src into the buffer at the given sample offset; the buffer grows to fit.
void MixInto(Samples& buffer, const Samples& src, size_t offset, float gain = 1.0f);
// Mixes src into a looping buffer: what runs past the end comes round to the start.
void MixIntoLoop(Samples& loop, const Samples& src, size_t offset, float gain = 1.0f);

float Peak(const Samples& samples);
// Scales the samples so that their largest magnitude is the given level.
void NormalizePeak(Samples& samples, float peak);
// Short fades at both ends so a sound never starts or stops with a click.
void FadeEdges(Samples& samples, float fadeInSeconds, float fadeOutSeconds);

double SecondsToSamples(double seconds);
float SemitonesToRatio(float semitones);
