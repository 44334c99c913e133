// Keeps every file the game saves (its own saves and raylib's SaveFileData) in memory while
// a real-window test runs, so the build's own resources/score.vlk is never written. Files the game
// loads come from the saved ones first, then from disk.
#pragma once

#include <map>
#include <string>
#include <vector>

using FileBytes = std::vector<unsigned char>;

// Installs raylib's file-data callbacks and the game's save callback for its lifetime; one
// at a time.
class SavedFilesInMemory {
public:
    SavedFilesInMemory();
    ~SavedFilesInMemory();
    SavedFilesInMemory(const SavedFilesInMemory&) = delete;
    SavedFilesInMemory& operator=(const SavedFilesInMemory&) = delete;

    // A file as the game will load it, as if saved before the test.
    void Put(const std::string& path, FileBytes bytes);
    // The files put or saved so far, by the path the game gave.
    const std::map<std::string, FileBytes>& Files() const;
};
