// The menu's one interactive element: a textured rectangle with a centred caption that
// grows while the pointer is over it (or while a gamepad's focus is on it) and, when
// clicked or pressed, runs its action and clicks.
#pragma once

#include <raylib.h>

#include <functional>
#include <string>

#include "scene/UIElement.hpp"

class Button : public UIElement {
public:
    Button(Vector2 position, Vector2 size);

    void Update() override;
    void Draw() override;
    // Clicks and moves reach hidden buttons too; only `enabled` gates them.
    void OnMouseClick(Vector2 point) override;
    void OnMouseMove(Vector2 point) override;
    // A press wherever the pointer is (a gamepad's A on the focused button): the click's
    // look, action and sound.
    void Press();
    // No hover and no press under way, at the size it has at rest: as the menu first
    // showed it, for a menu coming back after its scene was away.
    void ComeToRest();

    bool enabled = true;
    Vector2 size;  // hit area and drawn size before the press: baseSize * currentScale
    Sound clickSound{};
    Color color{255, 255, 255, 255};  // texture tint, or the fill without a valid texture
    Texture2D texture{};              // a handle copy: the asset registry unloads it
    std::string text;
    Color textColor{255, 255, 255, 255};
    Font font{};
    int fontSize = 20;
    std::function<void()> onClick;
    int pressFrames = 10;
    Vector2 baseSize;
    float pressScale = 1.0f;  // an extra factor on the drawn size; the game leaves it at 1
    int pressFrame = -1;      // frames into the press animation; -1 when idle
    float hoverScale = 1.2f;
    float currentScale = 1.0f;
    bool hovered = false;
    float pressMinScale = 0.95f;

private:
    bool Contains(Vector2 point) const;
    float PressFactor() const;
    void DrawCaption(Rectangle area) const;
};
