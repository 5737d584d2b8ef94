// The 16 x 16 tiles that undo and tile operations keep pixels in: a tile's
// rectangle clipped to the picture, and its rows copied out and put back.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/pixel/pixel_image.h"

namespace tvu::pixel {

inline constexpr int32_t kTileSide = 16;

// The tile's rectangle clipped to the picture (empty outside it).
IRect tileRect(const Image& image, int32_t tileX, int32_t tileY);
// The tile's rows, clipped width x clipped height words; empty without pixels.
std::vector<uint32_t> copyTile(const Image& image, const Layer& layer, int32_t tileX, int32_t tileY);
// Copies `words` back when they hold exactly the clipped tile; then the
// layer's version grows and the tile is touched. False when they do not fit.
bool putTile(Image& image, Layer& layer, int32_t tileX, int32_t tileY, const std::vector<uint32_t>& words);

}  // namespace tvu::pixel
