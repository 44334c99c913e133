// The scene that runs the game itself, one run after another.
#pragma once

#include "effects/Clouds.hpp"
#include "scene/CameraObject.hpp"
#include "scene/Scene.hpp"

class GameplayScene : public Scene {
public:
    GameplayScene(DefaultData& data, GameplayResource& resource, CameraObject* cameraObject,
                  CloudGenerator* cloudGenerator);

    GameplayResource& resource;
    CameraObject* cameraObject;      // shared, owned by the game
    CloudGenerator* cloudGenerator;  // shared, owned by the game
};
