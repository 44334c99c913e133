#include "SavedFilesInMemory.hpp"

#include <raylib.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <utility>

#include "storage/SavedFile.hpp"

namespace {

// raylib's callbacks are plain function pointers, so the files live here.
std::map<std::string, FileBytes> savedFiles;

// raylib frees loaded data with its own allocator, so hand it a copy made with MemAlloc.
// As raylib, an empty file gives no data at all.
unsigned char* CopyForRaylib(const FileBytes& bytes, int* dataSize) {
    if (bytes.empty()) return nullptr;
    auto* data = static_cast<unsigned char*>(MemAlloc(static_cast<unsigned>(bytes.size())));
    if (data == nullptr) return nullptr;
    std::memcpy(data, bytes.data(), bytes.size());
    *dataSize = static_cast<int>(bytes.size());
    return data;
}

// Read at the file's own size into one block, as raylib does: a buffer grown while reading
// would leave megabyte blocks, partly never written, in the C heap of the process measured.
// As raylib, an empty file gives no data at all.
unsigned char* ReadWholeFile(const char* fileName, int* dataSize) {
    std::ifstream file(fileName, std::ios::binary | std::ios::ate);
    if (!file) return nullptr;
    const std::streamoff size = file.tellg();
    if (size <= 0 || size > std::numeric_limits<int>::max()) return nullptr;
    auto* data = static_cast<unsigned char*>(MemAlloc(static_cast<unsigned>(size)));
    if (data == nullptr) return nullptr;
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(data), size)) {
        MemFree(data);
        return nullptr;
    }
    *dataSize = static_cast<int>(size);
    return data;
}

unsigned char* LoadFromMemoryOrDisk(const char* fileName, int* dataSize) {
    *dataSize = 0;
    if (fileName == nullptr) return nullptr;
    const auto saved = savedFiles.find(fileName);
    if (saved != savedFiles.end()) return CopyForRaylib(saved->second, dataSize);
    return ReadWholeFile(fileName, dataSize);
}

bool SaveToMemory(const char* fileName, void* data, int dataSize) {
    if (fileName == nullptr || dataSize < 0 || (data == nullptr && dataSize > 0)) return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    savedFiles[fileName] = FileBytes(bytes, bytes + dataSize);
    return true;
}

// The game's own save (the best score, the last run), whole, as on a disk.
bool SaveWholeToMemory(const std::string& path, const unsigned char* bytes, std::size_t size,
                       std::string* /*problem*/) {
    savedFiles[path] = FileBytes(bytes, bytes + size);
    return true;
}

}  // namespace

SavedFilesInMemory::SavedFilesInMemory() {
    savedFiles.clear();
    SetLoadFileDataCallback(LoadFromMemoryOrDisk);
    SetSaveFileDataCallback(SaveToMemory);
    SetSaveFileCallback(SaveWholeToMemory);
}

SavedFilesInMemory::~SavedFilesInMemory() {
    SetLoadFileDataCallback(nullptr);
    SetSaveFileDataCallback(nullptr);
    SetSaveFileCallback(nullptr);
    savedFiles.clear();
}

void SavedFilesInMemory::Put(const std::string& path, FileBytes bytes) {
    savedFiles[path] = std::move(bytes);
}

const std::map<std::string, FileBytes>& SavedFilesInMemory::Files() const {
    return savedFiles;
}
