// A small rasteriser that turns a view's frame into pixels, so people and tests
// can look at a view without the editor's renderer: layers in order with their
// clip, offsets and scroll placement; rounded rectangles filled or outlined;
// lines; texts as faint boxes of their measured size; pictures from the view;
// the game picture a frame places as an opaque magenta fill after the layers
// it goes behind. It shows layout, not the final look.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "editor/capi/tvu.h"

namespace tavlo_view {

// An opaque picture, rows top to bottom, pixels 0xRRGGBBAA.
struct Canvas {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;

  uint32_t at(uint32_t x, uint32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The view's picture of an id (TVU_CMD_PIXELS), or null.
using PixelsLookup = std::function<const TVUPixels*(uint32_t id)>;

// What stands for the game picture.
inline constexpr uint32_t kGameFill = 0xFF00FFFFu;

// Texts are drawn as boxes at this share of their colour's alpha.
inline constexpr float kTextAlpha = 0.35f;

// Draws the frame over its background at `scale` pixels per point into a canvas
// of the given size in pixels.
Canvas rasterise(const TVUFrame& frame, uint32_t widthPixels, uint32_t heightPixels, float scale,
                 const PixelsLookup& lookup);

}  // namespace tavlo_view
