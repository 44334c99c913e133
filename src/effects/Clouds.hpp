// The drifting cloud background shared by every scene. Twenty-five big clouds drift down
// the world and are moved to the far side of a square around the camera when they leave
// it, so the sky never runs out of clouds wherever the fighter flies.
#pragma once

#include <raylib.h>

#include <memory>
#include <vector>

#include "scene/Frame.hpp"
#include "scene/GameObject.hpp"

class GeneratedClouds : public GameObject {
public:
    GeneratedClouds(Vector2 position, Texture2D texture, float size, float driftSpeed,
                    Vector2 driftDirection);

    void Update() override;
    void Draw() override;

    Texture2D texture;
    float driftSpeed;
    Vector2 driftDirection;
    Vector2 drawSize;
    Color tint{255, 255, 255, 255};
};

class CloudGenerator : public GameObject {
public:
    // `target` is the camera's translation, read every frame; it must outlive the generator.
    CloudGenerator(const Texture2D (&textures)[3], const Vector3* target);

    void Update() override;
    void Draw() override;

    // Puts every cloud at a new random point around the scatter centre (a run restarts).
    void ScatterClouds();

    Texture2D cloudTextures[3];
    const Vector3* target;
    float spawnRadius = 5000.0f;
    int cloudCount = 25;
    std::vector<std::unique_ptr<GeneratedClouds>> clouds;
    float driftSpeed = 60.0f;
    Vector2 driftDirection{0.0f, 1.0f};
    Vector2 scatterCenter = kScreenCentre;

private:
    Vector2 RandomPointAroundScatterCenter() const;
    bool RecycleIfOutside(GeneratedClouds& cloud) const;
};
