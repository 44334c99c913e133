/*
 * Hands out ids and handles for textures, shaders and audio, remembers which were taken back, and
 * turns their misuse into a failure of the running test. A Make function registers a resource, a
 * Use function checks it against the released sets, and a Release function enters it there and
 * returns whether the caller should count the release. The bookkeeping sits in one Ledger that
 * Reset replaces, while the draw and lifecycle logs go to the shared State. A failure does not
 * stop the call, so each function still returns normally after one.
 */
#include "FakeLedger.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace fake::ledger {
namespace {

Ledger g_ledger;

std::string Named(const std::string& path) {
    return path.empty() ? "" : " (" + path + ")";
}

// raylib fills the first locations of every shader it builds and leaves the rest at -1.
std::vector<int> ShaderLocations() {
    // Entries 0 to 5 hold their own index, the other 26 stay at -1.
    std::vector<int> locs(32, -1);
    for (int i = 0; i < 6; ++i) locs[i] = i;
    return locs;
}

}  // namespace

Ledger& Get() {
    return g_ledger;
}

void Reset() {
    // Ids start over and the released sets empty. Audio handles and shader location pointers from
    // before point into storage that is gone, so none may be used afterwards.
    g_ledger = Ledger{};
}

void Fail(const std::string& message) {
    ADD_FAILURE() << "fake raylib: " << message;
}

void Log(DrawCall call) {
    // Checked before the strings are cleared below, so that a failure can still name the texture.
    RequireWindow(call.function.c_str(), call.texturePath);
    call.frame = state().frame;
    if (!state().logStrings) {
        call.texturePath.clear();
        call.text.clear();
    }
    state().draws.push_back(std::move(call));
}

// Cheap when nothing is logged: the message is only built for a closed window.
bool LogsDraw(const char* function) {
    if (state().recordCalls) return true;
    if (g_ledger.windowClosed) RequireWindow(function);
    return false;
}

void RequireAudioDevice(const char* function, const std::string& asset) {
    if (g_ledger.audioClosed)
        Fail(std::string(function) + Named(asset) + " after CloseAudioDevice");
}

void RequireWindow(const char* function, const std::string& asset) {
    if (g_ledger.windowClosed) Fail(std::string(function) + Named(asset) + " after CloseWindow");
}

bool IsMissing(const char* path) {
    // The null test comes before the lookup, which needs a real string.
    return state().allFilesMissing || !path || state().missingFiles.count(path) > 0;
}

void Lifecycle(const std::string& function, const std::string& path) {
    state().lifecycle.push_back(path.empty() ? function : function + " " + path);
}

Texture2D MakeTexture(const std::string& path, int width, int height) {
    Texture2D texture{};
    // Textures, render targets and shaders draw from this one counter, so no two of them share an
    // id.
    texture.id = g_ledger.nextId++;
    texture.width = width;
    texture.height = height;
    texture.mipmaps = 1;
    texture.format = PIXELFORMAT_UNCOMPRESSED_R8G8B8A8;
    // The entry outlives the release, so that later failures can still name the file.
    g_ledger.texturePaths[texture.id] = path;
    return texture;
}

std::string TexturePath(unsigned id) {
    auto it = g_ledger.texturePaths.find(id);
    return it == g_ledger.texturePaths.end() ? "" : it->second;
}

void UseTexture(const char* function, Texture2D texture) {
    if (g_ledger.releasedTextures.count(texture.id) > 0) {
        Fail(std::string(function) + " on texture " + std::to_string(texture.id) +
             Named(TexturePath(texture.id)) + " after it was released");
    }
}

bool ReleaseTexture(const char* function, Texture2D texture) {
    if (texture.id == 0) return false;
    // The insert tests and marks in one step: second is false when the id was already there.
    if (!g_ledger.releasedTextures.insert(texture.id).second) {
        Fail(std::string(function) + " released texture " + std::to_string(texture.id) +
             Named(TexturePath(texture.id)) + " a second time");
        return false;
    }
    return true;
}

rAudioBuffer* MakeAudioHandle(const std::string& path) {
    // A deque keeps its elements in place when it grows at the end; in a vector, earlier handles
    // would dangle.
    g_ledger.audioHandles.push_back(path);
    return reinterpret_cast<rAudioBuffer*>(&g_ledger.audioHandles.back());
}

std::string AudioPath(const rAudioBuffer* buffer) {
    if (!buffer) return "";
    // Undoes the cast in MakeAudioHandle, so the pointer must come from there, since the last
    // Reset.
    return *reinterpret_cast<const std::string*>(buffer);
}

void UseAudio(const char* function, const rAudioBuffer* buffer) {
    // The path is only looked up for the message: audio calls come several times a frame.
    if (g_ledger.audioClosed) RequireAudioDevice(function, AudioPath(buffer));
    if (buffer && g_ledger.releasedAudio.count(buffer) > 0) {
        Fail(std::string(function) + Named(AudioPath(buffer)) + " after it was released");
    }
}

bool ReleaseAudio(const char* function, const rAudioBuffer* buffer) {
    // Runs before the null test, so releasing even an empty sound fails once the device is closed.
    RequireAudioDevice(function, AudioPath(buffer));
    if (!buffer) return false;
    if (!g_ledger.releasedAudio.insert(buffer).second) {
        Fail(std::string(function) + Named(AudioPath(buffer)) + " released a second time");
        return false;
    }
    return true;
}

Shader MakeShader() {
    Shader shader{};
    shader.id = g_ledger.nextId++;
    // Map entries stay put as others are added, so the pointer in the shader holds as long as this
    // vector is not resized.
    std::vector<int>& locs = g_ledger.shaderLocs[shader.id];
    locs = ShaderLocations();
    shader.locs = locs.data();
    return shader;
}

Shader DefaultShader() {
    if (g_ledger.defaultShaderLocs.empty()) g_ledger.defaultShaderLocs = ShaderLocations();
    Shader shader{};
    shader.id = kDefaultShaderId;
    shader.locs = g_ledger.defaultShaderLocs.data();
    return shader;
}

void UseShader(const char* function, Shader shader) {
    if (g_ledger.releasedShaders.count(shader.id) > 0) {
        Fail(std::string(function) + " on shader " + std::to_string(shader.id) +
             " after it was released");
    }
}

bool ReleaseShader(const char* function, Shader shader) {
    // As raylib: releasing the default shader, or none, does nothing.
    if (shader.id == 0 || shader.id == kDefaultShaderId) return false;
    if (!g_ledger.releasedShaders.insert(shader.id).second) {
        Fail(std::string(function) + " released shader " + std::to_string(shader.id) +
             " a second time");
        return false;
    }
    return true;
}

bool ReleaseRenderTarget(const char* function, RenderTexture2D target) {
    if (target.id == 0) return false;
    if (!g_ledger.releasedRenderTargets.insert(target.id).second) {
        Fail(std::string(function) + " released render texture " + std::to_string(target.id) +
             " a second time");
        return false;
    }
    // The texture has its own id. Marking it here makes UseTexture fail when the picture is drawn
    // after its target is gone.
    g_ledger.releasedTextures.insert(target.texture.id);
    return true;
}

}  // namespace fake::ledger
