#pragma once
// TrueType font fixtures from a description: vertical metrics, code points
// mapped to square or empty outlines, an optional glyph for the space, and
// full-name records for the Windows and Macintosh platforms.

#include <cstdint>
#include <string>
#include <vector>

namespace tavlo_test {

struct TrueTypeGlyph {
  std::uint32_t codepoint = 0;  // below 0x10000
  bool square = true;           // a filled square half an em a side on the baseline; else no outline
  int advance = 512;            // font units
  bool lonePoint = false;       // instead of either, a damaged outline: one contour of a single off-curve point
};

struct TrueTypeFont {
  int unitsPerEm = 1024;
  int ascent = 768;
  int descent = -256;
  int lineGap = 0;
  int missingAdvance = 600;  // of glyph 0, the missing-glyph square
  std::vector<TrueTypeGlyph> glyphs;  // code points in any order; glyph 32 only when listed
  bool windowsName = true;            // a platform-3 full name of `windowsNameBytes`
  std::vector<std::uint8_t> windowsNameBytes{0, 'T', 0, 'e', 0, 's', 0, 't'};  // UTF-16 big-endian
  std::string macName;  // a platform-1 full name when not empty
};

std::vector<std::uint8_t> writeTrueType(const TrueTypeFont& font);

}  // namespace tavlo_test
