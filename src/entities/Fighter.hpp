// The player's aircraft: always flying forward, W/S for speed, A/D to turn and bank, the
// left mouse button for the gun. It draws its contrail and, once it has lost lives, a trail
// of smoke; lives themselves are counted by the play states.
#pragma once

#include <raylib.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "assets/Assets.hpp"
#include "assets/Palette.hpp"
#include "effects/Particles.hpp"
#include "scene/GameObject.hpp"

class BulletManager;

class Fighter : public GameObject {
public:
    // The engine loop starts at once; `bullets` may be null (such a fighter never fires).
    Fighter(const GameplayResource& resource, BulletManager* bullets, std::function<void()> onHit);
    ~Fighter() override;
    // The smoke follows this object's transform, so the fighter stays where it was built.
    Fighter(const Fighter&) = delete;
    Fighter& operator=(const Fighter&) = delete;

    // Moves with last update's speed and heading, then reads the keys, banks, picks the
    // picture, grows the contrail and fires.
    void Update() override;
    // Smoke under everything, then the contrail, then the picture.
    void Draw() override;
    // Counts the gun down and fires from `position` while the left button is held.
    void HandleGun(Vector2 position);
    // Smoke off at full strength, faster puffs for each life lost.
    void SetDamageLevel(int livesLost);

    std::array<Texture2D, 3> frames{};  // level flight, slight bank, hard bank
    float minSpeed = 15.0f;
    float maxSpeed = 40.0f;
    float acceleration = 0.5f;  // per 1/60 s while W or S is held
    float turnRate = 2.5f;      // degrees per 1/60 s while A or D is held
    float speed = 40.0f;        // world units per 1/60 s
    float trailMinDistance = 1.0f;
    float trailThickness = 8.0f;
    int trailMaxPoints = 10;
    // Its alpha is the top of the contrail's fade.
    Color trailColor = palette::WithAlpha(palette::kWhite, 244);
    bool active = true;                   // false: frozen, invisible, and missiles pass through
    bool controllable = true;             // false: no steering, no firing, no flares
    float heading = 0.0f;                 // degrees: 0 = up the screen, clockwise positive
    float bank = 0.0f;                    // in [-20, 20]; positive when turning left
    Vector2 localVelocity{0.0f, -40.0f};  // (0, -speed) as of the last update, unrotated
    Vector2 drawSize{64.0f, 64.0f};
    Texture2D currentFrame{};
    std::vector<Vector2> trail;  // contrail points, oldest first
    int frameIndex = 0;
    bool flipped = false;  // picture mirrored: level flight and left turns
    float fireInterval = 0.05f;
    std::function<void()> onHit;  // run by the missiles when one reaches the fighter
    Music engineSound{};          // shared streams: played and stopped here, never unloaded
    Music gunSound{};
    std::unique_ptr<Particle_Loop> smoke;
    // The scene's bullet manager; the scene destroys both together when it clears its
    // objects, and neither touches the other while being destroyed.
    BulletManager* bullets;
    float fireCooldown = 0.0f;  // seconds until the next shot may leave

private:
    void Move(float k);
    void ReadThrottle(float k);
    void ReadRudder(float k);
    void PitchEngine();
    void ClampBankAndSpeed();
    void UpdateSounds();
    void ChoosePicture();
    void ExtendTrail(Vector2 point);
    void DrawTrail() const;
    void DrawPicture() const;
};
