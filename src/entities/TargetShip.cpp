#include "entities/TargetShip.hpp"

#include <raymath.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "entities/Angles.hpp"
#include "scene/Frame.hpp"
#include "ui/AnimatedElements.hpp"

namespace {

constexpr int kShipLayer = 1;
constexpr int kShipHitPointsAwacs = 40;
constexpr int kShipHitPointsCruiser = 50;
constexpr float kShipRadius = 400.0f;
constexpr Color kSmokeColor{86, 108, 134, 255};

// Ship smoke: big puffs five times a second once the ship is down to half health.
constexpr float kShipSmokeLifetime = 2.0f;  // the emitter's own 1 s lifetime is what counts
constexpr float kShipSmokeRadius = 64.0f;
constexpr float kShipSmokeInterval = 0.2f;

// The explosion: eight huge puffs with the emitter's usual 1 s and 500 units per second.
constexpr float kExplosionLifetime = 1.0f;
constexpr float kExplosionRadius = 512.0f;
constexpr int kExplosionParticles = 8;

// The marker: a triangle 600 units out from the fighter, pointing at the ship, shrinking
// with distance; only drawn while the ship is farther than that.
constexpr float kMarkerDistance = 600.0f;
constexpr float kMarkerScaleNumerator = 400.0f;
constexpr float kMarkerScaleMin = 0.2f;
constexpr float kMarkerScaleMax = 5.0f;
constexpr float kMarkerSizePerScale = 120.0f;
constexpr float kCaptionDrop = 30.0f;
constexpr float kCaptionFontSize = 32.0f;
constexpr float kCaptionSpacing = 1.0f;

CircleParticle Puff(float lifetime, float radius) {
    CircleParticle puff(radius, kSmokeColor);
    puff.lifetime = lifetime;
    return puff;
}

// Both axes drawn from -1 to 1 in hundredths, x first; (0, 0) stays (0, 0).
Vector2 RandomDriftDirection() {
    const float x = static_cast<float>(GetRandomValue(-100, 100)) * 0.01f;
    const float y = static_cast<float>(GetRandomValue(-100, 100)) * 0.01f;
    return Vector2Normalize(Vector2{x, y});
}

}  // namespace

BossManager::BossManager(const GameObject* player, const GameplayResource& resources,
                         AnimatedLabel* announcementLabel)
    : GameObject(Vector2{0.0f, 0.0f}, Vector2{0.0f, 0.0f}),
      player(player),
      resources(&resources),
      announcementLabel(announcementLabel),
      shipTypes{TargetShipType{resources.targetAwacsTexture, kShipHitPointsAwacs, kShipRadius},
                TargetShipType{resources.targetCruiserTexture, kShipHitPointsCruiser, kShipRadius}},
      explosionTemplate(Puff(kExplosionLifetime, kExplosionRadius)),
      spawnTimer(static_cast<float>(GetRandomValue(spawnDelayMin, spawnDelayMax))) {
    layer = kShipLayer;
}

BossManager::~BossManager() = default;

void BossManager::Update() {
    markerClock += FrameTime();
    if (target) {
        target->Update();
    } else if (engagementsEnabled) {
        CountDownToNextShip();
    }
    UpdateExplosion();
    UpdateAnnouncement();
}

// The schedule runs only while no ship is here, so the next ship comes 40 to 50 seconds
// of enabled play after the last one was destroyed.
void BossManager::CountDownToNextShip() {
    spawnTimer -= FrameTime();
    if (spawnTimer > 0.0f) return;
    SpawnTarget();
    spawnTimer = static_cast<float>(GetRandomValue(spawnDelayMin, spawnDelayMax));
}

void BossManager::UpdateExplosion() {
    if (!explosion) return;
    explosion->Update();
    if (explosion->IsFinished()) explosion.reset();
}

void BossManager::UpdateAnnouncement() {
    if (announcementTimer <= 0.0f) return;
    const float left = announcementTimer - FrameTime();
    if (left > 0.0f) {
        announcementTimer = left;
        return;
    }
    announcementTimer = 0.0f;
    if (announcementLabel) announcementLabel->visible = false;
}

void BossManager::SpawnTarget() {
    if (target) return;
    PlaySound(resources->enterSound);
    Announce();
    const Vector2 spawnPoint = RandomSpawnPoint();
    const Vector2 direction = RandomDriftDirection();
    const std::array<Sound, 4> hitSounds{
        resources->targetHitSounds[0], resources->targetHitSounds[1], resources->targetHitSounds[2],
        resources->targetHitSounds[3]};
    target = std::make_unique<BossInstance>(spawnPoint, shipTypes[nextShipType], direction,
                                            hitSounds, this);
    if (onTargetSpawned) onTargetSpawned(target.get());
    nextShipType = (nextShipType + 1) % static_cast<int>(shipTypes.size());
}

void BossManager::Announce() {
    if (announcementLabel) {
        announcementLabel->text = announcementText;
        announcementLabel->visible = true;
        announcementLabel->Restart();
    }
    announcementTimer = announcementDuration;
}

// NOTE: x and y take two separate random angles, so ships appear anywhere in the square
// of ±spawnDistance around the fighter (mostly near its edges), not on a circle.
Vector2 BossManager::RandomSpawnPoint() const {
    const Vector2 fighter = player ? player->Position() : Vector2{0.0f, 0.0f};
    const float x = PointFromAngle(fighter, spawnDistance, GetRandomValue(0, 360)).x;
    const float y = PointFromAngle(fighter, spawnDistance, GetRandomValue(0, 360)).y;
    return Vector2{x, y};
}

// The destroyed callable runs first: it takes the ship away from the bullets before the
// ship is deleted.
void BossManager::DestroyTarget() {
    if (!target) return;
    if (onTargetDestroyed) onTargetDestroyed();
    if (!target) return;
    PlaySound(resources->targetDestroyedSound);
    explosion = std::make_unique<Particle_PulseOnce>(target->Position(), explosionTemplate,
                                                     kExplosionParticles, nullptr);
    target.reset();
}

void BossManager::Draw() {
    if (target) {
        target->Draw();
        DrawMarker();
    }
    if (explosion) explosion->Draw();
}

void BossManager::DrawMarker() const {
    if (!player) return;
    const Vector2 fighter = player->Position();
    const Vector2 ship = target->Position();
    const float distance = Vector2Distance(ship, fighter);
    if (distance <= kMarkerDistance) return;
    const Vector2 towardShip = Vector2Negate(Vector2Normalize(Vector2Subtract(fighter, ship)));
    const float scale = std::clamp(kMarkerScaleNumerator / (distance - kMarkerDistance),
                                   kMarkerScaleMin, kMarkerScaleMax);
    const Vector2 marker = Vector2Add(fighter, Vector2Scale(towardShip, kMarkerDistance));
    DrawPoly(marker, 3, scale * kMarkerSizePerScale, PolyRotationFor(towardShip), markerColor);
    // The caption blinks: half a second on, half a second off, on the manager's own clock so
    // that it stands still while play is paused.
    if (!markerCaptionBlinks || std::fmod(markerClock, 1.0) < 0.5) {
        DrawTextEx(resources->font, markerText.c_str(), Vector2{marker.x, marker.y + kCaptionDrop},
                   kCaptionFontSize, kCaptionSpacing, markerColor);
    }
}

BossInstance::BossInstance(Vector2 position, const BossManager::TargetShipType& type,
                           Vector2 direction, const std::array<Sound, 4>& hitSounds,
                           BossManager* owner)
    : GameObject(position, Vector2{1.0f, 1.0f}),
      texture(type.texture),
      maxHitPoints(type.hitPoints),
      radius(type.radius),
      direction(direction),
      velocity(Vector2Scale(direction, speed)),
      hitPoints(type.hitPoints),
      hitSounds(hitSounds),
      owner(owner),
      smokeTemplate(Puff(kShipSmokeLifetime, kShipSmokeRadius)) {
    layer = kShipLayer;
    transform.rotation.z = TextureRotationFor(direction);
    smoke = std::make_unique<Particle_Loop>(position, smokeTemplate, kShipSmokeInterval, 1,
                                            &transform.translation);
    smoke->emitting = false;
}

BossInstance::~BossInstance() = default;

void BossInstance::Update() {
    const float k = FrameFactor();
    velocity = Vector2Scale(direction, speed);
    transform.translation.x += velocity.x * k;
    transform.translation.y += velocity.y * k;
    if (!smoke) return;
    smoke->emitting = static_cast<float>(maxHitPoints) * 0.5f >= static_cast<float>(hitPoints);
    smoke->Update();
}

void BossInstance::Draw() {
    const Rectangle source{0.0f, 0.0f, static_cast<float>(texture.width),
                           static_cast<float>(texture.height)};
    const Rectangle dest{transform.translation.x, transform.translation.y, drawSize, drawSize};
    const Vector2 origin{drawSize * 0.5f, drawSize * 0.5f};
    DrawTexturePro(texture, source, dest, origin, transform.rotation.z, WHITE);
    if (smoke) smoke->Draw();
}
