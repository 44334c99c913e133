// One overview picture of every texture on a checkerboard, labelled with its file name
// and size, for reviewing the art at a glance. Small sprites are also shown four times
// enlarged.
#pragma once

#include <vector>

#include "Canvas.hpp"
#include "PixelFont.hpp"
#include "Textures.hpp"

Canvas MakeContactSheet(const std::vector<TextureAsset>& textures, const PixelFont& font);
