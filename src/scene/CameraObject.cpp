#include "scene/CameraObject.hpp"

#include <cmath>

#include "maths/SimMath.hpp"
#include "scene/Frame.hpp"

namespace {

constexpr float kShakeDecayPerTick = 0.9f;
constexpr float kShakeSnapBelow = 0.01f;
constexpr double kShakeTurnRate = 50.0;  // radians per second of the circular wobble
constexpr float kZoomRetainedPerTick =
    0.99f;  // 1 % of the gap to the wanted zoom closes per 1/60 s

}  // namespace

CameraObject::CameraObject() : GameObject(kScreenCentre, Vector2{1.0f, 1.0f}) {}

void CameraObject::DecayShake(float k) {
    if (shakeAmount < kShakeSnapBelow) {
        shakeAmount = 0.0f;
    } else {
        shakeAmount *= simmath::Pow(kShakeDecayPerTick, k);
    }
}

void CameraObject::Update() {
    const float k = FrameFactor();
    if (followTarget) transform.translation = *followTarget;
    DecayShake(k);

    // A circular wobble rather than random jitter: it stays smooth at any frame rate.
    const float phase = static_cast<float>(GetTime() * kShakeTurnRate);
    camera.target.x = transform.translation.x + simmath::Sin(phase) * shakeAmount;
    camera.target.y = transform.translation.y + simmath::Cos(phase) * shakeAmount;
    camera.offset = Vector2{kScreenCentre.x + screenOffset.x, kScreenCentre.y + screenOffset.y};
    camera.rotation = transform.rotation.z;
    camera.zoom += (targetZoom - camera.zoom) * (1.0f - simmath::Pow(kZoomRetainedPerTick, k));
}
