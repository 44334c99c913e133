// Builders for voices that read like a synthesizer patch sheet:
// Filtered(Note(Waveform::Saw, hz, held, Shape(0.01f, 0.2f, 0.6f, 0.1f), 0.5f), 1200, 400).
#pragma once

#include <cstdint>

#include "Synth.hpp"

// Noise at this written pitch changes value every sample: white noise.
constexpr float kWhiteNoiseHz = 3000.0f;

inline Envelope Shape(float attack, float decay, float sustain, float release) {
    Envelope envelope;
    envelope.attack = attack;
    envelope.decay = decay;
    envelope.sustain = sustain;
    envelope.release = release;
    return envelope;
}

// Struck or exploding things: an instant attack and a decay to silence.
inline Envelope Strike(float decay) {
    return Shape(0.001f, decay, 0.0f, 0.01f);
}

// A voice gliding from one pitch to another over its whole length.
inline Voice Glide(Waveform wave, float seconds, float startHz, float endHz, Envelope envelope,
                   float gain) {
    Voice voice;
    voice.wave = wave;
    voice.seconds = seconds;
    voice.startHz = startHz;
    voice.endHz = endHz;
    voice.envelope = envelope;
    voice.gain = gain;
    return voice;
}

// A voice held at one pitch.
inline Voice Note(Waveform wave, float hz, float seconds, Envelope envelope, float gain) {
    return Glide(wave, seconds, hz, hz, envelope, gain);
}

inline Voice Filtered(Voice voice, float lowpassStart, float lowpassEnd, float resonance = 0.7f) {
    voice.lowpassHz = lowpassStart;
    voice.lowpassEndHz = lowpassEnd;
    voice.resonance = resonance;
    return voice;
}

inline Voice HighPassed(Voice voice, float cutoff) {
    voice.highpassHz = cutoff;
    return voice;
}

inline Voice Seeded(Voice voice, uint32_t seed) {
    voice.seed = seed;
    return voice;
}

inline Voice Detuned(Voice voice, float cents) {
    voice.startHz *= SemitonesToRatio(cents / 100.0f);
    voice.endHz *= SemitonesToRatio(cents / 100.0f);
    return voice;
}

inline Voice WithVibrato(Voice voice, float hz, float semitones) {
    voice.vibratoHz = hz;
    voice.vibratoSemitones = semitones;
    return voice;
}
