// raylib's file functions on a real disk, without a window: the table of file results our
// fake raylib must give, run here against the real raylib in a temporary folder; the
// in-memory double of the real-window tests; and the kept best score and last run when
// something other than a file stands where they belong, or beside them, or when two
// copies of the game save at once.
#include <gtest/gtest.h>
#include <raylib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "FileResultContract.hpp"
#include "SavedFilesInMemory.hpp"
#include "replay/RunRecordFile.hpp"
#include "storage/HighScore.hpp"

namespace {

namespace fs = std::filesystem;

// A temporary folder holding resources/, and the working directory while the test runs,
// so the game's own relative path "resources/score.vlk" lands in it.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "velkora-files-XXXXXX").string();
        root = mkdtemp(pattern.data());
        fs::create_directories(root / "resources");
        previous = fs::current_path();
        fs::current_path(root);
    }
    ~TemporaryFolder() {
        fs::current_path(previous);
        std::error_code ignored;
        fs::permissions(root / "resources", fs::perms::owner_all, ignored);
        fs::remove_all(root, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    fs::path root;
    fs::path previous;
};

class FilesOnDisk : public contract::FileWorld {
public:
    explicit FilesOnDisk(const fs::path& folder) : folder(folder) {}
    void Clear() override {
        for (const auto& entry : fs::directory_iterator(folder)) {
            fs::permissions(entry.path(), fs::perms::owner_all);
            fs::remove_all(entry.path());
        }
    }
    std::string Path(const std::string& name) const override { return (folder / name).string(); }
    void PutFile(const std::string& name, const contract::Bytes& bytes) override {
        std::ofstream file(Path(name), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    void PutFolder(const std::string& name) override { fs::create_directory(Path(name)); }
    // The superuser opens files whatever their permissions say.
    bool PutUnreadableFile(const std::string& name, const contract::Bytes& bytes) override {
        if (geteuid() == 0) return false;
        PutFile(name, bytes);
        fs::permissions(Path(name), fs::perms::none);
        return true;
    }
    std::optional<contract::Bytes> FileBytes(const std::string& name) const override {
        if (!fs::is_regular_file(Path(name))) return std::nullopt;
        std::ifstream file(Path(name), std::ios::binary);
        return contract::Bytes(std::istreambuf_iterator<char>(file), {});
    }
    bool IsFolder(const std::string& name) const override { return fs::is_directory(Path(name)); }

private:
    fs::path folder;
};

class RealFiles : public ::testing::Test {
protected:
    void SetUp() override { SetTraceLogLevel(LOG_WARNING); }

    // The names in resources/: a save leaves no temporary file there.
    std::set<std::string> InResources() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(temp.root / "resources")) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    TemporaryFolder temp;
    FilesOnDisk disk{temp.root / "resources"};
};

TEST_F(RealFiles, RaylibGivesTheResultsTheFakeIsHeldTo) {
    for (const std::string& skipped : contract::RunReadCases(disk)) {
        std::printf("file case not expressible here (running as the superuser): %s\n",
                    skipped.c_str());
    }
    contract::RunChangeCases(disk);
}

// The real-window tests read saved files through the in-memory double: for the files
// the game keeps, it hands back what raylib reads from disk.
TEST_F(RealFiles, TheInMemoryDoubleReadsSavedFilesAsRaylibReadsThemFromDisk) {
    for (const contract::ReadCase& c : contract::ReadCases()) {
        const std::string name = c.name;
        if (name != "missing" && name != "empty" && name != "four bytes") continue;
        disk.Clear();
        c.setUp(disk);
        contract::ExpectRead(c, disk.Path("score.vlk"));
        SavedFilesInMemory saved;
        if (c.exists) saved.Put(disk.Path("score.vlk"), disk.FileBytes("score.vlk").value());
        disk.Clear();
        int size = -1;
        unsigned char* data = LoadFileData(disk.Path("score.vlk").c_str(), &size);
        if (c.data) {
            ASSERT_NE(data, nullptr) << c.name;
            EXPECT_EQ(contract::Bytes(data, data + size), *c.data) << c.name;
            UnloadFileData(data);
        } else {
            EXPECT_EQ(data, nullptr) << c.name;
            EXPECT_EQ(size, 0) << c.name;
        }
    }
}

// A folder where the best score belongs: a run that beats the best (none could be read)
// comes to its save, which must not happen or must fail; the folder and what it holds are
// left as they were, with no temporary file behind. The end-to-end run with the same
// folder may end before it scores; this one always reaches the save.
TEST_F(RealFiles, AFolderInPlaceOfTheScoreFileSurvivesASave) {
    const fs::path folder = temp.root / GetBestScoreLocation().path;
    fs::create_directory(folder);
    std::ofstream(folder / "notes.txt") << "a player's own file";

    const BestScoreUpdate update = UpdateBestScore(120);
    EXPECT_TRUE(update.isNewHighScore);
    EXPECT_EQ(update.best, 120);
    EXPECT_FALSE(update.saved);
    ASSERT_TRUE(fs::is_directory(folder));
    std::ifstream notes(folder / "notes.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(notes), {}), "a player's own file");
    EXPECT_EQ(InResources(), std::set<std::string>{"score.vlk"});

    // A later run reads nothing from it, and still leaves it alone.
    EXPECT_EQ(ReadBestScore().value, 0);
    EXPECT_FALSE(UpdateBestScore(200).saved);
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));

    // Even a save made regardless writes only its temporary file, cannot move it over the
    // folder, and takes the temporary file away again.
    EXPECT_FALSE(SaveBestScore(300));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    EXPECT_EQ(InResources(), std::set<std::string>{"score.vlk"});
}

// Older versions of the game saved through a temporary file of one fixed name; a file or
// folder of that name left beside the kept one (a crash, a copy of the game still saving)
// stops neither the best score nor the last run from being kept.
TEST_F(RealFiles, AFolderOfTheOldTemporaryNameStopsNoSave) {
    const std::set<std::string> left = {"score.vlk.tmp", "last-run.vlkreplay.tmp"};
    for (const std::string& name : left) {
        fs::create_directory(temp.root / "resources" / name);
        std::ofstream(temp.root / "resources" / name / "notes.txt") << "a player's own file";
    }

    EXPECT_TRUE(UpdateBestScore(120).saved);
    EXPECT_EQ(ReadBestScore().value, 120);
    ASSERT_TRUE(SaveLastRun(RunRecord{}));
    EXPECT_TRUE(LoadRunRecord(LastRunPath()).record);

    std::set<std::string> expected = left;
    expected.insert({"score.vlk", "last-run.vlkreplay"});
    EXPECT_EQ(InResources(), expected);
    for (const std::string& name : left) {
        EXPECT_TRUE(fs::exists(temp.root / "resources" / name / "notes.txt")) << name;
    }
}

// Two copies of the game ending runs at the same moment: every save of each succeeds, as
// each writes a temporary file of its own that the other never takes away, and the kept
// best is always one a copy saved, whole.
TEST_F(RealFiles, TwoCopiesOfTheGameSavingAtOnceBothKeepTheirBest) {
    constexpr int kFirstOfThisCopy = 1000000;
    constexpr int kFirstOfTheOther = 2000000;
    constexpr auto kSaving = std::chrono::milliseconds(600);
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    const int first = other == 0 ? kFirstOfTheOther : kFirstOfThisCopy;
    const auto until = std::chrono::steady_clock::now() + kSaving;
    int saves = 0;
    int failed = 0;
    for (; std::chrono::steady_clock::now() < until; ++saves) {
        if (!SaveBestScore(first + saves)) ++failed;
    }
    if (other == 0) _exit(failed == 0 ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);

    EXPECT_GT(saves, 1);
    EXPECT_EQ(failed, 0) << "of " << saves << " saves of this copy";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "saves of the other copy failed";
    const int kept = ReadBestScore().value;
    EXPECT_TRUE((kept >= kFirstOfThisCopy && kept < kFirstOfThisCopy + saves) ||
                (kept >= kFirstOfTheOther && kept < kFirstOfTheOther + 1000000))
        << kept;
    EXPECT_EQ(InResources(), std::set<std::string>{"score.vlk"});
}

// The best score kept on disk by one run is what the next run reads.
TEST_F(RealFiles, ABestScoreSavedOnDiskIsReadBack) {
    EXPECT_TRUE(UpdateBestScore(1234).saved);
    EXPECT_EQ(disk.FileBytes("score.vlk"), (contract::Bytes{0xD2, 0x04, 0, 0}));
    EXPECT_EQ(ReadBestScore().value, 1234);
    EXPECT_FALSE(UpdateBestScore(1000).isNewHighScore);
    EXPECT_EQ(InResources(), std::set<std::string>{"score.vlk"});
}

}  // namespace
