/*
 * Builds the credits page once, in the constructor, as UI elements stored under names: a dark
 * overlay, the logo and two shadowed labels. Each entry restarts the overlay's fade and arms a
 * wait for the pointer button to come up. Only after that wait does an update turn a press into a
 * call of the back action.
 */
#include "frontend/CreditScene.hpp"

#include <utility>

#include "assets/Palette.hpp"
#include "input/PlayerInput.hpp"
#include "scene/Frame.hpp"
#include "ui/AnimatedElements.hpp"
#include "ui/Label.hpp"
#include "ui/TextureImage.hpp"

namespace {

constexpr const char* kBackgroundKey = "background";  // the darkening overlay, restarted on entry
constexpr Color kText = palette::WithAlpha(palette::kWhite, 244);
constexpr float kOverlayAlpha = 170.0f;
constexpr float kFadeSeconds = 0.25f;
constexpr float kLogoHeight = 200.0f;

}  // namespace

CreditScene::CreditScene(DefaultData& data, Texture2D logo, CameraObject* /*cameraObject*/,
                         std::function<void()> backAction)
    : Scene(data), backAction(std::move(backAction)) {
    clearColor = kSkyColor;
    CreateBackground();
    CreateLogo(logo);
    CreateLabel("titleLabel", Vector2{640.0f, 410.0f}, versionText, 52, palette::kNavy);
    CreateLabel("creditLabel", Vector2{640.0f, 580.0f}, creditsText, 32, palette::kInk);
}

void CreditScene::CreateBackground() {
    // The overlay darkens quickly at first, then settles at alpha 170.
    auto fadeIn = [](AnimatedSolidColor& overlay, float progress) {
        // A circular ease-out is about 87% done at half time, so progress 0.5 gives an alpha near
        // 147.
        overlay.color.a = AlphaByte(CircularEaseOut(progress, 0.0f, kOverlayAlpha, 1.0f));
    };
    auto background = std::make_unique<AnimatedSolidColor>(
        Vector2{0.0f, 0.0f}, kScreenSize, palette::kInk, kFadeSeconds, false, fadeIn);
    background->fillScreen = true;
    background->loop = false;
    background->layer = -1;
    AddUIElement(kBackgroundKey, std::move(background));
}

void CreditScene::CreateLogo(Texture2D logo) {
    auto image = std::make_unique<TextureImage>(Vector2{640.0f, 200.0f}, logo, WHITE);
    // The height is fixed and the width follows the picture's shape: a logo twice as wide as tall
    // becomes 400 by 200.
    image->size = Vector2{image->aspectRatio * kLogoHeight, kLogoHeight};
    AddUIElement("logoImage", std::move(image));
}

void CreditScene::CreateLabel(const char* name, Vector2 position, const std::string& text,
                              int fontSize, Color shadow) {
    auto label = std::make_unique<Label>(position, text, defaultData->font, fontSize, kText);
    label->shadowEnabled = true;
    label->shadowColor = shadow;
    AddUIElement(name, std::move(label));
}

void CreditScene::OnSceneEnter(Scene* previous) {
    Scene::OnSceneEnter(previous);
    if (auto* background = FindUIElement<AnimatedSolidColor>(kBackgroundKey)) {
        background->Restart();
    }
    waitForRelease = true;
}

void CreditScene::Update() {
    Scene::Update();
    if (waitForRelease) {
        // The frame the button comes up only ends the wait; a press needs a later frame.
        if (!playerInput.pointerHeld) waitForRelease = false;
        // Keys and gamepad buttons are ignored during the wait as well, not just clicks.
        return;
    }
    const bool leave = playerInput.pointerPressed || playerInput.menuPress || playerInput.menuBack;
    // Calling an empty std::function throws, hence the test. The call stays last because the
    // action may switch scenes.
    if (leave && backAction) backAction();
}
