#include "app/Presentation.hpp"

#include <raymath.h>

#include "app/WindowMode.hpp"
#include "assets/Assets.hpp"

namespace {

// A window dragged to a new size is saved once it has kept that size this long, so that a
// drag writes the file once rather than every frame.
constexpr float kWindowSettleSeconds = 0.5f;

// A change of the window waiting to be saved, and for how long the window has kept still.
struct PendingWindowSave {
    bool waiting = false;
    float stillFor = 0.0f;
};
PendingWindowSave pendingWindowSave;

void ApplyVolumes(const Settings& settings) {
    SetMusicLevel(VolumeFraction(settings.musicVolume));
    SetEffectsLevel(VolumeFraction(settings.effectsVolume));
}

// The remembered size; the window mode keeps the window on its monitor.
void PlaceRememberedWindow(const Settings& settings) {
    if (ShownFullscreen()) return;
    PlaceWindow(settings.windowWidth, settings.windowHeight);
}

// The game's fullscreen is a borderless window over the whole monitor, as F11 gives it.
void ApplyFullscreen(bool wanted) {
    if (wanted != ShownFullscreen()) ToggleShownFullscreen();
}

// A failed save (or no place to keep the file) is logged where it fails; the game goes on
// with the settings it has.
void Save(const Settings& settings) {
    SaveSettings(SettingsPath(), settings);
}

bool KeepableWindowSize(int width, int height) {
    return width >= kMinWindowWidthSetting && height >= kMinWindowHeightSetting &&
           width <= kMaxWindowSideSetting && height <= kMaxWindowSideSetting;
}

// What the window shows now, taken into the settings; true when anything changed.
// Fullscreen fills the monitor: the size kept is the window's own. A minimised window (or
// one squeezed below the game's least size) has no size worth keeping.
bool TakeWindowState() {
    const bool fullscreen = ShownFullscreen();
    bool changed = fullscreen != gameSettings.fullscreen;
    gameSettings.fullscreen = fullscreen;
    if (fullscreen || !IsWindowResized() || IsWindowMinimized()) return changed;
    const int width = GetScreenWidth();
    const int height = GetScreenHeight();
    if (!KeepableWindowSize(width, height)) return changed;
    changed = changed || width != gameSettings.windowWidth || height != gameSettings.windowHeight;
    gameSettings.windowWidth = width;
    gameSettings.windowHeight = height;
    return changed;
}

}  // namespace

void ApplySettings(const Settings& settings) {
    ApplyVolumes(settings);
    // The windowed size first: fullscreen gives the window back at the size it had.
    PlaceRememberedWindow(settings);
    ApplyFullscreen(settings.fullscreen);
    pendingWindowSave = PendingWindowSave{};
}

// The options screen never sets the window's size: the size kept is the one the player
// gave the window, whatever the settings the screen started from said. Nor does a change
// of anything else touch the window, which may be larger than its monitor if the player
// made it so; only DISPLAY switches fullscreen.
void ChangeSettings(const Settings& settings) {
    Settings next = settings;
    next.windowWidth = gameSettings.windowWidth;
    next.windowHeight = gameSettings.windowHeight;
    const bool fullscreenChanged = next.fullscreen != gameSettings.fullscreen;
    gameSettings = next;
    ApplyVolumes(next);
    if (fullscreenChanged) ApplyFullscreen(next.fullscreen);
    pendingWindowSave = PendingWindowSave{};
    Save(next);
}

void RememberWindow() {
    if (TakeWindowState()) {
        pendingWindowSave = PendingWindowSave{true, 0.0f};
        return;
    }
    if (!pendingWindowSave.waiting) return;
    pendingWindowSave.stillFor += GetFrameTime();
    if (pendingWindowSave.stillFor < kWindowSettleSeconds) return;
    pendingWindowSave = PendingWindowSave{};
    Save(gameSettings);
}

Camera2D CameraAsShown(const Camera2D& camera, Vector2 followedPoint) {
    Camera2D shown = camera;
    const Vector2 wobble = Vector2Subtract(camera.target, followedPoint);
    shown.target =
        Vector2Add(followedPoint, Vector2Scale(wobble, ShakeScale(gameSettings.screenShake)));
    return shown;
}
