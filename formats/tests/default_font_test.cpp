// The built-in font reads as a font description and its atlas holds the glyph
// pictures exactly where the description says.
#include "formats/default_font.h"

#include <gtest/gtest.h>

#include "formats/font_data.h"
#include "formats/tests/exact_text.h"

namespace tvu {
namespace {

// Tests the alpha byte, the fourth of each RGBA pixel. With a side of 128, pixel (1, 2) is at (2 *
// 128 + 1) * 4 + 3 = 1031. The index is unchecked, so x and y must lie inside the atlas.
bool inked(const std::vector<std::uint8_t>& atlas, int x, int y) {
  return atlas[(static_cast<std::size_t>(y) * kDefaultFontAtlasSize + x) * 4 + 3] != 0;
}

TEST(DefaultFont, ReadsAsAFontDescription) {
  const testing::ExactText text(defaultFontDescription());
  JsonCursor cursor = text.cursor();
  const FontData font = readFontData(cursor);
  EXPECT_EQ(font.name, "_default");
  EXPECT_EQ(font.source, "builtin");
  EXPECT_EQ(font.size, 8);
  EXPECT_EQ(font.lineHeight, 10);
  EXPECT_EQ(font.baseline, 8);
  EXPECT_EQ(font.atlasWidth, 128);
  EXPECT_EQ(font.atlasHeight, 128);
  ASSERT_EQ(font.glyphs.size(), 95u);
  for (std::uint32_t c = kDefaultFontFirstChar; c <= kDefaultFontLastChar; ++c) {
    SCOPED_TRACE(c);
    // Stops the test before at() would throw for a missing glyph.
    ASSERT_TRUE(font.glyphs.contains(c));
    const FontData::Glyph& g = font.glyphs.at(c);
    EXPECT_EQ(g.advance, 5);
    // The right edge is exclusive, so a sum equal to the width still fits: x 123 with w 5 ends at
    // 128.
    EXPECT_LE(g.x + g.w, font.atlasWidth);
    EXPECT_LE(g.y + g.h, font.atlasHeight);
    EXPECT_LE(g.yoff + g.h, font.baseline);
  }
}

TEST(DefaultFont, AtlasInkLiesInsideTheGlyphs) {
  const testing::ExactText text(defaultFontDescription());
  JsonCursor cursor = text.cursor();
  const FontData font = readFontData(cursor);
  const std::vector<std::uint8_t> atlas = defaultFontAtlasRgba();
  // Must hold before inked() is called, since a smaller atlas would be read past its end.
  ASSERT_EQ(atlas.size(), 128u * 128u * 4u);

  // One flag per pixel, set for each glyph's rectangle whether inked or not, for the sweep below
  // to consult.
  std::vector<bool> covered(128 * 128, false);
  for (const auto& [c, g] : font.glyphs) {
    int ink = 0;
    for (int y = g.y; y < g.y + g.h; ++y) {
      for (int x = g.x; x < g.x + g.w; ++x) {
        covered[y * 128 + x] = true;
        ink += inked(atlas, x, y);
      }
    }
    // Every character but the space shows something.
    EXPECT_EQ(ink > 0, c != ' ') << "character " << c;
  }
  // Looks for ink that belongs to no glyph. The assertion ends the test at the first stray pixel
  // instead of reporting up to 16384 of them.
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      if (!covered[y * 128 + x]) {
        ASSERT_FALSE(inked(atlas, x, y)) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace tvu
