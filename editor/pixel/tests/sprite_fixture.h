// Small helpers the sprite document's tests share: a blank document, direct
// access to a layer's words, and the set of pixels a layer has drawn.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "editor/picture/png_codec.h"
#include "editor/pixel/sprite_doc.h"

namespace tvu::pixel::testing {

using Points = std::set<std::pair<int32_t, int32_t>>;

inline constexpr uint32_t kRed = 0xFF0000FFu;
inline constexpr uint32_t kGreen = 0x00FF00FFu;
inline constexpr uint32_t kBlue = 0x0000FFFFu;

// The side of the square pictures the undo and operation tests draw on.
inline constexpr int32_t kSide = 20;

// A picture of the size in one colour, as PNG bytes.
inline std::vector<uint8_t> pngOf(int32_t w, int32_t h, uint32_t colour = 0) {
  std::vector<uint32_t> words(static_cast<size_t>(w) * static_cast<size_t>(h), colour);
  return encodePng(words.data(), w, h);
}

inline SpriteDoc blankDoc(int32_t width, int32_t height) {
  SpriteDoc doc;
  doc.blank(width, height);
  return doc;
}

// A word of a layer (the active one by default), written without undo.
inline uint32_t& wordAt(SpriteDoc& doc, int32_t x, int32_t y, int32_t layer = -1) {
  const size_t index = static_cast<size_t>(layer < 0 ? doc.image.active : layer);
  return (*doc.image.layers[index].pixels)[static_cast<size_t>(y) * static_cast<size_t>(doc.image.width) + x];
}

// Fills a rectangle of the active layer directly and brings the composite up to date.
inline void paintRect(SpriteDoc& doc, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
  for (int32_t y = y0; y < y1; ++y) {
    for (int32_t x = x0; x < x1; ++x) wordAt(doc, x, y) = colour;
  }
  doc.image.touch(doc.image.bounds());
  doc.changed();
}

// The pixels of a layer whose word is not 0.
inline Points drawnPoints(SpriteDoc& doc, int32_t layer = -1) {
  Points points;
  for (int32_t y = 0; y < doc.image.height; ++y) {
    for (int32_t x = 0; x < doc.image.width; ++x) {
      if (wordAt(doc, x, y, layer) != 0) points.insert({x, y});
    }
  }
  return points;
}

// The words of a PNG the document wrote.
inline std::vector<uint32_t> pngWords(const std::vector<uint8_t>& png, int32_t* width = nullptr, int32_t* height = nullptr) {
  Pixels pixels;
  int32_t w = 0;
  int32_t h = 0;
  if (!decodePng(png.data(), png.size(), &pixels, &w, &h)) return {};
  if (width) *width = w;
  if (height) *height = h;
  return *pixels;
}

}  // namespace tvu::pixel::testing
