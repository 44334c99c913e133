// Where the game's log goes on this platform. On Windows a game has no console, so the log
// is also kept in velkora.log beside the saves (LogFile.hpp), where a player can find it; on
// the desktop and in the browser raylib prints it as always and no file is kept.
#pragma once

#include "storage/GameFolders.hpp"

// Starts keeping the log for these folders; call it before the window opens, so the file
// holds raylib's start-up lines too. Never fails: without a usable place, no file is kept.
void KeepLogBesideSaves(const GameFolders& folders);
