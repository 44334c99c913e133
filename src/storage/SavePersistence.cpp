#include "storage/SavePersistence.hpp"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>

// The copy runs in the background; a failure (storage full, cleared under the game) leaves
// the file in memory for this visit and says so in the console, as a save that fails on
// the desktop says so in the log.
void PersistSavedFiles() {
    EM_ASM(FS.syncfs(
        false, function(error) {
            if (error)
                console.warn('SAVE: the saves could not reach the browser storage: ' + error);
        }););
}
#else
void PersistSavedFiles() {}
#endif
