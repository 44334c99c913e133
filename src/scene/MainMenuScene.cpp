/*
 * Passes the data to Scene, keeps the logo, the borrowed camera and the three menu actions, and
 * sets the colour the world is cleared to before its objects are drawn.
 */
#include "scene/MainMenuScene.hpp"

#include <utility>

MainMenuScene::MainMenuScene(DefaultData& data, Texture2D logo, CameraObject* cameraObject,
                             std::function<void()> startAction,
                             std::function<void()> creditsAction,
                             std::function<void()> quitAction)
    : Scene(data),
      logo(logo),
      cameraObject(cameraObject),
      startAction(std::move(startAction)),
      creditsAction(std::move(creditsAction)),
      quitAction(std::move(quitAction)) {
    clearColor = Color{65, 166, 246, 255};
}
