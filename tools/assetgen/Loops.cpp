// The fighter's two looping sounds. The engine is a two-second jet drone whose pitch
// the game varies between 0.5 and 1.5 with the speed; the gun is a rapid-fire loop of
// one shot every 0.05 s, matching the fighter's fire interval.
#include <cmath>

#include "Music.hpp"
#include "Patches.hpp"
#include "Rng.hpp"

namespace {

constexpr double kEngineSeconds = 2.0;
constexpr double kEngineCrossfadeSeconds = 0.25;
// The loops play all through a run, under the music and every effect: they sit low.
constexpr float kEnginePeak = 0.06f;
constexpr int kShotsPerLoop = 8;
constexpr double kShotSeconds = 0.05;
constexpr float kGunPeak = 0.11f;
// The shots are saturated: their cracks are rounded off, so the gun keeps its body at a
// low peak.
constexpr float kGunDrive = 2.0f;

// Full level from the first sample to the last.
Voice SteadyVoice(Waveform wave, float hz, double seconds, float gain) {
    return Note(wave, hz, static_cast<float>(seconds), Shape(0.0f, 0.0f, 1.0f, 0.0f), gain);
}

// Makes a loop of loopLength samples from a longer continuous recording: the part past
// the end is faded in over the start, so the last sample is followed by what really
// came after it.
Samples CrossfadeLoop(const Samples& recording, size_t loopLength, size_t fadeLength) {
    Samples loop(recording.begin(), recording.begin() + loopLength);
    for (size_t i = 0; i < fadeLength; ++i) {
        const float in = static_cast<float>(i) / fadeLength;
        loop[i] = recording[i] * in + recording[loopLength + i] * (1.0f - in);
    }
    return loop;
}

// A slow swell of the whole drone, four times a second: whole cycles in the loop.
void AddThrob(Samples& samples) {
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        samples[i] *= static_cast<float>(1.0 + 0.08 * std::sin(6.283185307 * 4.0 * t));
    }
}

// One shot: a bright crack of noise, a low thump and the clack of the action, each a
// little different from the shot before.
Samples GunShot(Rng& rng, uint32_t seed) {
    const float variation = rng.Range(0.92f, 1.08f);
    const Envelope snap = Shape(0.0005f, 0.035f, 0.0f, 0.005f);
    Samples shot;
    AddVoice(shot,
             Seeded(Filtered(Note(Waveform::Noise, kWhiteNoiseHz, 0.04f, snap, 0.8f * variation),
                             6000.0f * variation, 1500.0f),
                    seed),
             0.0);
    AddVoice(shot, Glide(Waveform::Sine, 0.04f, 180.0f * variation, 60.0f, snap, 0.7f), 0.0);
    AddVoice(shot, Note(Waveform::Square, 95.0f, 0.02f, Shape(0.0005f, 0.02f, 0.0f, 0.005f), 0.2f),
             0.0);
    return shot;
}

// A steady layer of the engine drone, low-passed at the given cutoff (0: unfiltered).
Voice DroneLayer(Waveform wave, float hz, float gain, float lowpassHz, uint32_t seed = 1) {
    const double seconds = kEngineSeconds + kEngineCrossfadeSeconds;
    return Seeded(Filtered(SteadyVoice(wave, hz, seconds, gain), lowpassHz, lowpassHz), seed);
}

}  // namespace

Samples MakeEngineLoop() {
    // Every tone completes whole cycles in two seconds, and the noise is cross-faded,
    // so the drone has no seam. Layers: the body, a sub rumble, the turbine whine, the
    // roar of the jet and a grainy rumble under it.
    Samples drone;
    AddVoice(drone, DroneLayer(Waveform::Saw, 55.0f, 0.5f, 500.0f), 0.0);
    AddVoice(drone, DroneLayer(Waveform::Square, 27.5f, 0.35f, 200.0f), 0.0);
    AddVoice(drone, DroneLayer(Waveform::Sine, 1320.0f, 0.06f, 0.0f), 0.0);
    AddVoice(drone, DroneLayer(Waveform::Sine, 1980.0f, 0.025f, 0.0f), 0.0);
    const Voice roar = DroneLayer(Waveform::Noise, kWhiteNoiseHz, 0.35f, 1800.0f, 51);
    AddVoice(drone, HighPassed(roar, 200.0f), 0.0);
    AddVoice(drone, DroneLayer(Waveform::Noise, 40.0f, 0.4f, 150.0f, 52), 0.0);
    AddThrob(drone);
    Samples loop = CrossfadeLoop(drone, static_cast<size_t>(SecondsToSamples(kEngineSeconds)),
                                 static_cast<size_t>(SecondsToSamples(kEngineCrossfadeSeconds)));
    NormalizePeak(loop, kEnginePeak);
    return loop;
}

Samples MakeGunLoop() {
    const size_t shotLength = static_cast<size_t>(SecondsToSamples(kShotSeconds));
    Samples loop(shotLength * kShotsPerLoop, 0.0f);
    Rng rng(61);
    for (int i = 0; i < kShotsPerLoop; ++i) {
        // A shot's ring-out that runs past the loop's end sounds under the first shot.
        MixIntoLoop(loop, GunShot(rng, 70 + static_cast<uint32_t>(i)), shotLength * i);
    }
    NormalizePeak(loop, 1.0f);
    const float scale = std::tanh(kGunDrive);
    for (float& s : loop) s = std::tanh(kGunDrive * s) / scale;
    NormalizePeak(loop, kGunPeak);
    return loop;
}

std::vector<MusicAsset> MakeAllMusic() {
    auto mono = [](Samples (*make)()) { return [make] { return StereoSamples{make(), {}}; }; };
    return {{"wave.ogg", true, MakeMenuMusic},
            {"music.ogg", true, MakeCombatMusic},
            {"fighter_engine.ogg", false, mono(MakeEngineLoop)},
            {"gun.ogg", false, mono(MakeGunLoop)}};
}
