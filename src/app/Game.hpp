// The program's spine: start-up, the update and render passes of one frame, shutdown,
// and the main loop that runs them at 60 frames per second (app/MainLoop.cpp).
#pragma once

#include <raylib.h>

#include <chrono>
#include <functional>
#include <memory>

#include "effects/Clouds.hpp"
#include "scene/CameraObject.hpp"

extern std::unique_ptr<CameraObject> cameraObject;
extern std::unique_ptr<CloudGenerator> cloudGenerator;
extern bool quitRequested;  // set by "QUIT GAME"; the loop ends after the frame

class RunSimulation;

// Opens the window and the audio device, loads the assets, builds the camera, the clouds
// and the three scenes, and enters the main menu.
void InitGame();
// Clouds, then the current scene's click, mouse move and update, then the camera; while a
// run is replayed, the world steps through its recorded frames instead, and while the main
// menu is left alone attract mode plays a run behind it (AttractMode.hpp).
void UpdateFrame();
// Composes the frame in the render texture and presents it through the retro shader.
// Must run between BeginDrawing and EndDrawing.
void DrawFrame();
// Quitting (ESC, the window closed, the desktop ending the game) in the middle of a run
// keeps what the run reached, as its game over would have.
void KeepRunBeingLeft();
// The player's runs: the play scene's simulation, which records and replays them. None
// before InitGame and after ReleaseGame.
RunSimulation* PlayerRuns();
// Leaves the current scene and releases the scenes, the camera, the clouds and the assets;
// the window and the sound device stay open.
void ReleaseGame();
// ReleaseGame, then closes the sound device; the window stays open.
void ShutdownGame();

// Runs work on the calling thread. If it has not returned within limit, onOverrun runs on
// another thread (and may end the process); work is left to finish, or not, on its own.
// Returns false when onOverrun ran. Never waits longer than work takes.
bool RunWithWatchdog(const std::function<void()>& work, std::chrono::milliseconds limit,
                     const std::function<void()>& onOverrun);
// Closes the sound device; if that has not returned within two seconds, logs a warning
// and ends the process with status 0.
void CloseAudioDeviceOrGiveUp();

// One frame: what the player asks for, the update and the drawing. It never waits for
// anything but the frame's own pacing, so the desktop's loop and the browser's both call it.
void RunOneFrame();
// What QUIT GAME does where the program cannot end itself (a browser tab): the run is left
// as quitting leaves it and the main menu comes back; on the main menu a note says how to
// leave.
void QuitToMainMenu();

// The whole program: start-up, the loop until the window closes or the player quits,
// shutdown (the window closes before the sound device). Returns the process exit code.
// In a browser the page runs the frames and the program never ends.
int RunGame();
