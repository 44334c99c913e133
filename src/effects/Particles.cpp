// Particle motion is frame-rate independent: positions move by velocity * dt and the
// damping removes 4 % of the speed per sixtieth of a second, raised to the frame's power.
#include "effects/Particles.hpp"

#include <cmath>
#include <iterator>
#include <utility>

#include "maths/SimMath.hpp"
#include "scene/Frame.hpp"

namespace {

constexpr float kDampingPerSixtieth = 0.96f;

void MoveAndAge(Particle& particle, float dt, float damping) {
    particle.age += dt;
    particle.position.x += particle.velocity.x * dt;
    particle.position.y += particle.velocity.y * dt;
    particle.velocity.x *= damping;
    particle.velocity.y *= damping;
    particle.scale = 1.0f - particle.age / particle.lifetime;
}

}  // namespace

void CircleParticle::Draw() const {
    DrawCircleV(position, radius * scale, color);
}

// NOTE: the life factor shrinks the source rectangle, not the destination, so a dying
// texture particle shows a shrinking top-left part of its picture at full size.
void TextureParticle::Draw() const {
    const Rectangle source{0.0f, 0.0f, static_cast<float>(texture.width) * scale,
                           static_cast<float>(texture.height) * scale};
    const Rectangle dest{position.x, position.y, size.x, size.y};
    const Vector2 pivot{size.x * scale * 0.5f, size.y * scale * 0.5f};
    DrawTexturePro(texture, source, dest, pivot, rotation, Color{255, 255, 255, 255});
}

ParticleEmitter::ParticleEmitter(Vector2 position, const Particle& particle, const Vector3* follow)
    : GameObject(position, Vector2{1.0f, 1.0f}), particle(particle), follow(follow) {}

void ParticleEmitter::Update() {
    if (follow) transform.translation = *follow;
    elapsed += FrameTime();
    if (duration > 0.0f && elapsed >= duration) emitting = false;
}

void ParticleEmitter::Draw() {
    for (const auto& each : particles) each->Draw();
}

bool ParticleEmitter::IsFinished() const {
    if (!particles.empty()) return false;
    if (duration > 0.0f) return elapsed >= duration + finishDelay;
    return !emitting;
}

// The two angles are drawn independently, so velocities fill a square-ish spread up to
// `speed` on each axis rather than a circle.
void ParticleEmitter::Launch(Particle& newborn) const {
    const float a = static_cast<float>(drawRandomValue(0, 360)) * DEG2RAD;
    const float b = static_cast<float>(drawRandomValue(0, 360)) * DEG2RAD;
    newborn.position = Vector2{transform.translation.x, transform.translation.y};
    newborn.velocity = Vector2{simmath::Cos(a) * speed, simmath::Sin(b) * speed};
    newborn.scale = 1.0f;
    newborn.lifetime = lifetime;
}

// A particle leaves the list in the update where its age reaches its lifetime, so it is
// never drawn with a scale of 0 or less.
void ParticleEmitter::MoveAndAgeParticles() {
    const float dt = FrameTime();
    const float damping = simmath::Pow(kDampingPerSixtieth, FrameFactor());
    for (auto it = particles.begin(); it != particles.end();) {
        Particle& each = **it;
        if (useDefaultBehavior) {
            MoveAndAge(each, dt, damping);
        } else {
            particleBehavior(each, each.age / each.lifetime);
        }
        it = each.age >= each.lifetime ? particles.erase(it) : std::next(it);
    }
}

Particle_Loop::Particle_Loop(Vector2 position, CircleParticle particleTemplate, float spawnInterval,
                             int spawnCount, const Vector3* follow)
    : ParticleEmitter(position, particleTemplate, follow),
      circleParticle(particleTemplate),
      spawnInterval(spawnInterval),
      spawnCount(spawnCount) {}

// The timer is reset, not advanced by the interval: at most one burst per frame and no
// catch-up after a long frame. Switched off, the countdown stands still.
void Particle_Loop::Update() {
    ParticleEmitter::Update();
    if (emitting) {
        spawnTimer -= FrameTime();
        if (spawnTimer <= 0.0f) {
            for (int i = 0; i < spawnCount; ++i) SpawnParticle();
            spawnTimer = spawnInterval;
        }
    }
    // Newborn particles move in the frame they are born.
    MoveAndAgeParticles();
}

std::unique_ptr<Particle> Particle_Loop::CopyTemplateOfKind() const {
    if (particleKind == kCircleKind) return std::make_unique<CircleParticle>(circleParticle);
    if (particleKind == kTextureKind) return std::make_unique<TextureParticle>(textureParticle);
    return std::make_unique<Particle>(particle);
}

void Particle_Loop::SpawnParticle() {
    std::unique_ptr<Particle> newborn = CopyTemplateOfKind();
    Launch(*newborn);
    newborn->age = 0.0f;
    particles.push_back(std::move(newborn));
}

Particle_PulseOnce::Particle_PulseOnce(Vector2 position, CircleParticle particleTemplate, int count,
                                       const Vector3* follow, float burstLifetime, float burstSpeed)
    : ParticleEmitter(position, particleTemplate, follow) {
    lifetime = burstLifetime;
    speed = burstSpeed;
    for (int i = 0; i < count; ++i) {
        auto newborn = std::make_unique<CircleParticle>(particleTemplate);
        Launch(*newborn);  // the age stays the template's
        particles.push_back(std::move(newborn));
    }
}

void Particle_PulseOnce::Update() {
    ParticleEmitter::Update();
    MoveAndAgeParticles();
    if (particles.empty()) emitting = false;
}
