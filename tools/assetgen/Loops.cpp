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
constexpr float kEnginePeak = 0.3f;
constexpr int kShotsPerLoop = 8;
constexpr double kShotSeconds = 0.05;
constexpr float kGunPeak = 0.7f;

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

Samples GunShot(Rng& rng, uint32_t seed) {
    const float variation = rng.Range(0.92f, 1.08f);
    Samples shot;
    Voice crack = SteadyVoice(Waveform::Noise, kWhiteNoiseHz, 0.002, 0.8f * variation);
    crack.envelope.decay = 0.035f;
    crack.envelope.sustain = 0.0f;
    crack.envelope.attack = 0.0005f;
    crack.envelope.release = 0.005f;
    crack.seconds = 0.04f;
    crack.lowpassHz = 6000.0f * variation;
    crack.lowpassEndHz = 1500.0f;
    crack.seed = seed;
    AddVoice(shot, crack, 0.0);
    Voice thump = crack;
    thump.wave = Waveform::Sine;
    thump.startHz = 180.0f * variation;
    thump.endHz = 60.0f;
    thump.lowpassHz = 0.0f;
    thump.gain = 0.7f;
    AddVoice(shot, thump, 0.0);
    Voice action = thump;
    action.wave = Waveform::Square;
    action.startHz = action.endHz = 95.0f;
    action.seconds = 0.02f;
    action.envelope.decay = 0.02f;
    action.gain = 0.2f;
    AddVoice(shot, action, 0.0);
    return shot;
}

}  // namespace

Samples MakeEngineLoop() {
    // Every tone completes whole cycles in two seconds, and the noise is cross-faded,
    // so the drone has no seam.
    const double recordSeconds = kEngineSeconds + kEngineCrossfadeSeconds;
    Samples drone;
    Voice body = SteadyVoice(Waveform::Saw, 55.0f, recordSeconds, 0.5f);
    body.lowpassHz = body.lowpassEndHz = 500.0f;
    AddVoice(drone, body, 0.0);
    Voice sub = SteadyVoice(Waveform::Square, 27.5f, recordSeconds, 0.35f);
    sub.lowpassHz = sub.lowpassEndHz = 200.0f;
    AddVoice(drone, sub, 0.0);
    AddVoice(drone, SteadyVoice(Waveform::Sine, 1320.0f, recordSeconds, 0.06f), 0.0);
    AddVoice(drone, SteadyVoice(Waveform::Sine, 1980.0f, recordSeconds, 0.025f), 0.0);
    Voice roar = SteadyVoice(Waveform::Noise, kWhiteNoiseHz, recordSeconds, 0.35f);
    roar.lowpassHz = roar.lowpassEndHz = 1800.0f;
    roar.highpassHz = 200.0f;
    roar.seed = 51;
    AddVoice(drone, roar, 0.0);
    Voice rumble = SteadyVoice(Waveform::Noise, 40.0f, recordSeconds, 0.4f);
    rumble.lowpassHz = rumble.lowpassEndHz = 150.0f;
    rumble.seed = 52;
    AddVoice(drone, rumble, 0.0);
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
    NormalizePeak(loop, kGunPeak);
    return loop;
}

std::vector<MusicAsset> MakeAllMusic() {
    std::vector<MusicAsset> music;
    music.push_back({"wave.ogg", MakeMenuMusic(), true});
    music.push_back({"music.ogg", MakeCombatMusic(), true});
    music.push_back({"fighter_engine.ogg", {MakeEngineLoop(), {}}, false});
    music.push_back({"gun.ogg", {MakeGunLoop(), {}}, false});
    return music;
}
