// Making a saved file outlast the program. On the desktop a file that is renamed into place
// has reached the disk; in the browser the saves folder lives in memory and only reaches
// the browser's storage (IndexedDB) when it is copied there, after the save returned.
#pragma once

#include <string>

// Where the browser keeps the game's saved files: the page fills it from its storage before
// the game starts, with what earlier visits and other tabs saved.
inline constexpr char kBrowserSavesFolder[] = "/velkora-saves";

// Called after every save that reached its kept file: on the desktop nothing is left to do;
// in the browser it asks for the saves folder to be merged with the browser's storage once
// the frame is over, so the saves of one frame travel together.
void PersistSavedFiles();
// In the browser, starts copying what this visit saved and the storage lacks at once: the
// page is being hidden or closed, and nothing after this call is sure to run. On the desktop
// nothing is left to do.
void PersistSavedFilesAtOnce();

// How many copies to lasting storage have failed since the game started. A desktop save
// fails before it returns and never counts here; a browser copy fails later, and a later
// save tries again.
int FailedStorageCopies();
// The browser's page reports each copy that failed.
void NoteFailedStorageCopy();
