#include "frontend/MainMenuScene.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "input/PlayerInput.hpp"
#include "ui/AnimatedElements.hpp"
#include "ui/Button.hpp"

namespace {

constexpr Color kCream{255, 253, 207, 255};
constexpr Color kInk{26, 28, 44, 255};
constexpr float kLogoHeight = 200.0f;
constexpr float kLogoBobHeight = 20.0f;
constexpr float kLogoBobSeconds = 2.0f;
constexpr int kBurstParticles = 10;

}  // namespace

MainMenuScene::MainMenuScene(DefaultData& data, Texture2D logo, CameraObject* cameraObject,
                             std::function<void()> startAction, std::function<void()> creditsAction,
                             std::function<void()> quitAction)
    : Scene(data),
      logo(logo),
      cameraObject(cameraObject),
      startAction(std::move(startAction)),
      creditsAction(std::move(creditsAction)),
      quitAction(std::move(quitAction)) {
    clearColor = kSkyColor;
    burstParticle.radius = 48.0f;
    burstParticle.color = kCream;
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
    glow.color = kCream;
    cursorEmitter = std::make_unique<Particle_Loop>(Vector2{0.0f, 0.0f}, glow, 0.1f, 2, nullptr);
    // Small, slow and short-lived: a soft trail rather than sparks.
    cursorEmitter->lifetime = 0.4f;
    cursorEmitter->speed = 20.0f;
}

void MainMenuScene::CreateButtons() {
    auto makeButton = [this](Vector2 position, Vector2 size, const char* text,
                             const std::function<void()>& action) {
        auto button = std::make_unique<Button>(position, size);
        button->texture = defaultData->buttonTexture;
        button->color = kCream;
        button->clickSound = defaultData->clickSound;
        button->font = defaultData->font;
        button->textColor = kInk;
        button->text = text;
        button->onClick = action;
        return button;
    };
    auto start = makeButton({640.0f, 450.0f}, {250.0f, 50.0f}, "START GAME", startAction);
    auto credits = makeButton({640.0f, 520.0f}, {200.0f, 40.0f}, "CREDITS", creditsAction);
    auto quit = makeButton({640.0f, 590.0f}, {200.0f, 40.0f}, "QUIT GAME", quitAction);
    focusOrder = {start.get(), credits.get(), quit.get()};
    AddUIElement("gameQuitButton", std::move(quit));
    AddUIElement("gameStartButton", std::move(start));
    AddUIElement("creditButton", std::move(credits));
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

void MainMenuScene::Update() {
    if (playerInput.pointerDelta.x != 0.0f || playerInput.pointerDelta.y != 0.0f) TakeFocusBack();
    if (playerInput.menuMove != 0) MoveFocus(playerInput.menuMove);
    Scene::Update();
    const Vector2 world = GetScreenToWorld2D(playerInput.pointer, cameraObject->camera);
    if (playerInput.pointerPressed) {
        clickBursts.push_back(
            std::make_unique<Particle_PulseOnce>(world, burstParticle, kBurstParticles, nullptr));
    }
    for (auto& burst : clickBursts) burst->Update();
    cursorEmitter->transform.translation = Vector3{world.x, world.y, 0.0f};
    cursorEmitter->Update();
    RemoveFinishedBursts();
    // Last: the press may switch scenes.
    if (playerInput.menuPress) PressFocusedButton();
}

// The first push lands on START GAME; later ones step along and stop at either end. The
// focused button alone shows the hover look, wherever the pointer rests.
void MainMenuScene::MoveFocus(int step) {
    const int last = static_cast<int>(focusOrder.size()) - 1;
    focusedButton = focusedButton < 0 ? 0 : std::clamp(focusedButton + step, 0, last);
    for (int i = 0; i <= last; ++i) focusOrder[i]->hovered = i == focusedButton;
}

// The pointer's own hover, set as it moved, stands as it is.
void MainMenuScene::TakeFocusBack() {
    focusedButton = -1;
}

void MainMenuScene::PressFocusedButton() {
    if (focusedButton >= 0) focusOrder[focusedButton]->Press();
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
