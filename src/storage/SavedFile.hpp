// The one way the game saves a file it keeps (the best score, the last run): whole or not
// at all. The bytes go to a temporary file of their own beside the kept one, reach the disk,
// and are renamed over the kept file, so a crash, a full disk or a second copy of the game
// saving at the same moment never leaves a kept file cut short, mixed or lost.
#pragma once

#include <cstddef>
#include <string>

// Saves bytes[0, size) as the whole of `path`, whose folder must exist: written to a
// temporary file with a name no other save uses (TemporaryFilePattern), synced, renamed
// over `path`, then the folder synced so the rename survives a power cut. On failure the
// kept file is as it was, the temporary file is removed, and `problem` (when given) says
// why, for the caller's warning.
bool SaveFileAtomically(const std::string& path, const unsigned char* bytes, std::size_t size,
                        std::string* problem);

// The temporary file of a save of `path`, hidden beside it, before mkstemp replaces the
// X's: "resources/score.vlk" saves through "resources/.score.vlk.XXXXXX".
std::string TemporaryFilePattern(const std::string& path);

// Where saves go in place of the disk, as raylib's SetSaveFileDataCallback: tests that run
// the whole game and must not write the disk keep its saves in memory. nullptr: the disk.
using SaveFileCallback = bool (*)(const std::string& path, const unsigned char* bytes,
                                  std::size_t size, std::string* problem);
void SetSaveFileCallback(SaveFileCallback callback);
