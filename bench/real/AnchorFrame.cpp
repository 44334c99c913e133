#include "AnchorFrame.hpp"

#include <raylib.h>

#include "assets/Assets.hpp"
#include "input/ScreenFit.hpp"
#include "scene/Frame.hpp"

namespace {

// The same calls the game makes to compose and present a frame, with nothing drawn: the
// frame scaled to fit the window between black bars, through the shader.
void PresentCleared(const RenderTexture2D& target, const Shader& shader) {
    BeginDrawing();
    BeginTextureMode(target);
    ClearBackground(BLACK);
    EndTextureMode();
    ClearBackground(BLACK);
    const ScreenFit fit = FitFrameToWindow(GetScreenWidth(), GetScreenHeight());
    const Texture2D& frame = target.texture;
    // The negative source height flips the render texture upright.
    const Rectangle source{0.0f, 0.0f, static_cast<float>(frame.width),
                           -static_cast<float>(frame.height)};
    BeginShaderMode(shader);
    DrawTexturePro(frame, source, fit.area, Vector2{0.0f, 0.0f}, 0.0f, WHITE);
    EndShaderMode();
    EndDrawing();
}

}  // namespace

void PresentAnchorFrame() {
    PresentCleared(renderTarget, retroShader);
}

int RunStartupAnchor() {
    // The shader's path is relative to the executable's folder, as the game's are.
    ChangeDirectory(GetApplicationDirectory());
    InitWindow(kScreenWidth, kScreenHeight, "VELKORA anchor");
    const RenderTexture2D target = LoadRenderTexture(kScreenWidth, kScreenHeight);
    const Shader shader = LoadShader(nullptr, "resources/retro_screen.fs");
    PresentCleared(target, shader);
    UnloadShader(shader);
    UnloadRenderTexture(target);
    CloseWindow();
    return 0;
}
