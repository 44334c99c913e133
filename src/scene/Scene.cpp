#include "scene/Scene.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Draws the map's non-null entries by ascending layer; equal layers keep map order.
template <class Map>
void DrawInLayerOrder(const Map& map) {
    using Entry = typename Map::mapped_type::element_type;
    std::vector<Entry*> order;
    order.reserve(map.size());
    for (const auto& [name, entry] : map) {
        if (entry) order.push_back(entry.get());
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Entry* a, const Entry* b) { return a->layer < b->layer; });
    for (Entry* entry : order) entry->Draw();
}

// A programming error in how the scene's maps are used stops the program with the key at
// fault, in every build: carrying on would walk a map that changed under the walk.
void SceneCheck(bool ok, const char* what, const std::string& name) {
    if (ok) return;
    std::fprintf(stderr, "Scene: %s \"%s\"\n", what, name.c_str());
    std::abort();
}

// Marks a map as being walked for the length of one pass.
class WalkGuard {
public:
    explicit WalkGuard(bool& flag) : flag(flag), previous(flag) { flag = true; }
    ~WalkGuard() { flag = previous; }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

private:
    bool& flag;
    bool previous;
};

// The owner leaves the map first; the object dies after, with the map already consistent.
template <class Map>
void RemoveEntry(Map& map, const std::string& name) {
    auto it = map.find(name);
    if (it == map.end()) return;
    auto owner = std::move(it->second);
    map.erase(it);
    owner.reset();
}

template <class Map>
void ClearOneByOne(Map& map) {
    while (!map.empty()) RemoveEntry(map, map.begin()->first);
}

}  // namespace

Scene::Scene(DefaultData& data) : defaultData(&data) {}

Scene::~Scene() {
    ClearGameObjects();
    ClearUIElements();
}

void Scene::AddChecked(bool walking, bool exists, const std::string& name) const {
    SceneCheck(!walking, "added to a map while a pass walks it:", name);
    SceneCheck(!exists, "added under a name already taken:", name);
}

void Scene::OnSceneEnter(Scene* /*previous*/) {
    if (IsMusicValid(music)) PlayMusicStream(music);
}

void Scene::OnSceneExit(Scene* /*next*/) {
    if (IsMusicValid(music)) StopMusicStream(music);
}

void Scene::OnMouseClick(Vector2 position) {
    WalkGuard walking(walkingUIElements);
    for (auto& [name, element] : uiElements) element->OnMouseClick(position);
}

void Scene::OnMouseMove(Vector2 position) {
    WalkGuard walking(walkingUIElements);
    for (auto& [name, element] : uiElements) element->OnMouseMove(position);
}

void Scene::Update() {
    if (IsMusicValid(music)) UpdateMusicStream(music);
    {
        WalkGuard walking(walkingUIElements);
        for (auto& [name, element] : uiElements) element->Update();
    }
    WalkGuard walking(walkingGameObjects);
    for (auto& [name, object] : gameObjects) object->Update();
}

void Scene::DrawWorld() {
    ClearBackground(clearColor);
    WalkGuard walking(walkingGameObjects);
    DrawInLayerOrder(gameObjects);
}

void Scene::DrawUI() {
    WalkGuard walking(walkingUIElements);
    DrawInLayerOrder(uiElements);
}

void Scene::RemoveGameObject(const std::string& name) {
    SceneCheck(!walkingGameObjects, "removed from a map while a pass walks it:", name);
    RemoveEntry(gameObjects, name);
}

void Scene::RemoveUIElement(const std::string& name) {
    SceneCheck(!walkingUIElements, "removed from a map while a pass walks it:", name);
    RemoveEntry(uiElements, name);
}

void Scene::ClearGameObjects() {
    SceneCheck(!walkingGameObjects, "cleared while a pass walks it:", "gameObjects");
    ClearOneByOne(gameObjects);
}

void Scene::ClearUIElements() {
    SceneCheck(!walkingUIElements, "cleared while a pass walks it:", "uiElements");
    ClearOneByOne(uiElements);
}
