// Where this copy of the game finds its resources and keeps its files, on the platform it
// was built for: the desktop decides from the executable's place and the environment, the
// browser always uses the same two folders of the page's file system.
#pragma once

#include "storage/GameFolders.hpp"

GameFolders FindGameFolders();
