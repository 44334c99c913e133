#include "entities/Missile.hpp"

#include <raymath.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "assets/Palette.hpp"
#include "entities/Angles.hpp"
#include "entities/Fighter.hpp"
#include "maths/SimMath.hpp"
#include "scene/Frame.hpp"

namespace {

constexpr float kSteerCone = -0.5f;  // n . direction above this: within 120 degrees of the nose
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kMarkerDistance = 500.0f;  // from the target, on the line to the missile
constexpr float kMarkerSizeMin = 0.2f;
constexpr float kMarkerSizeMax = 5.0f;
constexpr float kMarkerUnit = 40.0f;
constexpr int kMarkerSides = 3;
constexpr float kHitShake = 80.0f;
constexpr int kDodgePoints = 10;
constexpr const char* kDodgeText = "MISSILE DODGED +10";
constexpr float kBeepNearest = 1000.0f;  // within this the beep is fastest
constexpr float kBeepNoMissile = 100000.0f;
constexpr float kLaunchOffNose = 0.2f;  // cosine of about 78 degrees
constexpr int kBurstParticles = 5;
constexpr float kBurstLifetime = 0.6f;
constexpr float kBurstSpeed = 180.0f;
constexpr float kBurstRadius = 128.0f;
constexpr Color kBurstColor = palette::kYellow;
// A sound half a screen or more to one side is heard mostly from that side, never only
// from it: a missile off the edge must not vanish from one ear.
constexpr float kFarthestPan = 0.8f;
constexpr Color kWhite{255, 255, 255, 255};

// Where the missile was, seen from the fighter, at each sixtieth of a second of its last
// step, counted back from now: one point when the step took a sixtieth or less, two for a
// step of two sixtieths, and so on. The slack keeps a 60 fps frame whose time reads a hair
// over 1/60 s at one point.
constexpr float kSampleSlack = 0.001f;

bool AnySampleWithin(Vector2 offsetAtStart, Vector2 offsetNow, float k, float radius) {
    if (Vector2Length(offsetNow) <= radius) return true;
    const int samples = static_cast<int>(std::ceil(k - kSampleSlack));
    if (samples <= 1) return false;
    const Vector2 perSixtieth = Vector2Scale(Vector2Subtract(offsetNow, offsetAtStart), 1.0f / k);
    for (int back = 1; back < samples; ++back) {
        const Vector2 sample =
            Vector2Subtract(offsetNow, Vector2Scale(perSixtieth, static_cast<float>(back)));
        if (Vector2Length(sample) <= radius) return true;
    }
    return false;
}

// Launch directions are whole degrees measured from +x.
float RandomLaunchDegrees() {
    return static_cast<float>(GetRandomValue(0, 360));
}

}  // namespace

Missile::Missile(Vector2 position, Vector2 direction, GameObject* target, Texture2D texture,
                 float turnRate)
    : GameObject(position, Vector2{1.0f, 1.0f}),
      target(target),
      texture(texture),
      direction(direction),
      turnRate(turnRate),
      stepStart(position) {}

void Missile::Update() {
    const float k = FrameFactor();
    const Vector2 p = Position();
    if (target) Steer(target->Position(), k);
    angle = TextureRotationFor(direction);
    const Vector2 next = Vector2Add(p, Vector2Scale(direction, speed * k));
    stepStart = p;
    transform.translation.x = next.x;
    transform.translation.y = next.y;
    ExtendTrail();
}

// A target 120 degrees or more off the nose is not chased: the missile flies straight on.
void Missile::Steer(Vector2 targetPosition, float k) {
    const Vector2 d = Vector2Subtract(targetPosition, Position());
    if (d.x * d.x + d.y * d.y <= 0.0f) return;
    const Vector2 n = Vector2Normalize(d);
    if (Vector2DotProduct(n, direction) <= kSteerCone) return;
    float delta = simmath::Atan2(n.y, n.x) - simmath::Atan2(direction.y, direction.x);
    while (delta > kPi) delta -= kTwoPi;
    while (delta < -kPi) delta += kTwoPi;
    const float limit = DEG2RAD * turnRate * k;
    if (std::fabs(delta) > limit) delta = delta > 0.0f ? limit : -limit;
    direction = Rotate(direction, delta);
}

void Missile::ExtendTrail() {
    const Vector2 position = Position();
    if (trail.empty() || Vector2Distance(trail.back(), position) >= trailMinDistance) {
        trail.push_back(position);
    }
    if (static_cast<float>(trail.size()) > trailMaxPoints) trail.erase(trail.begin());
}

void Missile::Draw() {
    DrawTrail();
    const Rectangle source{0.0f, 0.0f, static_cast<float>(texture.width),
                           static_cast<float>(texture.height)};
    const Rectangle dest{transform.translation.x, transform.translation.y, drawSize.x, drawSize.y};
    DrawTexturePro(texture, source, dest, Vector2Scale(drawSize, 0.5f), angle, kWhite);
    if (target) DrawMarker();
}

// The smoke fades from the missile back to the oldest point; a full-strength segment
// joins the newest point to the missile.
void Missile::DrawTrail() const {
    const Vector2 position = Position();
    if (!trail.empty() && Vector2Distance(trail.back(), position) > 0.0f) {
        DrawLineEx(trail.back(), position, trailThickness, trailColor);
    }
    const size_t count = trail.size();
    for (size_t i = 1; i < count; ++i) {
        Color faded = trailColor;
        faded.a = AlphaByte(static_cast<float>(i) / static_cast<float>(count) * 255.0f);
        DrawLineEx(trail[i - 1], trail[i], trailThickness, faded);
    }
}

// A triangle 500 units from the target on the line to the missile, one corner pointing
// at the missile: of radius 200 while the missile is within 600, shrinking to 8 at 3000
// and beyond. No marker within 500.
void Missile::DrawMarker() const {
    const Vector2 targetPosition = target->Position();
    const Vector2 position = Position();
    const float distance = Vector2Distance(position, targetPosition);
    if (distance <= kMarkerDistance) return;
    const Vector2 towardMissile =
        Vector2Negate(Vector2Normalize(Vector2Subtract(targetPosition, position)));
    const float size = kMarkerDistance / (distance - kMarkerDistance);
    const float radius = std::clamp(size, kMarkerSizeMin, kMarkerSizeMax) * kMarkerUnit;
    const Vector2 centre = Vector2Add(targetPosition, Vector2Scale(towardMissile, kMarkerDistance));
    DrawPoly(centre, kMarkerSides, radius, PolyRotationFor(towardMissile), markerColor);
}

MissileManager::MissileManager(GameObject* player, const GameplayResource& resources,
                               CameraObject* cameraObject, ScoreCallable onScore)
    : GameObject(Vector2{0.0f, 0.0f}, Vector2{0.0f, 0.0f}),
      player(player),
      resources(&resources),
      missileTexture(resources.missileTexture),
      cameraObject(cameraObject),
      onScore(std::move(onScore)),
      spawnTimer(static_cast<float>(GetRandomValue(300, 700)) * 0.01f),
      playerStepStart(player ? player->Position() : Vector2{0.0f, 0.0f}) {}

void MissileManager::Update() {
    if (!player) return;
    TickLaunchWarning();
    TickProximityBeep();
    TryLaunch();
    UpdateMissiles();
    UpdateBursts();
    playerStepStart = PlayerPosition();
}

// The warning sounds once per countdown, two seconds before the launch or at once when
// less remains.
void MissileManager::TickLaunchWarning() {
    if (!spawningEnabled) return;
    spawnTimer -= FrameTime();
    if (!alertPlayed && spawnTimer <= alertLead) {
        PlaySound(resources->alertSound);
        alertPlayed = true;
    }
}

// Every 0.2 s within 1000 units of the nearest missile, every 0.8 s from 2000 out. The
// timer is not reset when the last missile goes: it resumes with the next one.
void MissileManager::TickProximityBeep() {
    if (missiles.empty()) return;
    beepTimer -= FrameTime();
    if (beepTimer > 0.0f) return;
    float nearest = kBeepNoMissile;
    Vector2 nearestAt = PlayerPosition();
    for (const auto& missile : missiles) {
        const float distance = Vector2Distance(PlayerPosition(), missile->Position());
        if (distance >= nearest) continue;
        nearest = distance;
        nearestAt = missile->Position();
    }
    if (IsSoundValid(resources->beepSound)) {
        SetSoundPan(resources->beepSound, PanToward(nearestAt));
    }
    PlaySound(resources->beepSound);
    const float t = std::clamp(nearest / kBeepNearest - 1.0f, 0.0f, 1.0f);
    beepTimer = beepIntervalMin + (beepIntervalMax - beepIntervalMin) * t;
}

// With five in flight the timer keeps running below zero and the next launch comes in
// the first update after one of them is gone.
void MissileManager::TryLaunch() {
    if (!spawningEnabled || static_cast<int>(missiles.size()) >= maxMissiles) return;
    if (spawnTimer > 0.0f) return;
    spawnTimer = static_cast<float>(GetRandomValue(static_cast<int>(spawnInterval.x * 100.0f),
                                                   static_cast<int>(spawnInterval.y * 100.0f))) *
                 0.01f;
    alertPlayed = false;
    LaunchMissile();
    PlayFrom(resources->launchedVoices, nextLaunchVoice, missiles.back()->Position());
}

// Oldest first; a missile launched this update is moved and judged at once.
void MissileManager::UpdateMissiles() {
    for (auto it = missiles.begin(); it != missiles.end();) {
        Missile& missile = **it;
        missile.Update();
        it = JudgeMissile(missile) ? missiles.erase(it) : std::next(it);
    }
}

// Exactly one ending per missile, tested in this order: hit, fuel out, out of range.
// Its age grows only once it has survived the tests.
bool MissileManager::JudgeMissile(Missile& missile) {
    if (Fighter* fighter = FighterInReach(missile)) {
        HitFighter(*fighter, missile);
        return true;
    }
    if (missile.age >= missile.lifetime) {
        Dodge(missile, true);
        return true;
    }
    if (Vector2Distance(missile.Position(), PlayerPosition()) > dodgeDistance) {
        Dodge(missile, false);
        return true;
    }
    missile.age += FrameTime();
    return false;
}

// Only a missile chasing an active fighter can hit; one lured by a flare passes through.
// The step is judged at a sixtieth of a second's spacing: exactly the single test of a
// 60 fps frame, and a long frame cannot carry the missile through the fighter.
Fighter* MissileManager::FighterInReach(const Missile& missile) const {
    auto* fighter = dynamic_cast<Fighter*>(missile.target);
    if (!fighter || !fighter->active) return nullptr;
    const Vector2 offsetAtStart = Vector2Subtract(missile.stepStart, playerStepStart);
    const Vector2 offsetNow = Vector2Subtract(missile.Position(), fighter->Position());
    const bool reached =
        AnySampleWithin(offsetAtStart, offsetNow, FrameFactor(), missile.hitRadius);
    return reached ? fighter : nullptr;
}

void MissileManager::HitFighter(Fighter& fighter, const Missile& missile) {
    if (fighter.onHit) fighter.onHit();
    if (cameraObject) cameraObject->shakeAmount = kHitShake;
    PlaySound(resources->hitSound);
    SpawnBurst(missile.Position());
}

// A range dodge is far off screen: it is heard but not shown.
void MissileManager::Dodge(const Missile& missile, bool withBurst) {
    if (onScore) onScore(kDodgePoints, kDodgeText);
    PlayFrom(resources->boomSmallVoices, nextBoomVoice, missile.Position());
    if (!withBurst) return;
    SpawnBurst(missile.Position());
    if (onFuelOutBurst) onFuelOutBurst(Vector2Distance(missile.Position(), PlayerPosition()));
}

float MissileManager::PanToward(Vector2 at) const {
    if (!cameraObject) return 0.0f;
    const Vector2 onScreen = GetWorldToScreen2D(at, cameraObject->camera);
    const float across = (onScreen.x - kScreenCentre.x) / kScreenCentre.x;
    return std::clamp(across, -1.0f, 1.0f) * kFarthestPan;
}

void MissileManager::PlayFrom(const Sound (&voices)[kMissileVoices], int& nextVoice, Vector2 at) {
    const Sound& voice = voices[nextVoice];
    nextVoice = (nextVoice + 1) % kMissileVoices;
    if (!IsSoundValid(voice)) return;
    SetSoundPan(voice, PanToward(at));
    PlaySound(voice);
}

void MissileManager::UpdateBursts() {
    for (auto it = bursts.begin(); it != bursts.end();) {
        (*it)->Update();
        it = (*it)->IsFinished() ? bursts.erase(it) : std::next(it);
    }
}

void MissileManager::Draw() {
    for (const auto& missile : missiles) missile->Draw();
    for (const auto& burst : bursts) burst->Draw();
}

void MissileManager::SpawnMissile(Vector2 position, Vector2 direction) {
    missiles.push_back(
        std::make_unique<Missile>(position, direction, player, missileTexture, missileTurnRate));
}

void MissileManager::SpawnBurst(Vector2 position) {
    CircleParticle flash(kBurstRadius, kBurstColor);
    flash.lifetime = kBurstLifetime;
    bursts.push_back(std::make_unique<Particle_PulseOnce>(position, flash, kBurstParticles, nullptr,
                                                          kBurstLifetime, kBurstSpeed));
}

// Launch points are redrawn until they lie more than about 78 degrees off the fighter's
// nose, so missiles come from the sides and from behind, 4000 units out, flying straight
// at the fighter.
void MissileManager::LaunchMissile() {
    if (!player) return;
    float degrees = RandomLaunchDegrees();
    if (const auto* fighter = dynamic_cast<const Fighter*>(player)) {
        const Vector2 forward = HeadingToForward(fighter->heading);
        while (Vector2DotProduct(PointFromAngle(Vector2Zero(), 1.0f, degrees), forward) >
               kLaunchOffNose) {
            degrees = RandomLaunchDegrees();
        }
    }
    const Vector2 origin = PlayerPosition();
    const Vector2 launchPoint = PointFromAngle(origin, spawnDistance, degrees);
    SpawnMissile(launchPoint, Vector2Normalize(Vector2Subtract(origin, launchPoint)));
}

Vector2 MissileManager::PlayerPosition() const {
    return player->Position();
}
