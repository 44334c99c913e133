#include "gameplay/GameplayScene.hpp"

GameplayScene::GameplayScene(DefaultData& data, GameplayResource& resource,
                             CameraObject* cameraObject, CloudGenerator* cloudGenerator)
    : Scene(data), resource(resource), cameraObject(cameraObject), cloudGenerator(cloudGenerator) {
    clearColor = kSkyColor;
}
