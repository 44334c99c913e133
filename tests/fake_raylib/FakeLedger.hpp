// What the fake raylib keeps to itself: the handles it gave out and took back, the input
// the previous frame saw, and whether the window and the audio device were closed. The
// checks here fail the running test when the game does something raylib cannot survive.
#pragma once

#include <raylib.h>

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FakeRaylib.hpp"

namespace fake::ledger {

struct Ledger {
    int screenWidth = 0;
    int screenHeight = 0;
    int windowX = 0;  // the window's top-left corner on the desktop
    int windowY = 0;
    // The window's size and place before it went borderless fullscreen.
    int windowedWidth = 0;
    int windowedHeight = 0;
    int windowedX = 0;
    int windowedY = 0;
    // IsWindowResized for the frame being run, and a size change the game asked for during
    // it, which the next frame's poll reports.
    bool windowResized = false;
    bool resizePending = false;
    // Uniform names the fake's shaders were asked for; a name's location is 100 + its index.
    std::vector<std::string> uniformNames;
    unsigned nextId = kDefaultShaderId + 1;
    std::map<unsigned, std::string> texturePaths;
    // Audio handles point at an entry here, which names the file they were loaded from.
    std::deque<std::string> audioHandles;
    std::map<unsigned, std::vector<int>> shaderLocs;
    std::vector<int> defaultShaderLocs;

    std::set<unsigned> releasedTextures, releasedRenderTargets, releasedShaders;
    std::set<const void*> releasedAudio;
    bool windowClosed = false;
    bool audioClosed = false;
    // The exit key was seen down at a poll: the window asks to close from then on.
    bool exitKeySeen = false;

    // Input as the previous frame saw it, and taps to let go at the next poll.
    std::set<int> keysBefore, buttonsBefore;
    std::set<int> tappedKeys, tappedButtons;
    // This frame's key presses in the order they came (GetKeyPressed's queue), the ones
    // GetKeyPressed already handed out, and the keys the system repeated for this frame.
    std::vector<int> keyArrivals;
    std::set<int> keysHandedOut;
    std::set<int> repeatedKeys;
    Vector2 mouseBefore{};
    std::set<int> gamepadButtonsBefore[kFakeGamepads];

    // The current frame's time while a schedule runs.
    std::optional<float> scheduledFrameTime;
};

Ledger& Get();
void Reset();

// Records a failure in the running test.
void Fail(const std::string& message);

// Draw log and audio log entries, stamped with the frame; drawing after CloseWindow fails.
void Log(DrawCall call);
// Whether a drawing call is to be logged (State::recordCalls). When it is not, the check
// for drawing after CloseWindow runs here, since Log will not.
bool LogsDraw(const char* function);
// Fails for a call after CloseAudioDevice.
void RequireAudioDevice(const char* function, const std::string& asset);
// Fails for a call after CloseWindow.
void RequireWindow(const char* function, const std::string& asset = "");

// Whether an asset file is missing (State::missingFiles, State::allFilesMissing).
bool IsMissing(const char* path);

// Devices and assets in call order: "LoadSound resources/hit.ogg", "CloseWindow", ...
void Lifecycle(const std::string& function, const std::string& path = "");

// Textures (fonts and render textures carry one).
Texture2D MakeTexture(const std::string& path, int width, int height);
std::string TexturePath(unsigned id);
// Fails when the texture was released: drawing or filtering it reads freed GPU memory.
void UseTexture(const char* function, Texture2D texture);
// Returns false (and fails) when the texture was already released; id 0 is never tracked.
bool ReleaseTexture(const char* function, Texture2D texture);

// Sounds and music streams.
rAudioBuffer* MakeAudioHandle(const std::string& path);
std::string AudioPath(const rAudioBuffer* buffer);
void UseAudio(const char* function, const rAudioBuffer* buffer);
bool ReleaseAudio(const char* function, const rAudioBuffer* buffer);

// Shaders: the default one is shared and never released.
Shader MakeShader();
Shader DefaultShader();
void UseShader(const char* function, Shader shader);
bool ReleaseShader(const char* function, Shader shader);

bool ReleaseRenderTarget(const char* function, RenderTexture2D target);

}  // namespace fake::ledger
