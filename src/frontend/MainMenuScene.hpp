// The first scene the player sees and the hub the others return to: the bobbing logo,
// three buttons, a soft glow that trails the pointer and a burst at every click, over
// the sky and the drifting clouds, with the menu music.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "effects/Particles.hpp"
#include "scene/CameraObject.hpp"
#include "scene/Scene.hpp"

class MainMenuScene : public Scene {
public:
    MainMenuScene(DefaultData& data, Texture2D logo, CameraObject* cameraObject,
                  std::function<void()> startAction, std::function<void()> creditsAction,
                  std::function<void()> quitAction);
    ~MainMenuScene() override;

    void Update() override;
    void DrawWorld() override;

    Texture2D logo;
    CameraObject* cameraObject;  // the shared camera, owned by the game; outlives the scene
    std::function<void()> startAction;
    std::function<void()> creditsAction;
    std::function<void()> quitAction;
    std::vector<std::unique_ptr<Particle_PulseOnce>> clickBursts;  // live bursts, oldest first
    std::unique_ptr<Particle_Loop> cursorEmitter;
    CircleParticle burstParticle;  // copied into every click burst
    Vector2 logoPosition{640.0f, 200.0f};

private:
    void CreateCursorGlow();
    void CreateButtons();
    void CreateLogo();
    void RemoveFinishedBursts();
};
