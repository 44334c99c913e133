// Who runs the frames. The desktop game loops until the window closes or the player quits;
// in a browser the page calls a frame at every repaint, and quitting means the main menu.
#include <raylib.h>

#include "app/Game.hpp"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>

namespace {

// A quit is answered between frames, as the desktop loop answers it, so nothing in the
// frame that asked still runs in a scene that has gone.
void RunBrowserFrame() {
    RunOneFrame();
    if (!quitRequested) return;
    quitRequested = false;
    QuitToMainMenu();
}

}  // namespace

int RunGame() {
    InitGame();
    // The browser paces the frames (requestAnimationFrame). raylib's own limiter would
    // busy-wait out the rest of every frame inside it, keeping the page's thread at work
    // for nothing (bench/web measured 15 ms of each 16.7 ms frame spent so).
    SetTargetFPS(0);
    // This call never returns.
    emscripten_set_main_loop(RunBrowserFrame, 0, 1);
    return 0;
}
#else
int RunGame() {
    InitGame();
    while (!WindowShouldClose() && !quitRequested) RunOneFrame();
    KeepRunBeingLeft();
    // Closing the sound device waits forever when the sound server went away under the
    // game (miniaudio waits on a PulseAudio connection that no longer answers). So the
    // window goes first, and the player sees the game end at once; then the device gets two
    // seconds, after which the process ends without it: the best score and the last run
    // were saved at the game over or just above, and every asset is released by then.
    ReleaseGame();
    CloseWindow();
    CloseAudioDeviceOrGiveUp();
    return 0;
}
#endif
