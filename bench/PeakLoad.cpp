// Everything here goes through the objects a run is made of (the gameplay scene, its
// managers and its state machine), never through raylib's input, so the same script runs
// a window-less test double and a real window alike.
#include "PeakLoad.hpp"

#include <raylib.h>
#include <raymath.h>

#include <cmath>
#include <memory>

#include "entities/Angles.hpp"
#include "entities/Bullet.hpp"
#include "entities/Fighter.hpp"
#include "entities/Flare.hpp"
#include "entities/Missile.hpp"
#include "entities/TargetShip.hpp"
#include "gameplay/GameplayScene.hpp"
#include "gameplay/MainPlayState.hpp"
#include "gameplay/SceneNames.hpp"
#include "scene/Frame.hpp"
#include "scene/SceneRegistry.hpp"

namespace PeakLoad {
namespace {

constexpr int kHitsTaken = 2;               // one life left: the fighter smokes its hardest
constexpr float kCircleTurnPerTick = 1.5f;  // degrees per 1/60 s: a full circle in 4 s
constexpr float kMuzzleSpeed = 100.0f;      // added to the fighter's speed, as its gun does
constexpr float kTicksPerSecond = 60.0f;
constexpr float kFlareDrift = 0.5f;  // of the fighter's speed, up the screen
// How far a bullet flies in its half second at the fighter's top speed, with a margin.
constexpr float kGunReach = 6000.0f;

GameplayScene* CurrentGameplay() {
    return dynamic_cast<GameplayScene*>(currentScene);
}

MainPlayState* CurrentMainPlay(const GameplayScene& scene) {
    return dynamic_cast<MainPlayState*>(scene.stateMachine->currentState.get());
}

// As ENTER after the intro would: the intro is over and play begins.
void StartPlay(GameplayScene& scene) {
    scene.readyToStart = true;
    scene.stateMachine->ChangeState(
        std::make_unique<MainPlayState>(&scene, scene.stateMachine.get()));
}

void HurtFighter(GameplayScene& scene) {
    MainPlayState* play = CurrentMainPlay(scene);
    if (!play) return;
    for (int hit = 0; hit < kHitsTaken; ++hit) {
        play->invulnerabilityTimer = 0.0f;
        play->OnPlayerHit();
    }
}

// The ship comes in and the view is already as far out as it goes while a ship is here.
void BringInTargetShip(GameplayScene& scene) {
    if (auto* ships = scene.FindGameObject<BossManager>(kBossEngageName)) ships->SpawnTarget();
    if (CameraObject* camera = scene.cameraObject) camera->camera.zoom = camera->targetZoom;
}

// Thirty bullets spaced as a gun firing once a frame for the last half second leaves them.
void FillTheAir(GameplayScene& scene) {
    auto* fighter = scene.FindGameObject<Fighter>(kPlayerFighterName);
    auto* bullets = scene.FindGameObject<BulletManager>(kBulletManagerName);
    if (!fighter || !bullets) return;
    const Vector2 direction = HeadingToForward(fighter->heading);
    for (int ticksAgo = kBullets - 1; ticksAgo >= 0; --ticksAgo) {
        const float ahead = kMuzzleSpeed * static_cast<float>(ticksAgo);
        bullets->Spawn(Vector2Add(fighter->Position(), Vector2Scale(direction, ahead)), direction,
                       kMuzzleSpeed + fighter->speed);
        bullets->bullets.back()->age = static_cast<float>(ticksAgo) / kTicksPerSecond;
    }
}

// Hits still land (the burst, the shake), but they cost no life.
void KeepInvulnerable(GameplayScene& scene) {
    if (MainPlayState* play = CurrentMainPlay(scene)) {
        play->invulnerabilityTimer = play->invulnerabilityDuration;
    }
}

void FlyInACircle(Fighter& fighter) {
    fighter.heading = std::fmod(fighter.heading + kCircleTurnPerTick * FrameFactor(), 360.0f);
}

// A ship drifting within reach of the gun is put back out where ships come in: thirty
// bullets a frame would otherwise destroy it. Should one be destroyed all the same, the
// next comes at once.
void KeepTargetShipDamaged(GameplayScene& scene, const Fighter& fighter) {
    auto* ships = scene.FindGameObject<BossManager>(kBossEngageName);
    if (!ships) return;
    if (!ships->target) ships->SpawnTarget();
    BossInstance* ship = ships->target.get();
    if (!ship) return;
    ship->hitPoints = ship->maxHitPoints / 2;
    const Vector2 fromFighter = Vector2Subtract(ship->Position(), fighter.Position());
    if (Vector2Length(fromFighter) >= kGunReach + ship->radius) return;
    const Vector2 away =
        Vector2Length(fromFighter) > 0.0f ? Vector2Normalize(fromFighter) : Vector2{1.0f, 0.0f};
    const Vector2 outThere =
        Vector2Add(fighter.Position(), Vector2Scale(away, ships->spawnDistance));
    ship->transform.translation.x = outThere.x;
    ship->transform.translation.y = outThere.y;
}

// Lighting a flare lures every missile in flight to it.
void KeepFlareBurning(GameplayScene& scene, const Fighter& fighter) {
    auto* flares = scene.FindGameObject<FlareManager>(kFlareManagerName);
    if (!flares || flares->flare) return;
    flares->cooldown = 0.0f;
    flares->Launch(fighter.Position(), Vector2{0.0f, -kFlareDrift * fighter.speed});
}

// Missiles launched after the flare chase the fighter.
void TopUpMissiles(GameplayScene& scene) {
    auto* missiles = scene.FindGameObject<MissileManager>(kMissileManagerName);
    if (!missiles) return;
    while (static_cast<int>(missiles->missiles.size()) < kMissiles) missiles->LaunchMissile();
}

void KeepFiring(GameplayScene& scene, const Fighter& fighter) {
    auto* bullets = scene.FindGameObject<BulletManager>(kBulletManagerName);
    if (!bullets) return;
    while (static_cast<int>(bullets->bullets.size()) < kBullets) {
        bullets->Spawn(fighter.Position(), HeadingToForward(fighter.heading),
                       kMuzzleSpeed + fighter.speed);
    }
}

void CountParticles(Counts& counts, const ParticleEmitter* emitter) {
    if (!emitter || emitter->particles.empty()) return;
    counts.emitters += 1;
    counts.particles += static_cast<int>(emitter->particles.size());
}

void DescribeFighter(const GameplayScene& scene, Counts& counts) {
    const auto* fighter = scene.FindGameObject<Fighter>(kPlayerFighterName);
    if (!fighter || !fighter->smoke) return;
    counts.fighterSmoking = fighter->smoke->emitting;
    CountParticles(counts, fighter->smoke.get());
}

void DescribeMissiles(const GameplayScene& scene, Counts& counts) {
    const auto* missiles = scene.FindGameObject<MissileManager>(kMissileManagerName);
    if (!missiles) return;
    for (const auto& missile : missiles->missiles) {
        counts.missiles += 1;
        if (missile->target) counts.missilesChasing += 1;
    }
    for (const auto& burst : missiles->bursts) CountParticles(counts, burst.get());
}

void DescribeFlare(const GameplayScene& scene, Counts& counts) {
    const auto* flares = scene.FindGameObject<FlareManager>(kFlareManagerName);
    if (!flares) return;
    counts.flares = flares->flare ? 1 : 0;
    CountParticles(counts, flares->burst.get());
}

void DescribeTargetShip(const GameplayScene& scene, Counts& counts) {
    const auto* ships = scene.FindGameObject<BossManager>(kBossEngageName);
    if (!ships) return;
    CountParticles(counts, ships->explosion.get());
    const BossInstance* ship = ships->target.get();
    if (!ship) return;
    counts.targetShip = true;
    counts.shipHitPoints = ship->hitPoints;
    counts.shipMaxHitPoints = ship->maxHitPoints;
    counts.shipSmoking = ship->smoke && ship->smoke->emitting;
    CountParticles(counts, ship->smoke.get());
}

}  // namespace

void Enter() {
    auto* scene = dynamic_cast<GameplayScene*>(FindScene("GameplayScene"));
    if (!scene) return;
    ChangeScene(scene);
    StartPlay(*scene);
    HurtFighter(*scene);
    BringInTargetShip(*scene);
    FillTheAir(*scene);
    Hold();
}

// The flare is lit before the missiles are topped up, so some chase the flare and the
// newest chase the fighter, as in a real fight.
void Hold() {
    GameplayScene* scene = CurrentGameplay();
    if (!scene) return;
    auto* fighter = scene->FindGameObject<Fighter>(kPlayerFighterName);
    if (!fighter) return;
    KeepInvulnerable(*scene);
    FlyInACircle(*fighter);
    KeepTargetShipDamaged(*scene, *fighter);
    KeepFlareBurning(*scene, *fighter);
    TopUpMissiles(*scene);
    KeepFiring(*scene, *fighter);
}

Counts Describe() {
    Counts counts;
    const GameplayScene* scene = CurrentGameplay();
    if (!scene) return counts;
    counts.inPlay = CurrentMainPlay(*scene) != nullptr;
    if (const GameplaySession* session = scene->stateMachine->gameplaySession.get()) {
        counts.lives = session->lives;
        counts.score = session->score;
    }
    if (const auto* bullets = scene->FindGameObject<BulletManager>(kBulletManagerName)) {
        counts.bullets = static_cast<int>(bullets->bullets.size());
    }
    DescribeFighter(*scene, counts);
    DescribeMissiles(*scene, counts);
    DescribeFlare(*scene, counts);
    DescribeTargetShip(*scene, counts);
    return counts;
}

bool AtPeak(const Counts& counts) {
    const bool shipHalfDown = counts.targetShip && counts.shipHitPoints > 0 &&
                              counts.shipHitPoints * 2 <= counts.shipMaxHitPoints;
    return counts.inPlay && counts.lives > 0 && counts.missiles == kMissiles &&
           counts.missilesChasing == kMissiles && counts.bullets == kBullets &&
           counts.flares == 1 && shipHalfDown && counts.shipSmoking && counts.fighterSmoking;
}

std::string Summary(const Counts& counts) {
    return "in_play=" + std::to_string(counts.inPlay) +
           " missiles=" + std::to_string(counts.missiles) +
           " chasing=" + std::to_string(counts.missilesChasing) +
           " bullets=" + std::to_string(counts.bullets) +
           " flares=" + std::to_string(counts.flares) +
           " ship_hp=" + std::to_string(counts.shipHitPoints) + "/" +
           std::to_string(counts.shipMaxHitPoints) +
           " ship_smoking=" + std::to_string(counts.shipSmoking) +
           " fighter_smoking=" + std::to_string(counts.fighterSmoking) +
           " emitters=" + std::to_string(counts.emitters) +
           " particles=" + std::to_string(counts.particles) +
           " lives=" + std::to_string(counts.lives) + " score=" + std::to_string(counts.score);
}

}  // namespace PeakLoad
