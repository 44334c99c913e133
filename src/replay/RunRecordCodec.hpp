// The replay file's bytes: a run's record to bytes that read the same on any machine, and
// back, refusing with a reason whatever a damaged or hostile file holds. Pure functions on
// byte arrays: no files, no raylib, so they are tested and fuzzed on bytes alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "replay/RunRecord.hpp"

// 2: the simulation's own sine, cosine, arctangent and power, and the time paused.
inline constexpr std::uint16_t kReplayFormatVersion = 2;
// The longest game version a file names; a longer one is cut to this.
inline constexpr std::size_t kMaxGameVersionBytes = 32;
inline constexpr std::size_t kMaxReplayClouds = 64;

// The most bytes a replay file of `frames` frames can take, every limit of the format at its
// worst: the longest game version, 64 clouds, each byte of the frames packed on its own (two
// bytes each) and a checkpoint at every frame and after the last.
constexpr std::uint64_t LongestReplayFileBytes(std::uint64_t frames) {
    constexpr std::uint64_t kHeader = 8 + 2 + 1 + kMaxGameVersionBytes;  // magic, versions
    constexpr std::uint64_t kStart = 4 + 4 + 2 + 12 * 4 + 1 + kMaxReplayClouds * 13;
    constexpr std::uint64_t kResultEndAndBuildFrame = 5 + 4 + 32 + 6;
    constexpr std::uint64_t kFrameCountAndPlaneLengths = 4 + 6 * 4;
    constexpr std::uint64_t kCheckpointCountAndChecksum = 4 + 4;
    return kHeader + kStart + kResultEndAndBuildFrame + kFrameCountAndPlaneLengths +
           6 * 2 * frames + kCheckpointCountAndChecksum + (frames + 1) * 32;
}
// The longest a run may stand paused: a year, far beyond any player's pause.
inline constexpr float kMostPausedSeconds = 366.0f * 24.0f * 3600.0f;
// About 145 MiB: a file longer than this is refused before it is read.
inline constexpr std::uint64_t kLongestReplayFileBytes =
    LongestReplayFileBytes(kMostRecordedFrames);

// CRC-32 as zlib computes it (the IEEE polynomial, reflected): the file's last four bytes.
std::uint32_t ReplayChecksum(const unsigned char* bytes, std::size_t size);

// The file for `record`, naming `gameVersion` (cut to kMaxGameVersionBytes) as its writer.
std::vector<unsigned char> EncodeRunRecord(const RunRecord& record, std::string_view gameVersion);

struct DecodedRunRecord {
    std::optional<RunRecord> record;  // none: refused
    // Why it was refused, for the player and the log: short, plain English ("the file is cut
    // short", "frame 12 lasts 0.9 s"); empty when it was not.
    std::string problem;
    std::string gameVersion;  // the version of the game that wrote it, when readable
};

// Never reads outside bytes[0, size), whatever they hold, and sets memory aside only for
// what the bytes left can hold. A record it accepts holds only what the game can run:
// every count and number within what a run reaches.
DecodedRunRecord DecodeRunRecord(const unsigned char* bytes, std::size_t size);

// Why a file could not hold this record, or nothing when it can: a frame that took longer
// than a replay file allows (the window was dragged, the machine stalled) can be watched
// from memory but not kept.
std::string WhyNotAReplayFile(const RunRecord& record);
