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
void PlaceWindow(int /*width*/, int /*height*/) {}
#else
bool ShownFullscreen() {
    return IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE);
}

void ToggleShownFullscreen() {
    ToggleBorderlessWindowed();
}

namespace {

// A rectangle of whole pixels on the desktop.
struct PixelArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The window at the wanted size, no larger than the monitor, with its centre where it was
// and then moved the least that keeps all of it on the monitor.
PixelArea FitOnMonitor(const PixelArea& window, const PixelArea& monitor, int width, int height) {
    PixelArea placed{0, 0, std::min(width, monitor.width), std::min(height, monitor.height)};
    placed.x = window.x + (window.width - placed.width) / 2;
    placed.y = window.y + (window.height - placed.height) / 2;
    placed.x = std::clamp(placed.x, monitor.x, monitor.x + monitor.width - placed.width);
    placed.y = std::clamp(placed.y, monitor.y, monitor.y + monitor.height - placed.height);
    return placed;
}

PixelArea WindowArea() {
    const Vector2 at = GetWindowPosition();
    return PixelArea{static_cast<int>(at.x), static_cast<int>(at.y), GetScreenWidth(),
                     GetScreenHeight()};
}

PixelArea MonitorArea(int monitor) {
    const Vector2 at = GetMonitorPosition(monitor);
    return PixelArea{static_cast<int>(at.x), static_cast<int>(at.y), GetMonitorWidth(monitor),
                     GetMonitorHeight(monitor)};
}

}  // namespace

// A settings file from a larger screen, or a window once stretched across two monitors,
// must not open the window out of reach: the window goes wholly onto the monitor it opened
// on. A monitor that reports no size leaves the window as it is.
void PlaceWindow(int width, int height) {
    const PixelArea monitor = MonitorArea(GetCurrentMonitor());
    if (monitor.width <= 0 || monitor.height <= 0) return;
    const PixelArea window = WindowArea();
    const PixelArea placed = FitOnMonitor(window, monitor, width, height);
    if (placed.width != window.width || placed.height != window.height) {
        SetWindowSize(placed.width, placed.height);
    }
    if (placed.x != window.x || placed.y != window.y) SetWindowPosition(placed.x, placed.y);
}
#endif
