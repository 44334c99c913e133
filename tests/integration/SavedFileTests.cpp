// The one save behind every file the game keeps, on a real disk: what is saved reads back
// byte for byte, a save that fails keeps the old file and leaves no temporary file behind,
// and nothing left beside the kept file by an earlier save stands in the way of the next.
// CI runs the tests as root, whom permissions never stop, so every failure here is one
// that stops root too.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "storage/SavedFile.hpp"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

void Put(const fs::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

Bytes Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

// Files may grow to `bytes` bytes while it lives: a longer write fails with EFBIG, for
// root too. The signal that would end the process is ignored meanwhile.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before);
        previousHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limited = before;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before);
        signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before{};
    void (*previousHandler)(int) = nullptr;
};

class SavedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velkora-saves-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    // Every entry under root, a file with its bytes: what a failed save must leave alone.
    std::map<std::string, Bytes> Tree() const {
        std::map<std::string, Bytes> tree;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string name = fs::relative(entry.path(), root).string();
            tree[name] = entry.is_regular_file() ? Read(entry.path()) : Bytes{'/'};
        }
        return tree;
    }

    fs::path root;
};

TEST_F(SavedFileTest, WhatIsSavedReadsBackWholeAndNothingIsLeftBesideIt) {
    Bytes large(1 << 20);
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<unsigned char>(i * 7);
    struct Case {
        const char* name;
        std::optional<Bytes> old;  // none: no file yet
        Bytes saved;
    };
    const std::vector<Case> cases = {
        {"a first save", std::nullopt, Bytes{0x78, 0, 0, 0}},
        {"over a longer file", Bytes(100, 0xAB), Bytes{0xF4, 0x01, 0, 0}},
        {"over a shorter file", Bytes{1}, large},
        {"nothing at all", Bytes{1, 2, 3, 4}, Bytes{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root / "kept");
        if (c.old) Put(root / "kept", *c.old);
        std::string problem;

        EXPECT_TRUE(
            SaveFileAtomically((root / "kept").string(), c.saved.data(), c.saved.size(), &problem))
            << problem;

        EXPECT_EQ(Read(root / "kept"), c.saved);
        EXPECT_EQ(Tree().size(), 1u) << "only the kept file is in its folder";
    }
}

TEST_F(SavedFileTest, AFailedSaveKeepsTheOldFileLeavesNoTemporaryFileAndSaysWhy) {
    const Bytes old = {0xF4, 0x01, 0, 0};
    const Bytes player = {'m', 'i', 'n', 'e'};
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string path;  // under root, or absolute
        std::string problemMentions;
        rlim_t fileSizeLimit = RLIM_INFINITY;
    };
    const std::vector<Case> cases = {
        {"the folder is missing", [] {}, "missing/score.vlk", "cannot make a temporary file"},
        {"the folder is a file", [&] { Put(root / "a-file", player); }, "a-file/score.vlk",
         "Not a directory"},
        {"the folder takes no new files", [] {}, "/proc/velkora-score.vlk",
         "cannot make a temporary file"},
        {"the kept path is a folder of the player's files",
         [&] {
             fs::create_directory(root / "score.vlk");
             Put(root / "score.vlk" / "notes", player);
         },
         "score.vlk", "cannot move"},
        {"the kept path is an empty folder", [&] { fs::create_directory(root / "score.vlk"); },
         "score.vlk", "cannot move"},
        {"the write fails halfway", [&] { Put(root / "score.vlk", old); }, "score.vlk",
         "cannot write", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        fs::create_directory(root);
        Put(root / "other", player);
        c.prepare();
        const std::map<std::string, Bytes> before = Tree();
        const std::string path = c.path.front() == '/' ? c.path : (root / c.path).string();
        const Bytes bytes = {0xFE, 0x01, 0, 0};
        std::string problem;

        bool saved = true;
        {
            std::optional<FileSizeLimit> limit;
            if (c.fileSizeLimit != RLIM_INFINITY) limit.emplace(c.fileSizeLimit);
            saved = SaveFileAtomically(path, bytes.data(), bytes.size(), &problem);
        }

        EXPECT_FALSE(saved);
        EXPECT_EQ(Tree(), before);
        EXPECT_NE(problem.find(c.problemMentions), std::string::npos) << problem;
        EXPECT_NE(problem.find(path), std::string::npos) << "names the file: " << problem;
    }
    EXPECT_FALSE(fs::exists("/proc/velkora-score.vlk"));
}

// Two saves each write a temporary file of their own: one left by an earlier save (cut
// short by a crash, or of the fixed name older versions of the game used) is in no save's
// way, and stays as it was.
TEST_F(SavedFileTest, WhatAnEarlierSaveLeftBesideTheKeptFileStopsNoSave) {
    const Bytes leftover = {0x0F, 0x27};
    fs::create_directory(root / "score.vlk.tmp");
    Put(root / "score.vlk.tmp" / "notes", leftover);
    Put(root / ".score.vlk.tmp", leftover);
    Put(root / ".score.vlk.a1B2c3", leftover);
    const std::map<std::string, Bytes> leftovers = Tree();
    const std::string kept = (root / "score.vlk").string();

    for (unsigned char best = 1; best <= 3; ++best) {
        SCOPED_TRACE(best);
        const Bytes bytes = {best, 0, 0, 0};
        std::string problem;
        ASSERT_TRUE(SaveFileAtomically(kept, bytes.data(), bytes.size(), &problem)) << problem;
        EXPECT_EQ(Read(kept), bytes);
        std::map<std::string, Bytes> beside = Tree();
        beside.erase("score.vlk");
        EXPECT_EQ(beside, leftovers);
    }
}

TEST(SavedFile, ItsTemporaryFileIsHiddenBesideTheKeptOne) {
    EXPECT_EQ(TemporaryFilePattern("resources/score.vlk"), "resources/.score.vlk.XXXXXX");
    EXPECT_EQ(TemporaryFilePattern("/home/p/.local/share/velkora/last-run.vlkreplay"),
              "/home/p/.local/share/velkora/.last-run.vlkreplay.XXXXXX");
    EXPECT_EQ(TemporaryFilePattern("score.vlk"), ".score.vlk.XXXXXX");
}

}  // namespace
