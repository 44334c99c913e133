// The credits: the logo, the version line and the credits text over a darkened sky.
#pragma once

#include <functional>

#include "scene/CameraObject.hpp"
#include "scene/Scene.hpp"

class CreditScene : public Scene {
public:
    CreditScene(DefaultData& data, Texture2D logo, CameraObject* cameraObject,
                std::function<void()> backAction);

    std::function<void()> backAction;
};
