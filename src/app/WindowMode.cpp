#include "app/WindowMode.hpp"

#include <raylib.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>

// The page, not the canvas, goes fullscreen, so its bars and letterboxing stay as they are.
bool ShownFullscreen() {
    return EM_ASM_INT({ return document.fullscreenElement ? 1 : 0; }) != 0;
}

void ToggleShownFullscreen() {
    EM_ASM({
        if (Module.toggleFullscreen) Module.toggleFullscreen();
    });
}

void ResizeWindow(int /*width*/, int /*height*/) {}
#else
bool ShownFullscreen() {
    return IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE);
}

void ToggleShownFullscreen() {
    ToggleBorderlessWindowed();
}

void ResizeWindow(int width, int height) {
    SetWindowSize(width, height);
}
#endif
