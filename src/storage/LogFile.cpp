#include "storage/LogFile.hpp"

#include <algorithm>
#include <utility>

#include "storage/DiskCalls.hpp"
#include "storage/Utf8Path.hpp"

namespace {

std::string BesideLog(const std::string& path, const char* fileName) {
    return Utf8FromPath(PathFromUtf8(path).parent_path() / fileName);
}

std::size_t SizeOf(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return 0;
    const long size = std::ftell(file);
    return size > 0 ? static_cast<std::size_t>(size) : 0;
}

}  // namespace

std::string LogFilePath(const GameFolders& folders) {
    if (!folders.score.Usable() || folders.score.path.empty()) return "";
    // An absolute best-score path replaces the game folder; a relative one is inside it.
    const auto score = PathFromUtf8(folders.gameFolder) / PathFromUtf8(folders.score.path);
    return Utf8FromPath((score.parent_path() / kLogFileName).lexically_normal());
}

LogFile::LogFile(std::string filePath, std::size_t cap)
    : path(std::move(filePath)),
      oldPath(BesideLog(path, kOldLogFileName)),
      // Room for at least one character and its line break.
      capBytes(std::max<std::size_t>(cap, 2)) {
    // Binary: the byte count is the file's size, with no line ends added behind our back.
    file.reset(std::fopen(path.c_str(), "ab"));
    if (!file) return;
    sizeBytes = SizeOf(file.get());
    if (sizeBytes >= capBytes) TurnOver();
}

LogFile::~LogFile() = default;

void LogFile::Write(std::string_view line) {
    const std::lock_guard<std::mutex> lock(mutex);
    if (!file) return;
    line = line.substr(0, capBytes - 1);
    const std::size_t bytes = line.size() + 1;
    if (sizeBytes > 0 && sizeBytes + bytes > capBytes) TurnOver();
    if (!file) return;
    std::fwrite(line.data(), 1, line.size(), file.get());
    std::fputc('\n', file.get());
    std::fflush(file.get());
    // Counted even when the disk refused it: the bound holds whatever the file system did.
    sizeBytes += bytes;
}

bool LogFile::IsOpen() const {
    const std::lock_guard<std::mutex> lock(mutex);
    return file != nullptr;
}

// The full log becomes the old one. Should the move fail (the old log open in an editor),
// the log starts again from empty, which keeps it within its cap all the same.
void LogFile::TurnOver() {
    file.reset();
    MoveOverKeptFile(path, oldPath);
    file.reset(std::fopen(path.c_str(), "wb"));
    sizeBytes = 0;
}
