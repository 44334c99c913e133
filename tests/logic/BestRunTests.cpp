// The run that set the best score is kept as best-run.vlkreplay beside the last run, saved
// at the moment the best score is; a run that does not beat the best, or a best score that
// could not be kept, leaves the kept best run as it was.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "SavesOnTheFakeDisk.hpp"
#include "WholeRunSupport.hpp"

namespace {

constexpr const char* kScorePath = "resources/score.vlk";
constexpr const char* kLastRunPath = "resources/last-run.vlkreplay";
constexpr const char* kBestRunPath = "resources/best-run.vlkreplay";

using Bytes = std::vector<unsigned char>;

class BestRun : public WholeRun {
protected:
    // A run from the menu or the game-over screen that ends with this score.
    void PlayRunScoring(int score) {
        if (Current<GameOverState>()) {
            PlayAgain();
            for (int i = 0; i < 20 * 60 && Current<PrePlayState>(); ++i) {
                if (i % 2 == 0) fake::Tap(KEY_ENTER);
                Frame();
            }
        } else {
            StartPlay();
        }
        ASSERT_NE(Current<MainPlayState>(), nullptr);
        RunFor(0.5f);
        Session().score = score;
        LoseLastLife();
    }
    static const Bytes& File(const char* path) { return fake::state().files.at(path); }
    static bool Kept(const char* path) { return fake::state().files.count(path) > 0; }
};

TEST_F(BestRun, ANewBestKeepsTheRunAndARunBelowItLeavesItAlone) {
    PlayRunScoring(120);
    ASSERT_TRUE(Kept(kBestRunPath));
    EXPECT_EQ(File(kBestRunPath), File(kLastRunPath)) << "the best run is the run just lost";
    const Bytes best = File(kBestRunPath);

    PlayRunScoring(40);
    EXPECT_EQ(File(kBestRunPath), best);
    EXPECT_NE(File(kLastRunPath), best) << "the last run is still kept every time";

    PlayRunScoring(300);
    EXPECT_NE(File(kBestRunPath), best);
    EXPECT_EQ(File(kBestRunPath), File(kLastRunPath));
}

// A best run is never read for the best score: with the best-score file gone, the old best
// run stays until a new best replaces it.
TEST_F(BestRun, DeletingTheBestScoreLeavesTheBestRun) {
    PlayRunScoring(500);
    const Bytes best = File(kBestRunPath);
    fake::state().files.erase(kScorePath);
    ShutdownGame();
    InitGame();
    RunFrames(5);
    ASSERT_EQ(File(kBestRunPath), best);
    PlayRunScoring(30);
    EXPECT_NE(File(kBestRunPath), best) << "30 beats a best score that is no longer there";
}

struct KeptCase {
    const char* name;
    // What goes wrong at the second run, which beats the first.
    void (*breakTheDisk)();
    bool bestScoreKept;
};

void PrintTo(const KeptCase& c, std::ostream* os) {
    *os << c.name;
}

class BestRunNotSaved : public BestRun, public ::testing::WithParamInterface<KeptCase> {};

INSTANTIATE_TEST_SUITE_P(
    Failures, BestRunNotSaved,
    ::testing::Values(
        KeptCase{"TheBestRunsOwnSaveFails",
                 [] { fake::state().failWrites.insert(TemporaryFileOfTheNextSave(kBestRunPath)); },
                 true},
        // Shown as a new best on the screen, but not kept: nor is its run.
        KeptCase{"TheBestScoreCannotBeRead", [] { fake::state().failReads.insert(kScorePath); },
                 false}),
    [](const ::testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

TEST_P(BestRunNotSaved, TheOldBestRunStays) {
    PlayRunScoring(100);
    const Bytes best = File(kBestRunPath);
    const Bytes firstBest = File(kScorePath);
    GetParam().breakTheDisk();
    PlayRunScoring(900);
    EXPECT_EQ(File(kBestRunPath), best);
    EXPECT_NE(File(kLastRunPath), best) << "the last run is saved on its own";
    EXPECT_EQ(File(kScorePath) != firstBest, GetParam().bestScoreKept);
}

}  // namespace
