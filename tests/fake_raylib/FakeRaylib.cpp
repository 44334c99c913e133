// Definitions of the raylib functions the game calls, backed by fake::State.
// Handles carry ids the fake hands out, so every draw and audio call can be traced
// back to the file it was loaded from.
#include "FakeRaylib.hpp"

#include <raymath.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace fake {
namespace {

State g_state;
int g_screenWidth = 0;
int g_screenHeight = 0;
unsigned g_nextId = 1;
// Paths of loaded assets by handle id. Audio handles point at an entry of audioHandles.
std::map<unsigned, std::string> g_texturePaths;
std::deque<std::string> g_audioHandles;

void Log(DrawCall call) {
    g_state.draws.push_back(std::move(call));
}

void LogAudio(const char* function, const std::string& asset, float value = 0.0f) {
    g_state.audio.push_back(AudioCall{function, asset, value});
}

bool IsMissing(const char* path) {
    return g_state.allFilesMissing || (path && g_state.missingFiles.count(path) > 0);
}

Texture2D MakeTexture(const std::string& path, int width, int height) {
    Texture2D texture{};
    texture.id = g_nextId++;
    texture.width = width;
    texture.height = height;
    texture.mipmaps = 1;
    texture.format = PIXELFORMAT_UNCOMPRESSED_R8G8B8A8;
    g_texturePaths[texture.id] = path;
    return texture;
}

rAudioBuffer* MakeAudioHandle(const std::string& path) {
    g_audioHandles.push_back(path);
    return reinterpret_cast<rAudioBuffer*>(&g_audioHandles.back());
}

std::string AudioPath(const rAudioBuffer* buffer) {
    if (!buffer) return "";
    return *reinterpret_cast<const std::string*>(buffer);
}

void Record(std::vector<std::string>& order, const std::string& path) {
    order.push_back(path);
}

}  // namespace

bool AssetCounts::operator==(const AssetCounts& o) const {
    return textures == o.textures && sounds == o.sounds && music == o.music && fonts == o.fonts &&
           shaders == o.shaders && renderTextures == o.renderTextures;
}

State& state() {
    return g_state;
}

void Reset() {
    g_state = State{};
    g_screenWidth = g_screenHeight = 0;
    g_texturePaths.clear();
    g_audioHandles.clear();
}

void NextFrame() {
    g_state.time += g_state.frameTime;
    g_state.keysPressed.clear();
    g_state.buttonsPressed.clear();
    g_state.buttonsReleased.clear();
    g_state.mouseDelta = Vector2{0, 0};
    g_state.draws.clear();
    g_state.audio.clear();
}

void PressKey(int key) {
    g_state.keysDown.insert(key);
    g_state.keysPressed.insert(key);
}

void ReleaseKey(int key) {
    g_state.keysDown.erase(key);
}

void PressMouseButton(int button) {
    g_state.buttonsDown.insert(button);
    g_state.buttonsPressed.insert(button);
}

void ReleaseMouseButton(int button) {
    g_state.buttonsDown.erase(button);
    g_state.buttonsReleased.insert(button);
}

void MoveMouse(Vector2 to) {
    g_state.mouseDelta = Vector2Subtract(to, g_state.mousePosition);
    g_state.mousePosition = to;
}

std::string PathOf(Texture2D texture) {
    auto it = g_texturePaths.find(texture.id);
    return it == g_texturePaths.end() ? "" : it->second;
}
std::string PathOf(Sound sound) {
    return AudioPath(sound.stream.buffer);
}
std::string PathOf(Music music) {
    return AudioPath(music.stream.buffer);
}

std::vector<DrawCall> DrawsOf(const std::string& function) {
    std::vector<DrawCall> result;
    std::copy_if(g_state.draws.begin(), g_state.draws.end(), std::back_inserter(result),
                 [&](const DrawCall& c) { return c.function == function; });
    return result;
}

std::vector<AudioCall> AudioOf(const std::string& function) {
    std::vector<AudioCall> result;
    std::copy_if(g_state.audio.begin(), g_state.audio.end(), std::back_inserter(result),
                 [&](const AudioCall& c) { return c.function == function; });
    return result;
}

std::vector<std::string> AudioAssetsOf(const std::string& function) {
    std::vector<std::string> result;
    for (const AudioCall& call : AudioOf(function)) result.push_back(call.asset);
    return result;
}

}  // namespace fake

using fake::g_state;

// ---- Window, timing and the file system ----

void InitWindow(int width, int height, const char* title) {
    g_state.windowOpen = true;
    fake::g_screenWidth = width;
    fake::g_screenHeight = height;
    fake::Log({.function = "InitWindow", .text = title ? title : ""});
}
void CloseWindow(void) {
    g_state.windowOpen = false;
}
bool WindowShouldClose(void) {
    const bool closeTime =
        g_state.closeAfterFrames >= 0 && g_state.framesPresented >= g_state.closeAfterFrames;
    return g_state.windowShouldClose || closeTime;
}
int GetScreenWidth(void) {
    return fake::g_screenWidth;
}
int GetScreenHeight(void) {
    return fake::g_screenHeight;
}
void SetTargetFPS(int fps) {
    g_state.targetFps = fps;
}
float GetFrameTime(void) {
    return g_state.frameTime;
}
double GetTime(void) {
    return g_state.time;
}

void BeginDrawing(void) {
    fake::Log({.function = "BeginDrawing"});
}
// Like raylib, the end of a frame moves time on and polls fresh input.
void EndDrawing(void) {
    g_state.framesPresented++;
    fake::NextFrame();
}

const char* GetApplicationDirectory(void) {
    return g_state.applicationDirectory.c_str();
}
bool ChangeDirectory(const char* dir) {
    g_state.workingDirectory = dir ? dir : "";
    return true;
}

int GetRandomValue(int min, int max) {
    if (min > max) std::swap(min, max);
    if (!g_state.randomValues.empty()) {
        int value = g_state.randomValues.front();
        g_state.randomValues.pop_front();
        return value;
    }
    g_state.randomSeed = g_state.randomSeed * 1103515245u + 12345u;
    unsigned span = static_cast<unsigned>(max - min) + 1u;
    return min + static_cast<int>((g_state.randomSeed >> 8) % span);
}

unsigned char* LoadFileData(const char* fileName, int* dataSize) {
    *dataSize = 0;
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return nullptr;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return nullptr;
    auto* data = static_cast<unsigned char*>(std::malloc(bytes.size()));
    std::memcpy(data, bytes.data(), bytes.size());
    *dataSize = static_cast<int>(bytes.size());
    return data;
}
void UnloadFileData(unsigned char* data) {
    std::free(data);
}
bool SaveFileData(const char* fileName, void* data, int dataSize) {
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(static_cast<const char*>(data), dataSize);
    return static_cast<bool>(out);
}

// ---- Input ----

bool IsKeyPressed(int key) {
    return g_state.keysPressed.count(key) > 0;
}
bool IsKeyDown(int key) {
    return g_state.keysDown.count(key) > 0;
}
bool IsMouseButtonPressed(int button) {
    return g_state.buttonsPressed.count(button) > 0;
}
bool IsMouseButtonDown(int button) {
    return g_state.buttonsDown.count(button) > 0;
}
bool IsMouseButtonReleased(int button) {
    return g_state.buttonsReleased.count(button) > 0;
}
Vector2 GetMousePosition(void) {
    return g_state.mousePosition;
}
Vector2 GetMouseDelta(void) {
    return g_state.mouseDelta;
}

// ---- Cameras and render modes ----

// The view matrix of a 2D camera, as raylib builds it.
Matrix GetCameraMatrix2D(Camera2D camera) {
    Matrix origin = MatrixTranslate(-camera.target.x, -camera.target.y, 0.0f);
    Matrix rotation = MatrixRotate(Vector3{0, 0, 1}, camera.rotation * DEG2RAD);
    Matrix scale = MatrixScale(camera.zoom, camera.zoom, 1.0f);
    Matrix translation = MatrixTranslate(camera.offset.x, camera.offset.y, 0.0f);
    return MatrixMultiply(MatrixMultiply(origin, MatrixMultiply(scale, rotation)), translation);
}

Vector2 GetScreenToWorld2D(Vector2 position, Camera2D camera) {
    Matrix inverse = MatrixInvert(GetCameraMatrix2D(camera));
    Vector3 world = Vector3Transform(Vector3{position.x, position.y, 0}, inverse);
    return Vector2{world.x, world.y};
}

void ClearBackground(Color color) {
    fake::Log({.function = "ClearBackground", .color = color});
}
void BeginMode2D(Camera2D camera) {
    fake::Log({.function = "BeginMode2D", .camera = camera});
}
void EndMode2D(void) {
    fake::Log({.function = "EndMode2D"});
}
void BeginTextureMode(RenderTexture2D target) {
    fake::Log({.function = "BeginTextureMode", .texturePath = fake::PathOf(target.texture)});
}
void EndTextureMode(void) {
    fake::Log({.function = "EndTextureMode"});
}
void BeginShaderMode(Shader shader) {
    fake::Log({.function = "BeginShaderMode", .size = static_cast<float>(shader.id)});
}
void EndShaderMode(void) {
    fake::Log({.function = "EndShaderMode"});
}

// ---- Shapes, textures and text ----

void DrawCircleV(Vector2 center, float radius, Color color) {
    fake::Log({.function = "DrawCircleV", .position = center, .size = radius, .color = color});
}
void DrawLineEx(Vector2 start, Vector2 end, float thick, Color color) {
    fake::Log({.function = "DrawLineEx",
               .position = start,
               .origin = end,
               .size = thick,
               .color = color});
}
void DrawPoly(Vector2 center, int sides, float radius, float rotation, Color color) {
    fake::Log({.function = "DrawPoly",
               .position = center,
               .rotation = rotation,
               .size = radius,
               .color = color,
               .sides = sides});
}
void DrawRectangle(int x, int y, int width, int height, Color color) {
    Rectangle r{float(x), float(y), float(width), float(height)};
    fake::Log({.function = "DrawRectangle", .dest = r, .color = color});
}
void DrawTexturePro(Texture2D texture, Rectangle source, Rectangle dest, Vector2 origin,
                    float rotation, Color tint) {
    fake::Log({.function = "DrawTexturePro",
               .texturePath = fake::PathOf(texture),
               .source = source,
               .dest = dest,
               .origin = origin,
               .rotation = rotation,
               .color = tint});
}
void DrawTextureRec(Texture2D texture, Rectangle source, Vector2 position, Color tint) {
    fake::Log({.function = "DrawTextureRec",
               .texturePath = fake::PathOf(texture),
               .source = source,
               .position = position,
               .color = tint});
}
void DrawTextEx(Font font, const char* text, Vector2 position, float fontSize, float spacing,
                Color tint) {
    fake::Log({.function = "DrawTextEx",
               .texturePath = fake::PathOf(font.texture),
               .position = position,
               .size = fontSize,
               .spacing = spacing,
               .color = tint,
               .text = text ? text : ""});
}

// Half the font size per character of the longest line; lines are fontSize high with
// raylib's default 2-pixel line spacing between them. Nothing for an unloaded font.
Vector2 MeasureTextEx(Font font, const char* text, float fontSize, float spacing) {
    if (font.texture.id == 0 || !text || text[0] == '\0') return Vector2{0, 0};
    int longest = 0, current = 0, breaks = 0;
    for (const char* c = text; *c; ++c) {
        if (*c == '\n') {
            ++breaks;
            current = 0;
        } else {
            longest = std::max(longest, ++current);
        }
    }
    float width = longest * fontSize * 0.5f + std::max(0, longest - 1) * spacing;
    return Vector2{width, fontSize + breaks * (fontSize + 2.0f)};
}

// ---- Loading and releasing assets ----

Texture2D LoadTexture(const char* fileName) {
    fake::Record(g_state.loadOrder, fileName);
    if (fake::IsMissing(fileName)) return Texture2D{};
    Vector2 size{64, 64};
    auto it = g_state.textureSizes.find(fileName);
    if (it != g_state.textureSizes.end()) size = it->second;
    g_state.loaded.textures++;
    return fake::MakeTexture(fileName, int(size.x), int(size.y));
}
bool IsTextureValid(Texture2D texture) {
    return texture.id > 0;
}
void UnloadTexture(Texture2D texture) {
    fake::Record(g_state.unloadOrder, fake::PathOf(texture));
    if (texture.id > 0) g_state.unloaded.textures++;
}
void SetTextureFilter(Texture2D texture, int filter) {
    g_state.textureFilters[texture.id] = filter;
}

RenderTexture2D LoadRenderTexture(int width, int height) {
    RenderTexture2D target{};
    target.id = fake::g_nextId++;
    target.texture = fake::MakeTexture("<render texture>", width, height);
    g_state.loaded.renderTextures++;
    return target;
}
void UnloadRenderTexture(RenderTexture2D target) {
    fake::Record(g_state.unloadOrder, "<render texture>");
    if (target.id > 0) g_state.unloaded.renderTextures++;
}

Font LoadFontEx(const char* fileName, int fontSize, const int*, int) {
    fake::Record(g_state.loadOrder, fileName);
    if (fake::IsMissing(fileName)) return Font{};
    Font font{};
    font.baseSize = fontSize;
    font.glyphCount = 95;
    font.texture = fake::MakeTexture(fileName, 512, 512);
    g_state.loaded.fonts++;
    return font;
}
void UnloadFont(Font font) {
    fake::Record(g_state.unloadOrder, fake::PathOf(font.texture));
    if (font.glyphCount > 0) g_state.unloaded.fonts++;
}

Shader LoadShader(const char* vsFileName, const char* fsFileName) {
    fake::Record(g_state.loadOrder, fsFileName ? fsFileName : "");
    Shader shader{};
    if (vsFileName || fake::IsMissing(fsFileName)) return shader;
    shader.id = fake::g_nextId++;
    g_state.loaded.shaders++;
    return shader;
}
bool IsShaderValid(Shader shader) {
    return shader.id > 0;
}
void UnloadShader(Shader shader) {
    fake::Record(g_state.unloadOrder, "<shader>");
    if (shader.id > 0) g_state.unloaded.shaders++;
}

// ---- Audio ----

void InitAudioDevice(void) {
    g_state.audioReady = true;
}
void CloseAudioDevice(void) {
    g_state.audioReady = false;
}
bool IsAudioDeviceReady(void) {
    return g_state.audioReady;
}

Sound LoadSound(const char* fileName) {
    fake::Record(g_state.loadOrder, fileName);
    Sound sound{};
    if (fake::IsMissing(fileName)) return sound;
    sound.stream.buffer = fake::MakeAudioHandle(fileName);
    sound.stream.sampleRate = 44100;
    sound.stream.sampleSize = 16;
    sound.stream.channels = 1;
    sound.frameCount = 44100;
    g_state.loaded.sounds++;
    return sound;
}
void UnloadSound(Sound sound) {
    fake::Record(g_state.unloadOrder, fake::PathOf(sound));
    if (sound.stream.buffer) g_state.unloaded.sounds++;
}
void PlaySound(Sound sound) {
    fake::LogAudio("PlaySound", fake::PathOf(sound));
}

Music LoadMusicStream(const char* fileName) {
    fake::Record(g_state.loadOrder, fileName);
    Music music{};
    if (fake::IsMissing(fileName)) return music;
    music.stream.buffer = fake::MakeAudioHandle(fileName);
    music.stream.sampleRate = 44100;
    music.stream.sampleSize = 16;
    music.stream.channels = 2;
    music.frameCount = 44100 * 2;
    music.looping = true;
    music.ctxData = music.stream.buffer;
    g_state.loaded.music++;
    return music;
}
bool IsMusicValid(Music music) {
    return music.ctxData != nullptr && music.frameCount > 0;
}
void UnloadMusicStream(Music music) {
    fake::Record(g_state.unloadOrder, fake::PathOf(music));
    if (music.ctxData) g_state.unloaded.music++;
}
void PlayMusicStream(Music music) {
    fake::LogAudio("PlayMusicStream", fake::PathOf(music));
    g_state.playingMusic.insert(fake::PathOf(music));
}
void StopMusicStream(Music music) {
    fake::LogAudio("StopMusicStream", fake::PathOf(music));
    g_state.playingMusic.erase(fake::PathOf(music));
}
void UpdateMusicStream(Music music) {
    fake::LogAudio("UpdateMusicStream", fake::PathOf(music));
}
bool IsMusicStreamPlaying(Music music) {
    return g_state.playingMusic.count(fake::PathOf(music)) > 0;
}
void SetMusicPitch(Music music, float pitch) {
    fake::LogAudio("SetMusicPitch", fake::PathOf(music), pitch);
}
void SetMusicVolume(Music music, float volume) {
    fake::LogAudio("SetMusicVolume", fake::PathOf(music), volume);
}
