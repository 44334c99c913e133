// The fighter's gun: short-lived bullets that fly straight for half a second, and the
// manager that owns, moves and draws them and lands their hits on the engaged target ship.
#pragma once

#include <raylib.h>

#include <functional>
#include <list>
#include <memory>

#include "scene/GameObject.hpp"

class BossInstance;

class Bullet : public GameObject {
public:
    Bullet(Texture2D texture, Vector2 position, Vector2 direction, float speed);

    // Flies on and ages; a bullet never turns or changes speed after it is fired.
    void Update() override;
    // The picture points up the screen, so it is turned to point along the flight.
    void Draw() override;

    Texture2D texture;  // the manager's, shared
    Vector2 direction;  // unit vector
    float speed;        // world units per 1/60 s
    float radius = 20.0f;
    float lifetime = 0.5f;  // seconds
    float age = 0.0f;
    int damage = 1;
    bool expired = false;
};

class BulletManager : public GameObject {
public:
    explicit BulletManager(Texture2D texture);
    ~BulletManager() override;

    // Fires one bullet; it flies after every older one in the list.
    void Spawn(Vector2 position, Vector2 direction, float speed);
    // A target replaces `onTargetHit` with the given callable; none clears both.
    void SetTarget(BossInstance* target, std::function<void(Bullet*)> onTargetHit);
    void ClearTarget();

    // Moves every bullet, oldest first, lands hits and drops spent bullets.
    void Update() override;
    void Draw() override;

    std::list<std::unique_ptr<Bullet>> bullets;  // oldest first
    Texture2D texture;                           // given to every new bullet
    // The engaged ship, owned by its BossManager. Cleared by the scene's destroyed
    // callable, and by this manager itself once its hit has destroyed the ship.
    BossInstance* target = nullptr;
    std::function<void(Bullet*)> onTargetHit;  // run after each hit with the bullet that hit

private:
    // True when the bullet struck the target; the hit is then fully dealt with.
    bool TryHitTarget(Bullet& bullet);
    void DamageTarget(const Bullet& bullet);
};
