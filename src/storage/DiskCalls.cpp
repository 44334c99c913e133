#include "storage/DiskCalls.hpp"

#include <cerrno>
#include <cstdio>

#if defined(_WIN32)
#include <direct.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#if defined(_WIN32)

namespace {

// The C runtime's names for the few failures a save can meet, so the log reads the same.
int ErrnoFromWindows(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        default:
            return EIO;
    }
}

}  // namespace

// The narrow file functions of the C runtime stop at MAX_PATH.
std::size_t LongestPathBytes() {
    return MAX_PATH - 1;
}

// A folder under the player's profile is already closed to other users by its inherited
// access list; there are no mode bits to give.
int MakeOwnerOnlyFolder(const std::string& path) {
    return _mkdir(path.c_str()) == 0 ? 0 : errno;
}

int SyncFile(int file) {
    return _commit(file) == 0 ? 0 : errno;
}

// rename() refuses to replace a file on Windows. Write-through makes the call return only
// once the move is on the disk, which is what syncing the folder does elsewhere.
int MoveOverKeptFile(const std::string& from, const std::string& to) {
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    if (MoveFileExA(from.c_str(), to.c_str(), flags)) return 0;
    return ErrnoFromWindows(GetLastError());
}

// Nothing is left to do: MoveOverKeptFile's write-through already flushed the folder's entry.
int SyncFolder(const std::string& /*folder*/) {
    return 0;
}

#else

std::size_t LongestPathBytes() {
    return PATH_MAX - 1;
}

int MakeOwnerOnlyFolder(const std::string& path) {
    return mkdir(path.c_str(), S_IRWXU) == 0 ? 0 : errno;
}

int SyncFile(int file) {
    return fsync(file) == 0 ? 0 : errno;
}

int MoveOverKeptFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// A folder's entries reach the disk only when the folder itself is synced.
int SyncFolder(const std::string& folder) {
    const int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (handle < 0) return errno;
    const int error = fsync(handle) == 0 ? 0 : errno;
    close(handle);
    return error;
}

#endif
