// One step of the world, the same wherever a world is stepped: the player's own frames, a
// replay watched with R, attract mode's run behind the menu and the verifier's run with no
// window at all.
#pragma once

#include <functional>

#include "effects/Clouds.hpp"
#include "input/PlayerInput.hpp"
#include "scene/CameraObject.hpp"
#include "scene/Scene.hpp"

// What a world is made of. The scene is looked up before each part of the step: a click may
// switch scenes, and the new scene then gets the frame's pointer move and its update.
struct World {
    CloudGenerator* clouds = nullptr;  // not owned; may be none
    CameraObject* camera = nullptr;    // not owned; may be none
    std::function<Scene*()> scene;
};

// The clouds drift; then the scene hears the frame's click and pointer move and updates;
// then the camera follows. `input` becomes the frame's record (playerInput) that everything
// in the step reads; the time is the frame's (FrameTime()).
void StepWorld(const World& world, const PlayerInput& input);
