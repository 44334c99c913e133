/*
 * Keeps the back action and sets the colour that Scene::DrawWorld clears the world to.
 */
#include "scene/CreditScene.hpp"

#include <utility>

CreditScene::CreditScene(DefaultData& data, Texture2D /*logo*/, CameraObject* /*cameraObject*/,
                         std::function<void()> backAction)
    : Scene(data), backAction(std::move(backAction)) {
    clearColor = Color{65, 166, 246, 255};
}
