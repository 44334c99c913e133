/*
 * Joins the replay codec to the disk and to the running build's version. Loading reads a whole
 * file into memory, lets the codec judge the bytes, then accepts the record only if this same game
 * version wrote it. Saving encodes the record under the current version and writes it to the
 * folder of the best-score file. Problems travel as text, where empty means success.
 */
#include "replay/RunRecordFile.hpp"

#include <raylib.h>

#include <filesystem>
#include <string>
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

DecodedRunRecord ReadAndDecode(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (std::string problem = ReadReplayFileBytes(path, bytes); !problem.empty()) {
        return Refused(problem);
    }
    return DecodeReplayFile(bytes.data(), bytes.size());
}

std::string BesideBestScore(const char* fileName) {
    const std::string& bestScorePath = GetBestScoreLocation().path;
    // Without this check the join below would give a bare file name, which is relative to the
    // working directory.
    if (bestScorePath.empty()) return "";
    // UTF-8 both ways: Windows' C runtime would read the path in another code page.
    return (std::filesystem::u8path(bestScorePath).parent_path() / fileName).u8string();
}

bool SaveRun(const RunRecord& record, const std::string& path, const char* what) {
    const std::vector<unsigned char> bytes = EncodeRunRecord(record);
    const std::string problem =
        SaveFileInFolder(GetBestScoreLocation(), path, what, bytes.data(), bytes.size());
    if (!problem.empty()) TraceLog(LOG_WARNING, "REPLAY: %s", problem.c_str());
    return problem.empty();
}

}  // namespace

// Written into saved files and compared in full on loading, so it must fit in
// kMaxGameVersionBytes: the encoder cuts a longer one, and the two would no longer match.
const char* GameVersion() {
    return VELKORA_VERSION;
}

std::string ReadReplayFileBytes(const std::string& path, std::vector<unsigned char>& bytes) {
    // Cleared first, so a failed read leaves no bytes of an earlier file behind.
    bytes.clear();
    // Anything but a file, and a file longer than the longest the format allows, is no
    // replay: a multi-gigabyte file dropped on the window is refused unread.
    if (std::string problem = WhyNotToRead(path, kLongestReplayFileBytes, "replay file");
        !problem.empty()) {
        return problem;
    }
    int size = 0;
    unsigned char* data = LoadFileData(path.c_str(), &size);
    // raylib reads an empty file as one it cannot open.
    if (data == nullptr) {
        return FileExists(path.c_str()) ? "the file is empty or cannot be read"
                                        : "there is no such file";
    }
    // Copied so that raylib's buffer can be released here and the caller owns plain vector memory.
    bytes.assign(data, data + size);
    UnloadFileData(data);
    return "";
}

DecodedRunRecord DecodeReplayFile(const unsigned char* bytes, std::size_t size) {
    DecodedRunRecord decoded = DecodeRunRecord(bytes, size);
    // A refusal by the codec keeps its own reason.
    if (!decoded.record || decoded.gameVersion == GameVersion()) return decoded;
    // An empty record is what marks a refusal, so a reason alone would not do; gameVersion stays
    // for the caller.
    decoded.record.reset();
    decoded.problem = "it was recorded by VELKORA " + decoded.gameVersion +
                      ", and only that version replays it (this is VELKORA " + GameVersion() + ")";
    return decoded;
}

std::vector<unsigned char> EncodeRunRecord(const RunRecord& record) {
    return EncodeRunRecord(record, GameVersion());
}

std::string LastRunPath() {
    return BesideBestScore(kLastRunFileName);
}

std::string BestRunPath() {
    return BesideBestScore(kBestRunFileName);
}

bool SaveLastRun(const RunRecord& record) {
    return SaveRun(record, LastRunPath(), "last run");
}

bool SaveBestRun(const RunRecord& record) {
    return SaveRun(record, BestRunPath(), "best run");
}

DecodedRunRecord LoadRunRecord(const std::string& path) {
    DecodedRunRecord decoded = ReadAndDecode(path);
    if (!decoded.record) {
        TraceLog(LOG_WARNING, "REPLAY: Refused %s: %s", path.c_str(), decoded.problem.c_str());
    }
    return decoded;
}
