/*
 * Lifts the flat position and size into a 3D transform.
 */
#include "scene/GameObject.hpp"

GameObject::GameObject(Vector2 position, Vector2 size)
    : transform{Vector3{position.x, position.y, 0.0f}, Quaternion{0.0f, 0.0f, 0.0f, 0.0f},
                Vector3{size.x, size.y, 1.0f}} {}
