// VELKORA: a 2D flight-shooter. Arguments are ignored.
#include "app/Game.hpp"
#include "storage/PlatformFolders.hpp"
#include "storage/PlatformLog.hpp"

int main(int /*argc*/, char** /*argv*/) {
    KeepLogBesideSaves(FindGameFolders());
    return RunGame();
}
