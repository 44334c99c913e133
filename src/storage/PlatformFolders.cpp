/*
 * Compiles one of two folder lookups, picked by the build target.
 */
#include "storage/PlatformFolders.hpp"

#if defined(__EMSCRIPTEN__)
#include "storage/SavePersistence.hpp"

GameFolders FindGameFolders() {
    return BrowserGameFolders(kBrowserSavesFolder);
}
#else
#include <raylib.h>

GameFolders FindGameFolders() {
    // Starts from the executable's folder, whatever the working directory is.
    return ChooseGameFolders(GatherStartupFacts(GetApplicationDirectory()));
}
#endif
