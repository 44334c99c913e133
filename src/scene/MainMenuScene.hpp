// The first scene the player sees and the hub the others return to.
#pragma once

#include <functional>

#include "scene/CameraObject.hpp"
#include "scene/Scene.hpp"

class MainMenuScene : public Scene {
public:
    MainMenuScene(DefaultData& data, Texture2D logo, CameraObject* cameraObject,
                  std::function<void()> startAction, std::function<void()> creditsAction,
                  std::function<void()> quitAction);

    Texture2D logo;
    CameraObject* cameraObject;  // the shared camera, owned by the game; outlives the scene
    std::function<void()> startAction;
    std::function<void()> creditsAction;
    std::function<void()> quitAction;
};
