// The benchmarks' busiest run: once entered and topped up every frame, it stays at its
// peak at any frame rate, up to the thousand-odd frames a second of a loop with no limiter.
#include <gtest/gtest.h>

#include <string>

#include "FakeRaylib.hpp"
#include "GameTestSupport.hpp"
#include "PeakLoad.hpp"
#include "app/Game.hpp"
#include "entities/Fighter.hpp"
#include "entities/TargetShip.hpp"
#include "gameplay/GameplayScene.hpp"
#include "scene/SceneRegistry.hpp"

namespace {

constexpr float kSecondsHeld = 10.0f;

class PeakLoadRun : public RunningGame, public ::testing::WithParamInterface<int> {
protected:
    void BeforeStart() override {
        fake::state().frameTime = 1.0f / static_cast<float>(GetParam());
        fake::state().logStrings = false;
    }

    static void PutTargetShipOnTheFighter() {
        auto* scene = static_cast<GameplayScene*>(FindScene("GameplayScene"));
        auto* ships = scene->FindGameObject<BossManager>("BossEngage");
        const auto* fighter = scene->FindGameObject<Fighter>("playerFighter");
        ASSERT_TRUE(ships && ships->target && fighter);
        ships->target->transform.translation = fighter->transform.translation;
    }
};

// The ship starts where the gun's thirty bullets would shoot it down within a frame.
// It starts smoking in its own first update, so the first frame is not yet at peak.
TEST_P(PeakLoadRun, StaysAtPeakFrameAfterFrameAndTheScoreKeepsMoving) {
    PeakLoad::Enter();
    PutTargetShipOnTheFighter();
    const int startScore = PeakLoad::Describe().score;
    const int frames = static_cast<int>(kSecondsHeld * static_cast<float>(GetParam()));
    for (int frame = 0; frame < frames; ++frame) {
        PeakLoad::Hold();
        const PeakLoad::Counts counts = PeakLoad::Describe();
        if (frame > 0 && !PeakLoad::AtPeak(counts)) {
            FAIL() << "frame " << frame << ": " << PeakLoad::Summary(counts);
        }
        RunFrame();
    }
    EXPECT_GT(PeakLoad::Describe().score, startScore);
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, PeakLoadRun, ::testing::Values(30, 60, 144, 1000),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "fps";
                         });

}  // namespace
