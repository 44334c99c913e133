// How the player's settings reach the window, the speakers and the picture: the volumes,
// the window's size and fullscreen, the screen effect's strength and the shake as drawn.
// None of it changes what happens in a run: a replay plays the same under any settings.
#pragma once

#include <raylib.h>

#include "settings/Settings.hpp"

// Puts settings into effect at start-up (after the window, the sound device and the
// assets): the volumes of the music and of every sound, and fullscreen or the remembered
// window, placed wholly on the monitor the window opened on.
void ApplySettings(const Settings& settings);
// The options screen changed something: the game takes the settings, applies them and
// saves settings.ini (a failed save is logged and the game goes on). The window's size is
// not the screen's to set: the size and place the player gave the window stay, and only
// a change of fullscreen touches the window.
void ChangeSettings(const Settings& settings);
// Once a frame: a window the player resized, or fullscreen toggled by its key, is kept in
// the settings once it has settled.
void RememberWindow();
// The camera as the picture shows it: the shake's wobble scaled down (or removed) as the
// player asked, the camera the world moves by left as it is.
Camera2D CameraAsShown(const Camera2D& camera, Vector2 followedPoint);
