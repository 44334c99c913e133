// Decoy flares: the burning flare missiles chase for three seconds, and the manager that
// drops one on the right mouse button, enforces the 30-second recharge and keeps the
// recharge icon and countdown in the lower left corner up to date.
#pragma once

#include <raylib.h>

#include <functional>
#include <memory>

#include "assets/Assets.hpp"
#include "effects/Particles.hpp"
#include "scene/GameObject.hpp"
#include "ui/Label.hpp"
#include "ui/TextureImage.hpp"

class Fighter;

// Drifts away from its launch point, slowing, flickering and shrinking to nothing.
class Flare : public GameObject {
public:
    Flare(Vector2 position, Vector2 velocity, Texture2D texture);

    void Update() override;
    void Draw() override;

    Texture2D texture;
    Vector2 velocity;  // world units per 1/60 s; dies away by the factor 0.9 per 1/60 s
    float lifetime = 3.0f;
    float age = 0.0f;
    float scale = 1.0f;  // drawn size is 64 x scale
    bool expired = false;
};

// Owns at most one live flare and the flash of the last launch.
//
// UI ownership: the recharge icon and label are built by the two factories below and owned
// by the scene's UI map ("FlareCoolDownUI", "FlareCoolDownLabel"); the manager is handed
// them as plain observers it drives. The scene deletes its game objects before its UI
// elements, so they stay valid for the manager's whole life.
//
// Deleting the manager with a flare burning retires it through `onFlareExpired`, which
// walks the missile manager's missiles: the scene deletes this manager first.
class FlareManager : public GameObject {
public:
    using LaunchedCallable = std::function<void(Flare* flare)>;
    using ExpiredCallable = std::function<void()>;

    // The icon and the label may be null: nothing shows the recharge then.
    FlareManager(Fighter* player, const GameplayResource& resources, TextureImage* cooldownIcon,
                 Label* cooldownLabel, LaunchedCallable onFlareLaunched,
                 ExpiredCallable onFlareExpired);
    ~FlareManager() override;
    FlareManager(const FlareManager&) = delete;
    FlareManager& operator=(const FlareManager&) = delete;

    void Update() override;
    // The live flare, then the launch flash.
    void Draw() override;

    // Drops a flare unless the recharge is still running.
    void Launch(Vector2 position, Vector2 velocity);
    // Ends the recharge at once and shows the flare ready.
    void MakeReady();

    // The scene's fighter. Not owned: the scene deletes this manager before it. May be
    // null: then no flare is ever requested.
    Fighter* player;
    std::unique_ptr<Flare> flare;               // the live flare, if any
    CircleParticle burstTemplate;               // copied into each launch flash
    std::unique_ptr<Particle_PulseOnce> burst;  // flash of the last launch, following the fighter
    TextureImage* cooldownIcon = nullptr;       // observer; see the UI ownership note above
    Label* cooldownLabel = nullptr;             // observer; see the UI ownership note above
    const GameplayResource* resources;          // the asset registry's record; lives until shutdown
    float cooldownDuration = 30.0f;             // seconds between launches
    float cooldown = 0.0f;                      // seconds until the next launch is allowed
    LaunchedCallable onFlareLaunched;           // run after each launch; may be empty
    ExpiredCallable onFlareExpired;  // run just before the live flare is deleted; may be empty

private:
    void TryLaunchFromFighter();
    void UpdateFlare();
    void UpdateHud();
    void ShowReady();
    void UpdateFlash();
    void RetireFlare();
};

// The recharge icon in the lower left corner, full strength while a flare is ready.
std::unique_ptr<TextureImage> CreateFlareCooldownIcon(const GameplayResource& resources);
// The "READY" label above it, which the manager turns into a countdown while it recharges.
std::unique_ptr<Label> CreateFlareCooldownLabel(Font uiFont);
