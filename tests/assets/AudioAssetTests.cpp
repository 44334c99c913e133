// The generated sounds and music streams, decoded as the game decodes them: lengths that
// suit how the game plays them, no clipping, music under the effects, loops that join
// without a click, and a gun loop that fires twenty shots a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AssetTestSupport.hpp"

namespace {

constexpr unsigned kSampleRate = 44100;
constexpr float kMinusOneDecibel = 0.891f;

struct SoundCase {
    std::string file;
    float minSeconds;
    float maxSeconds;
};

// The proximity beep repeats up to five times a second; the score ticker runs while the
// final score counts up for two seconds; the UI click must be over at once.
const SoundCase kSoundCases[] = {
    {"hit.ogg", 0.2f, 2.0f},
    {"random.ogg", 0.1f, 1.5f},
    {"clash.ogg", 0.1f, 2.0f},
    {"launched.ogg", 0.3f, 2.5f},
    {"boom_small.ogg", 0.2f, 2.0f},
    {"alert.ogg", 0.2f, 2.0f},
    {"beep.ogg", 0.02f, 0.15f},
    {"enter.ogg", 0.05f, 1.0f},
    {"large_explosion.ogg", 1.0f, 4.0f},
    {"flare.ogg", 0.3f, 2.5f},
    {"target_destroyed.ogg", 1.5f, 5.0f},
    {"scoring.ogg", 1.8f, 2.6f},
    {"new_hiscore.ogg", 0.5f, 3.0f},
    {"target_hit1.ogg", 0.05f, 0.8f},
    {"target_hit2.ogg", 0.05f, 0.8f},
    {"target_hit3.ogg", 0.05f, 0.8f},
    {"target_hit4.ogg", 0.05f, 0.8f},
    {"click.ogg", 0.01f, 0.1f},
};

float Median(std::vector<float> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Mean size of one sample step over the frames [from, to) of a channel.
float MeanStep(const Audio& audio, unsigned channel, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t f = from + 1; f < to; ++f) {
        sum += std::fabs(audio.Sample(f, channel) - audio.Sample(f - 1, channel));
    }
    return static_cast<float>(sum / (to - from - 1));
}

float RmsOfFrames(const Audio& audio, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t f = from; f < to; ++f) sum += audio.Sample(f, 0) * audio.Sample(f, 0);
    return static_cast<float>(std::sqrt(sum / (to - from)));
}

}  // namespace

TEST(AudioAssets, EverySoundIsMono44kHzAndAsLongAsItsUseAllows) {
    ASSERT_EQ(std::size(kSoundCases), SoundFiles().size());
    for (const SoundCase& c : kSoundCases) {
        SCOPED_TRACE(c.file);
        const Audio audio = LoadAudio(c.file);
        ASSERT_GT(audio.Frames(), 0u) << "not decodable";
        EXPECT_EQ(audio.sampleRate, kSampleRate);
        EXPECT_EQ(audio.channels, 1u);
        EXPECT_GE(audio.Seconds(), c.minSeconds);
        EXPECT_LE(audio.Seconds(), c.maxSeconds);
    }
}

// The game opens these as streams that loop. The menu and combat music are long stereo
// pieces; the engine is a short drone; the gun loop holds whole shots of 0.05 s each,
// the fighter's fire interval.
TEST(AudioAssets, MusicStreamsOpenAsLoopsOfTheirShape) {
    for (const std::string& file : MusicFiles()) {
        SCOPED_TRACE(file);
        Music stream = LoadMusicStream(ResourcePath(file).c_str());
        EXPECT_TRUE(IsMusicValid(stream));
        EXPECT_TRUE(stream.looping);
        EXPECT_EQ(stream.frameCount, LoadAudio(file).Frames());
        UnloadMusicStream(stream);
    }
    for (const std::string file : {"music.ogg", "wave.ogg"}) {
        SCOPED_TRACE(file);
        const Audio music = LoadAudio(file);
        EXPECT_EQ(music.channels, 2u);
        EXPECT_EQ(music.sampleRate, kSampleRate);
        EXPECT_GE(music.Seconds(), 45.0f);
    }
    const Audio engine = LoadAudio("fighter_engine.ogg");
    EXPECT_NEAR(engine.Seconds(), 2.0f, 0.5f);
    const Audio gun = LoadAudio("gun.ogg");
    const size_t shotFrames = kSampleRate / 20;
    ASSERT_GT(gun.Frames(), 0u);
    EXPECT_EQ(gun.Frames() % shotFrames, 0u);
}

TEST(AudioAssets, NothingClipsAndTheMusicSitsUnderTheEffects) {
    std::vector<float> effectLoudness;
    for (const std::string& file : SoundFiles()) {
        const Audio audio = LoadAudio(file);
        EXPECT_LE(PeakOf(audio), kMinusOneDecibel) << file;
        effectLoudness.push_back(RmsOf(audio));
    }
    for (const std::string& file : MusicFiles()) {
        EXPECT_LE(PeakOf(LoadAudio(file)), kMinusOneDecibel) << file;
    }
    const float typicalEffect = Median(effectLoudness);
    for (const std::string file : {"music.ogg", "wave.ogg"}) {
        const float loudness = RmsOf(LoadAudio(file));
        EXPECT_GT(loudness, 0.01f) << file << " is nearly silent";
        EXPECT_LT(loudness, typicalEffect) << file;
    }
}

// A loop restarts by jumping from its last sample to its first: that step must be no
// bigger than the steps the sound takes around it, or it clicks once a loop.
TEST(AudioAssets, LoopsJoinWithoutAClick) {
    constexpr size_t kNeighbourhood = 64;
    for (const std::string& file : MusicFiles()) {
        const Audio audio = LoadAudio(file);
        ASSERT_GT(audio.Frames(), 2 * kNeighbourhood) << file;
        const size_t last = audio.Frames() - 1;
        for (unsigned channel = 0; channel < audio.channels; ++channel) {
            SCOPED_TRACE(file + " channel " + std::to_string(channel));
            const float seam = std::fabs(audio.Sample(0, channel) - audio.Sample(last, channel));
            const float around =
                std::max(MeanStep(audio, channel, 0, kNeighbourhood),
                         MeanStep(audio, channel, last - kNeighbourhood, last + 1));
            EXPECT_LE(seam, 4.0f * around + 0.005f);
        }
    }
}

// Every 0.05 s slot of the gun loop opens with a shot: its first 5 ms are far louder
// than the ring-out at the end of the slot.
TEST(AudioAssets, GunLoopFiresTwentyShotsASecond) {
    const Audio gun = LoadAudio("gun.ogg");
    const size_t slot = kSampleRate / 20;
    const size_t attack = kSampleRate / 200;
    ASSERT_GE(gun.Frames(), slot);
    for (size_t start = 0; start + slot <= gun.Frames(); start += slot) {
        SCOPED_TRACE("shot at frame " + std::to_string(start));
        EXPECT_GT(RmsOfFrames(gun, start, start + attack),
                  3.0f * RmsOfFrames(gun, start + slot - 3 * attack, start + slot));
    }
}
