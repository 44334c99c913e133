// Who runs the frames. The desktop game loops until the window closes or the player quits;
// in a browser the page calls a frame at every repaint, and quitting means the main menu.
#include <raylib.h>

#include "app/Game.hpp"

#if defined(__EMSCRIPTEN__)
// raylib draws through its own OpenGL loader; only GLFW's timer is wanted here.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <emscripten/emscripten.h>

#include "input/PageVisibility.hpp"
#include "scene/SceneRegistry.hpp"
#include "storage/SavePersistence.hpp"

namespace {

// raylib's clock while the page was last hidden, and the frames drawn by then.
double clockWhenHidden = 0.0;
unsigned long framesWhenHidden = 0;
bool hidden = false;
// The frames the page has drawn: a browser that keeps drawing while hidden gives them their
// own times.
unsigned long framesDrawn = 0;

// A quit is answered between frames, as the desktop loop answers it, so nothing in the
// frame that asked still runs in a scene that has gone.
void RunBrowserFrame() {
    RunOneFrame();
    ++framesDrawn;
    if (!quitRequested) return;
    quitRequested = false;
    QuitToMainMenu();
}

// A run kept on leaving the page is over; a page the browser brings back (from its
// back-forward cache) shows the main menu rather than a run that no longer records.
void LeaveGameplayForMainMenu() {
    Scene* menu = FindScene("MainMenuScene");
    if (menu && currentScene == FindScene("GameplayScene")) ChangeScene(menu);
}

}  // namespace

// The page calls these from its visibilitychange and pagehide events (packaging/web).
extern "C" {

// Another tab in front, or the browser minimised: the page draws no frames until it is
// shown again. The next frame pauses play, as the desktop pauses when the window loses the
// focus, and anything saved but not yet in the browser's storage is copied now, in case the
// browser ends the hidden page without another word.
EMSCRIPTEN_KEEPALIVE void velkora_page_hidden() {
    NotePageHidden();
    clockWhenHidden = GetTime();
    framesWhenHidden = framesDrawn;
    hidden = true;
    PersistSavedFilesAtOnce();
}

// raylib's clock in a browser is GLFW's timer, which ran on while the page was hidden: set
// back, it leaves the absence out of every frame's time, so the world never steps it. A
// browser that kept drawing frames while hidden has given them their own times already.
EMSCRIPTEN_KEEPALIVE void velkora_page_shown() {
    if (!hidden) return;
    hidden = false;
    if (framesDrawn == framesWhenHidden) glfwSetTime(clockWhenHidden);
}

// The tab is closing or reloading, or the browser puts the page away: what the run reached
// is kept, as quitting keeps it on the desktop, and copied at once, since nothing after this
// event is sure to run.
EMSCRIPTEN_KEEPALIVE void velkora_page_left() {
    KeepRunBeingLeft();
    LeaveGameplayForMainMenu();
    PersistSavedFilesAtOnce();
}

}  // extern "C"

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
