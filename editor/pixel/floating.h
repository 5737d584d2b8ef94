// tvu::pixel::Floating: a paste lifted above the picture until it is dropped in.
#pragma once

#include <cstdint>

#include "editor/picture/png_codec.h"

namespace tvu::pixel {

struct Floating {
  Pixels pixels;  // null: no floating paste
  int32_t width = 0;
  int32_t height = 0;
  int32_t x = 0;  // top-left, in picture pixels
  int32_t y = 0;

  // The very same buffer at the same size and place.
  bool operator==(const Floating& other) const {
    return pixels == other.pixels && width == other.width && height == other.height && x == other.x && y == other.y;
  }
};

}  // namespace tvu::pixel
