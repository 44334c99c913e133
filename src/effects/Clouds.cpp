#include "effects/Clouds.hpp"

#include <raymath.h>
#include <rlgl.h>

#include <cmath>

#include "maths/SimMath.hpp"

namespace {

// A cloud that left the square reappears on the far side, 70 to 90 % as far out.
float MirrorAcross(float centre, float value) {
    const float k = static_cast<float>(GetRandomValue(70, 90));
    return centre + k * (centre - value) * 0.01f;
}

Rectangle WholeOf(Texture2D texture) {
    return Rectangle{0.0f, 0.0f, static_cast<float>(texture.width),
                     static_cast<float>(texture.height)};
}

}  // namespace

GeneratedClouds::GeneratedClouds(Vector2 position, Texture2D texture, float size, float driftSpeed,
                                 Vector2 driftDirection)
    : GeneratedClouds(position, texture, WholeOf(texture), size, driftSpeed, driftDirection) {}

GeneratedClouds::GeneratedClouds(Vector2 position, Texture2D texture, Rectangle visiblePart,
                                 float size, float driftSpeed, Vector2 driftDirection)
    : GameObject(position, Vector2{size, size}),
      texture(texture),
      visiblePart(visiblePart),
      driftSpeed(driftSpeed),
      driftDirection(driftDirection),
      drawSize{size, size} {}

void GeneratedClouds::Update() {
    const float dt = FrameTime();
    transform.translation.x += driftDirection.x * driftSpeed * dt;
    transform.translation.y += driftDirection.y * driftSpeed * dt;
}

void GeneratedClouds::Draw() {
    const Rectangle source{0.0f, 0.0f, static_cast<float>(texture.width),
                           static_cast<float>(texture.height)};
    const Rectangle dest{transform.translation.x - 0.5f * drawSize.x,
                         transform.translation.y - 0.5f * drawSize.y, drawSize.x, drawSize.y};
    const Rectangle clip = VisibleOnFrame(dest);
    if (clip.width <= 0.0f || clip.height <= 0.0f) return;
    BeginScissorMode(static_cast<int>(clip.x), static_cast<int>(clip.y),
                     static_cast<int>(clip.width), static_cast<int>(clip.height));
    DrawTexturePro(texture, source, dest, Vector2{0.0f, 0.0f}, transform.rotation.z, tint);
    EndScissorMode();
}

// The picture is drawn whole, as always, so every pixel it reaches gets exactly the same
// colour; the clip only spares the renderer the see-through rest, and a cloud off the frame
// is not drawn at all. The visible part's corners are turned with the square about its
// top-left corner and taken to frame pixels through the camera in use.
Rectangle GeneratedClouds::VisibleOnFrame(Rectangle dest) const {
    const float texelWidth = texture.width > 0 ? dest.width / texture.width : 0.0f;
    const float texelHeight = texture.height > 0 ? dest.height / texture.height : 0.0f;
    const float left = visiblePart.x * texelWidth;
    const float top = visiblePart.y * texelHeight;
    const float right = left + visiblePart.width * texelWidth;
    const float bottom = top + visiblePart.height * texelHeight;
    const Matrix view = rlGetMatrixModelview();
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (Vector2 corner :
         {Vector2{left, top}, Vector2{right, top}, Vector2{left, bottom}, Vector2{right, bottom}}) {
        const Vector2 turned = Vector2Rotate(corner, transform.rotation.z * DEG2RAD);
        const Vector2 onFrame =
            Vector2Transform(Vector2{dest.x + turned.x, dest.y + turned.y}, view);
        minX = fminf(minX, onFrame.x);
        minY = fminf(minY, onFrame.y);
        maxX = fmaxf(maxX, onFrame.x);
        maxY = fmaxf(maxY, onFrame.y);
    }
    // A pixel of margin on every side: a clip too wide changes nothing, one too tight would.
    const float x0 = fmaxf(floorf(minX) - 1.0f, 0.0f);
    const float y0 = fmaxf(floorf(minY) - 1.0f, 0.0f);
    const float x1 = fminf(ceilf(maxX) + 1.0f, static_cast<float>(kScreenWidth));
    const float y1 = fminf(ceilf(maxY) + 1.0f, static_cast<float>(kScreenHeight));
    return Rectangle{x0, y0, x1 - x0, y1 - y0};
}

CloudGenerator::CloudGenerator(const Texture2D (&textures)[3], const Vector3* target)
    : CloudGenerator(textures, {WholeOf(textures[0]), WholeOf(textures[1]), WholeOf(textures[2])},
                     target) {}

CloudGenerator::CloudGenerator(const Texture2D (&textures)[3], const Rectangle (&visibleParts)[3],
                               const Vector3* target)
    : GameObject(Vector2{0.0f, 0.0f}, Vector2{0.0f, 0.0f}),
      cloudTextures{textures[0], textures[1], textures[2]},
      visibleParts{visibleParts[0], visibleParts[1], visibleParts[2]},
      target(target) {
    clouds.reserve(cloudCount);
    for (int i = 0; i < cloudCount; ++i) {
        // The random draws come in a fixed order: angle, distance, texture, size.
        const Vector2 position = RandomPointAroundScatterCenter();
        const int picture = GetRandomValue(0, 2);
        const float size = static_cast<float>(GetRandomValue(600, 900));
        clouds.push_back(std::make_unique<GeneratedClouds>(position, cloudTextures[picture],
                                                           visibleParts[picture], size, driftSpeed,
                                                           driftDirection));
        clouds.back()->picture = picture;
    }
}

Vector2 CloudGenerator::RandomPointAroundScatterCenter() const {
    const float angle = static_cast<float>(GetRandomValue(0, 360)) * DEG2RAD;
    const float distance = static_cast<float>(GetRandomValue(0, static_cast<int>(spawnRadius)));
    return Vector2{scatterCenter.x + simmath::Cos(angle) * distance,
                   scatterCenter.y + simmath::Sin(angle) * distance};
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
