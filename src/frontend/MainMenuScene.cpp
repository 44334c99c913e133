#include "frontend/MainMenuScene.hpp"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

#include "assets/Palette.hpp"
#include "input/PlayerInput.hpp"
#include "ui/AnimatedElements.hpp"
#include "ui/Button.hpp"

namespace {

constexpr float kLogoHeight = 200.0f;
constexpr float kLogoBobHeight = 20.0f;
constexpr float kLogoBobSeconds = 2.0f;
constexpr int kBurstParticles = 10;

std::minstd_rand menuOwnNumbers;

int MenuOwnRandomValue(int min, int max) {
    return std::uniform_int_distribution<int>(std::min(min, max),
                                              std::max(min, max))(menuOwnNumbers);
}

}  // namespace

MainMenuScene::MainMenuScene(DefaultData& data, Texture2D logo, CameraObject* cameraObject,
                             std::function<void()> startAction, std::function<void()> creditsAction,
                             std::function<void()> quitAction,
                             std::function<void(const Settings&)> settingsChanged)
    : Scene(data),
      logo(logo),
      cameraObject(cameraObject),
      startAction(std::move(startAction)),
      creditsAction(std::move(creditsAction)),
      quitAction(std::move(quitAction)),
      settingsChanged(std::move(settingsChanged)) {
    clearColor = kSkyColor;
    burstParticle.radius = 48.0f;
    burstParticle.color = palette::kCream;
    CreateCursorGlow();
    CreateButtons();
    CreateLogo();
}

// Bursts go before the glow, then the scene's own elements.
MainMenuScene::~MainMenuScene() {
    clickBursts.clear();
    cursorEmitter.reset();
}

void MainMenuScene::CreateCursorGlow() {
    CircleParticle glow;
    glow.radius = 32.0f;
    glow.color = palette::kCream;
    cursorEmitter = std::make_unique<Particle_Loop>(Vector2{0.0f, 0.0f}, glow, 0.1f, 2, nullptr);
    // Small, slow and short-lived: a soft trail rather than sparks.
    cursorEmitter->lifetime = 0.4f;
    cursorEmitter->speed = 20.0f;
}

// OPTIONS goes under QUIT GAME, one step further down the same column.
void MainMenuScene::CreateButtons() {
    const DefaultData& data = *defaultData;
    auto start =
        CreateMenuButton(data, {640.0f, 450.0f}, {250.0f, 50.0f}, "START GAME", startAction);
    auto credits =
        CreateMenuButton(data, {640.0f, 520.0f}, {200.0f, 40.0f}, "CREDITS", creditsAction);
    auto quit = CreateMenuButton(data, {640.0f, 590.0f}, {200.0f, 40.0f}, "QUIT GAME", quitAction);
    auto settings = CreateMenuButton(data, {640.0f, 660.0f}, {200.0f, 40.0f}, "OPTIONS",
                                     [this] { OpenOptions(); });
    focus.buttons = {start.get(), credits.get(), quit.get(), settings.get()};
    AddUIElement("gameQuitButton", std::move(quit));
    AddUIElement("gameStartButton", std::move(start));
    AddUIElement("creditButton", std::move(credits));
    AddUIElement("optionsButton", std::move(settings));
}

void MainMenuScene::CreateLogo() {
    // The logo rises and falls 20 pixels around its place, once every two seconds.
    auto bob = [this](AnimatedTextureImage& image, float progress) {
        image.transform.translation.y =
            logoPosition.y + kLogoBobHeight * sinf(2.0f * PI * progress);
    };
    auto image = std::make_unique<AnimatedTextureImage>(logoPosition, logo, WHITE, kLogoBobSeconds,
                                                        true, bob);
    image->Restart();
    image->size = Vector2{image->aspectRatio * kLogoHeight, kLogoHeight};
    AddUIElement("logoImage", std::move(image));
}

void MainMenuScene::OpenOptions() {
    if (!options) {
        options = std::make_unique<OptionsMenu>(
            *defaultData,
            [this](const Settings& settings) {
                if (settingsChanged) settingsChanged(settings);
            },
            [] {});
    }
    options->Open();
    optionsOpenedThisFrame = true;
}

void MainMenuScene::SetRunShownBehind(bool shown) {
    carryGlowOnce = runShownBehind && !shown;
    runShownBehind = shown;
    cursorEmitter->drawRandomValue = shown ? MenuOwnRandomValue : GetRandomValue;
}

// The buttons froze as they were when the menu was left (START GAME hovered, its press
// just begun) while another scene ran. At start-up no frame has read the pointer yet.
void MainMenuScene::OnSceneEnter(Scene* previous) {
    Scene::OnSceneEnter(previous);
    focus.Clear();
    if (previous) Scene::OnMouseMove(playerInput.pointer);
}

void MainMenuScene::OnMouseClick(Vector2 position) {
    if (OptionsOpen()) return;
    Scene::OnMouseClick(position);
}

void MainMenuScene::OnMouseMove(Vector2 position) {
    if (OptionsOpen()) return;
    Scene::OnMouseMove(position);
}

void MainMenuScene::Update() {
    if (OptionsOpen() && !optionsOpenedThisFrame) {
        UpdateUnderOptions();
    } else {
        UpdateMenu();
    }
    optionsOpenedThisFrame = false;
}

void MainMenuScene::UpdateMenu() {
    if (playerInput.pointerDelta.x != 0.0f || playerInput.pointerDelta.y != 0.0f) {
        focus.TakeBack();
    }
    if (playerInput.menuMove != 0 && !OptionsOpen()) focus.Move(playerInput.menuMove);
    Scene::Update();
    UpdatePointerEffects(playerInput.pointerPressed);
    // Last: the press may switch scenes.
    if (playerInput.menuPress && !OptionsOpen()) focus.PressFocused();
}

// The logo bobs and the glow follows the pointer under the options screen; the player's
// clicks and keys are the screen's.
void MainMenuScene::UpdateUnderOptions() {
    Scene::Update();
    UpdatePointerEffects(false);
    options->Update(playerInput);
}

void MainMenuScene::UpdatePointerEffects(bool leaveBurst) {
    if (runShownBehind || carryGlowOnce) CarryGlowWithTheView();
    carryGlowOnce = false;
    const Vector2 world = GetScreenToWorld2D(playerInput.pointer, cameraObject->camera);
    lastPointer = playerInput.pointer;
    lastPointerInWorld = world;
    if (leaveBurst) {
        clickBursts.push_back(
            std::make_unique<Particle_PulseOnce>(world, burstParticle, kBurstParticles, nullptr));
    }
    for (auto& burst : clickBursts) burst->Update();
    cursorEmitter->transform.translation = Vector3{world.x, world.y, 0.0f};
    cursorEmitter->Update();
    RemoveFinishedBursts();
}

// The glow's particles live in the world: moved by as much as the view moved since the
// last frame, they keep their place on the screen.
void MainMenuScene::CarryGlowWithTheView() {
    const Vector2 nowInWorld = GetScreenToWorld2D(lastPointer, cameraObject->camera);
    const Vector2 shift{nowInWorld.x - lastPointerInWorld.x, nowInWorld.y - lastPointerInWorld.y};
    for (auto& particle : cursorEmitter->particles) {
        particle->position.x += shift.x;
        particle->position.y += shift.y;
    }
}

void MainMenuScene::RemoveFinishedBursts() {
    clickBursts.erase(std::remove_if(clickBursts.begin(), clickBursts.end(),
                                     [](const auto& burst) { return burst->IsFinished(); }),
                      clickBursts.end());
}

void MainMenuScene::DrawWorld() {
    Scene::DrawWorld();
    for (auto& burst : clickBursts) burst->Draw();
    cursorEmitter->Draw();
}

void MainMenuScene::DrawUI() {
    Scene::DrawUI();
    if (OptionsOpen()) options->Draw();
}
