// The one view of the world. It follows the player's fighter during play, wobbles when
// something violent happens, eases its zoom and lets the play states slide the view.
// Every motion is scaled by k = frame time x 60, so it looks the same at any frame rate.
#pragma once

#include <raylib.h>

#include "scene/Frame.hpp"
#include "scene/GameObject.hpp"

class CameraObject : public GameObject {
public:
    CameraObject();

    void Update() override;

    Camera2D camera{kScreenCentre, Vector2{0.0f, 0.0f}, 0.0f, 0.5f};
    // The translation of the followed object; whoever deletes that object clears this first.
    const Vector3* followTarget = nullptr;
    Vector2 screenOffset{0.0f, 0.0f};  // added to the screen centre to give the view's offset
    float targetZoom = 0.5f;
    float shakeAmount = 0.0f;  // radius of the wobble in world units; decays by itself

private:
    void DecayShake(float k);
};
