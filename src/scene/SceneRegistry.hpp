// The three scenes of the game, registered by name at start-up, and the one way to
// switch between them.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "scene/Scene.hpp"

// Owns the scenes from start-up to shutdown; switching never creates or destroys one.
extern std::unordered_map<std::string, std::unique_ptr<Scene>> scenes;
// The scene that receives input, updates and draws; never owned through this pointer.
extern Scene* currentScene;

// Leaves the current scene (its OnSceneExit, music stops) before entering the next one.
void ChangeScene(Scene* next);

// The registered scene of that name, or null; never creates an entry.
Scene* FindScene(const std::string& name);
