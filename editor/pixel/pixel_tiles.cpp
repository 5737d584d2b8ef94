// Copying tiles out of a layer and back.
#include "editor/pixel/pixel_tiles.h"

#include <algorithm>

namespace tvu::pixel {

// Copies one square tile of a layer into a list of pixels, row by row, and writes such a list
// back. Both directions take their bounds from tileRect, so a copied tile fits the place it came
// from. Tiles at the right and bottom edges are trimmed to the image, and a tile outside it is
// empty. The corner is computed in 64 bits so that a large tile number cannot wrap back into
// range.
IRect tileRect(const Image& image, int32_t tileX, int32_t tileY) {
  const int64_t x0 = int64_t{tileX} * kTileSide;
  const int64_t y0 = int64_t{tileY} * kTileSide;
  if (x0 < 0 || y0 < 0 || x0 >= image.width || y0 >= image.height) return {};
  return IRect{static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x0) + kTileSide,
               static_cast<int32_t>(y0) + kTileSide}
      .intersect(image.bounds());
}

std::vector<uint32_t> copyTile(const Image& image, const Layer& layer, int32_t tileX, int32_t tileY) {
  const IRect rect = tileRect(image, tileX, tileY);
  std::vector<uint32_t> words;
  if (rect.empty() || !layer.pixels) return words;
  words.reserve(static_cast<size_t>(rect.x1 - rect.x0) * static_cast<size_t>(rect.y1 - rect.y0));
  const uint32_t* source = layer.pixels->data();
  for (int32_t y = rect.y0; y < rect.y1; ++y) {
    const uint32_t* row = source + static_cast<size_t>(y) * static_cast<size_t>(image.width);
    words.insert(words.end(), row + rect.x0, row + rect.x1);
  }
  return words;
}

bool putTile(Image& image, Layer& layer, int32_t tileX, int32_t tileY, const std::vector<uint32_t>& words) {
  const IRect rect = tileRect(image, tileX, tileY);
  const size_t across = static_cast<size_t>(rect.x1 - rect.x0);
  // The count must match the trimmed tile exactly; otherwise nothing is written.
  if (rect.empty() || !layer.pixels || words.size() != across * static_cast<size_t>(rect.y1 - rect.y0)) return false;
  uint32_t* target = layer.pixels->data();
  for (int32_t y = rect.y0; y < rect.y1; ++y) {
    std::copy_n(words.begin() + static_cast<ptrdiff_t>(y - rect.y0) * static_cast<ptrdiff_t>(across), across,
                target + static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(rect.x0));
  }
  // Reached after a completed write, so a refused one leaves the version alone.
  ++layer.version;
  image.touch(rect);
  return true;
}

}  // namespace tvu::pixel
