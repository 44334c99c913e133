// A scene owns two named collections: game objects in world coordinates, drawn through
// the camera, and UI elements in screen pixels, drawn over the world. The main loop
// forwards input, updates and drawing to the current scene.
#pragma once

#include <raylib.h>

#include <memory>
#include <string>

#include "assets/Assets.hpp"
#include "assets/Palette.hpp"
#include "scene/GameObject.hpp"
#include "scene/NamedMap.hpp"
#include "scene/UIElement.hpp"

// Every scene of the game clears its world to this sky blue.
inline constexpr Color kSkyColor = palette::kSky;

class Scene {
public:
    explicit Scene(DefaultData& data);
    virtual ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    virtual void OnSceneEnter(Scene* previous);  // starts the scene's music
    virtual void OnSceneExit(Scene* next);       // stops it, which rewinds it
    virtual void OnMouseClick(Vector2 position);
    virtual void OnMouseMove(Vector2 position);
    virtual void Update();
    virtual void DrawWorld();
    virtual void DrawUI();
    // Asked once a frame before anything moves. A scene that stands still this frame gets
    // no update, and the camera and the clouds wait with it; it is still drawn.
    virtual void UpdatePause() {}
    virtual bool StandsStill() const { return false; }
    // A screen taking a new binding hears every key: M and F11 then bind, not mute or fill
    // the screen.
    virtual bool TakingEveryKey() const { return false; }

    // Removing takes the owner out of the map before the object is destroyed, so a
    // destructor that looks things up in the map finds it consistent.
    void RemoveGameObject(const std::string& name);
    void RemoveUIElement(const std::string& name);
    void ClearGameObjects();
    void ClearUIElements();

    // Registers an element or object under a unique name; the scene owns it from now on.
    template <class T>
    T* AddUIElement(const std::string& name, std::unique_ptr<T> element);
    template <class T>
    T* AddGameObject(const std::string& name, std::unique_ptr<T> object);

    // Lookups never create entries: an absent name (or another type) gives null.
    template <class T = UIElement>
    T* FindUIElement(const std::string& name) const;
    template <class T = GameObject>
    T* FindGameObject(const std::string& name) const;

    DefaultData* defaultData;
    Music music{};  // the scene's own music; zeroed (no music) unless someone sets it
    Color clearColor{};
    // Walked (updated, clicked, drawn at equal layers) in the order the names were added.
    NamedMap<UIElement> uiElements;
    NamedMap<GameObject> gameObjects;

protected:
    // Set while a pass walks the map: adding to or removing from it then is a bug.
    bool walkingUIElements = false;
    bool walkingGameObjects = false;

private:
    void AddChecked(bool walking, bool exists, const std::string& name) const;
};

template <class T>
T* Scene::AddUIElement(const std::string& name, std::unique_ptr<T> element) {
    AddChecked(walkingUIElements, uiElements.count(name) > 0, name);
    T* raw = element.get();
    uiElements[name] = std::move(element);
    return raw;
}

template <class T>
T* Scene::AddGameObject(const std::string& name, std::unique_ptr<T> object) {
    AddChecked(walkingGameObjects, gameObjects.count(name) > 0, name);
    T* raw = object.get();
    gameObjects[name] = std::move(object);
    return raw;
}

template <class T>
T* Scene::FindUIElement(const std::string& name) const {
    auto it = uiElements.find(name);
    return it == uiElements.end() ? nullptr : dynamic_cast<T*>(it->second.get());
}

template <class T>
T* Scene::FindGameObject(const std::string& name) const {
    auto it = gameObjects.find(name);
    return it == gameObjects.end() ? nullptr : dynamic_cast<T*>(it->second.get());
}
