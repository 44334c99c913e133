// A picture stretched into a rectangle on the screen: logos, the flare and life icons,
// the control hint.
#pragma once

#include <raylib.h>

#include "scene/UIElement.hpp"

class TextureImage : public UIElement {
public:
    // Starts at the texture's own size; callers usually set `size` afterwards, often to
    // (aspectRatio * h, h) to keep the picture's proportions at height h.
    TextureImage(Vector2 position, Texture2D texture, Color tint);

    void Draw() override;

    Texture2D texture;  // a handle copy: the asset registry unloads it
    Vector2 size;
    Color tint;
    // Width over height; not a number for a texture that failed to load (0 x 0).
    float aspectRatio;
};
