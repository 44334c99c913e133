#include "effects/Clouds.hpp"

#include <cmath>

namespace {

// A cloud that left the square reappears on the far side, 70 to 90 % as far out.
float MirrorAcross(float centre, float value) {
    const float k = static_cast<float>(GetRandomValue(70, 90));
    return centre + k * (centre - value) * 0.01f;
}

}  // namespace

GeneratedClouds::GeneratedClouds(Vector2 position, Texture2D texture, float size, float driftSpeed,
                                 Vector2 driftDirection)
    : GameObject(position, Vector2{size, size}),
      texture(texture),
      driftSpeed(driftSpeed),
      driftDirection(driftDirection),
      drawSize{size, size} {}

void GeneratedClouds::Update() {
    const float dt = GetFrameTime();
    transform.translation.x += driftDirection.x * driftSpeed * dt;
    transform.translation.y += driftDirection.y * driftSpeed * dt;
}

void GeneratedClouds::Draw() {
    const Rectangle source{0.0f, 0.0f, static_cast<float>(texture.width),
                           static_cast<float>(texture.height)};
    const Rectangle dest{transform.translation.x - 0.5f * drawSize.x,
                         transform.translation.y - 0.5f * drawSize.y, drawSize.x, drawSize.y};
    DrawTexturePro(texture, source, dest, Vector2{0.0f, 0.0f}, transform.rotation.z, tint);
}

CloudGenerator::CloudGenerator(const Texture2D (&textures)[3], const Vector3* target)
    : GameObject(Vector2{0.0f, 0.0f}, Vector2{0.0f, 0.0f}),
      cloudTextures{textures[0], textures[1], textures[2]},
      target(target) {
    clouds.reserve(cloudCount);
    for (int i = 0; i < cloudCount; ++i) {
        // The random draws come in a fixed order: angle, distance, texture, size.
        const Vector2 position = RandomPointAroundScatterCenter();
        const Texture2D texture = cloudTextures[GetRandomValue(0, 2)];
        const float size = static_cast<float>(GetRandomValue(600, 900));
        clouds.push_back(
            std::make_unique<GeneratedClouds>(position, texture, size, driftSpeed, driftDirection));
    }
}

Vector2 CloudGenerator::RandomPointAroundScatterCenter() const {
    const float angle = static_cast<float>(GetRandomValue(0, 360)) * DEG2RAD;
    const float distance = static_cast<float>(GetRandomValue(0, static_cast<int>(spawnRadius)));
    return Vector2{scatterCenter.x + cosf(angle) * distance,
                   scatterCenter.y + sinf(angle) * distance};
}

void CloudGenerator::ScatterClouds() {
    for (auto& cloud : clouds) {
        const Vector2 position = RandomPointAroundScatterCenter();
        cloud->transform.translation.x = position.x;
        cloud->transform.translation.y = position.y;
    }
}

// Brings a cloud outside the square back one axis per frame, x first.
bool CloudGenerator::RecycleIfOutside(GeneratedClouds& cloud) const {
    const float cx = target->x;
    const float cy = target->y;
    Vector3& position = cloud.transform.translation;
    if (position.x < cx - spawnRadius || position.x > cx + spawnRadius) {
        position.x = MirrorAcross(cx, position.x);
        return true;
    }
    if (position.y < cy - spawnRadius || position.y > cy + spawnRadius) {
        position.y = MirrorAcross(cy, position.y);
        return true;
    }
    return false;
}

void CloudGenerator::Update() {
    for (auto& cloud : clouds) {
        if (!RecycleIfOutside(*cloud)) cloud->Update();
    }
}

void CloudGenerator::Draw() {
    for (auto& cloud : clouds) cloud->Draw();
}
