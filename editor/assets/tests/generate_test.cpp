// Whole lists into coloured sheets: styles that cannot fill a list, palettes,
// the composite tileset, PNG bytes and hashes.
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <set>

#include "editor/assets/art_generate.h"
#include "editor/assets/house.h"
#include "editor/assets/tests/art_test_lists.h"

namespace tvu::art {
namespace {

// Runs role lists through generate and generateIndexed, then follows the results through palette
// colours to PNG bytes and their hashes. generate either fills the output with one image per role
// or returns false and leaves it empty, so several tests put stale images in the vector first to
// show that it is cleared. The PNG tests decode with stb_image to check the encoder independently
// of the drawing code.
TEST(Generate, AnEmptyListGivesNoImagesInEveryStyle) {
  std::vector<Image> images(1);
  for (uint32_t style = 0; style < kStyleCount; ++style) {
    EXPECT_TRUE(generate({}, style, "tavlo16", 4, &images)) << style;
    EXPECT_TRUE(images.empty());
  }
  images.resize(1);
  EXPECT_FALSE(generate({}, kStyleCount, "tavlo16", 4, &images));
  EXPECT_TRUE(images.empty());
}

TEST(Generate, PixelStylesNeedHousePicturesAndFailWhole) {
  const std::vector<Role> knight = listOf(R"([{"role":"knight","kind":"character"}])");
  std::vector<Image> images(2);
  EXPECT_FALSE(generate(knight, kPixel, nullptr, 4, &images));
  EXPECT_TRUE(images.empty());
  // Flat draws from shapes and needs no house picture, so the list that pixel refused now works,
  // with a null palette name as well.
  ASSERT_TRUE(generate(knight, kFlat, nullptr, 4, &images));
  ASSERT_EQ(images.size(), 1U);
  EXPECT_EQ(images[0].w, 16);
  EXPECT_EQ(images[0].h, 16);
  EXPECT_EQ(images[0].role, "knight");
  // Without a file in the list, the name is the role's name plus .png.
  EXPECT_EQ(images[0].file, "knight.png");

  // One role without a picture spoils the whole list, even after good ones.
  const std::vector<Role> mixed = listOf(R"([{"role":"coin"},{"role":"knight","kind":"character"}])");
  images.resize(3);
  EXPECT_FALSE(generate(mixed, kOneBit, nullptr, 4, &images));
  EXPECT_TRUE(images.empty());
  Indexed drawn;
  EXPECT_FALSE(generateIndexed(mixed[1], kPixel, nullptr, 4, &drawn));
  // The coin can be drawn, so this failure comes from the style number alone.
  EXPECT_FALSE(generateIndexed(mixed[0], kStyleCount, nullptr, 4, &drawn));
}

std::set<uint32_t> coloursOf(const std::vector<Image>& images) {
  std::set<uint32_t> colours;
  for (const Image& image : images) colours.insert(image.rgba.begin(), image.rgba.end());
  return colours;
}

TEST(Generate, PalettesColourTheRoles) {
  const std::vector<Role> roles = listOf(R"([{"role":"hero"},{"role":"coin"},{"role":"ground"},{"role":"slime"}])");
  std::vector<Image> asked, plain;
  ASSERT_TRUE(generate(roles, kPlaceholders, "gameboy", 4, &asked));
  ASSERT_TRUE(generate(roles, kPlaceholders, "tavlo16", 4, &plain));
  ASSERT_EQ(asked.size(), plain.size());
  // Placeholders ignore the palette asked for: gameboy and tavlo16 give equal pixels.
  for (size_t i = 0; i < asked.size(); ++i) EXPECT_EQ(asked[i].rgba, plain[i].rgba);

  // The word 0 is the transparent pixel, which no palette lists.
  std::set<uint32_t> allowed = {0};
  // Table colours are 24-bit RGB; the shift makes room for full alpha, so 0x112233 becomes
  // 0x112233FF.
  for (uint32_t c : roleTable("gameboy").colours) allowed.insert((c << 8) | 0xFF);
  std::vector<Image> gameboy;
  ASSERT_TRUE(generate(roles, kGenerated, "gameboy", 4, &gameboy));
  const std::set<uint32_t> used = coloursOf(gameboy);
  for (uint32_t c : used) EXPECT_EQ(allowed.count(c), 1U) << std::hex << c;
  // Three or more different words mean at least two palette colours besides transparent, so a
  // blank or one-colour result fails.
  EXPECT_GT(used.size(), 2U);
  // An unknown name falls back to the house table.
  std::vector<Image> unknown, house;
  ASSERT_TRUE(generate(roles, kGenerated, "no-such", 4, &unknown));
  ASSERT_TRUE(generate(roles, kGenerated, "tavlo16", 4, &house));
  EXPECT_EQ(unknown[0].rgba, house[0].rgba);
}

TEST(Generate, TheCompositeTilesetHoldsTheGroundSetInItsCorner) {
  const Role tiles = roleOf(R"([{"role":"tiles","set":"tavlo-tiles"}])");
  for (uint32_t style : {kPixel, kGenerated, kFlat}) {
    Indexed composite, ground;
    ASSERT_TRUE(generateIndexed(tiles, style, "tavlo16", 4, &composite));
    // 128 by 80 is 8 by 5 cells of 16 pixels; the ground set fills the 4 by 4 cells at the top
    // left.
    EXPECT_EQ(composite.w, 128);
    EXPECT_EQ(composite.h, 80);
    Role alone = roleOfHouseEntry(*houseSheet("ground"));
    // Flat recolours figures against their backdrop, so both drawings need the same one before
    // their pixels can be compared.
    alone.backdrop = tiles.backdrop;
    ASSERT_TRUE(generateIndexed(alone, style, "tavlo16", 4, &ground));
    ASSERT_EQ(ground.w, 64);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) ASSERT_EQ(composite.at(x, y), ground.at(x, y)) << style << ":" << x << "," << y;
    }
  }
}

TEST(Generate, TheSameListStyleAndSeedGiveTheSameBytes) {
  const std::vector<Role> roles = listOf(R"([{"role":"hero"},{"role":"bats","set":"bat"},{"role":"coin"},{"role":"ground"}])");
  // The loop includes the styles that need house pictures, so a role without one would fail the
  // list here.
  for (uint32_t style = 0; style < kStyleCount; ++style) {
    std::vector<Image> a, b;
    ASSERT_TRUE(generate(roles, style, "tavlo16", 2026, &a));
    ASSERT_TRUE(generate(roles, style, "tavlo16", 2026, &b));
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(png(a[i]), png(b[i])) << style << " " << i;
  }
}

TEST(ArtPng, EncodesRgbaThatDecodesBack) {
  // The half-transparent red checks that colour is stored unmultiplied: its FF must come back
  // beside alpha 80.
  const std::vector<uint32_t> rgba = {0xFF000080, 0x00FF00FF, 0x0000FFFF, 0, 0x12345678, 0xFFFFFFFF};
  const std::vector<uint8_t> bytes = pngRgba(rgba, 3, 2);
  ASSERT_GT(bytes.size(), 8U);
  int w = 0, h = 0, channels = 0;
  // Four channels are requested for the pixels, while channels reports what the file itself holds,
  // so 4 proves that alpha was stored.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(channels, 4);
  for (size_t i = 0; i < rgba.size(); ++i) {
    // Red is the highest byte: 12 34 56 78 becomes 0x12345678. Each byte is widened before its
    // shift because a promoted int would overflow at 24 bits for values from 128 up.
    const uint32_t word = (uint32_t{pixels[4 * i]} << 24) | (uint32_t{pixels[4 * i + 1]} << 16) |
                          (uint32_t{pixels[4 * i + 2]} << 8) | pixels[4 * i + 3];
    EXPECT_EQ(word, rgba[i]) << i;
  }
  stbi_image_free(pixels);
  // Missing words count as transparent.
  EXPECT_EQ(pngRgba({0xFF000080, 0x00FF00FF}, 3, 2), pngRgba({0xFF000080, 0x00FF00FF, 0, 0, 0, 0}, 3, 2));
  EXPECT_TRUE(pngRgba(rgba, -1, 2).empty());
  // At 4 bytes a pixel this row would take 2^32 bytes, more than a 32-bit size can hold.
  EXPECT_TRUE(pngRgba(rgba, 1 << 30, 1).empty());
}

TEST(ArtPng, TheEncodersProcessWideSettingsKeepTheirDefaults) {
  std::vector<Image> images;
  ASSERT_TRUE(generate(listOf(R"([{"role":"coin"}])"), kPixel, nullptr, 4, &images));
  (void)png(images[0]);
  // These are globals of stb_image_write, so a value changed by png and left behind would alter
  // other PNG writing in the process.
  EXPECT_EQ(stbi_write_png_compression_level, 8);
  EXPECT_EQ(stbi_write_force_png_filter, -1);
}

TEST(ArtPng, HashesNameTheBytes) {
  EXPECT_EQ(hashOf({}), "sha256:e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // Art records store this whole string, prefix included, so a change in its form would make files
  // recorded earlier read as edited.
  EXPECT_EQ(hashOf({'a', 'b', 'c'}), "sha256:ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace tvu::art
