/*
 * Folds the state of a run into one 64-bit hash, number by number. Each helper feeds its part into
 * the same Digest, so the order of the calls and of the fields is part of the result: moving,
 * adding or dropping one changes the digests that runs get. Optional objects are preceded by a
 * flag, and the missile and bullet lists by their count.
 */
#include "simulation/WorldDigest.hpp"

#include <cstdio>
#include <cstring>

#include "entities/Bullet.hpp"
#include "entities/Fighter.hpp"
#include "entities/Flare.hpp"
#include "entities/Missile.hpp"
#include "entities/TargetShip.hpp"
#include "gameplay/SceneNames.hpp"

namespace {

// FNV-1a over the bytes of each number, little-endian whatever the machine.
class Digest {
public:
    // Takes the lowest byte first by shifting, not by reading memory, so byte order does not
    // depend on the machine: 0x0102 in two bytes goes in as 02, then 01.
    void Add(std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            hash ^= (value >> (8 * i)) & 0xFFu;
            hash *= 0x100000001B3ull;
        }
    }
    // Flags, counts and integers are all widened to eight bytes, so the digest does not depend on
    // a field's own size; -1 goes in as eight FF bytes.
    void Int(std::int64_t value) { Add(static_cast<std::uint64_t>(value), 8); }
    // Hashes the bit pattern, not a rounded value: 1.0 is 0x3F800000 and goes in as 00 00 80 3F,
    // and 0.0 differs from -0.0.
    void Float(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Add(bits, 4);
    }
    void Double(double value) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Add(bits, 8);
    }
    void Point(Vector2 p) {
        Float(p.x);
        Float(p.y);
    }
    void Place(const GameObject& object) {
        Float(object.transform.translation.x);
        Float(object.transform.translation.y);
    }

    std::uint64_t hash = 0xCBF29CE484222325ull;
};

void AddFighter(Digest& d, const Fighter& fighter) {
    d.Place(fighter);
    d.Float(fighter.heading);
    d.Float(fighter.speed);
    d.Float(fighter.bank);
    d.Float(fighter.fireCooldown);
    d.Int(fighter.active);
    d.Int(fighter.controllable);
}

void AddMissiles(Digest& d, const MissileManager& missiles) {
    d.Int(static_cast<std::int64_t>(missiles.missiles.size()));
    for (const auto& missile : missiles.missiles) {
        d.Place(*missile);
        d.Point(missile->direction);
        d.Float(missile->age);
        d.Float(missile->turnRate);
        // Only whether there is a target goes in; the pointer itself is an address and would
        // differ between processes.
        d.Int(missile->target != nullptr);
    }
    d.Float(missiles.spawnTimer);
    d.Int(missiles.spawningEnabled);
}

void AddFlares(Digest& d, const FlareManager& flares) {
    d.Float(flares.cooldown);
    // Goes in before the early return, so having no flare is itself recorded.
    d.Int(flares.flare != nullptr);
    if (!flares.flare) return;
    d.Place(*flares.flare);
    d.Point(flares.flare->velocity);
    d.Float(flares.flare->age);
}

void AddShips(Digest& d, const BossManager& ships) {
    d.Int(ships.nextShipType);
    d.Float(ships.spawnTimer);
    d.Int(ships.engagementsEnabled);
    d.Int(ships.target != nullptr);
    if (!ships.target) return;
    d.Place(*ships.target);
    d.Int(ships.target->hitPoints);
    d.Point(ships.target->velocity);
}

void AddBullets(Digest& d, const BulletManager& bullets) {
    d.Int(static_cast<std::int64_t>(bullets.bullets.size()));
    for (const auto& bullet : bullets.bullets) d.Place(*bullet);
}

void AddCamera(Digest& d, const CameraObject& camera) {
    d.Place(camera);
    d.Float(camera.camera.zoom);
    d.Float(camera.targetZoom);
    d.Float(camera.shakeAmount);
}

void AddClouds(Digest& d, const CloudGenerator& clouds) {
    for (const auto& cloud : clouds.clouds) {
        d.Place(*cloud);
        d.Int(cloud->picture);
    }
}

}  // namespace

std::uint64_t DigestWorld(const GameplayScene& scene, const CloudGenerator* clouds,
                          const CameraObject* camera) {
    // The scene must already have its state machine and session, as both are followed without a
    // check.
    Digest d;
    const GameplaySession& session = *scene.stateMachine->gameplaySession;
    d.Int(session.score);
    d.Int(session.lives);
    d.Float(session.survivalTime);
    d.Int(scene.targetsDestroyed);
    if (const auto* fighter = scene.FindGameObject<Fighter>(kPlayerFighterName)) {
        AddFighter(d, *fighter);
    }
    if (const auto* missiles = scene.FindGameObject<MissileManager>(kMissileManagerName)) {
        AddMissiles(d, *missiles);
    }
    if (const auto* flares = scene.FindGameObject<FlareManager>(kFlareManagerName)) {
        AddFlares(d, *flares);
    }
    if (const auto* ships = scene.FindGameObject<BossManager>(kBossEngageName)) AddShips(d, *ships);
    if (const auto* bullets = scene.FindGameObject<BulletManager>(kBulletManagerName)) {
        AddBullets(d, *bullets);
    }
    // A null camera or null clouds add nothing, so digests can be compared only when both were
    // taken with the same parts.
    if (camera) AddCamera(d, *camera);
    if (clouds) AddClouds(d, *clouds);
    return d.hash;
}

std::string DigestText(std::uint64_t digest) {
    // Sixteen digits and the terminator. Leading zeros are kept, so 255 gives 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}
