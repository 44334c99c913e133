#include "app/WindowMode.hpp"

#include <raylib.h>

#include <algorithm>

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

// The tab decides the canvas's size; raylib has no monitor to ask in a page (it warns).
void ResizeWindow(int /*width*/, int /*height*/) {}
#else
bool ShownFullscreen() {
    return IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE);
}

void ToggleShownFullscreen() {
    ToggleBorderlessWindowed();
}

// No larger than the monitor the window is on: a settings file from a larger screen must
// not put the window out of reach. A monitor that reports no size leaves it as it is.
void ResizeWindow(int width, int height) {
    const int monitor = GetCurrentMonitor();
    const int monitorWidth = GetMonitorWidth(monitor);
    const int monitorHeight = GetMonitorHeight(monitor);
    if (monitorWidth > 0) width = std::min(width, monitorWidth);
    if (monitorHeight > 0) height = std::min(height, monitorHeight);
    if (width != GetScreenWidth() || height != GetScreenHeight()) SetWindowSize(width, height);
}
#endif
