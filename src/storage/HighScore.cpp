#include "storage/HighScore.hpp"

#include <raylib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "storage/SavedFile.hpp"
#include "storage/Utf8Path.hpp"

namespace {

constexpr int kBestScoreBytes = 4;

ScoreLocation& CurrentLocation() {
    static ScoreLocation location = BesideExecutableScoreLocation();
    return location;
}
const char* KeptPath() {
    return CurrentLocation().path.c_str();
}

// Assembled as an unsigned value first, so the shifts never touch a sign bit.
int DecodeLittleEndian(const unsigned char* bytes) {
    const std::uint32_t value =
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return static_cast<std::int32_t>(value);
}

void EncodeLittleEndian(int score, unsigned char* bytes) {
    const auto value = static_cast<std::uint32_t>(score);
    for (int i = 0; i < kBestScoreBytes; ++i) {
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// raylib reads an empty file as it reads one it cannot open; the file system tells them
// apart. An empty kept file holds no best (a first save cut short by a power cut leaves
// one), so it counts as absent and is replaced.
bool IsEmptyRegularFile(const char* path) {
    std::error_code error;
    const std::filesystem::path file = PathFromUtf8(path);
    if (!std::filesystem::is_regular_file(file, error)) return false;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    return !error && size == 0;
}

}  // namespace

void SetBestScoreLocation(const ScoreLocation& location) {
    CurrentLocation() = location;
}

const ScoreLocation& GetBestScoreLocation() {
    return CurrentLocation();
}

int DecodeBestScore(const unsigned char* bytes, std::size_t size) {
    if (bytes == nullptr || size != kBestScoreBytes) return 0;
    return DecodeLittleEndian(bytes);
}

BestScoreRead ReadBestScore() {
    if (!CurrentLocation().Usable() || !FileExists(KeptPath())) return BestScoreRead{0, true};
    int size = 0;
    unsigned char* data = LoadFileData(KeptPath(), &size);
    // A folder, or a file that cannot be opened, may hide a best score: it is left alone.
    if (data == nullptr) return BestScoreRead{0, IsEmptyRegularFile(KeptPath())};
    const int value = DecodeBestScore(data, static_cast<std::size_t>(size));
    UnloadFileData(data);
    return BestScoreRead{value, true};
}

bool SaveBestScore(int score) {
    unsigned char bytes[kBestScoreBytes];
    EncodeLittleEndian(score, bytes);
    const std::string problem =
        SaveFileInFolder(CurrentLocation(), KeptPath(), "best score", bytes, kBestScoreBytes);
    if (!problem.empty()) TraceLog(LOG_WARNING, "SCORE: %s", problem.c_str());
    return problem.empty();
}

BestScoreUpdate UpdateBestScore(int score) {
    const BestScoreRead kept = ReadBestScore();
    BestScoreUpdate update;
    update.best = kept.value;
    if (kept.value < score) {
        update.best = score;
        update.isNewHighScore = true;
        if (kept.readable) {
            update.saved = SaveBestScore(score);
        } else {
            TraceLog(LOG_WARNING, "SCORE: %s exists but cannot be read; it is not overwritten",
                     KeptPath());
        }
    }
    return update;
}
