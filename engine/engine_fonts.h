// A bitmap font as the Engine keeps it for drawing texts: the atlas texture, the
// line metrics and the glyph table from the font's description.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "formats/font_data.h"

struct TvFont {
  std::uint64_t nameId = 0;
  std::uint32_t texture = 0;  // the atlas's handle; 0 when the description or atlas was missing
  std::uint16_t lineHeight = 0;
  std::uint16_t baseline = 0;
  std::unordered_map<std::uint32_t, tvu::FontData::Glyph> glyphs;  // by code point
};
