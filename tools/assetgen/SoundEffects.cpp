// The one-shot sounds, each a few synthesised layers mixed and levelled.
#include "SoundEffects.hpp"

#include <array>
#include <cmath>
#include <utility>

#include "Patches.hpp"

namespace {

// Levels are set for the mix, not for each sound alone: raylib adds up everything that
// plays, and the loudest moment of a run (gun, engine, combat music, a missile launch, a
// hit and an explosion at once) must stay under -1 dBFS.
// Effects that come one at a time over the loops.
constexpr float kEffectPeak = 0.45f;
// The impacts that pile up in a fight (missile hits and launches, explosions, bullets on
// armour): low peaks, saturated so they keep their punch.
constexpr float kImpactPeak = 0.22f;
constexpr float kBulletImpactPeak = 0.16f;
constexpr float kImpactDrive = 2.5f;
// Sounds that repeat quickly (the proximity beep, the UI click) and the dense square-wave
// signals, which sound much louder than their peak suggests, sit lower.
constexpr float kQuietPeak = 0.2f;
// The missile warning, a square-wave siren every few seconds of a run, lower still.
constexpr float kAlertPeak = 0.12f;

Samples Finish(Samples samples, float peak = kEffectPeak) {
    FadeEdges(samples, 0.001f, 0.02f);
    NormalizePeak(samples, peak);
    return samples;
}

// tanh saturation rounds off the first crack of an impact, so its body sits louder under
// the same peak.
Samples FinishImpact(Samples samples, float peak = kImpactPeak) {
    NormalizePeak(samples, 1.0f);
    const float scale = std::tanh(kImpactDrive);
    for (float& s : samples) s = std::tanh(kImpactDrive * s) / scale;
    return Finish(std::move(samples), peak);
}

// A burst of noise closing down from bright to dull over a low thump: every explosion.
void AddBlast(Samples& out, double at, float seconds, float brightness, float gain, uint32_t seed) {
    AddVoice(out,
             Seeded(Filtered(Glide(Waveform::Noise, 0.02f, kWhiteNoiseHz, kWhiteNoiseHz,
                                   Shape(0.001f, 0.05f, 0.6f, seconds), gain),
                             brightness, 90.0f),
                    seed),
             at);
    AddVoice(out,
             Glide(Waveform::Sine, 0.05f, 120.0f, 35.0f, Shape(0.001f, 0.1f, 0.7f, seconds * 0.8f),
                   gain * 0.9f),
             at);
}

Samples Hit() {
    Samples out;
    AddVoice(out, Glide(Waveform::Sine, 0.5f, 110.0f, 38.0f, Strike(0.45f), 1.0f), 0.0);
    AddVoice(
        out,
        Filtered(Glide(Waveform::Noise, 0.35f, kWhiteNoiseHz, kWhiteNoiseHz, Strike(0.3f), 0.8f),
                 5000.0f, 300.0f),
        0.0);
    AddVoice(out,
             Filtered(Glide(Waveform::Square, 0.25f, 210.0f, 170.0f, Strike(0.22f), 0.25f), 2500.0f,
                      800.0f),
             0.0);
    AddVoice(out,
             Seeded(Filtered(Glide(Waveform::Noise, 0.5f, 600.0f, 300.0f, Strike(0.45f), 0.6f),
                             1200.0f, 100.0f),
                    7),
             0.04);
    return FinishImpact(out);
}

// The run begins: a bright rising arpeggio with a soft whoosh under it.
Samples StartConfirm() {
    Samples out;
    const std::array<float, 4> notes = {523.25f, 659.26f, 783.99f, 1046.5f};
    for (size_t i = 0; i < notes.size(); ++i) {
        Voice note = Glide(Waveform::Square, 0.05f, notes[i], notes[i],
                           Shape(0.002f, 0.03f, 0.6f, 0.15f), 0.5f);
        note.duty = 0.25f;
        AddVoice(out, Filtered(note, 6000.0f, 3000.0f), 0.06 * i);
    }
    AddVoice(
        out,
        Glide(Waveform::Triangle, 0.1f, 2093.0f, 2093.0f, Shape(0.002f, 0.05f, 0.5f, 0.2f), 0.35f),
        0.24);
    AddVoice(out,
             HighPassed(Glide(Waveform::Noise, 0.2f, 800.0f, 3000.0f, Shape(0.1f, 0.1f, 0.5f, 0.1f),
                              0.15f),
                        1500.0f),
             0.0);
    return Finish(out);
}

// Clanging metal: inharmonic partials that die away at different rates.
Samples Clash() {
    Samples out;
    const std::array<float, 5> partials = {523.0f, 789.0f, 1187.0f, 1631.0f, 2213.0f};
    const std::array<float, 5> decays = {0.6f, 0.45f, 0.35f, 0.3f, 0.2f};
    for (size_t i = 0; i < partials.size(); ++i) {
        const Waveform wave = i % 2 == 0 ? Waveform::Sine : Waveform::Square;
        AddVoice(out,
                 Glide(wave, decays[i], partials[i], partials[i] * 0.98f, Strike(decays[i]),
                       wave == Waveform::Square ? 0.12f : 0.35f),
                 0.0);
    }
    AddVoice(
        out,
        HighPassed(Glide(Waveform::Noise, 0.06f, kWhiteNoiseHz, kWhiteNoiseHz, Strike(0.06f), 0.6f),
                   3000.0f),
        0.0);
    return Finish(out);
}

// Missile away: an ignition pop, a resonant whoosh opening up and a rocket rumble.
Samples Launched() {
    Samples out;
    AddVoice(
        out,
        Filtered(Glide(Waveform::Noise, 0.06f, kWhiteNoiseHz, kWhiteNoiseHz, Strike(0.06f), 0.8f),
                 3000.0f, 1000.0f),
        0.0);
    AddVoice(out,
             Seeded(Filtered(Glide(Waveform::Noise, 0.7f, kWhiteNoiseHz, kWhiteNoiseHz,
                                   Shape(0.15f, 0.3f, 0.6f, 0.5f), 0.9f),
                             300.0f, 5000.0f, 2.0f),
                    3),
             0.02);
    AddVoice(
        out,
        Filtered(Glide(Waveform::Saw, 0.7f, 70.0f, 110.0f, Shape(0.05f, 0.2f, 0.6f, 0.5f), 0.35f),
                 400.0f, 600.0f),
        0.02);
    return FinishImpact(out);
}

Samples BoomSmall() {
    Samples out;
    AddBlast(out, 0.0, 0.55f, 2500.0f, 1.0f, 11);
    AddVoice(out,
             Filtered(Glide(Waveform::Noise, 0.25f, 200.0f, 120.0f, Strike(0.25f), 0.3f), 1500.0f,
                      400.0f),
             0.02);
    return FinishImpact(out);
}

// Missile warning: two alternating tones, high-low-high-low.
Samples Alert() {
    Samples out;
    const std::array<float, 2> tones = {987.77f, 739.99f};
    for (int i = 0; i < 4; ++i) {
        Voice tone = Glide(Waveform::Square, 0.13f, tones[i % 2], tones[i % 2],
                           Shape(0.004f, 0.02f, 0.9f, 0.015f), 0.6f);
        AddVoice(out, Filtered(tone, 3000.0f, 3000.0f), 0.15 * i);
    }
    return Finish(out, kAlertPeak);
}

// The proximity blip repeats up to five times a second, so it is over in 80 ms.
Samples Beep() {
    Samples out;
    AddVoice(
        out,
        Glide(Waveform::Sine, 0.05f, 1400.0f, 1400.0f, Shape(0.002f, 0.02f, 0.7f, 0.03f), 0.8f),
        0.0);
    Voice edge =
        Glide(Waveform::Square, 0.05f, 1400.0f, 1400.0f, Shape(0.002f, 0.02f, 0.5f, 0.03f), 0.15f);
    AddVoice(out, Filtered(edge, 4000.0f, 4000.0f), 0.0);
    return Finish(out, kQuietPeak);
}

// A radio message arrives: two quick rising blips.
Samples Enter() {
    Samples out;
    Voice first =
        Glide(Waveform::Square, 0.06f, 880.0f, 880.0f, Shape(0.002f, 0.02f, 0.7f, 0.03f), 0.5f);
    first.duty = 0.25f;
    Voice second = first;
    second.startHz = second.endHz = 1318.5f;
    second.seconds = 0.1f;
    second.envelope.release = 0.08f;
    AddVoice(out, Filtered(first, 4000.0f, 4000.0f), 0.0);
    AddVoice(out, Filtered(second, 4000.0f, 4000.0f), 0.08);
    return Finish(out, kQuietPeak);
}

Samples LargeExplosion() {
    Samples out;
    AddBlast(out, 0.0, 1.9f, 3000.0f, 1.0f, 21);
    AddBlast(out, 0.25, 1.2f, 1800.0f, 0.6f, 22);
    AddBlast(out, 0.55, 1.0f, 1200.0f, 0.45f, 23);
    AddVoice(
        out,
        Filtered(Glide(Waveform::Noise, 0.2f, 150.0f, 60.0f, Shape(0.01f, 0.3f, 0.6f, 1.3f), 0.4f),
                 1500.0f, 300.0f),
        0.05);
    return FinishImpact(out);
}

// A decoy flare: a pop as it is fired, then the hiss and fizz of it burning.
Samples Flare() {
    Samples out;
    AddVoice(out, Glide(Waveform::Sine, 0.06f, 600.0f, 120.0f, Strike(0.06f), 0.9f), 0.0);
    AddVoice(out,
             Glide(Waveform::Noise, 0.012f, kWhiteNoiseHz, kWhiteNoiseHz, Strike(0.012f), 0.7f),
             0.0);
    AddVoice(out,
             HighPassed(Filtered(Glide(Waveform::Noise, 0.3f, kWhiteNoiseHz, kWhiteNoiseHz,
                                       Shape(0.02f, 0.1f, 0.7f, 1.0f), 0.5f),
                                 9000.0f, 4000.0f),
                        3000.0f),
             0.03);
    AddVoice(out,
             Seeded(Filtered(Glide(Waveform::Noise, 0.3f, 900.0f, 700.0f,
                                   Shape(0.02f, 0.1f, 0.6f, 0.8f), 0.2f),
                             5000.0f, 2000.0f),
                    5),
             0.03);
    return Finish(out);
}

// A target ship goes down: a long low rumble under a chain of secondary blasts.
Samples TargetDestroyed() {
    Samples out;
    AddVoice(out,
             Filtered(Glide(Waveform::Noise, 0.5f, kWhiteNoiseHz, kWhiteNoiseHz,
                            Shape(0.01f, 0.3f, 0.8f, 2.5f), 1.0f),
                      400.0f, 60.0f),
             0.0);
    AddVoice(out, Glide(Waveform::Sine, 0.4f, 55.0f, 22.0f, Shape(0.005f, 0.3f, 0.8f, 2.2f), 0.9f),
             0.0);
    const std::array<double, 4> blastTimes = {0.0, 0.3, 0.7, 1.1};
    for (size_t i = 0; i < blastTimes.size(); ++i) {
        AddBlast(out, blastTimes[i], 0.8f, 2200.0f - 400.0f * i, 0.7f - 0.12f * i,
                 31 + static_cast<uint32_t>(i));
    }
    AddVoice(out,
             Filtered(Glide(Waveform::Saw, 0.8f, 90.0f, 40.0f, Shape(0.3f, 0.3f, 0.6f, 1.0f), 0.2f),
                      300.0f, 200.0f),
             0.2);
    return FinishImpact(out);
}

// The final score counts up for two seconds: twenty ticks a second, climbing in pitch,
// and a bell at the end.
Samples ScoringTicker() {
    Samples out;
    constexpr int kTicks = 39;
    for (int i = 0; i < kTicks; ++i) {
        const float hz = 600.0f * SemitonesToRatio(16.0f * i / kTicks);
        Voice tick =
            Glide(Waveform::Square, 0.012f, hz, hz, Shape(0.001f, 0.005f, 0.6f, 0.02f), 0.45f);
        AddVoice(out, Filtered(tick, 5000.0f, 5000.0f), 0.05 * i);
    }
    AddVoice(
        out,
        Glide(Waveform::Triangle, 0.05f, 1568.0f, 1568.0f, Shape(0.002f, 0.05f, 0.5f, 0.25f), 0.6f),
        1.95);
    return Finish(out);
}

// A short brass-like fanfare: a triplet pick-up into a held, shimmering top chord.
Samples NewHighScore() {
    Samples out;
    struct Note {
        float hz;
        double at;
        float seconds;
    };
    const std::array<Note, 7> notes = {{{392.0f, 0.0, 0.07f},
                                        {523.25f, 0.09, 0.07f},
                                        {659.26f, 0.18, 0.07f},
                                        {783.99f, 0.27, 0.18f},
                                        {1046.5f, 0.5, 0.5f},
                                        {1318.5f, 0.5, 0.5f},
                                        {1568.0f, 0.5, 0.5f}}};
    for (const Note& note : notes) {
        Voice lead = Glide(Waveform::Square, note.seconds, note.hz, note.hz,
                           Shape(0.005f, 0.05f, 0.7f, 0.3f), 0.3f);
        if (note.seconds > 0.3f) {
            lead.vibratoHz = 6.0f;
            lead.vibratoSemitones = 0.15f;
        }
        AddVoice(out, Filtered(lead, 5000.0f, 2500.0f), note.at);
        Voice body = lead;
        body.wave = Waveform::Saw;
        body.startHz = body.endHz = note.hz / 2.0f;
        body.gain = 0.2f;
        AddVoice(out, Filtered(body, 2500.0f, 1500.0f), note.at);
    }
    return Finish(out);
}

// Bullets ringing off armour plate: each variant its own pitch and partial spacing.
Samples TargetHit(int variant) {
    const std::array<float, 4> bases = {330.0f, 415.0f, 262.0f, 523.0f};
    const std::array<std::array<float, 3>, 4> ratios = {{{1.48f, 2.09f, 2.71f},
                                                         {1.33f, 2.44f, 3.17f},
                                                         {1.61f, 2.26f, 3.52f},
                                                         {1.27f, 1.93f, 2.88f}}};
    const float base = bases[variant];
    Samples out;
    AddVoice(out, Glide(Waveform::Sine, 0.25f, base, base * 0.99f, Strike(0.25f), 0.5f), 0.0);
    for (size_t i = 0; i < ratios[variant].size(); ++i) {
        const float hz = base * ratios[variant][i];
        AddVoice(out,
                 Glide(Waveform::Sine, 0.18f - 0.04f * i, hz, hz, Strike(0.18f - 0.04f * i), 0.3f),
                 0.0);
    }
    AddVoice(out,
             Seeded(HighPassed(Glide(Waveform::Noise, 0.02f, kWhiteNoiseHz, kWhiteNoiseHz,
                                     Strike(0.02f), 0.6f),
                               2500.0f),
                    41 + static_cast<uint32_t>(variant)),
             0.0);
    AddVoice(out, Glide(Waveform::Sine, 0.08f, 160.0f, 90.0f, Strike(0.08f), 0.5f), 0.0);
    return FinishImpact(out, kBulletImpactPeak);
}

Samples Click() {
    Samples out;
    AddVoice(out, Glide(Waveform::Square, 0.008f, 1800.0f, 1200.0f, Strike(0.008f), 0.5f), 0.0);
    AddVoice(out, Glide(Waveform::Sine, 0.015f, 700.0f, 500.0f, Strike(0.015f), 0.6f), 0.0);
    AddVoice(
        out,
        HighPassed(Glide(Waveform::Noise, 0.01f, kWhiteNoiseHz, kWhiteNoiseHz, Strike(0.01f), 0.4f),
                   2000.0f),
        0.0);
    return Finish(out, kQuietPeak);
}

}  // namespace

std::vector<SoundAsset> MakeAllSounds() {
    std::vector<SoundAsset> sounds;
    sounds.push_back({"hit.ogg", Hit()});
    sounds.push_back({"random.ogg", StartConfirm()});
    sounds.push_back({"clash.ogg", Clash()});
    sounds.push_back({"launched.ogg", Launched()});
    sounds.push_back({"boom_small.ogg", BoomSmall()});
    sounds.push_back({"alert.ogg", Alert()});
    sounds.push_back({"beep.ogg", Beep()});
    sounds.push_back({"enter.ogg", Enter()});
    sounds.push_back({"large_explosion.ogg", LargeExplosion()});
    sounds.push_back({"flare.ogg", Flare()});
    sounds.push_back({"target_destroyed.ogg", TargetDestroyed()});
    sounds.push_back({"scoring.ogg", ScoringTicker()});
    sounds.push_back({"new_hiscore.ogg", NewHighScore()});
    for (int i = 0; i < 4; ++i) {
        sounds.push_back({"target_hit" + std::to_string(i + 1) + ".ogg", TargetHit(i)});
    }
    sounds.push_back({"click.ogg", Click()});
    return sounds;
}
