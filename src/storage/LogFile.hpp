// The game's log as a file the player can find and send with a report, for a system where a
// game has no console to print to (Windows): velkora.log beside the saves. Each line is
// appended and flushed as it is logged, so a crash or a quit loses none. Bounded: a line
// that would take the file past its cap turns it into velkora.old.log (replacing the one
// before) and starts a new velkora.log, so the two never hold more than twice the cap. A
// log that cannot be written is given up quietly; the game never stops for it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "storage/GameFolders.hpp"

inline constexpr char kLogFileName[] = "velkora.log";
inline constexpr char kOldLogFileName[] = "velkora.old.log";
// A dozen starts of the game or so, each some 20 KB of start-up lines.
inline constexpr std::size_t kLogFileCapBytes = 256 * 1024;

// Where the log goes for these folders: beside the best score, as an absolute path (the
// unpacked zip's resources/ beside its executable, or the player's data folder). Empty when
// the best score has no usable place.
std::string LogFilePath(const GameFolders& folders);

class LogFile {
public:
    // Opens `filePath` to append to it; a file already at its cap is turned over at once.
    LogFile(std::string filePath, std::size_t cap);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Appends `line` and a line break; a line longer than the cap is cut to it. Safe to call
    // from any thread (the sound device's watchdog logs from its own).
    void Write(std::string_view line);
    // False once the file could not be opened or turned over: nothing more is written.
    bool IsOpen() const;

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    void TurnOver();

    std::string path;
    std::string oldPath;
    std::size_t capBytes;
    std::size_t sizeBytes = 0;
    std::unique_ptr<std::FILE, Closer> file;
    mutable std::mutex mutex;
};
