// The best-score file at game over: what each kept file and run score lead to, byte for
// byte on the (in-memory) disk, and that a failed save, an unreadable file, a damaged file
// or a crash in the middle of a save never costs the best score already kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "FakeRaylib.hpp"
#include "SavesOnTheFakeDisk.hpp"
#include "storage/HighScore.hpp"

namespace {

using Bytes = std::vector<unsigned char>;

const std::string kKept = GetBestScoreLocation().path;
// A temporary file of an earlier save, beside the kept one.
const std::string kOldTemp = "resources/.score.vlk.a1B2c3";

// raylib reads an empty file as it reads one it cannot open, so the game asks the file
// system itself which of the two it has. The kept file is therefore put on a real disk
// too, in a private folder that is the working directory for the test.
class HighScoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        startedIn = std::filesystem::current_path();
        folder = std::filesystem::temp_directory_path() /
                 ("velkora-highscore-" +
                  std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "resources");
        std::filesystem::current_path(folder);
    }

    void TearDown() override {
        std::filesystem::current_path(startedIn);
        std::filesystem::remove_all(folder);
    }

    // The kept file as the game finds it: in raylib's files and on the disk.
    static void Keep(const Bytes& bytes) {
        fake::state().files[kKept] = bytes;
        std::ofstream(kKept, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    static std::optional<Bytes> OnDisk(const std::string& path) {
        const auto it = fake::state().files.find(path);
        if (it == fake::state().files.end()) return std::nullopt;
        return it->second;
    }

    // What the disk holds beside the kept file: temporary files left behind.
    static std::set<std::string> Beside() {
        std::set<std::string> paths;
        for (const auto& [path, bytes] : fake::state().files) {
            if (path != kKept) paths.insert(path);
        }
        return paths;
    }

    static bool StartsWith(const std::string& text, const std::string& start) {
        return text.rfind(start, 0) == 0;
    }

    std::filesystem::path startedIn;
    std::filesystem::path folder;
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
        {"an empty file counts as absent", Bytes{}, 10, Bytes{0x0A, 0, 0, 0}, 10, true},
        {"stored -1 is beaten by 0", Bytes{0xFF, 0xFF, 0xFF, 0xFF}, 0, Bytes{0, 0, 0, 0}, 0, true},
        {"the lowest int is read signed", Bytes{0, 0, 0, 0x80}, -5, Bytes{0xFB, 0xFF, 0xFF, 0xFF},
         -5, true},
        {"all four bytes count", Bytes{0x15, 0xCD, 0x5B, 0x07}, 123456788,
         Bytes{0x15, 0xCD, 0x5B, 0x07}, 123456789, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::Reset();
        std::filesystem::remove(kKept);
        if (c.kept) Keep(*c.kept);

        const BestScoreUpdate update = UpdateBestScore(c.score);

        EXPECT_EQ(update.best, c.shownBest);
        EXPECT_EQ(update.isNewHighScore, c.isNewHighScore);
        EXPECT_EQ(update.saved, c.isNewHighScore);
        EXPECT_EQ(OnDisk(kKept), c.after);
        EXPECT_EQ(Beside(), std::set<std::string>{}) << "no temporary file is left behind";
        // The kept file is never written in place: only a temporary file is, then renamed.
        const std::vector<std::string>& writes = fake::state().writeLog;
        EXPECT_EQ(writes.size(), c.isNewHighScore ? 1u : 0u);
        for (const std::string& written : writes) EXPECT_NE(written, kKept);
    }
}

TEST_F(HighScoreTest, AFailedWriteOrRenameKeepsTheOldBestAndLogsAWarning) {
    for (std::set<std::string>* failing : {&fake::state().failWrites, &fake::state().failRenames}) {
        const bool writeFails = failing == &fake::state().failWrites;
        SCOPED_TRACE(writeFails ? "write fails" : "rename fails");
        fake::Reset();
        Keep(Bytes{0xF4, 0x01, 0, 0});
        failing->insert(writeFails ? TemporaryFileOfTheNextSave(kKept) : kKept);

        const BestScoreUpdate update = UpdateBestScore(900);

        // The screen still shows the new best; the disk keeps the old one, whole.
        EXPECT_EQ(update.best, 900);
        EXPECT_TRUE(update.isNewHighScore);
        EXPECT_FALSE(update.saved);
        EXPECT_EQ(OnDisk(kKept), (Bytes{0xF4, 0x01, 0, 0}));
        EXPECT_EQ(Beside(), std::set<std::string>{});
        EXPECT_EQ(fake::state().warnings.size(), 1u);
    }
}

TEST_F(HighScoreTest, AFileThatExistsButCannotBeReadIsNeverOverwritten) {
    Keep(Bytes{0x10, 0x27, 0, 0});  // 10000, out of reach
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

// --- Damaged files ----------------------------------------------------------------------

struct GeneratedFile {
    std::string origin;
    Bytes bytes;
};

Bytes LittleEndianWords(std::uint32_t word, int length) {
    Bytes bytes;
    for (int i = 0; i < length; ++i)
        bytes.push_back(static_cast<unsigned char>(word >> (8 * (i % 4))));
    return bytes;
}

// Every length from 0 to 16 bytes: filled with one byte, with a telling 32-bit value
// repeated (so the first four bytes of a longer file hold a plausible best), and random.
std::vector<GeneratedFile> GenerateKeptFiles(unsigned seed) {
    const std::vector<unsigned char> fills = {0x00, 0xFF, 0x80, 0x7F, 0x01};
    const std::vector<std::uint32_t> words = {0x00000001, 0x0000007F, 0x00000080, 0x000001F4,
                                              0x00FFFFFF, 0x7FFFFFFF, 0x80000000, 0x80000001,
                                              0xFFFFFFFF, 0xFFFFFFFE, 0x01000000};
    constexpr int kRandomFilesPerLength = 150;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<GeneratedFile> files;
    for (int length = 0; length <= 16; ++length) {
        for (unsigned char fill : fills) {
            files.push_back({"every byte " + std::to_string(fill), Bytes(length, fill)});
        }
        for (std::uint32_t word : words) {
            files.push_back(
                {"repeated word " + std::to_string(word), LittleEndianWords(word, length)});
        }
        for (int i = 0; i < kRandomFilesPerLength; ++i) {
            Bytes bytes(length);
            for (unsigned char& b : bytes) b = static_cast<unsigned char>(byte(random));
            files.push_back({"random", bytes});
        }
    }
    return files;
}

std::string Hex(const Bytes& bytes) {
    std::string text;
    char digits[4];
    for (unsigned char b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X ", b);
        text += digits;
    }
    return text.empty() ? "(empty)" : text;
}

// What a kept file is worth, worked out apart from the game's decoding: four bytes are a
// two's complement little-endian number, any other length (none at all too) is no best.
BestScoreRead ExpectedRead(const Bytes& bytes) {
    if (bytes.size() != 4) return BestScoreRead{0, true};
    std::int64_t value = 0;
    for (int i = 3; i >= 0; --i) value = value * 256 + bytes[i];
    if (value >= (std::int64_t{1} << 31)) value -= std::int64_t{1} << 32;
    return BestScoreRead{static_cast<int>(value), true};
}

Bytes ExpectedBytesOf(int score) {
    std::int64_t value = score < 0 ? score + (std::int64_t{1} << 32) : score;
    Bytes bytes;
    for (int i = 0; i < 4; ++i, value /= 256)
        bytes.push_back(static_cast<unsigned char>(value % 256));
    return bytes;
}

TEST_F(HighScoreTest, EveryKeptFileOfUpTo16BytesReadsSafelyAndLeadsToTheRightBest) {
    constexpr unsigned kSeed = 20261215;
    std::mt19937 random(kSeed + 1);
    std::uniform_int_distribution<int> anyScore(INT_MIN, INT_MAX);
    const std::vector<GeneratedFile> files = GenerateKeptFiles(kSeed);
    ASSERT_GT(files.size(), 2000u);
    for (std::size_t index = 0; index < files.size(); ++index) {
        const GeneratedFile& file = files[index];
        const BestScoreRead expected = ExpectedRead(file.bytes);
        const int scores[] = {INT_MIN, -1, 0, 1, 510, INT_MAX, anyScore(random)};
        std::filesystem::remove(kKept);
        Keep(file.bytes);
        for (int score : scores) {
            SCOPED_TRACE("seed " + std::to_string(kSeed) + ", file " + std::to_string(index) +
                         " (" + file.origin + "): " + Hex(file.bytes) + ", score " +
                         std::to_string(score));
            fake::Reset();
            fake::state().files[kKept] = file.bytes;  // on the disk since the loop above

            const BestScoreRead read = ReadBestScore();
            EXPECT_EQ(read.value, expected.value);
            EXPECT_EQ(read.readable, expected.readable);

            const BestScoreUpdate update = UpdateBestScore(score);
            const bool beaten = expected.value < score;
            const bool written = beaten && expected.readable;
            EXPECT_EQ(update.best, beaten ? score : expected.value);
            EXPECT_EQ(update.isNewHighScore, beaten);
            EXPECT_EQ(update.saved, written);
            EXPECT_EQ(OnDisk(kKept), written ? ExpectedBytesOf(score) : file.bytes);
            EXPECT_EQ(Beside(), std::set<std::string>{});
            // One failing file says enough; the trace above names it for replay.
            if (HasFailure()) return;
        }
    }
}

// --- A crash in the middle of a save ----------------------------------------------------

struct DiskBeforeASave {
    const char* name;
    std::map<std::string, Bytes> files;
    int oldBest;  // what the game reads from it
};

// A save is interrupted at each of its file operations in turn (a write cut after none to
// all of its bytes, a rename not yet done) until it runs through. After each crash the
// game starts again: the best it reads is the old one or the new one, and its next save
// still works, whatever an earlier crash left beside the kept file (a crash may leave its
// temporary file; the next save writes one of its own and leaves none).
TEST_F(HighScoreTest, ACrashAnywhereInASaveLeavesTheOldBestOrTheNewAndTheNextSaveWorks) {
    const Bytes kept500 = {0xF4, 0x01, 0, 0};
    const std::vector<DiskBeforeASave> disks = {
        {"no file yet", {}, 0},
        {"a kept best of 500", {{kKept, kept500}}, 500},
        {"a whole temporary file left by an earlier crash",
         {{kKept, kept500}, {kOldTemp, Bytes{0x0F, 0x27, 0, 0}}},
         500},
        {"a cut temporary file left by an earlier crash",
         {{kKept, kept500}, {kOldTemp, Bytes{0x0F, 0x27}}},
         500},
        {"only a temporary file, left by a crash in the first save",
         {{kOldTemp, Bytes{0x0F, 0x27, 0, 0}}},
         0},
        {"a file of the old fixed temporary name",
         {{kKept, kept500}, {"resources/score.vlk.tmp", Bytes{0x0F, 0x27, 0, 0}}},
         500},
        {"a kept file of the wrong length", {{kKept, Bytes{0xE8, 0x03, 0, 0, 0, 0}}}, 0},
    };
    constexpr int kNewBest = 510;
    constexpr int kNextBest = 520;
    for (const DiskBeforeASave& disk : disks) {
        std::set<std::string> crashedOn;
        bool ranThrough = false;
        for (int operation = 0; !ranThrough; ++operation) {
            ASSERT_LT(operation, 10) << disk.name << ": the save never ran through";
            for (int bytesWritten = 0; bytesWritten <= 4; ++bytesWritten) {
                SCOPED_TRACE(std::string(disk.name) + ", crash at file operation " +
                             std::to_string(operation) + " after " + std::to_string(bytesWritten) +
                             " bytes");
                fake::Reset();
                fake::state().files = disk.files;
                fake::state().crash = {operation, bytesWritten};
                try {
                    UpdateBestScore(kNewBest);
                    ranThrough = true;
                } catch (const fake::SimulatedCrash& crash) {
                    crashedOn.insert(crash.operation);
                }
                fake::state().crash = {};

                // The game starts again and reads its best.
                const BestScoreRead restarted = ReadBestScore();
                EXPECT_TRUE(restarted.readable);
                EXPECT_TRUE(restarted.value == disk.oldBest || restarted.value == kNewBest)
                    << "read " << restarted.value << ", kept file "
                    << (OnDisk(kKept) ? Hex(*OnDisk(kKept)) : "(none)");

                const std::set<std::string> leftByTheCrash = Beside();
                const BestScoreUpdate next = UpdateBestScore(kNextBest);
                EXPECT_TRUE(next.saved);
                EXPECT_EQ(ReadBestScore().value, kNextBest);
                EXPECT_EQ(Beside(), leftByTheCrash);
            }
        }
        SCOPED_TRACE(disk.name);
        // The interesting crashes did happen: halfway through the write, and before the rename.
        const std::string temporary = "resources/.score.vlk.";
        EXPECT_EQ(std::count_if(crashedOn.begin(), crashedOn.end(),
                                [&](const std::string& operation) {
                                    return StartsWith(operation, "SaveFileData " + temporary);
                                }),
                  5)
            << "a crash after each of 0 to 4 bytes written";
        EXPECT_EQ(std::count_if(crashedOn.begin(), crashedOn.end(),
                                [&](const std::string& operation) {
                                    return StartsWith(operation, "FileRename " + temporary);
                                }),
                  5);
    }
}

}  // namespace
