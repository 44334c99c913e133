#include "storage/SavePersistence.hpp"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

namespace {

int failedStorageCopies = 0;

}  // namespace

int FailedStorageCopies() {
    return failedStorageCopies;
}

void NoteFailedStorageCopy() {
    ++failedStorageCopies;
}

#if defined(__EMSCRIPTEN__)
// The page's saves code (packaging/web/saves.js) merges file by file, so that tabs of the
// same site never undo each other's saves, and says in the console why a copy failed.
void PersistSavedFiles() {
    EM_ASM({ Module.velkoraSaves.saved(); });
}

void PersistSavedFilesAtOnce() {
    EM_ASM({ Module.velkoraSaves.copyAtOnce(); });
}

extern "C" EMSCRIPTEN_KEEPALIVE void velkora_storage_copy_failed() {
    NoteFailedStorageCopy();
}
#else
void PersistSavedFiles() {}
void PersistSavedFilesAtOnce() {}
#endif
