// tvu::pixel::Selection: the selected pixels of a sprite, a byte per pixel with
// the bounding box beside it. Operations never change a mask in place, so undo
// steps may share old masks and equality can first compare identity.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/pixel/pixel_image.h"

namespace tvu::pixel {

using Mask = std::shared_ptr<std::vector<uint8_t>>;

struct Selection {
  Mask mask;  // 1 selected, 0 not; null: nothing selected
  int32_t width = 0;
  int32_t height = 0;
  IRect box;  // of the selected pixels

  // `rect` clipped to the picture; empty when nothing of it is inside.
  static Selection rect(const IRect& rect, int32_t width, int32_t height);
  bool empty() const { return !mask || box.empty(); }
  bool isRect() const;
  // Whether the pixel is selected; false outside the mask or without one.
  bool contains(int32_t x, int32_t y) const {
    if (!mask || x < 0 || y < 0 || x >= width || y >= height) return false;
    return (*mask)[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] != 0;
  }
  // Drops the mask when no byte is set.
  void recomputeBox();
  // A selection made for another picture size replaces an empty one whole and
  // is taken whole in place of this one otherwise.
  void add(const Selection& other);
  // Nothing when either is empty or the sizes differ.
  void subtract(const Selection& other);
  // Everything selected unless this selection is not empty and of that size.
  void invert(int32_t width, int32_t height);
  bool operator==(const Selection& other) const;
};

}  // namespace tvu::pixel
