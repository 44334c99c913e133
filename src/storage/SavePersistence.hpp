// Making a saved file outlast the program. On the desktop a file that is renamed into place
// has reached the disk; in the browser the saves folder lives in memory and only reaches
// the browser's storage (IndexedDB) when it is copied there.
#pragma once

#include <string>

// Where the browser keeps the game's saved files: the page mounts its storage here before
// the game starts and fills it with what an earlier visit saved.
inline constexpr char kBrowserSavesFolder[] = "/velkora-saves";

// Called after every save that reached its kept file: on the desktop nothing is left to do;
// in the browser it starts copying the saves folder to the browser's storage, which ends on
// its own after the frame.
void PersistSavedFiles();
