// Replay files on disk: the last run and the best run, kept beside the best score, and any
// replay file a player drops on the window, read only once the file system says it can be one. What
// the bytes hold, and what is refused, is RunRecordCodec's.
#pragma once

#include <string>
#include <vector>

#include "replay/RunRecord.hpp"
#include "replay/RunRecordCodec.hpp"

inline constexpr char kLastRunFileName[] = "last-run.vlkreplay";
// The run that set the best score last: the next failure must not cost the player it.
inline constexpr char kBestRunFileName[] = "best-run.vlkreplay";

// The version of the game, as the build names it; every replay file carries the version of
// the game that wrote it.
const char* GameVersion();

// Reads a replay file's bytes, refusing anything but a file and a file longer than
// kLongestReplayFileBytes before reading it. The problem, or empty when it was read.
std::string ReadReplayFileBytes(const std::string& path, std::vector<unsigned char>& bytes);
// Decodes a replay file's bytes, refusing one recorded by another version of the game: its
// simulation may go another way, and a run replayed by another simulation proves nothing.
DecodedRunRecord DecodeReplayFile(const unsigned char* bytes, std::size_t size);

// The file for `record`, written by this game.
std::vector<unsigned char> EncodeRunRecord(const RunRecord& record);

// Where the last run is kept: kLastRunFileName in the best-score file's folder. Empty when
// the best score has no place either.
std::string LastRunPath();
// Where the best run is kept: kBestRunFileName beside the last run.
std::string BestRunPath();

// Keeps `record` as the last run, with the same care as the best score: written beside the
// kept file, then renamed over it. On failure logs a warning, leaves the kept file as it was
// and returns false.
bool SaveLastRun(const RunRecord& record);
// Keeps `record` as the best run, the same way.
bool SaveBestRun(const RunRecord& record);

// Reads and decodes any replay file. Anything but a file, and a file longer than
// kLongestReplayFileBytes, is refused before it is read. Every refusal, an unreadable file
// included, is logged as a warning with its problem.
DecodedRunRecord LoadRunRecord(const std::string& path);
