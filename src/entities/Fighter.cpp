// Every speed and turn rate is per 1/60 s and scaled by the frame factor k, and the bank
// relaxes by a per-sixtieth factor raised to the power k, so the fighter turns, speeds up
// and levels out the same at any frame rate.
#include "entities/Fighter.hpp"

#include <raymath.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "assets/Palette.hpp"
#include "entities/Angles.hpp"
#include "entities/Bullet.hpp"
#include "input/PlayerInput.hpp"
#include "maths/SimMath.hpp"
#include "scene/Frame.hpp"

namespace {

constexpr Vector2 kStartPosition{640.0f, -280.0f};
constexpr Vector2 kStartSize{16.0f, 16.0f};
constexpr int kFighterLayer = 5;
constexpr float kStartEnginePitch = 1.5f;
constexpr float kBankPerTick = 3.0f;
constexpr float kBankRetainedPerTick = 0.9f;
constexpr float kBankLimit = 20.0f;
constexpr float kSlightBank = 5.0f;
constexpr float kHardBank = 15.0f;
constexpr float kMuzzleSpeed = 100.0f;  // added to the fighter's own speed

// The damage smoke: slow grey puffs that follow the fighter, off until it is hurt.
constexpr float kSmokeParticleLifetime = 0.5f;
constexpr float kSmokeRadius = 16.0f;
constexpr Color kSmokeColor = palette::kSlate;
constexpr float kSmokeStartInterval = 0.8f;
constexpr float kSmokeSpeed = 20.0f;
constexpr float kSmokeIntervalOneLifeLost = 0.5f;
constexpr float kSmokeIntervalTwoLivesLost = 0.2f;

// The engine and gun loops are shared streams: a missing file only silences them.
void PlayIfValid(Music music) {
    if (IsMusicValid(music)) PlayMusicStream(music);
}
void StopIfValid(Music music) {
    if (IsMusicValid(music)) StopMusicStream(music);
}
bool IsPlaying(Music music) {
    return IsMusicValid(music) && IsMusicStreamPlaying(music);
}

CircleParticle SmokePuff() {
    CircleParticle puff(kSmokeRadius, kSmokeColor);
    puff.lifetime = kSmokeParticleLifetime;
    return puff;
}

}  // namespace

Fighter::Fighter(const GameplayResource& resource, BulletManager* bullets,
                 std::function<void()> onHit)
    : GameObject(kStartPosition, kStartSize),
      onHit(std::move(onHit)),
      engineSound(resource.engineMusic),
      gunSound(resource.gunMusic),
      bullets(bullets) {
    layer = kFighterLayer;
    std::copy(std::begin(resource.fighterTextures), std::end(resource.fighterTextures),
              frames.begin());
    currentFrame = frames[0];
    tags.push_back("Player");

    engineSound.looping = true;
    gunSound.looping = true;
    PlayIfValid(engineSound);
    if (IsMusicValid(engineSound)) SetMusicPitch(engineSound, kStartEnginePitch);

    smoke = std::make_unique<Particle_Loop>(kStartPosition, SmokePuff(), kSmokeStartInterval, 1,
                                            &transform.translation);
    smoke->lifetime = kSmokeParticleLifetime;
    smoke->speed = kSmokeSpeed;
    smoke->emitting = false;
}

Fighter::~Fighter() = default;

void Fighter::Update() {
    if (!active) return;
    const float k = FrameFactor();
    Move(k);
    if (controllable) {
        ReadThrottle(k);
        ReadRudder(k);
        PitchEngine();
    }
    ClampBankAndSpeed();
    UpdateSounds();
    ChoosePicture();
    currentFrame = frames[frameIndex];
    localVelocity = Vector2{0.0f, -speed};
    transform.rotation.z = heading;
    const Vector2 position{transform.translation.x, transform.translation.y};
    ExtendTrail(position);
    smoke->Update();
    HandleGun(position);
}

// The step uses the speed stored at the end of the last update and the heading before
// this update's turn.
void Fighter::Move(float k) {
    const Vector2 velocity = RotateByHeading(localVelocity, heading);
    transform.translation.x += velocity.x * k;
    transform.translation.y += velocity.y * k;
}

// W wins when both are held.
void Fighter::ReadThrottle(float k) {
    if (playerInput.speedUp) {
        speed += acceleration * k;
    } else if (playerInput.slowDown) {
        speed -= acceleration * k;
    }
}

// A wins when both are held; the bank relaxes toward level only with neither key held.
void Fighter::ReadRudder(float k) {
    if (playerInput.turnLeft) {
        heading -= turnRate * k;
        bank += kBankPerTick * k;
    } else if (playerInput.turnRight) {
        heading += turnRate * k;
        bank -= kBankPerTick * k;
    } else {
        bank *= simmath::Pow(kBankRetainedPerTick, k);
    }
}

// From the speed before the clamp: 0.5 at minimum speed, 1.5 at maximum, a little beyond
// for the one frame in which a key pushes past either end.
void Fighter::PitchEngine() {
    if (!IsMusicValid(engineSound)) return;
    SetMusicPitch(engineSound, (speed - minSpeed) / (maxSpeed - minSpeed) + 0.5f);
}

void Fighter::ClampBankAndSpeed() {
    bank = std::clamp(bank, -kBankLimit, kBankLimit);
    speed = std::clamp(speed, minSpeed, maxSpeed);
}

void Fighter::UpdateSounds() {
    if (IsMusicValid(engineSound)) UpdateMusicStream(engineSound);
    if (IsPlaying(gunSound)) UpdateMusicStream(gunSound);
}

// A positive bank comes from turning left, so bank pictures are mirrored for left turns.
// Values exactly at the band edges (±5, ±15) keep the previous picture.
void Fighter::ChoosePicture() {
    if (bank > -kSlightBank && bank < kSlightBank) {
        frameIndex = 0;
        flipped = true;
    } else if (bank > kSlightBank && bank < kHardBank) {
        frameIndex = 1;
        flipped = true;
    } else if (bank > kHardBank) {
        frameIndex = 2;
        flipped = true;
    } else if (bank > -kHardBank && bank < -kSlightBank) {
        frameIndex = 1;
        flipped = false;
    } else if (bank < -kHardBank) {
        frameIndex = 2;
        flipped = false;
    }
}

// One point at most in, one point at most out per update.
void Fighter::ExtendTrail(Vector2 point) {
    if (trail.empty() || Vector2Distance(trail.back(), point) >= trailMinDistance) {
        trail.push_back(point);
    }
    if (static_cast<int>(trail.size()) > trailMaxPoints) trail.erase(trail.begin());
}

// The cooldown is set, not accumulated: at 60 frames per second a shot leaves every third
// or fourth frame.
void Fighter::HandleGun(Vector2 position) {
    if (fireCooldown > 0.0f) fireCooldown -= FrameTime();
    if (!controllable) return;
    const bool triggerHeld = playerInput.fireHeld;
    if (bullets && triggerHeld && fireCooldown <= 0.0f) {
        bullets->Spawn(position, HeadingToForward(heading), kMuzzleSpeed + speed);
        fireCooldown = fireInterval;
    }
    if (triggerHeld && !IsPlaying(gunSound)) PlayIfValid(gunSound);
    if (playerInput.fireReleased && IsPlaying(gunSound)) StopIfValid(gunSound);
}

void Fighter::SetDamageLevel(int livesLost) {
    smoke->emitting = livesLost != 0;
    if (livesLost == 1) smoke->spawnInterval = kSmokeIntervalOneLifeLost;
    if (livesLost == 2) smoke->spawnInterval = kSmokeIntervalTwoLivesLost;
}

void Fighter::Draw() {
    if (!active) return;
    smoke->Draw();
    DrawTrail();
    DrawPicture();
}

// The oldest segment is faintest and the newest nearly opaque; the contrail ends at the
// newest point, with no segment joining it to the picture.
void Fighter::DrawTrail() const {
    const int n = static_cast<int>(trail.size());
    for (int i = 1; i < n; ++i) {
        const float fade = static_cast<float>(i) / static_cast<float>(n);
        const Color color{trailColor.r, trailColor.g, trailColor.b,
                          AlphaByte(fade * static_cast<float>(trailColor.a))};
        DrawLineEx(trail[i - 1], trail[i], trailThickness, color);
    }
}

void Fighter::DrawPicture() const {
    const float width = static_cast<float>(currentFrame.width);
    const Rectangle source{0.0f, 0.0f, flipped ? -width : width,
                           static_cast<float>(currentFrame.height)};
    const Rectangle dest{transform.translation.x, transform.translation.y, drawSize.x, drawSize.y};
    const Vector2 origin{drawSize.x * 0.5f, drawSize.y * 0.5f};
    DrawTexturePro(currentFrame, source, dest, origin, transform.rotation.z, WHITE);
}
