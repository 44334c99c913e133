#include "storage/PlatformLog.hpp"

#if defined(_WIN32)
#include <raylib.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "storage/LogFile.hpp"

namespace {

// Lives to the end of the process; raylib's log calls reach it through LogToFile.
std::unique_ptr<LogFile> logFile;

const char* LevelPrefix(int level) {
    switch (level) {
        case LOG_TRACE:
            return "TRACE: ";
        case LOG_DEBUG:
            return "DEBUG: ";
        case LOG_INFO:
            return "INFO: ";
        case LOG_WARNING:
            return "WARNING: ";
        case LOG_ERROR:
            return "ERROR: ";
        case LOG_FATAL:
            return "FATAL: ";
        default:
            return "";
    }
}

std::string LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    // The C runtime keeps localtime's result per thread.
    const std::tm* local = std::localtime(&now);
    char text[32];
    if (local == nullptr || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S ", local) == 0) {
        return "";
    }
    return text;
}

// raylib's own printing, which a callback replaces, then the same line with its time into the
// file. A fatal message ends the program, as raylib does without a callback.
void LogToFile(int level, const char* text, va_list args) {
    char message[1024];
    std::vsnprintf(message, sizeof message, text, args);
    const std::string line = std::string(LevelPrefix(level)) + message;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    logFile->Write(LocalTimeNow() + line);
    if (level == LOG_FATAL) std::exit(EXIT_FAILURE);
}

}  // namespace

void KeepLogBesideSaves(const GameFolders& folders) {
    const std::string path = LogFilePath(folders);
    if (path.empty() || !MakeKeptFileFolder(folders.score).empty()) return;
    logFile = std::make_unique<LogFile>(path, kLogFileCapBytes);
    if (logFile->IsOpen()) SetTraceLogCallback(LogToFile);
}
#else
void KeepLogBesideSaves(const GameFolders& /*folders*/) {}
#endif
