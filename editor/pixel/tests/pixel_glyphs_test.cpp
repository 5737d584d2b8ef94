// The pixel glyphs: every icon draws inside its square; other numbers draw nothing.
#include <gtest/gtest.h>

#include "editor/pixel/pixel_glyphs.h"

namespace tvu::pixel {
namespace {

TEST(PixelGlyphs, EachIconDrawsInsideItsSquare) {
  CommandBuffer cb;
  cb.init(nullptr);
  constexpr float kX = 100;
  constexpr float kY = 50;
  constexpr float kSize = 32;
  for (uint32_t glyph = 0; glyph < kGlyphCount; ++glyph) {
    cb.clear();
    drawGlyph(cb, glyph, kX, kY, kSize, 0x112233FF);
    ASSERT_GT(cb.count, 0u) << glyph;
    for (uint32_t i = 0; i < cb.count; ++i) {
      const TVUCommand& c = cb.commands[i];
      // A line's round ends reach half its width past its points.
      const float slack = c.kind == TVU_CMD_LINE ? c.radius / 2 : 0;
      for (float x : {c.x0, c.x1}) {
        EXPECT_GE(x - slack, kX - kSize / 2) << glyph;
        EXPECT_LE(x + slack, kX + kSize / 2) << glyph;
      }
      for (float y : {c.y0, c.y1}) {
        EXPECT_GE(y - slack, kY - kSize / 2) << glyph;
        EXPECT_LE(y + slack, kY + kSize / 2) << glyph;
      }
      EXPECT_EQ(c.color, 0x112233FFu);
    }
  }
  for (uint32_t outside : {kGlyphCount, 99u}) {
    cb.clear();
    drawGlyph(cb, outside, kX, kY, kSize, 0x112233FF);
    EXPECT_EQ(cb.count, 0u);
  }
  cb.clear();
  drawGlyph(cb, kGlyphEye, kX, kY, 0, 0x112233FF);
  EXPECT_EQ(cb.count, 0u);
  cb.destroy();
}

}  // namespace
}  // namespace tvu::pixel
