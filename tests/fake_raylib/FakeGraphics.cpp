// raylib's drawing on the fake: cameras, render modes, shapes, textures and text are
// logged; textures, fonts, shaders and render textures are handed out and taken back
// through the ledger, so a released one used again fails the test.
#include <raylib.h>
#include <raymath.h>  // after raylib.h, which defines the vector types it uses
#include <rlgl.h>

#include <algorithm>

#include "FakeLedger.hpp"
#include "FakeRaylib.hpp"

using fake::state;
namespace ledger = fake::ledger;

namespace {

constexpr const char* kRenderTexturePath = "<render texture>";
constexpr int kFirstUniformLocation = 100;  // the first uniform name asked for is here

// Loads of files are listed in the load order as well.
void RecordLoad(const char* function, const char* path) {
    ledger::RequireWindow(function, path ? path : "");
    state().loadOrder.push_back(path ? path : "");
    ledger::Lifecycle(function, path ? path : "");
}

void RecordUnload(const char* function, const std::string& path) {
    ledger::RequireWindow(function, path);
    state().unloadOrder.push_back(path);
    ledger::Lifecycle(function, path);
}

}  // namespace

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

Vector2 GetWorldToScreen2D(Vector2 position, Camera2D camera) {
    Vector3 screen =
        Vector3Transform(Vector3{position.x, position.y, 0}, GetCameraMatrix2D(camera));
    return Vector2{screen.x, screen.y};
}

void ClearBackground(Color color) {
    if (!ledger::LogsDraw("ClearBackground")) return;
    ledger::Log({.function = "ClearBackground", .color = color});
}
// What raylib's batch would transform vertices by: the 2D camera in use, or nothing.
namespace {
Matrix currentModelview = MatrixIdentity();
}  // namespace

void BeginMode2D(Camera2D camera) {
    currentModelview = GetCameraMatrix2D(camera);
    if (!ledger::LogsDraw("BeginMode2D")) return;
    ledger::Log({.function = "BeginMode2D", .camera = camera});
}
void EndMode2D(void) {
    currentModelview = MatrixIdentity();
    if (!ledger::LogsDraw("EndMode2D")) return;
    ledger::Log({.function = "EndMode2D"});
}
void BeginTextureMode(RenderTexture2D target) {
    ledger::UseTexture("BeginTextureMode", target.texture);
    if (!ledger::LogsDraw("BeginTextureMode")) return;
    ledger::Log({.function = "BeginTextureMode", .texturePath = fake::PathOf(target.texture)});
}
void EndTextureMode(void) {
    if (!ledger::LogsDraw("EndTextureMode")) return;
    ledger::Log({.function = "EndTextureMode"});
}
// Drawing through an invalid shader shows nothing at all (the real screen stays black).
void BeginShaderMode(Shader shader) {
    if (!IsShaderValid(shader))
        ledger::Fail("BeginShaderMode with an invalid shader: nothing drawn shows");
    ledger::UseShader("BeginShaderMode", shader);
    if (!ledger::LogsDraw("BeginShaderMode")) return;
    ledger::Log({.function = "BeginShaderMode", .size = static_cast<float>(shader.id)});
}
void EndShaderMode(void) {
    if (!ledger::LogsDraw("EndShaderMode")) return;
    ledger::Log({.function = "EndShaderMode"});
}

Matrix rlGetMatrixModelview(void) {
    return currentModelview;
}
// The clip rectangle goes in dest.
void BeginScissorMode(int x, int y, int width, int height) {
    if (!ledger::LogsDraw("BeginScissorMode")) return;
    ledger::Log({.function = "BeginScissorMode",
                 .dest = Rectangle{static_cast<float>(x), static_cast<float>(y),
                                   static_cast<float>(width), static_cast<float>(height)}});
}
void EndScissorMode(void) {
    if (!ledger::LogsDraw("EndScissorMode")) return;
    ledger::Log({.function = "EndScissorMode"});
}

// ---- Shapes, textures and text ----

void DrawCircleV(Vector2 center, float radius, Color color) {
    if (!ledger::LogsDraw("DrawCircleV")) return;
    ledger::Log({.function = "DrawCircleV", .position = center, .size = radius, .color = color});
}
void DrawLineEx(Vector2 start, Vector2 end, float thick, Color color) {
    if (!ledger::LogsDraw("DrawLineEx")) return;
    ledger::Log({.function = "DrawLineEx",
                 .position = start,
                 .origin = end,
                 .size = thick,
                 .color = color});
}
void DrawPoly(Vector2 center, int sides, float radius, float rotation, Color color) {
    if (!ledger::LogsDraw("DrawPoly")) return;
    ledger::Log({.function = "DrawPoly",
                 .position = center,
                 .rotation = rotation,
                 .size = radius,
                 .color = color,
                 .sides = sides});
}
void DrawRectangle(int x, int y, int width, int height, Color color) {
    if (!ledger::LogsDraw("DrawRectangle")) return;
    Rectangle r{float(x), float(y), float(width), float(height)};
    ledger::Log({.function = "DrawRectangle", .dest = r, .color = color});
}
void DrawTexturePro(Texture2D texture, Rectangle source, Rectangle dest, Vector2 origin,
                    float rotation, Color tint) {
    ledger::UseTexture("DrawTexturePro", texture);
    if (!ledger::LogsDraw("DrawTexturePro")) return;
    ledger::Log({.function = "DrawTexturePro",
                 .texturePath = fake::PathOf(texture),
                 .source = source,
                 .dest = dest,
                 .origin = origin,
                 .rotation = rotation,
                 .color = tint});
}
void DrawTextureRec(Texture2D texture, Rectangle source, Vector2 position, Color tint) {
    ledger::UseTexture("DrawTextureRec", texture);
    if (!ledger::LogsDraw("DrawTextureRec")) return;
    ledger::Log({.function = "DrawTextureRec",
                 .texturePath = fake::PathOf(texture),
                 .source = source,
                 .position = position,
                 .color = tint});
}
void DrawTextEx(Font font, const char* text, Vector2 position, float fontSize, float spacing,
                Color tint) {
    ledger::UseTexture("DrawTextEx", font.texture);
    if (!ledger::LogsDraw("DrawTextEx")) return;
    ledger::Log({.function = "DrawTextEx",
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

// ---- Loading and releasing pictures, fonts and shaders ----

// Pictures read into memory carry no pixels on the fake: whoever reads one sees an image it
// cannot use, as raylib gives for a file it cannot decode.
Image LoadImage(const char* /*fileName*/) {
    return Image{};
}
void UnloadImage(Image /*image*/) {}

Texture2D LoadTexture(const char* fileName) {
    RecordLoad("LoadTexture", fileName);
    if (ledger::IsMissing(fileName)) return Texture2D{};
    Vector2 size{64, 64};
    auto it = state().textureSizes.find(fileName);
    if (it != state().textureSizes.end()) size = it->second;
    state().loaded.textures++;
    return ledger::MakeTexture(fileName, int(size.x), int(size.y));
}
bool IsTextureValid(Texture2D texture) {
    return texture.id > 0 && texture.width > 0 && texture.height > 0 && texture.format > 0 &&
           texture.mipmaps > 0;
}
void UnloadTexture(Texture2D texture) {
    RecordUnload("UnloadTexture", fake::PathOf(texture));
    if (ledger::ReleaseTexture("UnloadTexture", texture)) state().unloaded.textures++;
}
void SetTextureFilter(Texture2D texture, int filter) {
    ledger::RequireWindow("SetTextureFilter", fake::PathOf(texture));
    ledger::UseTexture("SetTextureFilter", texture);
    state().textureFilters[texture.id] = filter;
}

RenderTexture2D LoadRenderTexture(int width, int height) {
    ledger::RequireWindow("LoadRenderTexture");
    ledger::Lifecycle("LoadRenderTexture", kRenderTexturePath);
    RenderTexture2D target{};
    target.id = ledger::Get().nextId++;
    target.texture = ledger::MakeTexture(kRenderTexturePath, width, height);
    state().loaded.renderTextures++;
    return target;
}
void UnloadRenderTexture(RenderTexture2D target) {
    RecordUnload("UnloadRenderTexture", kRenderTexturePath);
    if (ledger::ReleaseRenderTarget("UnloadRenderTexture", target)) {
        state().unloaded.renderTextures++;
    }
}

Font LoadFontEx(const char* fileName, int fontSize, const int*, int) {
    RecordLoad("LoadFontEx", fileName);
    if (ledger::IsMissing(fileName)) return Font{};
    Font font{};
    font.baseSize = fontSize;
    font.glyphCount = 95;
    font.texture = ledger::MakeTexture(fileName, 512, 512);
    state().loaded.fonts++;
    return font;
}
// raylib's built-in font: always there, never counted as loaded, never released.
Font GetFontDefault() {
    Font font{};
    font.baseSize = 10;
    font.glyphCount = 224;
    font.texture.id = fake::kDefaultFontTextureId;
    font.texture.width = 128;
    font.texture.height = 128;
    font.texture.mipmaps = 1;
    font.texture.format = PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA;
    return font;
}
void UnloadFont(Font font) {
    if (font.texture.id == fake::kDefaultFontTextureId) return;  // raylib ignores its own font
    RecordUnload("UnloadFont", fake::PathOf(font.texture));
    if (ledger::ReleaseTexture("UnloadFont", font.texture)) state().unloaded.fonts++;
}

// As raylib: a missing file gives the default shader, which is valid and which releasing
// leaves alone. A null path means raylib's default stage. A file that does not compile
// gives an empty, invalid shader: raylib 6 does not fall back to its default there.
Shader LoadShader(const char* vsFileName, const char* fsFileName) {
    RecordLoad("LoadShader", fsFileName);
    const bool missing = (vsFileName && ledger::IsMissing(vsFileName)) ||
                         (fsFileName && ledger::IsMissing(fsFileName));
    if (missing || (!vsFileName && !fsFileName)) return ledger::DefaultShader();
    if (fsFileName && state().brokenShaderFiles.count(fsFileName) > 0) return Shader{};
    state().loaded.shaders++;
    return ledger::MakeShader();
}
bool IsShaderValid(Shader shader) {
    return shader.id > 0 && shader.locs != nullptr;
}
void UnloadShader(Shader shader) {
    RecordUnload("UnloadShader", "<shader>");
    if (ledger::ReleaseShader("UnloadShader", shader)) state().unloaded.shaders++;
}
// The game's shader file declares whatever it is asked for; raylib's default shader and an
// invalid one have no uniforms of the game's (-1, as raylib answers).
int GetShaderLocation(Shader shader, const char* uniformName) {
    ledger::UseShader("GetShaderLocation", shader);
    if (!IsShaderValid(shader) || shader.id == fake::kDefaultShaderId) return -1;
    std::vector<std::string>& names = ledger::Get().uniformNames;
    auto known = std::find(names.begin(), names.end(), uniformName);
    if (known == names.end()) known = names.insert(names.end(), uniformName);
    return kFirstUniformLocation + static_cast<int>(known - names.begin());
}
// Logged as a draw call: the uniform's name in text, a float value in size.
void SetShaderValue(Shader shader, int locIndex, const void* value, int uniformType) {
    ledger::UseShader("SetShaderValue", shader);
    if (!ledger::LogsDraw("SetShaderValue")) return;
    const std::vector<std::string>& names = ledger::Get().uniformNames;
    const int index = locIndex - kFirstUniformLocation;
    const bool named = index >= 0 && index < static_cast<int>(names.size());
    const float number =
        uniformType == SHADER_UNIFORM_FLOAT ? *static_cast<const float*>(value) : 0.0f;
    ledger::Log({.function = "SetShaderValue",
                 .size = number,
                 .text = named ? names[static_cast<std::size_t>(index)] : ""});
}
