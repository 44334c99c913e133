// raylib's core on the fake: the window, the frame clock, input as the last poll saw it,
// random numbers and files kept in memory.
#include <raylib.h>
#include <raymath.h>  // after raylib.h, which defines the vector types it uses

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "FakeLedger.hpp"
#include "FakeRaylib.hpp"

using fake::state;
namespace ledger = fake::ledger;

namespace {

void LogFile(const std::string& entry, bool ok) {
    state().fileLog.push_back(ok ? entry : entry + " failed");
}

// Counts a file operation and, when it is the one a test crashes on, leaves what a crash
// there leaves (for a write, the first bytes of `data`) and throws.
void CrashIfDue(const std::string& entry, const void* data = nullptr, int dataSize = 0,
                const char* writtenFile = nullptr) {
    fake::State& s = state();
    const int operation = s.fileOperations++;
    if (operation != s.crash.atOperation) return;
    if (writtenFile) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        const int kept = std::clamp(s.crash.bytesWritten, 0, std::max(dataSize, 0));
        s.files[writtenFile].assign(bytes, bytes + kept);
    }
    LogFile(entry + " crashed", true);
    throw fake::SimulatedCrash{entry};
}

bool Readable(const std::string& path) {
    return state().files.count(path) > 0 && state().failReads.count(path) == 0;
}

bool IsFolder(const std::string& path) {
    return state().folders.count(path) > 0;
}

// The value a GetRandomValue call hands back, and who chose it.
int DrawRandomValue(int min, int max, const char** source) {
    fake::State& s = state();
    if (!s.randomValues.empty()) {
        *source = "scripted";
        const int value = s.randomValues.front();
        s.randomValues.pop_front();
        return value;
    }
    const auto scripted = s.randomValuesFor.find({min, max});
    if (scripted != s.randomValuesFor.end() && !scripted->second.empty()) {
        *source = "range-scripted";
        const int value = scripted->second.front();
        scripted->second.pop_front();
        return value;
    }
    if (s.randomProvider) {
        *source = "provided";
        return s.randomProvider(min, max);
    }
    *source = "fallback";
    s.randomSeed = s.randomSeed * 1103515245u + 12345u;
    const unsigned span = static_cast<unsigned>(max - min) + 1u;
    return min + static_cast<int>((s.randomSeed >> 8) % span);
}

// The monitor a window belongs to, as SDL tells it: the one that holds its centre (the
// first when none does), or none when there is no monitor at all.
const fake::Monitor* MonitorOfWindow() {
    const std::vector<fake::Monitor>& monitors = state().monitors;
    if (monitors.empty()) return nullptr;
    const ledger::Ledger& l = ledger::Get();
    const int centreX = l.windowX + l.screenWidth / 2;
    const int centreY = l.windowY + l.screenHeight / 2;
    for (const fake::Monitor& monitor : monitors) {
        if (centreX >= monitor.x && centreX < monitor.x + monitor.width && centreY >= monitor.y &&
            centreY < monitor.y + monitor.height) {
            return &monitor;
        }
    }
    return &monitors.front();
}

const fake::Monitor* MonitorAt(int index) {
    const std::vector<fake::Monitor>& monitors = state().monitors;
    if (index < 0 || index >= static_cast<int>(monitors.size())) return nullptr;
    return &monitors[static_cast<std::size_t>(index)];
}

}  // namespace

// ---- Window and frame clock ----

// SDL opens the window centred on the first monitor.
void InitWindow(int width, int height, const char* title) {
    state().windowOpen = true;
    ledger::Ledger& l = ledger::Get();
    l.windowClosed = false;
    l.screenWidth = width;
    l.screenHeight = height;
    const fake::Monitor* first = MonitorAt(0);
    l.windowX = first ? first->x + (first->width - width) / 2 : 0;
    l.windowY = first ? first->y + (first->height - height) / 2 : 0;
    ledger::Lifecycle("InitWindow");
    ledger::Log({.function = "InitWindow", .text = title ? title : ""});
}
void CloseWindow(void) {
    ledger::RequireWindow("CloseWindow");
    state().windowOpen = false;
    ledger::Get().windowClosed = true;
    ledger::Lifecycle("CloseWindow");
}
// raylib's default exit key is ESC: once a poll has seen it down, the window asks to
// close, and keeps asking after the key is let go.
bool WindowShouldClose(void) {
    const fake::State& s = state();
    if (s.keysDown.count(KEY_ESCAPE) > 0) ledger::Get().exitKeySeen = true;
    const bool closeTime = s.closeAfterFrames >= 0 && s.framesPresented >= s.closeAfterFrames;
    return s.windowShouldClose || closeTime || ledger::Get().exitKeySeen;
}
void SetConfigFlags(unsigned int flags) {
    state().configFlags = flags;
}
void SetWindowMinSize(int width, int height) {
    state().minWindowWidth = width;
    state().minWindowHeight = height;
}
bool IsWindowFocused(void) {
    return state().windowFocused;
}
bool IsWindowMinimized(void) {
    return state().windowMinimized;
}
bool IsWindowFullscreen(void) {
    return false;  // the game only uses borderless windowed fullscreen
}
bool IsWindowState(unsigned int flag) {
    return (flag & FLAG_BORDERLESS_WINDOWED_MODE) != 0 && state().borderlessWindowed;
}
// Borderless fullscreen covers the monitor the window is on; leaving it gives the window
// back at the size and place it had.
void ToggleBorderlessWindowed(void) {
    ledger::RequireWindow("ToggleBorderlessWindowed");
    fake::State& s = state();
    ledger::Ledger& l = ledger::Get();
    l.resizePending = true;
    if (s.borderlessWindowed) {
        l.screenWidth = l.windowedWidth;
        l.screenHeight = l.windowedHeight;
        l.windowX = l.windowedX;
        l.windowY = l.windowedY;
    } else {
        const fake::Monitor monitor = MonitorOfWindow() ? *MonitorOfWindow() : fake::Monitor{};
        l.windowedWidth = l.screenWidth;
        l.windowedHeight = l.screenHeight;
        l.windowedX = l.windowX;
        l.windowedY = l.windowY;
        l.screenWidth = monitor.width;
        l.screenHeight = monitor.height;
        l.windowX = monitor.x;
        l.windowY = monitor.y;
    }
    s.borderlessWindowed = !s.borderlessWindowed;
}
// Borderless fullscreen keeps covering the monitor: the size is the window's for later.
// SDL keeps the window's top-left corner where it is.
void SetWindowSize(int width, int height) {
    ledger::RequireWindow("SetWindowSize");
    ledger::Ledger& l = ledger::Get();
    if (state().borderlessWindowed) {
        l.windowedWidth = width;
        l.windowedHeight = height;
        return;
    }
    l.screenWidth = width;
    l.screenHeight = height;
    l.resizePending = true;
}
void SetWindowPosition(int x, int y) {
    ledger::RequireWindow("SetWindowPosition");
    ledger::Ledger& l = ledger::Get();
    if (state().borderlessWindowed) {
        l.windowedX = x;
        l.windowedY = y;
        return;
    }
    l.windowX = x;
    l.windowY = y;
}
Vector2 GetWindowPosition(void) {
    return fake::WindowPosition();
}
bool IsWindowResized(void) {
    return ledger::Get().windowResized;
}
int GetMonitorCount(void) {
    return static_cast<int>(state().monitors.size());
}
int GetCurrentMonitor(void) {
    const fake::Monitor* monitor = MonitorOfWindow();
    return monitor ? static_cast<int>(monitor - state().monitors.data()) : 0;
}
// raylib answers 0 (and warns) for a monitor it does not have.
Vector2 GetMonitorPosition(int monitor) {
    const fake::Monitor* found = MonitorAt(monitor);
    return found ? Vector2{static_cast<float>(found->x), static_cast<float>(found->y)}
                 : Vector2{0.0f, 0.0f};
}
int GetMonitorWidth(int monitor) {
    const fake::Monitor* found = MonitorAt(monitor);
    return found ? found->width : 0;
}
int GetMonitorHeight(int monitor) {
    const fake::Monitor* found = MonitorAt(monitor);
    return found ? found->height : 0;
}
int GetScreenWidth(void) {
    return ledger::Get().screenWidth;
}
int GetScreenHeight(void) {
    return ledger::Get().screenHeight;
}
void SetTargetFPS(int fps) {
    state().targetFps = fps;
}
float GetFrameTime(void) {
    return ledger::Get().scheduledFrameTime.value_or(state().frameTime);
}
double GetTime(void) {
    return state().time;
}

void BeginDrawing(void) {
    if (ledger::LogsDraw("BeginDrawing")) ledger::Log({.function = "BeginDrawing"});
}
// Like raylib, the end of a frame moves time on and polls fresh input.
void EndDrawing(void) {
    ledger::RequireWindow("EndDrawing");
    state().framesPresented++;
    fake::NextFrame();
}

const char* GetApplicationDirectory(void) {
    return state().applicationDirectory.c_str();
}
bool ChangeDirectory(const char* dir) {
    state().workingDirectory = dir ? dir : "";
    return true;
}

// ---- Input: pressed and released compare this frame with the previous one ----

bool IsKeyPressed(int key) {
    return state().keysDown.count(key) > 0 && ledger::Get().keysBefore.count(key) == 0;
}
bool IsKeyDown(int key) {
    return state().keysDown.count(key) > 0;
}
bool IsKeyReleased(int key) {
    return state().keysDown.count(key) == 0 && ledger::Get().keysBefore.count(key) > 0;
}
bool IsKeyPressedRepeat(int key) {
    return state().keysDown.count(key) > 0 && ledger::Get().repeatedKeys.count(key) > 0;
}
// raylib's queue of this frame's key presses, one per call and 0 once it is empty: in the
// order they came, then any key a test put down directly, so it always agrees with
// IsKeyPressed.
int GetKeyPressed(void) {
    ledger::Ledger& l = ledger::Get();
    const auto handOut = [&l](int key) {
        return IsKeyPressed(key) && l.keysHandedOut.insert(key).second;
    };
    for (int key : l.keyArrivals) {
        if (handOut(key)) return key;
    }
    for (int key : state().keysDown) {
        if (handOut(key)) return key;
    }
    return 0;
}
bool IsMouseButtonPressed(int button) {
    return state().buttonsDown.count(button) > 0 && ledger::Get().buttonsBefore.count(button) == 0;
}
bool IsMouseButtonDown(int button) {
    return state().buttonsDown.count(button) > 0;
}
bool IsMouseButtonReleased(int button) {
    return state().buttonsDown.count(button) == 0 && ledger::Get().buttonsBefore.count(button) > 0;
}
Vector2 GetMousePosition(void) {
    return state().mousePosition;
}
Vector2 GetMouseDelta(void) {
    return Vector2Subtract(state().mousePosition, ledger::Get().mouseBefore);
}

// ---- Dropped files: kept until taken and released, as raylib keeps them ----

bool IsFileDropped(void) {
    return !state().droppedFiles.empty();
}
FilePathList LoadDroppedFiles(void) {
    const std::vector<std::string>& dropped = state().droppedFiles;
    FilePathList list{static_cast<unsigned int>(dropped.size()), new char*[dropped.size()]};
    for (size_t i = 0; i < dropped.size(); ++i) {
        list.paths[i] = new char[dropped[i].size() + 1];
        std::memcpy(list.paths[i], dropped[i].c_str(), dropped[i].size() + 1);
    }
    return list;
}
void UnloadDroppedFiles(FilePathList files) {
    for (unsigned int i = 0; i < files.count; ++i) delete[] files.paths[i];
    delete[] files.paths;
    state().droppedFiles.clear();
}

// ---- Random numbers ----

// As with raylib, the same seed gives the same numbers from then on.
void SetRandomSeed(unsigned int seed) {
    state().randomSeed = seed;
}

int GetRandomValue(int min, int max) {
    const int low = std::min(min, max);
    const int high = std::max(min, max);
    const char* source = "";
    int value = DrawRandomValue(low, high, &source);
    if (value < low || value > high) {
        std::ostringstream message;
        message << "GetRandomValue(" << min << ", " << max << ") got the " << source << " value "
                << value << ", outside " << low << ".." << high << " (call "
                << state().randomCalls.size() + 1 << " of the test)";
        ledger::Fail(message.str());
        value = std::clamp(value, low, high);
    }
    if (state().recordCalls) state().randomCalls.push_back(fake::RandomCall{min, max, value});
    return value;
}

// ---- Logging ----

// Below the level set, nothing is logged, as raylib does.
void SetTraceLogLevel(int logLevel) {
    state().traceLogLevel = logLevel;
}

void TraceLog(int logLevel, const char* text, ...) {
    if (logLevel < LOG_WARNING || logLevel < state().traceLogLevel || text == nullptr) return;
    char message[512];
    va_list args;
    va_start(args, text);
    std::vsnprintf(message, sizeof(message), text, args);
    va_end(args);
    state().warnings.push_back(message);
}

// ---- Files in memory, with raylib's results ----

// Null with size 0 when the file is missing, unreadable or empty.
unsigned char* LoadFileData(const char* fileName, int* dataSize) {
    *dataSize = 0;
    if (!fileName) return nullptr;
    CrashIfDue(std::string("LoadFileData ") + fileName);
    // The font file is there unless a test put other bytes in its place or marked it missing.
    const bool builtInFont = std::strcmp(fileName, fake::kFontPath) == 0 &&
                             state().files.count(fileName) == 0 && !ledger::IsMissing(fileName);
    const bool ok = builtInFont || (Readable(fileName) && !state().files.at(fileName).empty());
    LogFile(std::string("LoadFileData ") + fileName, ok);
    if (!ok) return nullptr;
    const std::vector<unsigned char> font =
        builtInFont ? fake::FontFileImage() : std::vector<unsigned char>{};
    const std::vector<unsigned char>& bytes = builtInFont ? font : state().files.at(fileName);
    auto* data = static_cast<unsigned char*>(std::malloc(bytes.size()));
    std::memcpy(data, bytes.data(), bytes.size());
    *dataSize = static_cast<int>(bytes.size());
    return data;
}
void UnloadFileData(unsigned char* data) {
    std::free(data);
}
// A failed write leaves what the file held before.
bool SaveFileData(const char* fileName, void* data, int dataSize) {
    if (!fileName) return false;
    CrashIfDue(std::string("SaveFileData ") + fileName, data, dataSize, fileName);
    const bool ok = state().failWrites.count(fileName) == 0 && !IsFolder(fileName);
    LogFile(std::string("SaveFileData ") + fileName, ok);
    if (!ok) return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    state().files[fileName].assign(bytes, bytes + std::max(dataSize, 0));
    state().writeLog.push_back(fileName);
    return true;
}
// True for a folder too, as with raylib.
bool FileExists(const char* fileName) {
    return fileName && (state().files.count(fileName) > 0 || IsFolder(fileName));
}
// 0 on success, -1 when the file does not exist or cannot be renamed. As POSIX rename()
// (which raylib calls), an existing file at the destination is replaced; a folder there
// makes the rename fail. Only files are renamed here.
int FileRename(const char* fileName, const char* fileRename) {
    const std::string from = fileName ? fileName : "";
    const std::string to = fileRename ? fileRename : "";
    CrashIfDue("FileRename " + from + " " + to);
    const bool ok = state().files.count(from) > 0 && fileRename && !IsFolder(to) &&
                    state().failRenames.count(from) == 0 && state().failRenames.count(to) == 0;
    LogFile("FileRename " + from + " " + to, ok);
    if (!ok) return -1;
    if (from != to) {
        state().files[to] = std::move(state().files[from]);
        state().files.erase(from);
    }
    return 0;
}
// 0 on success, -1 when the file does not exist. As remove(), an empty folder goes too.
int FileRemove(const char* fileName) {
    CrashIfDue(std::string("FileRemove ") + (fileName ? fileName : ""));
    const bool ok = FileExists(fileName);
    LogFile(std::string("FileRemove ") + (fileName ? fileName : ""), ok);
    if (ok) {
        state().files.erase(fileName);
        state().folders.erase(fileName);
    }
    return ok ? 0 : -1;
}
// 0 when the file does not exist or cannot be opened.
int GetFileLength(const char* fileName) {
    if (!fileName || !Readable(fileName)) return 0;
    return static_cast<int>(state().files.at(fileName).size());
}
