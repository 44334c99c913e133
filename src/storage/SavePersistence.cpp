#include "storage/SavePersistence.hpp"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>

// The copy runs in the background; a failure (storage full, cleared under the game) leaves
// the file in memory for this visit and says so in the console, as a save that fails on
// the desktop says so in the log. One copy at a time: the game over saves three files in
// a row, and copies started over one another do the work twice (emscripten warns). A save
// during a copy asks for one more copy after it, which takes every file as it is then.
// clang-format off
void PersistSavedFiles() {
    EM_ASM({
        var sync = Module.savesSync || (Module.savesSync = {running: false, again: false});
        if (sync.running) {
            sync.again = true;
            return;
        }
        sync.running = true;
        (function copy() {
            sync.again = false;
            FS.syncfs(false, function(error) {
                if (error) console.warn('SAVE: the saves could not reach the browser storage: ' + error);
                if (sync.again) copy();
                else sync.running = false;
            });
        })();
    });
}
// clang-format on
#else
void PersistSavedFiles() {}
#endif
