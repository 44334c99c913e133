// Short-lived particles and the emitters that own them: smoke trails, explosion and flare
// bursts, the menu's cursor glow and click bursts. Every particle the game emits is a
// circle that shrinks to nothing over its lifetime.
#pragma once

#include <raylib.h>

#include <functional>
#include <list>
#include <memory>

#include "scene/GameObject.hpp"

class Particle {
public:
    Particle() = default;
    Particle(const Particle&) = default;
    Particle& operator=(const Particle&) = default;
    virtual ~Particle() = default;

    virtual void Draw() const {}  // the plain kind draws nothing

    Vector2 position{};
    Vector2 velocity{};  // world units per second
    float lifetime = 1.0f;
    float age = 0.0f;
    float scale = 1.0f;  // 1 at birth, 0 at the end of life; multiplies the drawn size
};

class CircleParticle : public Particle {
public:
    CircleParticle() = default;
    CircleParticle(float radius, Color color) : radius(radius), color(color) {}

    // Only the radius shrinks with age; the colour's alpha stays.
    void Draw() const override;

    float radius = 5.0f;
    Color color{255, 255, 255, 255};
};

// Part of the particle model, though the game never emits one.
class TextureParticle : public Particle {
public:
    void Draw() const override;

    Texture2D texture{};
    Vector2 size{64.0f, 64.0f};
    float rotation = 0.0f;  // degrees
};

// Moves, ages and draws the particles it owns; owners run its Update and Draw each frame.
class ParticleEmitter : public GameObject {
public:
    static constexpr int kCircleKind = 1;
    static constexpr int kTextureKind = 2;

    ParticleEmitter(Vector2 position, const Particle& particle, const Vector3* follow);

    // Follows, advances the emitter's clock and stops emission once `duration` is up.
    void Update() override;
    // Oldest first, so newer particles cover older ones.
    void Draw() override;
    bool IsFinished() const;

    Particle particle;       // template of the plain kind
    const Vector3* follow;   // another object's translation; its owner clears it or outlives us
    float lifetime = 1.0f;   // of each new particle, in seconds
    float duration = -1.0f;  // emission stops by itself after this long; not positive: never
    float finishDelay = 3.0f;
    float speed = 500.0f;  // of each new particle, in world units per second
    // Where the launch angles come from: raylib's generator, unless an emitter that must
    // keep off it (one updated between a replayed run's frames) is given another.
    int (*drawRandomValue)(int min, int max) = GetRandomValue;
    bool emitting = true;
    bool useDefaultBehavior = true;
    // Replaces the built-in motion when useDefaultBehavior is false; it must age the
    // particle itself for the particle ever to die.
    std::function<void(Particle&, float progress)> particleBehavior = [](Particle&, float) {};
    std::list<std::unique_ptr<Particle>> particles;  // oldest first
    float elapsed = 0.0f;
    int particleKind = kCircleKind;  // what Particle_Loop spawns: circle, texture, else plain

protected:
    // Places a newborn particle on the emitter and launches it in a random direction.
    void Launch(Particle& newborn) const;
    void MoveAndAgeParticles();
};

// Emits a burst every spawnInterval seconds while `emitting` is on.
class Particle_Loop : public ParticleEmitter {
public:
    Particle_Loop(Vector2 position, CircleParticle particleTemplate, float spawnInterval,
                  int spawnCount, const Vector3* follow);

    void Update() override;

    CircleParticle circleParticle;
    TextureParticle textureParticle;
    float spawnInterval;
    int spawnCount;
    float spawnTimer = 0.0f;  // the first burst comes on the first update

private:
    void SpawnParticle();
    std::unique_ptr<Particle> CopyTemplateOfKind() const;
};

// Emits one burst of `count` particles as it is built, then lets them die out. The burst
// takes its particles' lifetime and speed from the constructor (the emitter's usual 1 s and
// 500 unless given); changing `lifetime` or `speed` afterwards alters nothing.
class Particle_PulseOnce : public ParticleEmitter {
public:
    Particle_PulseOnce(Vector2 position, CircleParticle particleTemplate, int count,
                       const Vector3* follow, float burstLifetime = 1.0f,
                       float burstSpeed = 500.0f);

    // Once the last particle is gone the emitter stops, which makes it finished.
    void Update() override;
};
