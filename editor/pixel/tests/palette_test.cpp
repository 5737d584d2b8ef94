// The built-in palettes, the zoom words and the checkerboard colours.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/picture/palette.h"
#include "editor/pixel/palette_words.h"
#include "editor/pixel/pixel_image.h"

namespace tvu::pixel {
namespace {

TEST(Palettes, OneTableLookedUpByIdOnly) {
  uint32_t count = 0;
  const Palette* rows = palettes(&count);
  ASSERT_EQ(count, 13u);
  EXPECT_STREQ(rows[0].id, "tavlo16");
  EXPECT_EQ(&paletteNamed("tavlo16"), &rows[0]);
  // The match is exact, so "PICO-8" does not find the id "pico8" by its own spelling; it gets
  // there as the fallback, like the other unknown ids and null.
  for (const char* id : {"PICO-8", "", "nope"}) EXPECT_STREQ(paletteNamed(id).id, "pico8") << id;
  EXPECT_STREQ(paletteNamed(nullptr).id, "pico8");
  const Palette& nes = paletteNamed("nes");
  ASSERT_EQ(nes.count, 40u);
  EXPECT_EQ(nes.colours[33], 0xB8F8B8FFu);
  // The same colour at 33 and 39 is intended: a palette may repeat a colour, and its entries keep
  // their places.
  EXPECT_EQ(nes.colours[39], 0xB8F8B8FFu);
  EXPECT_EQ(paletteNamed("gameboy").count, 4u);
  const Palette& grey = paletteNamed("grayscale");
  ASSERT_EQ(grey.count, 16u);
  EXPECT_EQ(grey.colours[1], 0x111111FFu);
  EXPECT_EQ(grey.colours[15], 0xFFFFFFFFu);
  for (uint32_t row = 0; row < count; ++row) {
    // Colours are RRGGBBAA words, so the low byte is the alpha, and it has to be opaque
    // throughout.
    for (uint32_t i = 0; i < rows[row].count; ++i) EXPECT_EQ(rows[row].colours[i] & 0xFFu, 0xFFu) << rows[row].id;
    for (uint32_t other = row + 1; other < count; ++other) EXPECT_STRNE(rows[row].id, rows[other].id);
  }
}

TEST(Palettes, ZoomWordsRoundHalvesAway) {
  // 0.125 is 12.5 percent and gives 13, where rounding halves to even would give 12.
  const std::pair<double, const char*> cases[] = {{4.0, "400 %"}, {0.125, "13 %"}, {1.5, "150 %"}, {0.333, "33 %"}};
  for (const auto& [zoom, words] : cases) EXPECT_EQ(zoomWords(zoom), words) << zoom;
}

TEST(Palettes, CheckColoursBlendThePressedFillOverTheSurface) {
  Theme theme{};
  // The surface has alpha 0, yet the first colour comes out opaque: its alpha is replaced by FF
  // before the blend.
  theme.surface = 0x20304000u;
  theme.fillPressed = 0xFFFFFF80u;
  uint32_t first = 0;
  uint32_t second = 0;
  checkColors(theme, &first, &second);
  EXPECT_EQ(first, 0x203040FFu);
  EXPECT_EQ(second, over(0xFFFFFF80u, 128 / 255.0f, 0x203040FFu));
  EXPECT_NE(second, first);
}

}  // namespace
}  // namespace tvu::pixel
