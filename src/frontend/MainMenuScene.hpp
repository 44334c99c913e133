// The first scene the player sees and the hub the others return to: the bobbing logo,
// four buttons, a soft glow that trails the pointer and a burst at every click, over the
// sky and the drifting clouds, with the menu music. UP / DOWN (or a gamepad's d-pad or
// stick) move a focus over the buttons (shown as the pointer's hover) and ENTER (or A)
// presses the focused one; the mouse moving takes the focus back. OPTIONS opens the
// options screen over the menu, which then hears nothing until it closes.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "effects/Particles.hpp"
#include "options/OptionsMenu.hpp"
#include "scene/CameraObject.hpp"
#include "scene/Scene.hpp"
#include "settings/Settings.hpp"
#include "ui/MenuFocus.hpp"

class MainMenuScene : public Scene {
public:
    MainMenuScene(DefaultData& data, Texture2D logo, CameraObject* cameraObject,
                  std::function<void()> startAction, std::function<void()> creditsAction,
                  std::function<void()> quitAction,
                  std::function<void(const Settings&)> settingsChanged = {});
    ~MainMenuScene() override;

    // Back from a run or the credits, the menu shows as it opens: the button that was
    // clicked or focused to leave is at rest, and only the one under the pointer is lit.
    void OnSceneEnter(Scene* previous) override;
    // While the options screen is open, clicks and moves are its own.
    void OnMouseClick(Vector2 position) override;
    void OnMouseMove(Vector2 position) override;
    void Update() override;
    void DrawWorld() override;
    // The menu, then the options screen over it while open.
    void DrawUI() override;

    void OpenOptions();
    // A run is replayed behind the menu, or no longer. Meanwhile the glow draws its angles
    // from a generator of the menu's own, as a draw from raylib's between two of the run's
    // frames would send the run another way (a click, which would leave a burst, ends the
    // replay first); and the glow moves with the screen as the view follows the run, so
    // it stays under the pointer rather than trailing across the sky.
    void SetRunShownBehind(bool shown);
    bool OptionsOpen() const { return options && options->IsOpen(); }
    bool TakingEveryKey() const override { return options && options->TakingBinding(); }

    Texture2D logo;
    CameraObject* cameraObject;  // the shared camera, owned by the game; outlives the scene
    std::function<void()> startAction;
    std::function<void()> creditsAction;
    std::function<void()> quitAction;
    // The options screen changed a setting: the game applies and keeps it.
    std::function<void(const Settings&)> settingsChanged;
    std::vector<std::unique_ptr<Particle_PulseOnce>> clickBursts;  // live bursts, oldest first
    std::unique_ptr<Particle_Loop> cursorEmitter;
    CircleParticle burstParticle;  // copied into every click burst
    Vector2 logoPosition{640.0f, 200.0f};
    // START GAME, CREDITS, QUIT GAME and OPTIONS, top to bottom as on the screen.
    MenuFocus focus;
    std::unique_ptr<OptionsMenu> options;  // built the first time OPTIONS is pressed

private:
    void CreateCursorGlow();
    void CreateButtons();
    void CreateLogo();
    void UpdateMenu();
    void UpdateUnderOptions();
    void UpdatePointerEffects(bool leaveBurst);
    void CarryGlowWithTheView();
    void RemoveFinishedBursts();

    // The click that opened the options screen is the menu's; the screen hears the next one.
    bool optionsOpenedThisFrame = false;
    bool runShownBehind = false;
    // The update after a shown run stops still carries the glow: the view jumps back.
    bool carryGlowOnce = false;
    // Where the pointer was last frame, on the screen and in the world as the view was then.
    Vector2 lastPointer{0.0f, 0.0f};
    Vector2 lastPointerInWorld{0.0f, 0.0f};
};
