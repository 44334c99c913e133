// Pictures are drawn through DrawTexturePro with a (0, 0) pivot, so a non-zero angle
// turns the picture about the top-left corner of its rectangle, not about its anchor.
#include "ui/TextureImage.hpp"

#include "ui/Anchor.hpp"

TextureImage::TextureImage(Vector2 position, Texture2D texture, Color tint)
    : texture(texture),
      size{static_cast<float>(texture.width), static_cast<float>(texture.height)},
      tint(tint),
      aspectRatio(size.x / size.y) {
    transform.translation = Vector3{position.x, position.y, 0.0f};
}

void TextureImage::Draw() {
    if (!visible) return;
    const Rectangle source{0.0f, 0.0f, static_cast<float>(texture.width),
                           static_cast<float>(texture.height)};
    const Vector2 topLeft = AnchoredTopLeft(*this, size);
    const Rectangle dest{topLeft.x, topLeft.y, size.x, size.y};
    DrawTexturePro(texture, source, dest, Vector2{0.0f, 0.0f}, transform.rotation.z, tint);
}
