// The logic tests run the whole game on the fake raylib's in-memory disk, so what the game
// saves goes there too, in the shape of the real save: a temporary file of its own beside
// the kept one (SaveFileData), then renamed over it (FileRename), the temporary file removed
// on failure. A test fails or crashes either step with the fake's failWrites, failRenames
// and crash. The real save, on a real disk, is tested in tests/integration.
#include "SavesOnTheFakeDisk.hpp"

#include <gtest/gtest.h>
#include <raylib.h>

#include <climits>
#include <map>
#include <string>

#include "storage/SavedFile.hpp"

namespace {

// How many saves each path has had.
std::map<std::string, int> savesMade;

bool SaveOnTheFakeDisk(const std::string& path, const unsigned char* bytes, std::size_t size,
                       std::string* problem) {
    const std::string temporary = TemporaryFileOfTheNextSave(path);
    ++savesMade[path];
    std::string why;
    if (size > static_cast<std::size_t>(INT_MAX) ||
        !SaveFileData(temporary.c_str(), const_cast<unsigned char*>(bytes),
                      static_cast<int>(size))) {
        why = "cannot write " + temporary;
    } else if (FileRename(temporary.c_str(), path.c_str()) != 0) {
        why = "cannot move " + temporary + " over " + path;
    } else {
        return true;
    }
    if (FileExists(temporary.c_str())) FileRemove(temporary.c_str());
    if (problem != nullptr) *problem = why;
    return false;
}

class SavesOnTheFakeDisk : public ::testing::Environment {
public:
    void SetUp() override { SetSaveFileCallback(SaveOnTheFakeDisk); }
    void TearDown() override { SetSaveFileCallback(nullptr); }
};

[[maybe_unused]] ::testing::Environment* const kSavesOnTheFakeDisk =
    ::testing::AddGlobalTestEnvironment(new SavesOnTheFakeDisk);

}  // namespace

// Each save gets a name no earlier one had, as mkstemp gives on a real disk; counted per
// path, so saves of other files in between do not change it.
std::string TemporaryFileOfTheNextSave(const std::string& path) {
    std::string name = TemporaryFilePattern(path);
    const std::string number = std::to_string(100000 + savesMade[path]);
    return name.replace(name.size() - number.size(), number.size(), number);
}
