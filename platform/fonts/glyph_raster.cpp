// Glyph rendering through FreeType's normal (8-bit anti-aliased) mode.
#include "platform/fonts/glyph_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>

namespace tavlo_fonts {
namespace {

constexpr double kUnitsPerPixel = 64.0;
// A glyph beyond this many pixels tall is not worth a bitmap in any interface.
constexpr double kLargestPixelSize = 8192.0;

}  // namespace

bool rasteriseGlyph(const Face& face, std::uint16_t glyph, double pixelSize, GlyphBitmap& out) {
  out = GlyphBitmap{};
  if (!(pixelSize > 0) || pixelSize > kLargestPixelSize) return false;
  FT_Face ft = face.freetype();
  // At 72 dots per inch a point is a pixel, so the char size is the pixel size.
  const auto size = static_cast<FT_F26Dot6>(std::lround(pixelSize * kUnitsPerPixel));
  if (FT_Set_Char_Size(ft, 0, size, 72, 72) != 0) return false;
  if (FT_Load_Glyph(ft, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
  if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bitmap = ft->glyph->bitmap;
  out.left = ft->glyph->bitmap_left;
  out.width = static_cast<int>(bitmap.width);
  out.rows = static_cast<int>(bitmap.rows);
  out.bottom = ft->glyph->bitmap_top - out.rows;
  out.pixels.assign(static_cast<std::size_t>(out.width) * out.rows, 0);
  for (int y = 0; out.width > 0 && y < out.rows; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    std::memcpy(out.pixels.data() + static_cast<std::size_t>(y) * out.width, row, out.width);
  }
  return true;
}

}  // namespace tavlo_fonts
