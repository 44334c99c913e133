#include "scene/Scene.hpp"

#include <algorithm>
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

}  // namespace

Scene::Scene(DefaultData& data) : defaultData(&data) {}

Scene::~Scene() {
    ClearGameObjects();
    uiElements.clear();
}

void Scene::OnSceneEnter(Scene* /*previous*/) {
    if (IsMusicValid(music)) PlayMusicStream(music);
}

void Scene::OnSceneExit(Scene* /*next*/) {
    if (IsMusicValid(music)) StopMusicStream(music);
}

void Scene::OnMouseClick(Vector2 position) {
    for (auto& [name, element] : uiElements) element->OnMouseClick(position);
}

void Scene::OnMouseMove(Vector2 position) {
    for (auto& [name, element] : uiElements) element->OnMouseMove(position);
}

void Scene::Update() {
    if (IsMusicValid(music)) UpdateMusicStream(music);
    for (auto& [name, element] : uiElements) element->Update();
    for (auto& [name, object] : gameObjects) object->Update();
}

void Scene::DrawWorld() {
    ClearBackground(clearColor);
    DrawInLayerOrder(gameObjects);
}

void Scene::DrawUI() {
    DrawInLayerOrder(uiElements);
}

void Scene::ClearGameObjects() {
    gameObjects.clear();
}
