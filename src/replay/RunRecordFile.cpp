#include "replay/RunRecordFile.hpp"

#include <raylib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "storage/HighScore.hpp"
#include "storage/SavedFile.hpp"

#ifndef VELKORA_VERSION
#error "VELKORA_VERSION must be set by the build"
#endif

namespace {

DecodedRunRecord Refused(std::string problem) {
    DecodedRunRecord decoded;
    decoded.problem = std::move(problem);
    return decoded;
}

// Asked of the file system before a byte is read. Anything but a file (a folder, a device,
// a pipe that would keep the game waiting) is no replay, and neither is a file longer than
// the longest the format allows: a multi-gigabyte file dropped on the window is refused
// unread. A path the file system cannot see is left to raylib's reader, which may serve it
// from a file-data callback or says it is missing.
std::string WhyNotToRead(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return "";
    if (!std::filesystem::is_regular_file(status)) return "it is not a file";
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > kLongestReplayFileBytes) {
        return "it is " + std::to_string(size) + " bytes long; no replay file is longer than " +
               std::to_string(kLongestReplayFileBytes);
    }
    return "";
}

DecodedRunRecord ReadAndDecode(const std::string& path) {
    if (std::string problem = WhyNotToRead(path); !problem.empty()) return Refused(problem);
    int size = 0;
    unsigned char* data = LoadFileData(path.c_str(), &size);
    // raylib reads an empty file as one it cannot open.
    if (data == nullptr) {
        return Refused(FileExists(path.c_str()) ? "the file is empty or cannot be read"
                                                : "there is no such file");
    }
    DecodedRunRecord decoded = DecodeRunRecord(data, static_cast<std::size_t>(size));
    UnloadFileData(data);
    return decoded;
}

}  // namespace

const char* GameVersion() {
    return VELKORA_VERSION;
}

std::vector<unsigned char> EncodeRunRecord(const RunRecord& record) {
    return EncodeRunRecord(record, GameVersion());
}

std::string LastRunPath() {
    const std::string& bestScorePath = GetBestScoreLocation().path;
    if (bestScorePath.empty()) return "";
    return (std::filesystem::path(bestScorePath).parent_path() / kLastRunFileName).string();
}

bool SaveLastRun(const RunRecord& record) {
    const ScoreLocation& location = GetBestScoreLocation();
    if (!location.Usable()) {
        TraceLog(LOG_WARNING, "REPLAY: The last run cannot be kept: %s", location.problem.c_str());
        return false;
    }
    const std::string path = LastRunPath();
    if (const std::string problem = MakeScoreFolder(location); !problem.empty()) {
        TraceLog(LOG_WARNING, "REPLAY: The last run cannot be kept in %s: %s", path.c_str(),
                 problem.c_str());
        return false;
    }
    const std::vector<unsigned char> bytes = EncodeRunRecord(record);
    std::string problem;
    if (!SaveFileAtomically(path, bytes.data(), bytes.size(), &problem)) {
        TraceLog(LOG_WARNING, "REPLAY: Could not save the last run; %s is unchanged: %s",
                 path.c_str(), problem.c_str());
        return false;
    }
    return true;
}

DecodedRunRecord LoadRunRecord(const std::string& path) {
    DecodedRunRecord decoded = ReadAndDecode(path);
    if (!decoded.record) {
        TraceLog(LOG_WARNING, "REPLAY: Refused %s: %s", path.c_str(), decoded.problem.c_str());
    }
    return decoded;
}
