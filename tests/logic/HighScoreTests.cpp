// The best-score file at game over: what each kept file and run score lead to, byte for
// byte on the (in-memory) disk, and that a failed save or an unreadable file never costs
// the best score already kept.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FakeRaylib.hpp"
#include "gameplay/HighScore.hpp"

namespace {

using Bytes = std::vector<unsigned char>;

const std::string kKept = kBestScorePath;
const std::string kTemp = kBestScoreTempPath;

class HighScoreTest : public ::testing::Test {
protected:
    void SetUp() override { fake::Reset(); }

    static std::optional<Bytes> OnDisk(const std::string& path) {
        const auto it = fake::state().files.find(path);
        if (it == fake::state().files.end()) return std::nullopt;
        return it->second;
    }
};

TEST_F(HighScoreTest, GameOverComparesWithTheKeptBestAndKeepsTheBetterOne) {
    struct Case {
        const char* name;
        std::optional<Bytes> kept;  // none: no file
        int score;
        std::optional<Bytes> after;
        int shownBest;
        bool isNewHighScore;
    };
    const std::vector<Case> cases = {
        {"no file, 120 creates it", std::nullopt, 120, Bytes{0x78, 0, 0, 0}, 120, true},
        {"no file, 0 writes nothing", std::nullopt, 0, std::nullopt, 0, false},
        {"equal to 500 keeps it", Bytes{0xF4, 0x01, 0, 0}, 500, Bytes{0xF4, 0x01, 0, 0}, 500,
         false},
        {"lower than 500 keeps it", Bytes{0xF4, 0x01, 0, 0}, 490, Bytes{0xF4, 0x01, 0, 0}, 500,
         false},
        {"510 beats 500", Bytes{0xF4, 0x01, 0, 0}, 510, Bytes{0xFE, 0x01, 0, 0}, 510, true},
        {"8 bytes holding 1000 count as absent", Bytes{0xE8, 0x03, 0, 0, 0xE8, 0x03, 0, 0}, 10,
         Bytes{0x0A, 0, 0, 0}, 10, true},
        {"3 bytes count as absent", Bytes{0xE8, 0x03, 0}, 10, Bytes{0x0A, 0, 0, 0}, 10, true},
        {"stored -1 is beaten by 0", Bytes{0xFF, 0xFF, 0xFF, 0xFF}, 0, Bytes{0, 0, 0, 0}, 0, true},
        {"the lowest int is read signed", Bytes{0, 0, 0, 0x80}, -5, Bytes{0xFB, 0xFF, 0xFF, 0xFF},
         -5, true},
        {"all four bytes count", Bytes{0x15, 0xCD, 0x5B, 0x07}, 123456788,
         Bytes{0x15, 0xCD, 0x5B, 0x07}, 123456789, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::Reset();
        if (c.kept) fake::state().files[kKept] = *c.kept;

        const BestScoreUpdate update = UpdateBestScore(c.score);

        EXPECT_EQ(update.best, c.shownBest);
        EXPECT_EQ(update.isNewHighScore, c.isNewHighScore);
        EXPECT_EQ(update.saved, c.isNewHighScore);
        EXPECT_EQ(OnDisk(kKept), c.after);
        EXPECT_EQ(OnDisk(kTemp), std::nullopt) << "no temporary file is left behind";
        // The kept file is never written in place: only the temporary file is, then renamed.
        const std::vector<std::string> expectedWrites =
            c.isNewHighScore ? std::vector<std::string>{kTemp} : std::vector<std::string>{};
        EXPECT_EQ(fake::state().writeLog, expectedWrites);
    }
}

TEST_F(HighScoreTest, AFailedWriteOrRenameKeepsTheOldBestAndLogsAWarning) {
    for (std::set<std::string>* failing : {&fake::state().failWrites, &fake::state().failRenames}) {
        const bool writeFails = failing == &fake::state().failWrites;
        SCOPED_TRACE(writeFails ? "write fails" : "rename fails");
        fake::Reset();
        fake::state().files[kKept] = Bytes{0xF4, 0x01, 0, 0};
        failing->insert(writeFails ? kTemp : kKept);

        const BestScoreUpdate update = UpdateBestScore(900);

        // The screen still shows the new best; the disk keeps the old one, whole.
        EXPECT_EQ(update.best, 900);
        EXPECT_TRUE(update.isNewHighScore);
        EXPECT_FALSE(update.saved);
        EXPECT_EQ(OnDisk(kKept), (Bytes{0xF4, 0x01, 0, 0}));
        EXPECT_EQ(OnDisk(kTemp), std::nullopt);
        EXPECT_EQ(fake::state().warnings.size(), 1u);
    }
}

TEST_F(HighScoreTest, AFileThatExistsButCannotBeReadIsNeverOverwritten) {
    fake::state().files[kKept] = Bytes{0x10, 0x27, 0, 0};  // 10000, out of reach
    fake::state().failReads.insert(kKept);

    const BestScoreUpdate update = UpdateBestScore(120);

    // It reads as 0 for the screen, as an absent file would, but nothing is written.
    EXPECT_EQ(update.best, 120);
    EXPECT_TRUE(update.isNewHighScore);
    EXPECT_FALSE(update.saved);
    EXPECT_TRUE(fake::state().writeLog.empty());
    EXPECT_EQ(OnDisk(kKept), (Bytes{0x10, 0x27, 0, 0}));
    EXPECT_EQ(fake::state().warnings.size(), 1u);
}

// raylib reads an empty file as it reads one it cannot open: it may hide a best score, so
// it is left alone rather than replaced.
TEST_F(HighScoreTest, AnEmptyFileCannotBeToldFromAnUnreadableOneAndIsLeftAlone) {
    fake::state().files[kKept] = Bytes{};
    const BestScoreRead read = ReadBestScore();
    EXPECT_FALSE(read.readable);
    EXPECT_EQ(read.value, 0);
    UpdateBestScore(50);
    EXPECT_TRUE(fake::state().writeLog.empty());
    EXPECT_EQ(OnDisk(kKept), Bytes{});
}

TEST_F(HighScoreTest, ASavedBestReadsBackAsTheSameSignedValue) {
    for (int score : {0, 1, 75, 16777217, 2147483647, -1, -2147483647 - 1}) {
        SCOPED_TRACE(score);
        fake::Reset();
        ASSERT_TRUE(SaveBestScore(score));
        EXPECT_EQ(OnDisk(kKept)->size(), 4u);
        const BestScoreRead read = ReadBestScore();
        EXPECT_TRUE(read.readable);
        EXPECT_EQ(read.value, score);
    }
}

}  // namespace
