// The guard in front of stb_truetype, which trusts every offset in a font file:
// a font passes only when every table and structure stb will read lies inside
// the file, so a damaged or hostile file is refused instead of read out of bounds.
#pragma once

#include <cstdint>

namespace tvu::font {

struct CheckedFont {
  uint32_t offset = 0;     // of the font's table directory (the first font of a collection)
  int32_t glyphCount = 0;  // glyph indices at or above this have no outline or metrics
};

bool checkFont(const uint8_t* data, uint64_t length, CheckedFont* out);

}  // namespace tvu::font
