// The loudest moments the game can make, from the generated files: every sound that can
// be heard at once, each at the volume the game plays it. raylib adds them up and plays a
// centred sound at 0.6875 of its level on each channel (its pan law), so the worst a moment
// can reach is that share of the sum of its sounds' peaks; it must stay at or under -1 dBFS.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "AssetTestSupport.hpp"

namespace {

constexpr float kCentredGain = 0.6875f;
constexpr float kLimitDbfs = -1.0f;

struct Moment {
    const char* what;
    std::vector<std::string> sounds;  // all at full volume: the game turns none down
};

// The fighter's loops (engine and gun) and the combat music play all through a run; the
// menu has its own music and the click. A run's effects come in any order, so a moment is
// the loops, the music and the effects that can overlap.
const Moment kMoments[] = {
    {"menu: the theme and a button click", {"wave.ogg", "click.ogg"}},
    {"play begins: the confirm over an intro message, the engine and the combat music",
     {"random.ogg", "enter.ogg", "fighter_engine.ogg", "music.ogg"}},
    {"firing as a missile launches, another hits and a third is dodged",
     {"music.ogg", "fighter_engine.ogg", "gun.ogg", "launched.ogg", "hit.ogg", "boom_small.ogg"}},
    {"firing as a target ship goes down (its last bullet rings), a missile launches and "
     "another hits",
     {"music.ogg", "fighter_engine.ogg", "gun.ogg", "launched.ogg", "hit.ogg",
      "target_destroyed.ogg", "target_hit3.ogg"}},
    {"the last life lost: the hit, the big explosion, the score ticker, a launch",
     {"hit.ogg", "large_explosion.ogg", "scoring.ogg", "launched.ogg"}},
};

float Dbfs(float level) {
    return 20.0f * std::log10(level);
}

TEST(MixHeadroom, NoMomentOfTheGamePeaksOverMinusOneDbfs) {
    for (const Moment& moment : kMoments) {
        SCOPED_TRACE(moment.what);
        float sum = 0.0f;
        std::string parts;
        for (const std::string& file : moment.sounds) {
            const Audio audio = LoadAudio(file);
            ASSERT_GT(audio.Frames(), 0u) << file << " is not decodable";
            sum += PeakOf(audio);
            char part[64];
            std::snprintf(part, sizeof part, " %s %.1f", file.c_str(), Dbfs(PeakOf(audio)));
            parts += part;
        }
        const float worst = Dbfs(kCentredGain * sum);
        std::printf("%-78s %6.2f dBFS:%s\n", moment.what, worst, parts.c_str());
        EXPECT_LE(worst, kLimitDbfs);
    }
}

}  // namespace
