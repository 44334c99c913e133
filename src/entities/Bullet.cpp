#include "entities/Bullet.hpp"

#include <raymath.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "entities/Angles.hpp"
#include "entities/TargetShip.hpp"
#include "scene/Frame.hpp"

namespace {

constexpr float kBulletDrawSize = 32.0f;
constexpr int kManagerLayer = 4;

}  // namespace

Bullet::Bullet(Texture2D texture, Vector2 position, Vector2 direction, float speed)
    : GameObject(position, Vector2{1.0f, 1.0f}),
      texture(texture),
      direction(direction),
      speed(speed) {}

void Bullet::Update() {
    const float dt = FrameTime();
    transform.translation.x += direction.x * speed * dt * 60.0f;
    transform.translation.y += direction.y * speed * dt * 60.0f;
    age += dt;
    if (age >= lifetime) expired = true;
}

void Bullet::Draw() {
    const Rectangle source{0.0f, 0.0f, static_cast<float>(texture.width),
                           static_cast<float>(texture.height)};
    const Rectangle dest{transform.translation.x, transform.translation.y, kBulletDrawSize,
                         kBulletDrawSize};
    const Vector2 origin{kBulletDrawSize * 0.5f, kBulletDrawSize * 0.5f};
    DrawTexturePro(texture, source, dest, origin, TextureRotationFor(direction), WHITE);
}

BulletManager::BulletManager(Texture2D texture)
    : GameObject(Vector2{0.0f, 0.0f}, Vector2{0.0f, 0.0f}), texture(texture) {
    layer = kManagerLayer;
}

BulletManager::~BulletManager() = default;

void BulletManager::Spawn(Vector2 position, Vector2 direction, float speed) {
    bullets.push_back(std::make_unique<Bullet>(texture, position, direction, speed));
}

void BulletManager::SetTarget(BossInstance* newTarget, std::function<void(Bullet*)> onHit) {
    if (!newTarget) {
        ClearTarget();
        return;
    }
    target = newTarget;
    onTargetHit = std::move(onHit);
}

void BulletManager::ClearTarget() {
    target = nullptr;
    onTargetHit = nullptr;
}

// The hit test comes after the move and before the expiry check, so a bullet can still
// hit in the update in which it runs out.
void BulletManager::Update() {
    for (auto it = bullets.begin(); it != bullets.end();) {
        Bullet& bullet = **it;
        bullet.Update();
        const bool spent = TryHitTarget(bullet) || bullet.expired;
        it = spent ? bullets.erase(it) : std::next(it);
    }
}

// `target` is read afresh for every bullet: a hit may have destroyed the ship.
bool BulletManager::TryHitTarget(Bullet& bullet) {
    if (!target) return false;
    const Vector2 bulletPosition{bullet.transform.translation.x, bullet.transform.translation.y};
    const Vector2 shipPosition{target->transform.translation.x, target->transform.translation.y};
    if (Vector2Distance(bulletPosition, shipPosition) > target->radius + bullet.radius) {
        return false;
    }
    DamageTarget(bullet);
    if (onTargetHit) {
        // A copy, so the callable may replace or clear the manager's own while it runs.
        const std::function<void(Bullet*)> hit = onTargetHit;
        hit(&bullet);
    }
    return true;
}

// NOTE: destroying the ship deletes it. The manager drops its target right after, whether
// or not a destroyed callable did so already, so no later bullet reads the freed ship.
void BulletManager::DamageTarget(const Bullet& bullet) {
    PlaySound(target->hitSounds[GetRandomValue(0, 3)]);
    target->hitPoints = std::max(target->hitPoints - bullet.damage, 0);
    if (target->hitPoints > 0) return;
    if (target->owner) target->owner->DestroyTarget();
    ClearTarget();
}

void BulletManager::Draw() {
    for (const auto& bullet : bullets) bullet->Draw();
}
