/*
 * Publishes the input first, so everything stepped afterwards reads this frame's; without a
 * current scene the step ends after the clouds, and the camera stays where it was.
 */
#include "simulation/WorldStep.hpp"

#include <raymath.h>

namespace {

bool PointerMoved(const PlayerInput& input) {
    return !(FloatEquals(input.pointerDelta.x, 0.0f) && FloatEquals(input.pointerDelta.y, 0.0f));
}

}  // namespace

void StepWorld(const World& world, const PlayerInput& input) {
    playerInput = input;
    if (world.clouds) world.clouds->Update();
    if (!world.scene || !world.scene()) return;
    if (input.pointerPressed) world.scene()->OnMouseClick(input.pointer);
    if (PointerMoved(input)) world.scene()->OnMouseMove(input.pointer);
    world.scene()->Update();
    if (world.camera) world.camera->Update();
}
