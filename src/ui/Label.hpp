// A line or block of text on the screen, with an optional drop shadow: titles, the
// credits text, score lines and the messages of the heads-up display.
#pragma once

#include <raylib.h>

#include <string>

#include "scene/UIElement.hpp"

class Label : public UIElement {
public:
    Label(Vector2 position, std::string text, Font font, int fontSize, Color color);

    void Draw() override;
    // Where the text stands with its font size and text as they are now, its shadow aside.
    Rectangle Bounds() const;

    std::string text;  // may hold line breaks; a block is anchored as a whole
    Color color;
    Font font;  // a handle copy: the asset registry owns the glyphs
    int fontSize = 20;
    bool shadowEnabled = false;
    Color shadowColor{0, 0, 0, 255};
    float shadowOffset = 2.0f;  // pixels straight down; the shadow never moves sideways
};
