// The one way the game saves a file it keeps (the best score, the last run, the settings):
// whole or not at all. The bytes go to a temporary file of their own beside the kept one,
// reach the disk, and are renamed over the kept file, so a crash, a full disk or a second
// copy of the game saving at the same moment never leaves a kept file cut short, mixed or
// lost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "storage/GameFolders.hpp"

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

// Every kept file's save: refused when the location has no usable place, its folder made
// (GameFolders.hpp), then saved as SaveFileAtomically does. `what` names the file for the
// log ("best score"). Returns an empty string on success, else the line for the log; the
// kept file is then as it was.
std::string SaveFileInFolder(const KeptFileLocation& location, const std::string& path,
                             const std::string& what, const unsigned char* bytes, std::size_t size);

// Asked of the file system before a kept or dropped file is read: anything but a file (a
// folder, a device, a pipe that would keep the game waiting) is refused, and so is a file
// longer than `longestBytes` ("it is 70000 bytes long; no <kind> is longer than 65536").
// A path the file system cannot see is left to raylib's reader, which may serve it from a
// file-data callback or say it is missing. Empty: read it.
std::string WhyNotToRead(const std::string& path, std::uintmax_t longestBytes,
                         const std::string& kind);
