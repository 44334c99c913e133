// The asset generator as the build runs it: without a display it writes every file the
// game loads, the same bytes every time, leaves the high-score file in the same folder
// alone, keeps resources/ small, and fails loudly when the font is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AssetTestSupport.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kResourcesBudget = 20u * 1024u * 1024u;

// A file that cannot be opened reads as an empty vector, with no error raised, so a caller that
// needs the file to exist must check for emptiness itself.
std::vector<char> ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), {});
}

void WriteBytes(const fs::path& path, const std::vector<char>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder under the system's temporary directory, removed afterwards.
class ScratchFolder {
public:
    // mkdtemp replaces the X's inside the buffer it is given, which is why the pattern is a local,
    // writable string. On failure `path` stays empty, and each test asserts on that before using
    // the folder.
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "velkora-assets-XXXXXX").string();
        path = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
    }
    ~ScratchFolder() {
        // The error_code overload reports a failed removal instead of throwing, which must not
        // happen in a destructor.
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    // A copy would hold the same path, and the first of the two to be destroyed would delete the
    // folder under the other.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    fs::path path;
};

// Runs the generator as the build does, with no display; returns its exit status.
int RunGenerator(const fs::path& outDir, const std::string& font, const fs::path& errors) {
    // The shell opens the `errors` file before it starts the generator, so the folder holding that
    // file must already exist. The quotes keep paths with spaces whole.
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(VELKORA_ASSETGEN) + "' --out '" +
        outDir.string() + "' --font '" + font + "' --font-license '" + VELKORA_FONT_LICENSE_SOURCE +
        "' > /dev/null 2> '" + errors.string() + "'";
    // On POSIX this is a wait status, not the bare exit code: an exit with 1 comes back as 256.
    // Compare it only with 0.
    return std::system(command.c_str());
}

std::vector<std::string> FileNamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order; sorting lets the result be compared with a sorted
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(AssetGenerator, WritesEveryFileIdenticallyWithoutADisplayAndKeepsTheHighScore) {
    // The error logs get a folder of their own so that they don't turn up in the listing of
    // `second`.
    ScratchFolder first, second, logs;
    ASSERT_FALSE(first.path.empty() || second.path.empty() || logs.path.empty());
    // Little-endian: 0x39 + 0x30 * 256 = 57 + 12288 = 12345.
    const std::vector<char> highScore = {0x39, 0x30, 0x00, 0x00};  // 12345
    WriteBytes(first.path / "score.vlk", highScore);

    ASSERT_EQ(RunGenerator(first.path, VELKORA_FONT_SOURCE, logs.path / "first.txt"), 0);
    ASSERT_EQ(RunGenerator(second.path, VELKORA_FONT_SOURCE, logs.path / "second.txt"), 0);

    std::vector<std::string> expected = AllAssetFiles();
    std::sort(expected.begin(), expected.end());
    // Only `second` can match the list exactly, since `first` also holds the score file.
    EXPECT_EQ(FileNamesIn(second.path), expected);
    EXPECT_EQ(ReadBytes(first.path / "score.vlk"), highScore);
    for (const std::string& file : expected) {
        SCOPED_TRACE(file);
        const std::vector<char> bytes = ReadBytes(first.path / file);
        // Two missing files would both read as empty and pass the comparisons below as equal.
        EXPECT_FALSE(bytes.empty());
        EXPECT_TRUE(bytes == ReadBytes(second.path / file)) << "differs between two runs";
        EXPECT_TRUE(bytes == ReadBytes(ResourcePath(file))) << "differs from the build's copy";
    }
}

TEST(AssetGenerator, FailsWithAClearMessageWhenTheFontIsMissing) {
    ScratchFolder out;
    ASSERT_FALSE(out.path.empty());
    const fs::path errors = out.path / "errors.txt";
    EXPECT_NE(RunGenerator(out.path / "resources", "/nonexistent/DotGothic16-Regular.ttf", errors),
              0);
    const std::vector<char> message = ReadBytes(errors);
    // A non-zero status could also mean that the generator never started; the package name in the
    // message ties the failure to the font.
    EXPECT_NE(std::string(message.begin(), message.end()).find("fonts-dotgothic16"),
              std::string::npos);
}

TEST(AssetGenerator, ResourcesStayWithinTheirSizeBudget) {
    std::uintmax_t total = 0;
    // file_size throws for a missing file, so an absent asset fails the test instead of counting
    // as 0 bytes.
    for (const std::string& file : AllAssetFiles()) total += fs::file_size(ResourcePath(file));
    EXPECT_LT(total, kResourcesBudget);
}
