// Our test double of raylib: it defines, against the real raylib.h, every raylib
// function the game calls, so a whole frame of the game runs without a window.
// Tests steer time, input and random numbers here and read back what was drawn,
// played and loaded.
#pragma once

#include <raylib.h>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fake {

// One drawing call with the arguments a test may want to check. Fields a call does
// not use stay at their defaults.
struct DrawCall {
    std::string function;     // "DrawTexturePro", "DrawTextEx", "BeginMode2D", ...
    std::string texturePath;  // the texture's file, for texture and text draws
    Rectangle source{};
    Rectangle dest{};  // destination; DrawRectangle puts x, y, width, height here
    Vector2 position{};
    Vector2 origin{};
    float rotation = 0.0f;
    float size = 0.0f;  // font size, circle radius or line thickness
    float spacing = 0.0f;
    Color color{};
    std::string text;
    Camera2D camera{};
    int sides = 0;
};

// One audio call; `asset` is the file the sound or music was loaded from.
struct AudioCall {
    std::string function;  // "PlaySound", "PlayMusicStream", "SetMusicPitch", ...
    std::string asset;
    float value = 0.0f;  // pitch or volume where the call has one
};

// How many assets of each kind were created and released.
struct AssetCounts {
    int textures = 0;
    int sounds = 0;
    int music = 0;
    int fonts = 0;
    int shaders = 0;
    int renderTextures = 0;
    bool operator==(const AssetCounts& other) const;
};

struct State {
    // Clock: GetFrameTime returns frameTime; NextFrame advances time by it.
    float frameTime = 1.0f / 60.0f;
    double time = 0.0;

    // Input. Pressed and released sets hold what changed this frame; NextFrame clears them.
    std::set<int> keysDown, keysPressed;
    std::set<int> buttonsDown, buttonsPressed, buttonsReleased;
    Vector2 mousePosition{};
    Vector2 mouseDelta{};

    // GetRandomValue pops scripted values first, then falls back to a fixed sequence
    // that stays inside the requested range.
    std::deque<int> randomValues;
    unsigned randomSeed = 12345;

    // Window.
    bool windowOpen = false;
    bool windowShouldClose = false;
    int closeAfterFrames =
        -1;                   // when >= 0, WindowShouldClose turns true after that many EndDrawing
    int framesPresented = 0;  // EndDrawing calls
    bool audioReady = false;
    int targetFps = 0;
    std::string workingDirectory;
    std::string applicationDirectory = "/fake/app/";

    // Assets. Every load succeeds unless its path is listed in missingFiles (or all are missing).
    bool allFilesMissing = false;
    // Textures are 64 x 64 unless textureSizes names another size.
    std::set<std::string> missingFiles;
    std::map<std::string, Vector2> textureSizes;
    AssetCounts loaded, unloaded;
    std::vector<std::string> loadOrder;      // paths in the order they were loaded
    std::vector<std::string> unloadOrder;    // paths in the order they were released
    std::map<unsigned, int> textureFilters;  // texture id -> last SetTextureFilter value

    // Logs.
    std::vector<DrawCall> draws;
    std::vector<AudioCall> audio;
    std::set<std::string> playingMusic;  // music started and not stopped or paused since
};

State& state();

// Back to a fresh state: no window, no input, empty logs, time 0.
void Reset();

// Ends a frame as raylib's EndDrawing would: time moves on by frameTime, the pressed and
// released sets and the mouse delta are cleared, and the draw log starts afresh.
void NextFrame();

// Input helpers for the next UpdateFrame: a press holds the key down from now on.
void PressKey(int key);
void ReleaseKey(int key);
void PressMouseButton(int button);
void ReleaseMouseButton(int button);
void MoveMouse(Vector2 to);

// The file a loaded texture, sound or music stream came from ("" when unknown).
std::string PathOf(Texture2D texture);
std::string PathOf(Sound sound);
std::string PathOf(Music music);

// Calls of one function from the draw or audio log.
std::vector<DrawCall> DrawsOf(const std::string& function);
std::vector<AudioCall> AudioOf(const std::string& function);
// Assets named in the audio log for one function, in order.
std::vector<std::string> AudioAssetsOf(const std::string& function);

}  // namespace fake
