#include "AnchorFrame.hpp"

#include <raylib.h>

#include "app/Game.hpp"
#include "assets/Assets.hpp"
#include "scene/Frame.hpp"

namespace {

// The game's own present with nothing drawn: the frame cleared, the screen effect, the
// result scaled to fit the window between black bars.
void PresentCleared(const RenderTexture2D& target, const RenderTexture2D& withEffect,
                    const Shader& shader) {
    BeginDrawing();
    BeginTextureMode(target);
    ClearBackground(BLACK);
    EndTextureMode();
    PresentFrame(target, withEffect, shader);
    EndDrawing();
}

}  // namespace

void PresentAnchorFrame() {
    PresentCleared(renderTarget, screenEffectTarget, retroShader);
}

int RunStartupAnchor() {
    // The shader's path is relative to the executable's folder, as the game's are.
    ChangeDirectory(GetApplicationDirectory());
    InitWindow(kScreenWidth, kScreenHeight, "VELKORA anchor");
    const RenderTexture2D target = LoadRenderTexture(kScreenWidth, kScreenHeight);
    const RenderTexture2D withEffect = LoadRenderTexture(kScreenWidth, kScreenHeight);
    const Shader shader = LoadShader(nullptr, "resources/retro_screen.fs");
    PresentCleared(target, withEffect, shader);
    UnloadShader(shader);
    UnloadRenderTexture(withEffect);
    UnloadRenderTexture(target);
    CloseWindow();
    return 0;
}
