// The base of everything that lives in the world: the fighter, the managers, particle
// emitters, clouds and the camera. Position and angle travel in a raylib Transform.
#pragma once

#include <raylib.h>

#include <string>
#include <vector>

class GameObject {
public:
    GameObject(Vector2 position, Vector2 size);
    virtual ~GameObject() = default;

    virtual void Update() {}
    virtual void Draw() {}

    Vector2 Position() const { return Vector2{transform.translation.x, transform.translation.y}; }

    // Translation x, y: world position; rotation z: angle in degrees (0 = up, clockwise);
    // scale x, y: the size given at construction.
    Transform transform;
    int layer = 0;  // draw order within the scene, ascending
    std::vector<std::string> tags;
};
