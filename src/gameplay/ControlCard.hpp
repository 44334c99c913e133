// The intro's controls card for a player who bound keys of their own: the flight actions,
// the start and the pause key, each with what it is bound to, in the control picture's
// place, look, rise and fade. With the default bindings the picture itself is shown.
#pragma once

#include <raylib.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "input/Bindings.hpp"
#include "scene/UIElement.hpp"
#include "ui/TextureImage.hpp"

class ControlCard : public UIElement {
public:
    struct Row {
        std::string action;  // "SPEED UP"
        std::string keys;    // "W", or "A or RB"
    };

    explicit ControlCard(Font font);

    void Draw() override;
    // Stands where the picture stands this frame, as opaque as it is.
    void Follow(const TextureImage& picture);
    // The row of the start key, where a click starts play; empty without rows.
    Rectangle StartRowBounds() const;

    std::vector<Row> rows;
    Font font;                     // a handle copy: the asset registry owns the glyphs
    Vector2 size{640.0f, 400.0f};  // the control picture's size on the screen
    unsigned char alpha = 255;

private:
    void DrawPanel(Vector2 topLeft) const;
    void DrawRows(Vector2 topLeft) const;
    float RowMiddleY(Vector2 topLeft, std::size_t row) const;
    Color Faded(Color color) const;
};

// Built hidden; the intro shows it in place of the picture.
std::unique_ptr<ControlCard> CreateControlCard(Font uiFont);

// The card's rows for what the player bound on the device, top to bottom.
std::vector<ControlCard::Row> ControlCardRows(const Bindings& bindings, Device device);
// True when every action the card lists is bound on the device as the game ships it, so
// the control picture tells the truth.
bool ControlPictureFits(const Bindings& bindings, Device device);
