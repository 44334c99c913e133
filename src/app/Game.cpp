#include "app/Game.hpp"

#include <raymath.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "app/AttractMode.hpp"
#include "app/Presentation.hpp"
#include "app/WindowMode.hpp"
#include "assets/Assets.hpp"
#include "assets/Palette.hpp"
#include "frontend/CreditScene.hpp"
#include "frontend/MainMenuScene.hpp"
#include "gameplay/GameplayScene.hpp"
#include "input/PlayerInput.hpp"
#include "input/ScreenFit.hpp"
#include "replay/RunRecordFile.hpp"
#include "scene/Frame.hpp"
#include "scene/SceneRegistry.hpp"
#include "settings/Settings.hpp"
#include "simulation/RunSimulation.hpp"
#include "storage/GameFolders.hpp"
#include "storage/HighScore.hpp"
#include "storage/PlatformFolders.hpp"
#include "ui/Label.hpp"

std::unique_ptr<CameraObject> cameraObject;
std::unique_ptr<CloudGenerator> cloudGenerator;
bool quitRequested = false;

namespace {

constexpr int kTargetFps = 60;
// Smaller, and the interface's text stops being readable.
constexpr int kMinWindowWidth = 640;
constexpr int kMinWindowHeight = 360;
constexpr float kSoundNoteSeconds = 1.5f;

// A line of text over every scene for a moment.
struct ScreenNote {
    std::unique_ptr<Label> label;
    float secondsLeft = 0.0f;

    void Show(Vector2 position, Vector2 origin, int fontSize, const std::string& text,
              float seconds) {
        label = std::make_unique<Label>(position, text, defaultData.font, fontSize,
                                        palette::WithAlpha(palette::kWhite, 244));
        label->origin = origin;
        label->shadowEnabled = true;
        label->shadowColor = palette::kInk;
        secondsLeft = seconds;
    }
    void Update() { secondsLeft = std::max(secondsLeft - GetFrameTime(), 0.0f); }
    void Draw() const {
        if (label && secondsLeft > 0.0f) label->Draw();
    }
};

InputReader inputReader;
// The player's runs in the play scene: recorded as they are played, and watched again.
std::unique_ptr<RunSimulation> playerRuns;
bool soundMuted = false;
// Where the retro shader takes its strength; -1 when it takes none.
int screenEffectLocation = -1;
// "SOUND OFF" or "SOUND ON" in the frame's corner for a moment after M.
ScreenNote soundNote;
// Why a replay file dropped on the menu cannot be played, under the menu's buttons.
ScreenNote replayNote;
constexpr float kReplayNoteSeconds = 5.0f;
// How long quitting waits for the sound device to close before it gives up on it.
constexpr std::chrono::milliseconds kAudioCloseLimit{2000};

// Scene switches look the scene up when they run, not when they are made.
std::function<void()> GoTo(const char* sceneName) {
    return [sceneName] { ChangeScene(FindScene(sceneName)); };
}

void RequestQuit() {
    quitRequested = true;
}

// The options screens, over the menu or over paused play, hand every change to the game.
void TakeSettings(const Settings& settings) {
    ChangeSettings(settings);
}

void CreateScenes() {
    scenes["MainMenuScene"] = std::make_unique<MainMenuScene>(
        defaultData, logoTexture, cameraObject.get(), GoTo("GameplayScene"), GoTo("CreditScene"),
        RequestQuit, TakeSettings);
    scenes["GameplayScene"] = std::make_unique<GameplayScene>(
        defaultData, gameplayResource, cameraObject.get(), cloudGenerator.get(),
        GameplayExits{GoTo("MainMenuScene"), RequestQuit, TakeSettings});
    scenes["CreditScene"] = std::make_unique<CreditScene>(
        defaultData, logoTexture, cameraObject.get(), GoTo("MainMenuScene"));
    auto* gameplay = dynamic_cast<GameplayScene*>(scenes["GameplayScene"].get());
    playerRuns = std::make_unique<RunSimulation>(
        *gameplay, World{cloudGenerator.get(), cameraObject.get(), [] { return currentScene; }});
}

// How strongly the retro shader marks the picture, as the player set it. Even with the
// effect off the frame goes through the shader, which keeps the picture opaque. raylib's
// default shader (the file missing) has no such setting and looks the same at any.
void SetScreenEffectStrength(float strength) {
    if (screenEffectLocation < 0) return;
    SetShaderValue(retroShader, screenEffectLocation, &strength, SHADER_UNIFORM_FLOAT);
}

// The frame fills the window as far as its shape allows, with black bars beside or
// above it. Its texture is sampled without filtering, so pixel art stays crisp at any size,
// and the screen effect works on the frame's own rows, so the scanlines belong to the 720
// game lines whatever the window's size. A shader file that does not compile leaves an
// invalid shader, through which the screen would stay black: the frame is then shown
// without the screen effect.
void PresentThroughShader() {
    ClearBackground(BLACK);
    const ScreenFit fit = FitFrameToWindow(GetScreenWidth(), GetScreenHeight());
    if (fit.scale <= 0.0f) return;
    const Texture2D& frame = renderTarget.texture;
    // The negative source height flips the render texture upright.
    const Rectangle source{0.0f, 0.0f, static_cast<float>(frame.width),
                           -static_cast<float>(frame.height)};
    const bool withEffect = IsShaderValid(retroShader);
    if (withEffect) {
        SetScreenEffectStrength(ScreenEffectStrength(gameSettings.screenEffect));
        BeginShaderMode(retroShader);
    }
    DrawTexturePro(frame, source, fit.area, Vector2{0.0f, 0.0f}, 0.0f, WHITE);
    if (withEffect) EndShaderMode();
}

void ToggleSound() {
    soundMuted = !soundMuted;
    SetMasterVolume(soundMuted ? 0.0f : 1.0f);
    soundNote.Show(Vector2{24.0f, 24.0f}, Vector2{0.0f, 0.0f}, 24,
                   soundMuted ? "SOUND OFF" : "SOUND ON", kSoundNoteSeconds);
}

GameplayScene* Gameplay() {
    return dynamic_cast<GameplayScene*>(FindScene("GameplayScene"));
}

// The first of the files dropped on the window since the last frame, if any; raylib keeps
// them until they are taken.
std::string TakeDroppedFile() {
    if (!IsFileDropped()) return "";
    const FilePathList dropped = LoadDroppedFiles();
    const std::string path = dropped.count > 0 ? dropped.paths[0] : "";
    UnloadDroppedFiles(dropped);
    return path;
}

// Where a dropped replay file is taken: on the main menu (not under its options screen),
// and on the game-over screen of a run of the player's own.
bool AcceptsDroppedReplay(const GameplayScene& gameplay) {
    if (const auto* menu = dynamic_cast<const MainMenuScene*>(currentScene)) {
        return !menu->OptionsOpen();
    }
    return currentScene == &gameplay && gameplay.AtGameOver() && !playerRuns->Replaying();
}

// A replay file dropped on the main menu or the game-over screen plays at once. One that
// cannot be played is refused with its reason, on screen and in the log, and the screen
// stays as it was. Files dropped anywhere else are let go.
void PlayDroppedReplay() {
    const std::string path = TakeDroppedFile();
    GameplayScene* gameplay = Gameplay();
    if (path.empty() || !gameplay || !AcceptsDroppedReplay(*gameplay)) return;
    DecodedRunRecord loaded = LoadRunRecord(path);
    if (!loaded.record) {
        replayNote.Show(Vector2{640.0f, 690.0f}, Vector2{0.5f, 0.5f}, 20,
                        "CANNOT PLAY THIS REPLAY: " + loaded.problem, kReplayNoteSeconds);
        return;
    }
    replayNote.secondsLeft = 0.0f;
    playerRuns->Watch(std::move(*loaded.record));
    if (currentScene != gameplay) ChangeScene(gameplay);
}

// What belongs to the window and the speakers rather than to a scene: these keys work on
// every screen, paused or not.
void HandleWindowAndSoundKeys() {
    const bool keysTaken = currentScene && currentScene->TakingEveryKey();
    if (playerInput.fullscreenPressed && !keysTaken) ToggleShownFullscreen();
    if (playerInput.mutePressed && !keysTaken) ToggleSound();
    soundNote.Update();
    replayNote.Update();
}

bool ReplayingOnScreen() {
    return playerRuns && playerRuns->Replaying() && currentScene == Gameplay();
}

// The scene pauses or resumes as the player asks; one that stands still this frame (paused
// play) holds the clouds and the camera with it. A pause menu entry that leaves the scene
// (MAIN MENU) ends the frame's update too: the menu first hears the player next frame, so
// the click or key that left cannot press one of its buttons.
bool UpdatePauseAndCheckStill() {
    if (!currentScene) return false;
    const Scene* asked = currentScene;
    currentScene->UpdatePause();
    // The pause menu's MAIN MENU leaves the run, which is kept before the menu comes.
    if (playerRuns) playerRuns->Settle();
    if (currentScene != asked) return true;
    return currentScene->StandsStill();
}

// The scenes' part of the frame: the pause first, then a replay's recorded frames, attract
// mode's, or the world's own step.
void UpdateScenes() {
    if (!playerRuns) return;
    PlayDroppedReplay();
    if (UpdatePauseAndCheckStill()) {
        playerRuns->NoteStandingStill(FrameTime());
        return;
    }
    if (ReplayingOnScreen()) {
        playerRuns->PlayReplayFrames(playerInput);
        return;
    }
    if (AttractModeRunning()) {
        StepAttractMode();
        return;
    }
    playerRuns->StepLive(playerInput);
}

}  // namespace

void KeepRunBeingLeft() {
    if (playerRuns && currentScene == Gameplay()) playerRuns->KeepRunBeingLeft();
}

RunSimulation* PlayerRuns() {
    return playerRuns.get();
}

void InitGame() {
    // Every asset path starts with "resources/": beside the executable, or in the installed
    // data folder found from it. The best score goes where this copy of the game may write.
    const GameFolders folders = FindGameFolders();
    ChangeDirectory(folders.gameFolder.c_str());
    SetBestScoreLocation(folders.score);
    SetSettingsLocation(folders.settings);
    inputReader = InputReader{};
    soundMuted = false;
    soundNote = ScreenNote{};
    replayNote = ScreenNote{};
    SetConfigFlags(FLAG_WINDOW_RESIZABLE);
    InitWindow(kScreenWidth, kScreenHeight, "VELKORA");
    SetWindowMinSize(kMinWindowWidth, kMinWindowHeight);
    InitAudioDevice();
    LoadAssets();
    screenEffectLocation =
        IsShaderValid(retroShader) ? GetShaderLocation(retroShader, "strength") : -1;
    // No settings file gives the defaults: the game as it always started.
    gameSettings = LoadSettings(SettingsPath()).settings;
    ApplySettings(gameSettings);
    SetTargetFPS(kTargetFps);
    renderTarget = LoadRenderTexture(kScreenWidth, kScreenHeight);
    cameraObject = std::make_unique<CameraObject>();
    cloudGenerator = std::make_unique<CloudGenerator>(cloudTextures, cloudVisibleParts,
                                                      &cameraObject->transform.translation);
    CreateScenes();
    scenes["MainMenuScene"]->music = menuMusic;
    currentScene = scenes["MainMenuScene"].get();
    currentScene->OnSceneEnter(nullptr);
}

void UpdateFrame() {
    // What the player asks for is read once, before anything updates.
    playerInput = inputReader.Read(gameSettings.bindings);
    // Before anything hears the input: the frame then goes on as if attract mode had never
    // run, and a click on a button presses it.
    StopAttractModeOnInput();
    HandleWindowAndSoundKeys();
    RememberWindow();
    if (IsMusicValid(menuMusic)) UpdateMusicStream(menuMusic);
    UpdateScenes();
    UpdateAttractIdleClock();
}

void DrawFrame() {
    if (!cameraObject) return;
    BeginTextureMode(renderTarget);
    ClearBackground(BLACK);
    // The shake as the player wants to see it; the camera the world moves by is untouched.
    const Vector3 followed = cameraObject->transform.translation;
    BeginMode2D(CameraAsShown(cameraObject->camera, Vector2{followed.x, followed.y}));
    DrawAttractWorld();
    if (currentScene) currentScene->DrawWorld();
    // Clouds drift over the planes and missiles but never over the interface.
    if (cloudGenerator) cloudGenerator->Draw();
    EndMode2D();
    DrawAttractCaption();
    if (currentScene) currentScene->DrawUI();
    soundNote.Draw();
    replayNote.Draw();
    EndTextureMode();
    PresentThroughShader();
}

void ReleaseGame() {
    // The shown run's scene uses the camera, the clouds and the assets released below.
    EndAttractMode();
    if (currentScene) currentScene->OnSceneExit(nullptr);
    // Nothing may reach a scene through this pointer while the scenes are deleted.
    currentScene = nullptr;
    playerRuns.reset();
    for (auto& [name, scene] : scenes) scene.reset();
    scenes.clear();
    cloudGenerator.reset();
    cameraObject.reset();
    soundNote = ScreenNote{};
    replayNote = ScreenNote{};
    UnloadAssets();
}

void ShutdownGame() {
    ReleaseGame();
    CloseAudioDevice();
}

bool RunWithWatchdog(const std::function<void()>& work, std::chrono::milliseconds limit,
                     const std::function<void()>& onOverrun) {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool overran = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (finished.wait_for(lock, limit, [&] { return done; })) return;
        overran = true;
        lock.unlock();
        onOverrun();
    });
    work();
    {
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
    return !overran;
}

void CloseAudioDeviceOrGiveUp() {
    RunWithWatchdog(CloseAudioDevice, kAudioCloseLimit, [] {
        TraceLog(LOG_WARNING,
                 "AUDIO: The sound device did not close within %d ms; quitting without it",
                 static_cast<int>(kAudioCloseLimit.count()));
        std::fflush(nullptr);
        std::_Exit(0);
    });
}

void RunOneFrame() {
    UpdateFrame();
    BeginDrawing();
    DrawFrame();
    EndDrawing();
}

void QuitToMainMenu() {
    KeepRunBeingLeft();
    Scene* menu = FindScene("MainMenuScene");
    if (!menu) return;
    if (currentScene != menu) {
        ChangeScene(menu);
        return;
    }
    replayNote.Show(Vector2{640.0f, 690.0f}, Vector2{0.5f, 0.5f}, 20, "CLOSE THE TAB TO LEAVE",
                    kReplayNoteSeconds);
}
