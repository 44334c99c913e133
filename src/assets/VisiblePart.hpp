// The part of a picture that shows anything. A cloud is mostly see-through: drawing only
// the part that shows paints the same pixels for a third of the work on a software renderer.
#pragma once

#include <raylib.h>

// The smallest rectangle of texels that holds every texel with any opacity, grown by one
// see-through texel on each side where the picture has one, so filtering at its edges reads
// exactly what the whole picture gives there. A picture that is not plain 8-bit RGBA, or that
// shows nothing, gives its whole area.
Rectangle VisiblePart(const Image& image);
