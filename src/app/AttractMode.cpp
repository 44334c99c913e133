#include "app/AttractMode.hpp"

#include <raylib.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/Game.hpp"
#include "assets/Assets.hpp"
#include "assets/Palette.hpp"
#include "frontend/MainMenuScene.hpp"
#include "gameplay/GameplayScene.hpp"
#include "gameplay/RunStartCapture.hpp"
#include "input/PlayerInput.hpp"
#include "replay/RunRecordFile.hpp"
#include "scene/Frame.hpp"
#include "scene/SceneRegistry.hpp"
#include "settings/Settings.hpp"
#include "simulation/RunSimulation.hpp"
#include "ui/Label.hpp"

namespace {

// After the shown run's game over, its world goes on quietly this long before it starts
// again from the beginning.
constexpr float kRestSeconds = 3.0f;
// The shown run's music and sounds, as a share of the player's own volumes: under the
// menu's music, which keeps its level.
constexpr float kShownRunSoundShare = 0.4f;
constexpr Vector2 kCaptionCorner{1256.0f, 20.0f};
constexpr int kCaptionFontSize = 28;
constexpr Color kCaptionColor = palette::kCream;
constexpr Color kCaptionShadow = palette::kInk;

struct RunToShow {
    RunRecord record;
    std::string caption;
};

// What the menu's world was when attract mode began, to be put back when it stops.
struct MenuWorld {
    RunStart cloudsAndCamera;
    Transform cameraTransform{};
    // The player's own fighter, which the camera follows again afterwards. Not owned: the
    // play scene rebuilds that fighter only when a run starts, and a run starting (or the
    // game shutting down) stops attract mode first.
    const Vector3* followTarget = nullptr;
};

struct Attract {
    // The shown run's own scene, so that nothing of the player's runs (the last run R
    // watches, the difficulty, the intro seen) is touched; none while the menu is plain.
    std::unique_ptr<GameplayScene> scene;
    std::unique_ptr<RunSimulation> simulation;  // steps `scene` through the shown run
    std::optional<RunRecord> record;
    std::unique_ptr<Label> caption;
    MenuWorld menuWorld;
    bool stepped = false;  // the shown run has been built: its world may be drawn
    float restLeft = 0.0f;
    float idleSeconds = 0.0f;
    // The files were looked at in this spell of idleness: a damaged best run is logged
    // once, not every frame.
    bool lookedForARun = false;
    const Scene* sceneLastFrame = nullptr;
};
Attract attract;

MainMenuScene* PlainMenu() {
    auto* menu = dynamic_cast<MainMenuScene*>(currentScene);
    return menu && !menu->OptionsOpen() ? menu : nullptr;
}

// The best run, else the last run. A file that is there but refused costs one log line
// (LoadRunRecord's) and the next file is tried.
std::optional<RunToShow> FindRunToShow() {
    const std::pair<std::string, const char*> candidates[] = {{BestRunPath(), "BEST RUN: "},
                                                              {LastRunPath(), "LAST RUN: "}};
    for (const auto& [path, title] : candidates) {
        if (path.empty() || !FileExists(path.c_str())) continue;
        DecodedRunRecord loaded = LoadRunRecord(path);
        if (!loaded.record) continue;
        std::string caption = title + std::to_string(loaded.record->end.score);
        return RunToShow{std::move(*loaded.record), std::move(caption)};
    }
    return std::nullopt;
}

MenuWorld CaptureMenuWorld() {
    MenuWorld world;
    world.cloudsAndCamera = CaptureRunStart(cloudGenerator.get(), cameraObject.get());
    if (cameraObject) {
        world.cameraTransform = cameraObject->transform;
        world.followTarget = cameraObject->followTarget;
    }
    return world;
}

void RestoreMenuWorld(const MenuWorld& world) {
    RestoreRunStart(world.cloudsAndCamera, cloudGenerator.get(), cameraObject.get());
    if (!cameraObject) return;
    cameraObject->transform = world.cameraTransform;
    cameraObject->followTarget = world.followTarget;
}

// The shown run's sounds and music only: the menu's music is set apart from them.
void SetShownRunVolumes(float share) {
    SetEffectsLevel(VolumeFraction(gameSettings.effectsVolume) * share);
    if (IsMusicValid(gameplayResource.music)) {
        SetMusicVolume(gameplayResource.music, VolumeFraction(gameSettings.musicVolume) * share);
    }
}

void RestorePlayersVolumes() {
    SetMusicLevel(VolumeFraction(gameSettings.musicVolume));
    SetEffectsLevel(VolumeFraction(gameSettings.effectsVolume));
}

std::unique_ptr<Label> CreateCaption(std::string text) {
    auto label = std::make_unique<Label>(kCaptionCorner, std::move(text), defaultData.font,
                                         kCaptionFontSize, kCaptionColor);
    label->origin = Vector2{1.0f, 0.0f};
    label->shadowEnabled = true;
    label->shadowColor = kCaptionShadow;
    return label;
}

void PlayFromTheBeginning() {
    attract.simulation->Watch(*attract.record);
    attract.restLeft = 0.0f;
}

void TellTheMenuARunIsShown(bool shown) {
    if (auto* menu = dynamic_cast<MainMenuScene*>(FindScene("MainMenuScene"))) {
        menu->SetRunShownBehind(shown);
    }
}

void StartAttractMode(RunToShow shown) {
    attract.menuWorld = CaptureMenuWorld();
    TellTheMenuARunIsShown(true);
    // Its fighter takes the camera: the view follows the shown run.
    attract.scene = std::make_unique<GameplayScene>(defaultData, gameplayResource,
                                                    cameraObject.get(), cloudGenerator.get());
    GameplayScene* shownScene = attract.scene.get();
    attract.simulation = std::make_unique<RunSimulation>(
        *shownScene,
        World{cloudGenerator.get(), cameraObject.get(), [shownScene] { return shownScene; }});
    attract.simulation->keepsRunsOnDisk = false;
    attract.record = std::move(shown.record);
    attract.caption = CreateCaption(std::move(shown.caption));
    attract.stepped = false;
    SetShownRunVolumes(kShownRunSoundShare);
    PlayFromTheBeginning();
}

// The run's loops stop with its scene, and the scene's fighter lets go of the camera as it
// goes; then the camera follows the player's fighter again.
void StopAttractMode() {
    attract.scene->OnSceneExit(nullptr);
    attract.simulation.reset();
    attract.scene.reset();
    RestoreMenuWorld(attract.menuWorld);
    RestorePlayersVolumes();
    TellTheMenuARunIsShown(false);
    attract.record.reset();
    attract.caption.reset();
}

// The shown run hears nothing of the player: what the player does is the menu's. The
// player's own input is the frame's record again afterwards.
void StepShownRun() {
    const PlayerInput live = playerInput;
    attract.simulation->StepRecordedFrame();
    playerInput = live;
    attract.stepped = true;
    if (!attract.simulation->Replaying()) attract.restLeft = kRestSeconds;
}

// After the shown run's end its world goes on quietly, as the world of a run does.
void StepRest() {
    const PlayerInput live = playerInput;
    StepWorld(attract.simulation->TheWorld(), PlayerInput{});
    playerInput = live;
    attract.restLeft -= FrameTime();
    if (attract.restLeft <= 0.0f) PlayFromTheBeginning();
}

void ForgetIdleTime() {
    attract.idleSeconds = 0.0f;
    attract.lookedForARun = false;
}

}  // namespace

bool AttractModeRunning() {
    return attract.scene != nullptr;
}

void StopAttractModeOnInput() {
    if (!AttractModeRunning()) return;
    const bool onMenu = dynamic_cast<MainMenuScene*>(currentScene) != nullptr;
    if (playerInput.anythingTouched || IsFileDropped() || !onMenu) StopAttractMode();
}

void StepAttractMode() {
    if (!AttractModeRunning()) return;
    if (attract.simulation->Replaying()) {
        StepShownRun();
    } else {
        StepRest();
    }
    // The logo bobs and the glow stays under the pointer, wherever the camera went.
    if (currentScene) currentScene->Update();
}

void UpdateAttractIdleClock() {
    const bool sceneChanged = currentScene != attract.sceneLastFrame;
    attract.sceneLastFrame = currentScene;
    if (!PlainMenu() || sceneChanged || playerInput.anythingTouched) {
        ForgetIdleTime();
        return;
    }
    if (AttractModeRunning() || attract.lookedForARun) return;
    attract.idleSeconds += FrameTime();
    if (attract.idleSeconds < kAttractIdleSeconds) return;
    attract.lookedForARun = true;
    if (std::optional<RunToShow> shown = FindRunToShow()) StartAttractMode(std::move(*shown));
}

void DrawAttractWorld() {
    if (AttractModeRunning() && attract.stepped) attract.scene->DrawWorld();
}

void DrawAttractCaption() {
    if (attract.caption) attract.caption->Draw();
}

void EndAttractMode() {
    if (AttractModeRunning()) StopAttractMode();
    ForgetIdleTime();
    attract.sceneLastFrame = nullptr;
}
