// The barest frame the web game could present, the yardstick for bench/web: the 1280 x 720
// render texture cleared, then drawn to the canvas through the same retro shader at full
// strength, from the browser's main loop as the game's frames are.
#include <emscripten/emscripten.h>
#include <raylib.h>

static RenderTexture2D target;
static Shader retro;

static void PresentCleared(void) {
    BeginDrawing();
    BeginTextureMode(target);
    ClearBackground(BLACK);
    EndTextureMode();
    ClearBackground(BLACK);
    // The negative source height flips the render texture upright, as the game draws it.
    const Rectangle source = {0.0f, 0.0f, (float)target.texture.width,
                              -(float)target.texture.height};
    const Rectangle area = {0.0f, 0.0f, (float)GetScreenWidth(), (float)GetScreenHeight()};
    BeginShaderMode(retro);
    DrawTexturePro(target.texture, source, area, (Vector2){0.0f, 0.0f}, 0.0f, WHITE);
    EndShaderMode();
    EndDrawing();
}

int main(void) {
    InitWindow(1280, 720, "VELKORA anchor");
    target = LoadRenderTexture(1280, 720);
    retro = LoadShader(0, "resources/retro_screen.fs");
    const float full = 1.0f;
    SetShaderValue(retro, GetShaderLocation(retro, "strength"), &full, SHADER_UNIFORM_FLOAT);
    emscripten_set_main_loop(PresentCleared, 0, 1);
    return 0;
}
