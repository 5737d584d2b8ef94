// The pixel core every pixel editor stands on: half-open integer rectangles,
// shared buffers of 0xRRGGBBAA words, the layered picture with its cached
// composite, and the straight-alpha blend that composites it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/picture/blend.h"
#include "editor/picture/png_codec.h"

namespace tvu::pixel {

// The alpha byte of a 0xRRGGBBAA word; a word without it is clear.
inline constexpr uint32_t kAlphaMask = 0xFFu;

struct IRect {
  int32_t x0 = 0;
  int32_t y0 = 0;
  int32_t x1 = 0;
  int32_t y1 = 0;

  bool empty() const { return x1 <= x0 || y1 <= y0; }
  // The smallest rectangle holding both; an empty side yields the other one.
  IRect unite(const IRect& other) const;
  // {0, 0, 0, 0} when they do not overlap.
  IRect intersect(const IRect& other) const;
  bool operator==(const IRect&) const = default;
};

// max(width, 0) x max(height, 0) words of `colour`.
Pixels makePixels(int32_t width, int32_t height, uint32_t colour);
// An independent copy of a present buffer.
Pixels copyPixels(const Pixels& pixels);

struct Layer {
  uint32_t uid = 0;  // never reused within its picture
  std::string name;
  Pixels pixels;     // width x height of the picture; null draws nothing
  bool visible = true;
  float opacity = 1.0f;
  bool locked = false;
  uint32_t version = 1;  // grows with every change of the pixels
};

struct Image {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<Layer> layers;  // bottom first
  int32_t active = 0;         // the layer drawing goes to
  int32_t nextUid = 1;        // only grows, across `reset` too
  std::vector<uint32_t> composite;
  uint32_t generation = 1;  // grows each time `recomposite` repaints
  IRect dirty;              // the part of `composite` out of date

  // One layer of the size holding `pixels` (shared; zeros when null), named
  // `name` or the localised "Background"; composited at once.
  void reset(int32_t width, int32_t height, Pixels pixels, const char* name);
  void recomposite();
  Layer* byUid(uint32_t uid);
  const Layer* byUid(uint32_t uid) const;
  // The active layer's word; 0 outside the picture.
  uint32_t get(int32_t x, int32_t y) const;
  uint32_t composited(int32_t x, int32_t y) const;
  // Marks the part of `rect` inside the picture out of date.
  void touch(const IRect& rect);
  IRect bounds() const { return {0, 0, width, height}; }
  // As a fresh picture: no layers, nextUid 1, generation 1.
  void startFresh();
};

// Repaints `rect` of `out` (rows of `width` words) from the layers, bottom first.
void compositeRect(const std::vector<Layer>& layers, int32_t width, const IRect& rect, uint32_t* out);

// Width times height, a negative side counting as none.
inline size_t areaOf(int32_t width, int32_t height) {
  return static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
}

}  // namespace tvu::pixel
