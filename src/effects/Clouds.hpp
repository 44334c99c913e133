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
    GeneratedClouds(Vector2 position, Texture2D texture, Rectangle visiblePart, float size,
                    float driftSpeed, Vector2 driftDirection);

    void Update() override;
    void Draw() override;

    Texture2D texture;
    // The texels that show anything: the renderer is kept to the frame pixels they cover.
    Rectangle visiblePart;
    float driftSpeed;
    Vector2 driftDirection;
    Vector2 drawSize;
    Color tint{255, 255, 255, 255};
    // Which of the generator's three pictures it shows: a run's record names it, whether or
    // not a picture was loaded.
    int picture = 0;

private:
    // The frame pixels the visible part of the picture can reach when drawn into `dest`.
    Rectangle VisibleOnFrame(Rectangle dest) const;
};

class CloudGenerator : public GameObject {
public:
    // `target` is the camera's translation, read every frame; it must outlive the generator.
    CloudGenerator(const Texture2D (&textures)[3], const Vector3* target);
    // The same, drawing only the part of each picture that shows anything.
    CloudGenerator(const Texture2D (&textures)[3], const Rectangle (&visibleParts)[3],
                   const Vector3* target);

    void Update() override;
    void Draw() override;

    // Puts every cloud at a new random point around the scatter centre (a run restarts).
    void ScatterClouds();

    Texture2D cloudTextures[3];
    Rectangle visibleParts[3];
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
