// A rename replaces the kept file in one step, so a reader (or the game after a crash)
// finds the old bytes or the new, never a mix. The temporary name comes from mkstemp: two
// copies of the game saving the same file each write their own, and a temporary file left
// by a crash never stands in the way of the next save.
#include "storage/SavedFile.hpp"

#include <raylib.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "storage/DiskCalls.hpp"
#include "storage/SavePersistence.hpp"
#include "storage/Utf8Path.hpp"

namespace {

constexpr const char* kUniqueTail = ".XXXXXX";

SaveFileCallback saveFileCallback = nullptr;

std::string FolderOf(const std::string& path) {
    const std::string folder = Utf8FromPath(PathFromUtf8(path).parent_path());
    return folder.empty() ? "." : folder;
}

std::string Failure(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

bool Fail(std::string* problem, std::string why) {
    if (problem != nullptr) *problem = std::move(why);
    return false;
}

// write() may take fewer bytes than it was given; a whole file needs them all. Returns 0 or
// the error that stopped it.
int WriteAll(int file, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(file, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        if (written == 0) return EIO;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

// Written, synced and closed; on any failure the file is removed. Returns 0 or the error.
int FillTemporaryFile(int file, const std::string& name, const unsigned char* bytes,
                      std::size_t size) {
    int error = WriteAll(file, bytes, size);
    if (error == 0) error = SyncFile(file);
    if (close(file) != 0 && error == 0) error = errno;
    if (error != 0) unlink(name.c_str());
    return error;
}

bool SaveToDisk(const std::string& path, const unsigned char* bytes, std::size_t size,
                std::string* problem) {
    std::string temporary = TemporaryFilePattern(path);
    const int file = mkstemp(temporary.data());
    if (file < 0) {
        const int error = errno;
        return Fail(problem, Failure("cannot make a temporary file beside " + path, error));
    }
    if (const int error = FillTemporaryFile(file, temporary, bytes, size); error != 0) {
        const std::string what = "cannot write the temporary file " + temporary + " for " + path;
        return Fail(problem, Failure(what, error));
    }
    if (const int error = MoveOverKeptFile(temporary, path); error != 0) {
        unlink(temporary.c_str());
        return Fail(problem, Failure("cannot move " + temporary + " over " + path, error));
    }
    // The new file is in place and whole; only its survival of a power cut is in doubt.
    if (const int error = SyncFolder(FolderOf(path)); error != 0) {
        TraceLog(LOG_WARNING, "SAVE: %s is saved, but its folder could not be synced: %s",
                 path.c_str(), std::strerror(error));
    }
    return true;
}

}  // namespace

std::string TemporaryFilePattern(const std::string& path) {
    const std::filesystem::path kept = PathFromUtf8(path);
    const std::string hidden = "." + Utf8FromPath(kept.filename()) + kUniqueTail;
    return kept.has_parent_path() ? Utf8FromPath(kept.parent_path() / PathFromUtf8(hidden))
                                  : hidden;
}

bool SaveFileAtomically(const std::string& path, const unsigned char* bytes, std::size_t size,
                        std::string* problem) {
    if (saveFileCallback != nullptr) return saveFileCallback(path, bytes, size, problem);
    if (!SaveToDisk(path, bytes, size, problem)) return false;
    PersistSavedFiles();
    return true;
}

void SetSaveFileCallback(SaveFileCallback callback) {
    saveFileCallback = callback;
}

std::string SaveFileInFolder(const KeptFileLocation& location, const std::string& path,
                             const std::string& what, const unsigned char* bytes,
                             std::size_t size) {
    if (!location.Usable()) return "The " + what + " cannot be kept: " + location.problem;
    if (const std::string problem = MakeKeptFileFolder(location); !problem.empty()) {
        return "The " + what + " cannot be kept in " + path + ": " + problem;
    }
    std::string problem;
    if (!SaveFileAtomically(path, bytes, size, &problem)) {
        return "Could not save the " + what + "; " + path + " is unchanged: " + problem;
    }
    return "";
}

std::string WhyNotToRead(const std::string& path, std::uintmax_t longestBytes,
                         const std::string& kind) {
    std::error_code error;
    const std::filesystem::path file = PathFromUtf8(path);
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) return "";
    if (!std::filesystem::is_regular_file(status)) return "it is not a file";
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && size > longestBytes) {
        return "it is " + std::to_string(size) + " bytes long; no " + kind + " is longer than " +
               std::to_string(longestBytes);
    }
    return "";
}
