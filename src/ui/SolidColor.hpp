// A filled rectangle on the screen, or the whole 1280 x 720 frame: the backgrounds and flashes
// that fade in and out.
#pragma once

#include <raylib.h>

#include "scene/UIElement.hpp"

class SolidColor : public UIElement {
public:
    SolidColor(Vector2 position, Vector2 size, Color color);

    void Draw() override;

    Color color;  // fades write its alpha
    Vector2 size;
    bool fillScreen = false;  // when true, position, size and origin play no part
};
