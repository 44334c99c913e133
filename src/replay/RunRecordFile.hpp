// The replay file: a run's record as bytes that read the same on any machine, checked so
// that a damaged or hostile file is refused with a reason instead of played. The last run
// is kept beside the best score; a player may drop any replay file on the window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/RunRecord.hpp"

inline constexpr char kLastRunFileName[] = "last-run.vlkreplay";
inline constexpr std::uint16_t kReplayFormatVersion = 1;

// The version of the game, as the build names it; every replay file carries the version of
// the game that wrote it.
const char* GameVersion();

// CRC-32 as zlib computes it (the IEEE polynomial, reflected): the file's last four bytes.
std::uint32_t ReplayChecksum(const unsigned char* bytes, std::size_t size);

std::vector<unsigned char> EncodeRunRecord(const RunRecord& record);

struct DecodedRunRecord {
    std::optional<RunRecord> record;  // none: refused
    // Why it was refused, for the player and the log: short, plain English ("the file is cut
    // short", "frame 12 lasts 0.9 s"); empty when it was not.
    std::string problem;
    std::string gameVersion;  // the version of the game that wrote it, when readable
};

// Never reads outside bytes[0, size), whatever they hold.
DecodedRunRecord DecodeRunRecord(const unsigned char* bytes, std::size_t size);

// Why a file could not hold this record, or nothing when it can: a frame that took longer
// than a replay file allows (the window was dragged, the machine stalled) can be watched
// from memory but not kept.
std::string WhyNotAReplayFile(const RunRecord& record);

// Where the last run is kept: kLastRunFileName in the best-score file's folder. Empty when
// the best score has no place either.
std::string LastRunPath();

// Keeps `record` as the last run, with the same care as the best score: written beside the
// kept file, then renamed over it. On failure logs a warning, leaves the kept file as it was
// and returns false.
bool SaveLastRun(const RunRecord& record);

// Reads and decodes any replay file. Every refusal, an unreadable file included, is logged
// as a warning with its problem.
DecodedRunRecord LoadRunRecord(const std::string& path);
