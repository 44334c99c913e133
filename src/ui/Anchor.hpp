// The anchor rule every UI element places itself by: the drawn rectangle of a given size
// starts at position - origin * size, so with the default origin (0.5, 0.5) an element
// is centred on its position.
#pragma once

#include <raylib.h>

#include "scene/UIElement.hpp"

inline Vector2 AnchoredTopLeft(const UIElement& element, Vector2 size) {
    return Vector2{element.transform.translation.x - element.origin.x * size.x,
                   element.transform.translation.y - element.origin.y * size.y};
}
