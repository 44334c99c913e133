// The labels, colour panels and pictures that fade, pulse, slide and pop: the static
// elements with the animation clock and callable added. They draw exactly like their bases.
#pragma once

#include <raylib.h>

#include <string>

#include "ui/Animation.hpp"
#include "ui/Label.hpp"
#include "ui/SolidColor.hpp"
#include "ui/TextureImage.hpp"

class AnimatedLabel : public Animated<Label, AnimatedLabel> {
public:
    AnimatedLabel(Vector2 position, std::string text, Font font, int fontSize, Color color,
                  float duration, bool loop, Step animation);

    // A hidden label's clock stands still and resumes where it stopped once shown.
    void Update() override;
};

// Built covering the whole screen (fillScreen true): the game's flashes and backgrounds.
class AnimatedSolidColor : public Animated<SolidColor, AnimatedSolidColor> {
public:
    AnimatedSolidColor(Vector2 position, Vector2 size, Color color, float duration, bool loop,
                       Step animation);
};

class AnimatedTextureImage : public Animated<TextureImage, AnimatedTextureImage> {
public:
    AnimatedTextureImage(Vector2 position, Texture2D texture, Color tint, float duration, bool loop,
                         Step animation);
};
