#include "scene/SceneRegistry.hpp"

std::unordered_map<std::string, std::unique_ptr<Scene>> scenes;
Scene* currentScene = nullptr;

// OnSceneExit runs while the old scene is still current, OnSceneEnter once the new one is; either
// scene may be null.
void ChangeScene(Scene* next) {
    Scene* old = currentScene;
    if (old) old->OnSceneExit(next);
    currentScene = next;
    if (next) next->OnSceneEnter(old);
}

Scene* FindScene(const std::string& name) {
    auto it = scenes.find(name);
    return it == scenes.end() ? nullptr : it->second.get();
}
