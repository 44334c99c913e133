// The big target ships: every 40 to 50 seconds of play without one an AWACS or a cruiser
// enters far from the fighter and drifts across the sky. The manager announces it, marks
// it while it is far away and blows it up when the bullets have taken its last hit point.
#pragma once

#include <raylib.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "assets/Assets.hpp"
#include "effects/Particles.hpp"
#include "scene/GameObject.hpp"

class AnimatedLabel;
class BossInstance;

class BossManager : public GameObject {
public:
    // What each kind of ship brings to the fight.
    struct TargetShipType {
        Texture2D texture;
        int hitPoints;
        float radius;
    };

    // `player` is the fighter the ships spawn around and the marker points from.
    BossManager(const GameObject* player, const GameplayResource& resources,
                AnimatedLabel* announcementLabel);
    // Deletes the current ship without running any callable, and the explosion.
    ~BossManager() override;
    BossManager(const BossManager&) = delete;
    BossManager& operator=(const BossManager&) = delete;

    // Moves the ship, or counts down to the next one while there is none; ages the
    // explosion and the announcement.
    void Update() override;
    // The ship, its marker and caption while it is far away, then the explosion.
    void Draw() override;
    // Brings in the next ship around the fighter and announces it; nothing while one is here.
    void SpawnTarget();
    // Runs onTargetDestroyed first, then explodes and deletes the ship.
    void DestroyTarget();

    // The scene's fighter, destroyed with this manager when the scene clears its objects.
    const GameObject* player;
    const GameplayResource* resources;  // the game's assets, alive for the whole program
    // The scene's "BossEnterLabel"; the scene's UI map owns it and outlives this manager.
    AnimatedLabel* announcementLabel;
    std::unique_ptr<BossInstance> target;           // the ship now engaged
    std::array<TargetShipType, 2> shipTypes;        // AWACS, cruiser: the order ships come in
    std::unique_ptr<Particle_PulseOnce> explosion;  // of the last ship destroyed
    CircleParticle explosionTemplate;
    std::function<void(BossInstance*)> onTargetSpawned;
    std::function<void()> onTargetDestroyed;
    bool engagementsEnabled = false;
    int nextShipType = 0;
    int spawnDelayMin = 40;  // whole seconds
    int spawnDelayMax = 50;
    float spawnTimer;  // seconds of enabled play with no ship until the next one
    float spawnDistance = 13000.0f;
    Color markerColor{117, 62, 83, 255};
    std::string markerText = "TARGET";
    std::string announcementText = "INCOMING MISSION\nDESTROY MARKED TARGET";
    float announcementTimer = 0.0f;
    double markerClock = 0.0;         // seconds of updates, for the marker caption's blink
    bool markerCaptionBlinks = true;  // false: the caption stays on (flashes reduced)
    float announcementDuration = 8.0f;

private:
    void CountDownToNextShip();
    void UpdateExplosion();
    void UpdateAnnouncement();
    void Announce();
    Vector2 RandomSpawnPoint() const;
    void DrawMarker() const;
};

class BossInstance : public GameObject {
public:
    // A ship of `type` at `position` drifting along `direction` (a unit vector or zero).
    BossInstance(Vector2 position, const BossManager::TargetShipType& type, Vector2 direction,
                 const std::array<Sound, 4>& hitSounds, BossManager* owner);
    ~BossInstance() override;
    // The smoke follows this object's transform, so the ship stays where it was built.
    BossInstance(const BossInstance&) = delete;
    BossInstance& operator=(const BossInstance&) = delete;

    // Drifts in a straight line and smokes from half health down.
    void Update() override;
    // The ship, then its smoke on top.
    void Draw() override;

    Texture2D texture;
    int maxHitPoints;
    float radius;  // bullets hit within radius + their own radius of the centre
    Vector2 direction;
    float drawSize = 1024.0f;
    float speed = 2.0f;  // world units per 1/60 s
    Vector2 velocity;
    int hitPoints;  // never below 0
    std::array<Sound, 4> hitSounds;
    BossManager* owner;  // the manager that made the ship and outlives it
    CircleParticle smokeTemplate;
    std::unique_ptr<Particle_Loop> smoke;
};
