// The base of everything drawn over the world in screen pixels of the 1280 x 720 frame:
// labels, pictures, colour panels and buttons.
#pragma once

#include <raylib.h>

class UIElement {
public:
    UIElement() = default;
    virtual ~UIElement() = default;

    virtual void Update() {}
    virtual void Draw() {}
    // Every element of the scene receives every click and move; each tests its own bounds.
    virtual void OnMouseClick(Vector2 /*position*/) {}
    virtual void OnMouseMove(Vector2 /*position*/) {}

    // Translation x, y: screen position; rotation z: angle in degrees.
    Transform transform{Vector3{0.0f, 0.0f, 0.0f}, Quaternion{0.0f, 0.0f, 0.0f, 0.0f},
                        Vector3{1.0f, 1.0f, 1.0f}};
    // Anchor as a fraction of the drawn size: the element is drawn from position - origin * size.
    Vector2 origin{0.5f, 0.5f};
    int layer = 0;  // draw order within the scene's UI, ascending; backgrounds use -1
    bool visible = true;
};
