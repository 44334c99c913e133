// Our test double of raylib: it defines, against the real raylib.h, every raylib
// function the game calls, so a whole frame of the game runs without a window.
// Tests steer time, input, random numbers and files here and read back what was drawn,
// played, loaded and saved. It only accepts what raylib itself can produce: input is held
// and released between frames, and a scripted random value outside the asked range, a
// released handle used again, or a call after the device closed fails the running test.
#pragma once

#include <raylib.h>

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fake {

// raylib's default shader program: what LoadShader gives back for a missing or broken file.
constexpr unsigned kDefaultShaderId = 3;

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
    int frame = 0;  // State::frame when the call was made
};

// One audio call; `asset` is the file the sound or music was loaded from.
struct AudioCall {
    std::string function;  // "PlaySound", "PlayMusicStream", "SetMusicPitch", ...
    std::string asset;
    float value = 0.0f;  // pitch, volume or pan where the call has one
    int frame = 0;
    const void* voice = nullptr;  // the sound's own handle: aliases of one file differ here
};

// One GetRandomValue call: the range as asked and the value handed back.
struct RandomCall {
    int min = 0;
    int max = 0;
    int value = 0;
};

// How many assets of each kind were created and released.
struct AssetCounts {
    int textures = 0;
    int sounds = 0;
    int music = 0;
    int fonts = 0;
    int shaders = 0;
    int renderTextures = 0;
    int soundAliases = 0;
    bool operator==(const AssetCounts& other) const;
};

// The game dying in the middle of its file work, as a test asks for it: the file
// operation numbered `atOperation` (LoadFileData, SaveFileData, FileRename and FileRemove
// calls, counted from 0 since Reset) is cut short and SimulatedCrash is thrown in place of
// the process ending. What the cut operation leaves is what a real crash can leave: a
// write truncates its file and gets only its first `bytesWritten` bytes down (none to all
// of them), a rename or a remove has not happened. -1: no crash.
struct FileCrash {
    int atOperation = -1;
    int bytesWritten = 0;
};
struct SimulatedCrash {
    std::string operation;  // the fileLog entry of the operation that was cut short
};

// One gamepad slot as raylib sees it. raylib passes SDL's axis values through unchecked,
// so a test may set any value here, out-of-range ones included, to see what the game makes
// of a controller that reports nonsense; buttons are raylib's numbers, and raylib answers
// only for the 32 it keeps (GAMEPAD_BUTTON_UNKNOWN and the rest are never down).
struct Gamepad {
    bool available = false;
    std::string name;
    std::set<int> buttonsDown;
    float axes[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};  // raylib's GamepadAxis order
};
inline constexpr int kFakeGamepads = 4;

// A monitor: its top-left corner on the desktop and its size, in pixels.
struct Monitor {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// One SetGamepadVibration call, as a plugged pad received it.
struct GamepadVibration {
    int pad = 0;
    float leftMotor = 0.0f;
    float rightMotor = 0.0f;
    float seconds = 0.0f;
    int frame = 0;
};

struct State {
    // Clock. GetFrameTime returns frameTime, unless frameTimes holds a schedule: then each
    // NextFrame pops the next frame's time from it, and frameTime applies again once it is
    // empty. GetTime is the sum of the frame times of the frames ended so far.
    float frameTime = 1.0f / 60.0f;
    std::deque<float> frameTimes;
    double time = 0.0;
    int frame = 0;  // frames ended by NextFrame so far: the number of the frame being run

    // Input: what the player holds right now and where the pointer is. Change it with
    // Hold, Release, Tap, HoldButton, ReleaseButton, TapButton and MoveMouse; pressed,
    // released and the mouse delta are derived from what the previous frame saw.
    std::set<int> keysDown;
    std::set<int> buttonsDown;
    Vector2 mousePosition{};
    // Runs in NextFrame after the input poll, with the number of the frame about to run:
    // input it gives is what that frame sees. Lets a whole RunGame() be played.
    std::function<void(int frame)> frameScript;
    // Files dropped on the window and not yet taken: as with raylib, IsFileDropped holds
    // until UnloadDroppedFiles. Drop them with DropFiles.
    std::vector<std::string> droppedFiles;
    // Gamepads: plug and unplug them with PlugGamepad and UnplugGamepad; hold buttons
    // with HoldGamepadButton and set axes directly. Pressed and released follow from what
    // the previous frame saw, as with the keyboard.
    Gamepad gamepads[kFakeGamepads];

    // GetRandomValue pops scripted values first, then the values scripted for the asked
    // range (randomValuesFor[{min, max}], with min <= max), then asks randomProvider, then
    // falls back to a fixed sequence inside the asked range. Scripting by range leaves the
    // order of independent draws free. The provider is given the range with min <= max, as
    // raylib orders it. Every call is recorded as asked; a scripted or provided value
    // outside the range fails the test (and is clamped into it).
    std::deque<int> randomValues;
    std::map<std::pair<int, int>, std::deque<int>> randomValuesFor;
    std::function<int(int min, int max)> randomProvider;
    std::vector<RandomCall> randomCalls;
    unsigned randomSeed = 12345;

    // Window. As with raylib's default exit key, ESC seen down at a poll makes
    // WindowShouldClose true from then on.
    bool windowOpen = false;
    bool windowShouldClose = false;
    // What the window manager does to the window: focus, minimising, and (with
    // ResizeWindow) its size. ToggleBorderlessWindowed fills the monitor and gives the
    // window back at the size and place it had.
    bool windowFocused = true;
    bool windowMinimized = false;
    bool borderlessWindowed = false;
    // The desktop's monitors, each where it sits on the desktop. InitWindow centres the
    // window on the first, as SDL does; the window is on the monitor that holds its centre.
    std::vector<Monitor> monitors = {Monitor{0, 0, 1920, 1080}};
    unsigned configFlags = 0;  // SetConfigFlags, as asked before InitWindow
    int minWindowWidth = 0;
    int minWindowHeight = 0;
    int closeAfterFrames =
        -1;                   // when >= 0, WindowShouldClose turns true after that many EndDrawing
    int framesPresented = 0;  // EndDrawing calls
    bool audioReady = false;
    int targetFps = 0;
    std::string workingDirectory;
    std::string applicationDirectory = "/fake/app/";

    // Files in memory, for LoadFileData, SaveFileData, FileExists, FileRename, FileRemove
    // and GetFileLength. A path in failReads cannot be read, one in failWrites cannot be
    // written (its old bytes stay), and a rename from or to a path in failRenames fails.
    // A path in folders is a folder: it exists, but holds no data, cannot be written, and
    // nothing can be renamed over it.
    std::map<std::string, std::vector<unsigned char>> files;
    std::set<std::string> folders;
    std::set<std::string> failReads, failWrites, failRenames;
    std::vector<std::string> writeLog;  // paths SaveFileData wrote, in order
    // Every read, write, rename and remove in call order: "LoadFileData score.vlk",
    // "SaveFileData score.tmp failed", "FileRename score.tmp score.vlk", "FileRemove a".
    std::vector<std::string> fileLog;
    // A crash of the game in the middle of its file work (see FileCrash).
    FileCrash crash;
    int fileOperations = 0;  // LoadFileData, SaveFileData, FileRename and FileRemove calls
    // What the game logged through TraceLog at LOG_WARNING or above, formatted.
    std::vector<std::string> warnings;
    int traceLogLevel = LOG_INFO;  // SetTraceLogLevel's: lines below it are not logged

    // Assets. Every load succeeds unless its path is listed in missingFiles (or all are
    // missing); list a broken file there too, raylib treats both alike. A missing shader
    // file gives raylib's default shader, which is valid; a shader file that is there but
    // does not compile (listed in brokenShaderFiles) gives an invalid shader with id 0.
    bool allFilesMissing = false;
    std::set<std::string> missingFiles;
    std::set<std::string> brokenShaderFiles;
    // A sound file cut so short that it decodes to no frames: raylib 6 still gives the
    // sound an audio buffer, but no frames, and playing it stops the program (its audio
    // thread divides by the buffer's length). Such a sound must be released, never played.
    std::set<std::string> framelessSoundFiles;
    // Textures are 64 x 64 unless textureSizes names another size.
    std::map<std::string, Vector2> textureSizes;
    AssetCounts loaded, unloaded;
    std::vector<std::string> loadOrder;      // paths in the order they were loaded
    std::vector<std::string> unloadOrder;    // paths in the order they were released
    std::map<unsigned, int> textureFilters;  // texture id -> last SetTextureFilter value
    // Devices and assets in call order: "InitWindow", "InitAudioDevice",
    // "LoadSound resources/hit.ogg", "UnloadTexture resources/logo.png", "CloseAudioDevice",
    // "CloseWindow".
    std::vector<std::string> lifecycle;

    // Logs. Unless keepLogsAcrossFrames, NextFrame starts them afresh. With logStrings off,
    // texts and paths are left out of draw and audio calls (for long runs).
    std::vector<DrawCall> draws;
    std::vector<AudioCall> audio;
    bool keepLogsAcrossFrames = false;
    bool logStrings = true;
    // Off: no draw, audio or random call is logged at all, so a benchmark measures the game
    // and not the fake. Released handles and closed devices still fail the test.
    bool recordCalls = true;
    std::set<std::string> playingMusic;  // music started and not stopped or paused since
    std::set<std::string> pausedMusic;   // music paused while playing, not resumed since
    float masterVolume = 1.0f;
    // Every SetGamepadVibration call on a plugged gamepad, kept across frames.
    std::vector<GamepadVibration> vibrations;
};

State& state();

// Back to a fresh state: no window, no input, no files, empty logs, time 0.
void Reset();

// Ends a frame as raylib's EndDrawing would: time moves on by the next frame time, input is
// polled (what is held now becomes the previous frame's, taps are let go), the frame
// script runs, and the logs start afresh unless kept.
void NextFrame();

// A start as raylib's timer gives it: the next frame's time is 0, the one after it
// startupSeconds (everything since InitWindow), then the schedule and frameTime as before.
void StartLikeRaylib(float startupSeconds);

// Input for the next frame. A key that is already held cannot be pressed again, and a
// hold and release between the same two frames is never seen, as with raylib.
void Hold(int key);
void Release(int key);
void Tap(int key);  // down for the next frame only, released at NextFrame
// The system's key repeat for a held key, seen by the next frame only (IsKeyPressedRepeat);
// a key that is not held does not repeat.
void RepeatKey(int key);
void DropFiles(std::vector<std::string> paths);  // seen from the next frame's poll on
void HoldButton(int button);
void ReleaseButton(int button);
void TapButton(int button);
void MoveMouse(Vector2 to);  // the mouse delta follows from the previous frame's position
// A controller plugged into (or pulled from) gamepad slot `pad`; pulled, it lets go of
// everything, as raylib forgets a removed controller's state.
void PlugGamepad(int pad, const std::string& name = "Xbox 360 Controller");
void UnplugGamepad(int pad);
void HoldGamepadButton(int pad, int button);
void ReleaseGamepadButton(int pad, int button);
// The window manager gives the window another size (GetScreenWidth/Height report it, and
// IsWindowResized the next frame); its top-left corner stays where it is.
void ResizeWindow(int width, int height);
// Where the window's top-left corner is on the desktop, as GetWindowPosition reports it.
Vector2 WindowPosition();

// The file a loaded texture, sound or music stream came from ("" when unknown,
// "<default font>" for raylib's built-in font).
std::string PathOf(Texture2D texture);
std::string PathOf(Sound sound);
std::string PathOf(Music music);

// Calls of one function from the draw or audio log.
std::vector<DrawCall> DrawsOf(const std::string& function);
std::vector<AudioCall> AudioOf(const std::string& function);
// Assets named in the audio log for one function, in order.
std::vector<std::string> AudioAssetsOf(const std::string& function);

// The game's font file as the fake serves it: a small well-formed TrueType table
// directory (cmap, head, hhea, hmtx, maxp, loca, glyf) with every table inside the file.
// LoadFileData hands it out for kFontPath unless files holds other bytes for that path or
// the path is missing.
inline constexpr const char* kFontPath = "resources/Font.ttf";
std::vector<unsigned char> FontFileImage();

// The texture id of raylib's built-in font; UnloadFont leaves it alone, as raylib does.
constexpr unsigned kDefaultFontTextureId = 2;

}  // namespace fake
