// Greyscale glyph bitmaps: FreeType, unhinted and without embedded bitmaps, at a
// size in pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/fonts/font_face.h"

namespace tavlo_fonts {

// One byte of coverage per pixel, rows top first; the box is in pixels from the
// pen's point, y up: its left column and its bottom row.
struct GlyphBitmap {
  int left = 0;
  int bottom = 0;
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> pixels;  // width x rows
};

// False when FreeType cannot load or render the glyph.
bool rasteriseGlyph(const Face& face, std::uint16_t glyph, double pixelSize, GlyphBitmap& out);

}  // namespace tavlo_fonts
