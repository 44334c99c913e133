// The first scene the player sees and the hub the others return to: the bobbing logo,
// three buttons, a soft glow that trails the pointer and a burst at every click, over
// the sky and the drifting clouds, with the menu music. A gamepad's d-pad or stick moves
// a focus over the buttons (shown as the pointer's hover) and A presses the focused one;
// the mouse moving takes the focus back.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "effects/Particles.hpp"
#include "scene/CameraObject.hpp"
#include "scene/Scene.hpp"

class Button;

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
    // The buttons top to bottom, as the focus walks them; owned by the scene's elements.
    std::vector<Button*> focusOrder;
    int focusedButton = -1;  // index into focusOrder; -1 while the mouse has the focus

private:
    void MoveFocus(int step);
    void TakeFocusBack();
    void PressFocusedButton();
    void CreateCursorGlow();
    void CreateButtons();
    void CreateLogo();
    void RemoveFinishedBursts();
};
