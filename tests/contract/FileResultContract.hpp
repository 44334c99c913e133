// What raylib's file functions give back for each kind of file the game may meet: one
// table of cases, run against our fake raylib (logic tests) and against the real raylib in
// a temporary folder (integration tests), so the fake cannot drift from raylib.
#pragma once

#include <gtest/gtest.h>
#include <raylib.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace contract {

using Bytes = std::vector<unsigned char>;

// Where the cases run: names are turned into the paths raylib is given.
class FileWorld {
public:
    virtual ~FileWorld() = default;
    // Back to an empty folder.
    virtual void Clear() = 0;
    virtual std::string Path(const std::string& name) const = 0;
    virtual void PutFile(const std::string& name, const Bytes& bytes) = 0;
    virtual void PutFolder(const std::string& name) = 0;
    // A file that exists but cannot be opened for reading; false where the world cannot
    // make one (the superuser reads every file).
    virtual bool PutUnreadableFile(const std::string& name, const Bytes& bytes) = 0;
    // The bytes of a regular file, or nothing when there is no regular file of that name.
    virtual std::optional<Bytes> FileBytes(const std::string& name) const = 0;
    virtual bool IsFolder(const std::string& name) const = 0;
};

struct ReadCase {
    const char* name;
    std::function<bool(FileWorld&)> setUp;  // false: this world cannot express the case
    bool exists;                            // FileExists
    std::optional<Bytes> data;              // what LoadFileData hands back (nothing: null)
    std::optional<int> length;              // GetFileLength, where raylib's answer is fixed
};

inline const Bytes kFourBytes{0x78, 0x01, 0x00, 0x00};

inline std::vector<ReadCase> ReadCases() {
    return {
        {"missing", [](FileWorld&) { return true; }, false, std::nullopt, 0},
        {"empty",
         [](FileWorld& w) {
             w.PutFile("score.vlk", {});
             return true;
         },
         true, std::nullopt, 0},
        {"four bytes",
         [](FileWorld& w) {
             w.PutFile("score.vlk", kFourBytes);
             return true;
         },
         true, kFourBytes, 4},
        // A folder exists, but holds no data. Its length depends on the file system.
        {"folder",
         [](FileWorld& w) {
             w.PutFolder("score.vlk");
             return true;
         },
         true, std::nullopt, std::nullopt},
        {"unreadable", [](FileWorld& w) { return w.PutUnreadableFile("score.vlk", kFourBytes); },
         true, std::nullopt, 0},
    };
}

inline void ExpectRead(const ReadCase& c, const std::string& path) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileExists(path.c_str()), c.exists);
    int size = -1;
    unsigned char* data = LoadFileData(path.c_str(), &size);
    if (c.data) {
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(Bytes(data, data + size), *c.data);
    } else {
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(size, 0);
    }
    if (data) UnloadFileData(data);
    if (c.length) {
        EXPECT_EQ(GetFileLength(path.c_str()), *c.length);
    }
}

// Runs every read case; returns the names of the cases this world could not express.
inline std::vector<std::string> RunReadCases(FileWorld& world) {
    std::vector<std::string> skipped;
    for (const ReadCase& c : ReadCases()) {
        world.Clear();
        if (!c.setUp(world)) {
            skipped.push_back(c.name);
            continue;
        }
        ExpectRead(c, world.Path("score.vlk"));
    }
    return skipped;
}

// Writing, renaming and removing: what each call returns and what it leaves.
inline void RunChangeCases(FileWorld& w) {
    const std::string kept = w.Path("score.vlk");
    const std::string temp = w.Path("score.vlk.tmp");
    Bytes four = kFourBytes;
    Bytes two{7, 8};

    {
        SCOPED_TRACE("a save makes a new file, and a second one replaces its bytes");
        w.Clear();
        EXPECT_TRUE(SaveFileData(kept.c_str(), four.data(), 4));
        EXPECT_EQ(w.FileBytes("score.vlk"), kFourBytes);
        EXPECT_TRUE(SaveFileData(kept.c_str(), two.data(), 2));
        EXPECT_EQ(w.FileBytes("score.vlk"), two);
    }
    {
        SCOPED_TRACE("a save over a folder fails and leaves the folder");
        w.Clear();
        w.PutFolder("score.vlk");
        EXPECT_FALSE(SaveFileData(kept.c_str(), two.data(), 2));
        EXPECT_TRUE(w.IsFolder("score.vlk"));
    }
    {
        SCOPED_TRACE("a rename replaces an existing file in one step");
        w.Clear();
        w.PutFile("score.vlk", two);
        w.PutFile("score.vlk.tmp", kFourBytes);
        EXPECT_EQ(FileRename(temp.c_str(), kept.c_str()), 0);
        EXPECT_EQ(w.FileBytes("score.vlk"), kFourBytes);
        EXPECT_EQ(w.FileBytes("score.vlk.tmp"), std::nullopt);
        EXPECT_FALSE(FileExists(temp.c_str()));
    }
    {
        SCOPED_TRACE("a rename of a missing file fails and leaves the destination");
        w.Clear();
        w.PutFile("score.vlk", two);
        EXPECT_EQ(FileRename(temp.c_str(), kept.c_str()), -1);
        EXPECT_EQ(w.FileBytes("score.vlk"), two);
    }
    {
        SCOPED_TRACE("a rename over a folder fails and leaves both");
        w.Clear();
        w.PutFolder("score.vlk");
        w.PutFile("score.vlk.tmp", kFourBytes);
        EXPECT_NE(FileRename(temp.c_str(), kept.c_str()), 0);
        EXPECT_TRUE(w.IsFolder("score.vlk"));
        EXPECT_EQ(w.FileBytes("score.vlk.tmp"), kFourBytes);
    }
    {
        SCOPED_TRACE("a remove deletes the file once; a missing file cannot be removed");
        w.Clear();
        w.PutFile("score.vlk.tmp", kFourBytes);
        EXPECT_EQ(FileRemove(temp.c_str()), 0);
        EXPECT_FALSE(FileExists(temp.c_str()));
        EXPECT_EQ(w.FileBytes("score.vlk.tmp"), std::nullopt);
        EXPECT_EQ(FileRemove(temp.c_str()), -1);
    }
}

}  // namespace contract
