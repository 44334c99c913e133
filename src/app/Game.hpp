// The program's spine: start-up, the update and render passes of one frame, shutdown,
// and the main loop that runs them at 60 frames per second.
#pragma once

#include <raylib.h>

#include <memory>

#include "effects/Clouds.hpp"
#include "scene/CameraObject.hpp"

extern std::unique_ptr<CameraObject> cameraObject;
extern std::unique_ptr<CloudGenerator> cloudGenerator;
extern bool quitRequested;  // set by "QUIT GAME"; the loop ends after the frame
extern Vector2 mouseDelta;

// Opens the window and the audio device, loads the assets, builds the camera, the clouds
// and the three scenes, and enters the main menu.
void InitGame();
// Clouds, then the current scene's click, mouse move and update, then the camera.
void UpdateFrame();
// Composes the frame in the render texture and presents it through the retro shader.
// Must run between BeginDrawing and EndDrawing.
void DrawFrame();
// Leaves the current scene and releases everything InitGame made; the window stays open.
void ShutdownGame();

// The whole program: start-up, the loop until the window closes or the player quits,
// shutdown. Returns the process exit code.
int RunGame();
