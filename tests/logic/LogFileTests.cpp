// The log kept as a file where a game has no console (Windows): lines reach the file as they
// are logged, the file never passes its cap, the lines before a turn-over are kept in the
// old log, and a log that cannot be written is given up without stopping anything.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "storage/LogFile.hpp"

namespace {

namespace fs = std::filesystem;

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velkora-log.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        logPath = (folder / kLogFileName).string();
        oldPath = (folder / kOldLogFileName).string();
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Fill(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::uintmax_t SizeOf(const std::string& path) const {
        std::error_code error;
        const std::uintmax_t size = fs::file_size(path, error);
        return error ? 0 : size;
    }

    fs::path folder;
    std::string logPath;
    std::string oldPath;
};

TEST_F(LogFileTest, LinesReachTheFileAsTheyAreLoggedAfterThoseOfEarlierStarts) {
    Fill(logPath, "an earlier start\n");
    LogFile log(logPath, kLogFileCapBytes);
    ASSERT_TRUE(log.IsOpen());
    log.Write("INFO: first");
    log.Write("WARNING: SCORE: Could not save the best score");
    // Read while the log is still open: a crash right now must not lose them.
    EXPECT_EQ(Contents(logPath),
              "an earlier start\nINFO: first\nWARNING: SCORE: Could not save the best score\n");
    EXPECT_FALSE(fs::exists(oldPath));
}

// Whatever is logged, the two files together never pass twice the cap, and the newest lines
// are always there, in order, across the turn-over.
TEST_F(LogFileTest, TheLogNeverPassesItsCapAndTheOldLogKeepsTheLinesBefore) {
    constexpr std::size_t kCap = 100;
    LogFile log(logPath, kCap);
    std::string everything;
    for (int i = 0; i < 60; ++i) {
        const std::string line = "line " + std::to_string(i);
        log.Write(line);
        everything += line + "\n";
        ASSERT_LE(SizeOf(logPath), kCap) << "after " << line;
        ASSERT_LE(SizeOf(oldPath), kCap) << "after " << line;
        const std::string kept = Contents(oldPath) + Contents(logPath);
        ASSERT_EQ(everything.substr(everything.size() - kept.size()), kept) << "after " << line;
        ASSERT_GE(kept.size(), std::min(everything.size(), kCap - line.size())) << "after " << line;
    }
    EXPECT_TRUE(log.IsOpen());
}

TEST_F(LogFileTest, ALogAlreadyAtItsCapIsTurnedOverWhenTheGameStarts) {
    const std::string full(kLogFileCapBytes, 'x');
    Fill(logPath, full);
    Fill(oldPath, "an older log");
    LogFile log(logPath, kLogFileCapBytes);
    log.Write("INFO: started");
    EXPECT_EQ(Contents(oldPath), full);
    EXPECT_EQ(Contents(logPath), "INFO: started\n");
}

TEST_F(LogFileTest, ALineLongerThanTheCapIsCutToIt) {
    LogFile log(logPath, 16);
    log.Write(std::string(40, 'y'));
    EXPECT_EQ(Contents(logPath), std::string(15, 'y') + "\n");
}

// The old log cannot be replaced (here a folder stands in its place): the log starts again
// from empty instead, and stays within its cap.
TEST_F(LogFileTest, AnOldLogThatCannotBeReplacedStillKeepsTheLogWithinItsCap) {
    fs::create_directory(oldPath);
    LogFile log(logPath, 32);
    for (int i = 0; i < 20; ++i) log.Write("line " + std::to_string(i));
    EXPECT_TRUE(log.IsOpen());
    EXPECT_LE(SizeOf(logPath), 32u);
    EXPECT_NE(Contents(logPath).find("line 19\n"), std::string::npos);
}

TEST_F(LogFileTest, ALogThatCannotBeOpenedIsGivenUpQuietly) {
    for (const std::string& path :
         {folder.string(), (folder / "missing" / kLogFileName).string()}) {
        LogFile log(path, kLogFileCapBytes);
        EXPECT_FALSE(log.IsOpen()) << path;
        log.Write("WARNING: nowhere to go");
    }
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

// The log goes beside the best score: in the unpacked zip's resources/ (a path relative to
// the game's folder), or in the player's data folder (an absolute path).
TEST(LogFilePathTest, TheLogLiesBesideTheBestScore) {
    struct Case {
        const char* gameFolder;
        const char* scorePath;
        const char* problem;
        const char* log;
    };
    const Case cases[] = {
        {"/games/velkora/", "resources/score.vlk", "", "/games/velkora/resources/velkora.log"},
        {"/opt/velkora/share/games/velkora/", "/home/p/.local/share/velkora/score.vlk", "",
         "/home/p/.local/share/velkora/velkora.log"},
        {"/opt/velkora/share/games/velkora/", "", "HOME is not set", ""},
    };
    for (const Case& c : cases) {
        GameFolders folders;
        folders.gameFolder = c.gameFolder;
        folders.score.path = c.scorePath;
        folders.score.problem = c.problem;
        EXPECT_EQ(LogFilePath(folders), c.log) << c.scorePath;
    }
}

}  // namespace
