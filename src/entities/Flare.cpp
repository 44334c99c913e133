#include "entities/Flare.hpp"

#include <raymath.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "assets/Palette.hpp"
#include "entities/Fighter.hpp"
#include "input/PlayerInput.hpp"
#include "maths/SimMath.hpp"
#include "scene/Frame.hpp"

namespace {

constexpr float kFlareSize = 64.0f;
constexpr double kFlickerRate = 50.0;  // radians per second
constexpr float kDriftDecay = 0.9f;    // per 1/60 s
constexpr Color kWhite{255, 255, 255, 255};

constexpr Vector2 kIconPosition{90.0f, 630.0f};
constexpr float kIconSize = 64.0f;
constexpr Vector2 kLabelPosition{90.0f, 585.0f};
constexpr int kLabelFontSize = 20;
constexpr Color kReadyColor = palette::WithAlpha(palette::kWhite, 244);
constexpr Color kRechargingColor = palette::kOrange;
constexpr Color kLabelShadow = palette::kInk;
constexpr float kLabelShadowOffset = 1.0f;
constexpr double kPulseRate = 15.0;  // radians per second: about 2.4 pulses a second

constexpr float kLaunchDrift = 0.5f;  // of the fighter's speed
constexpr int kJitterRange = 100;     // hundredths of a world unit per 1/60 s
constexpr float kBurstRadius = 32.0f;
constexpr Color kBurstColor = palette::kYellow;
constexpr int kBurstParticles = 4;

// The products with GetTime() are formed in double precision and then narrowed.
float WaveAt(double rate) {
    return simmath::Sin(static_cast<float>(GetTime() * rate));
}

float Jitter() {
    return static_cast<float>(GetRandomValue(-kJitterRange, kJitterRange)) * 0.01f;
}

}  // namespace

Flare::Flare(Vector2 position, Vector2 velocity, Texture2D texture)
    : GameObject(position, Vector2{1.0f, 1.0f}), texture(texture), velocity(velocity) {}

// Flickers between 0.5 and 1.5 times the fraction of life left, so it shrinks to nothing
// over its three seconds while its drift dies away.
void Flare::Update() {
    const float dt = FrameTime();
    const float k = FrameFactor();
    transform.translation.x += velocity.x * k;
    transform.translation.y += velocity.y * k;
    age += dt;
    scale = (WaveAt(kFlickerRate) * 0.5f + 1.0f) * (lifetime - age) / lifetime;
    velocity = Vector2Scale(velocity, simmath::Pow(kDriftDecay, k));
    if (age >= lifetime) expired = true;
}

void Flare::Draw() {
    const float size = kFlareSize * scale;
    const Rectangle source{0.0f, 0.0f, static_cast<float>(texture.width),
                           static_cast<float>(texture.height)};
    const Rectangle dest{transform.translation.x, transform.translation.y, size, size};
    DrawTexturePro(texture, source, dest, Vector2{size * 0.5f, size * 0.5f}, 0.0f, kWhite);
}

FlareManager::FlareManager(Fighter* player, const GameplayResource& resources,
                           TextureImage* cooldownIcon, Label* cooldownLabel,
                           LaunchedCallable onFlareLaunched, ExpiredCallable onFlareExpired)
    : GameObject(Vector2{0.0f, 0.0f}, Vector2{0.0f, 0.0f}),
      player(player),
      burstTemplate(kBurstRadius, kBurstColor),
      cooldownIcon(cooldownIcon),
      cooldownLabel(cooldownLabel),
      resources(&resources),
      onFlareLaunched(std::move(onFlareLaunched)),
      onFlareExpired(std::move(onFlareExpired)) {}

// A flare still burning is retired as if it had burnt out, so no missile is left
// chasing a deleted flare.
FlareManager::~FlareManager() {
    if (flare) RetireFlare();
    burst.reset();
}

void FlareManager::Update() {
    TryLaunchFromFighter();
    UpdateFlare();
    UpdateHud();
    UpdateFlash();
}

// The flare starts drifting up the screen at half the fighter's speed, whichever way the
// fighter flies, with up to one unit per 1/60 s of jitter on each axis.
void FlareManager::TryLaunchFromFighter() {
    if (!player || !player->controllable) return;
    if (!playerInput.flareHeld || cooldown > 0.0f) return;
    const float jitterX = Jitter();
    const float jitterY = Jitter();
    const Vector2 drift{kLaunchDrift * player->localVelocity.x + jitterX,
                        kLaunchDrift * player->localVelocity.y + jitterY};
    Launch(player->Position(), drift);
}

// A flare is deleted in the update in which it burns out, so it never draws at a
// negative size.
void FlareManager::UpdateFlare() {
    if (!flare) return;
    flare->Update();
    if (flare->expired) RetireFlare();
}

// The recharge counts down whether or not the fighter may fly; the label reads "30.0s"
// right after a launch, "0.0s" on the frame the recharge ends and "READY" after it.
void FlareManager::UpdateHud() {
    if (cooldown > 0.0f) {
        cooldown = std::max(cooldown - FrameTime(), 0.0f);
        char text[16];
        std::snprintf(text, sizeof text, "%.1fs", static_cast<double>(cooldown));
        if (cooldownIcon)
            cooldownIcon->tint.a = AlphaByte((WaveAt(kPulseRate) * 0.5f + 0.5f) * 255.0f);
        if (cooldownLabel) {
            cooldownLabel->text = text;
            cooldownLabel->color = kRechargingColor;
        }
        return;
    }
    ShowReady();
}

void FlareManager::MakeReady() {
    cooldown = 0.0f;
    ShowReady();
}

void FlareManager::ShowReady() {
    if (cooldownIcon) cooldownIcon->tint.a = 255;
    if (cooldownLabel) {
        cooldownLabel->text = "READY";
        cooldownLabel->color = kReadyColor;
    }
}

// Here the finished test comes before the update.
void FlareManager::UpdateFlash() {
    if (!burst) return;
    if (burst->IsFinished()) {
        burst.reset();
    } else {
        burst->Update();
    }
}

void FlareManager::Draw() {
    if (flare) flare->Draw();
    if (burst) burst->Draw();
}

// A launch with a flare still burning (possible only when the recharge is reset from
// outside) first retires the old one.
void FlareManager::Launch(Vector2 position, Vector2 velocity) {
    if (cooldown > 0.0f) return;
    cooldown = cooldownDuration;
    PlaySound(resources->flareSound);
    const Vector3* follow = player ? &player->transform.translation : nullptr;
    burst = std::make_unique<Particle_PulseOnce>(position, burstTemplate, kBurstParticles, follow);
    if (flare) RetireFlare();
    flare = std::make_unique<Flare>(position, velocity, resources->flareParticleTexture);
    if (onFlareLaunched) onFlareLaunched(flare.get());
}

// The missiles are told before the flare goes, so none keeps pointing at it.
void FlareManager::RetireFlare() {
    if (onFlareExpired) onFlareExpired();
    flare.reset();
}

std::unique_ptr<TextureImage> CreateFlareCooldownIcon(const GameplayResource& resources) {
    auto icon = std::make_unique<TextureImage>(kIconPosition, resources.flareUITexture, kWhite);
    icon->size = Vector2{kIconSize, kIconSize};
    return icon;
}

std::unique_ptr<Label> CreateFlareCooldownLabel(Font uiFont) {
    auto label =
        std::make_unique<Label>(kLabelPosition, "READY", uiFont, kLabelFontSize, kReadyColor);
    label->shadowEnabled = true;
    label->shadowColor = kLabelShadow;
    label->shadowOffset = kLabelShadowOffset;
    return label;
}
