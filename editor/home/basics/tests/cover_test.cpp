// Covers: the centred 16:9 crop, the width bound, the alpha-weighted filter
// and pictures that are no cover.
#include <gtest/gtest.h>

#include "editor/home/basics/cover_pixels.h"
#include "test-support/png_writer.h"

namespace tvu::home {
namespace {

// Columns of `width`: the first `edge` and the last `edge` blue, the rest red.
std::vector<uint8_t> bandedPng(int width, int height, int edge) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool blue = x < edge || x >= width - edge;
      rgba.insert(rgba.end(), {uint8_t(blue ? 0 : 255), 0, uint8_t(blue ? 255 : 0), 255});
    }
  }
  return tavlo_test::writePng(width, height, rgba);
}

TEST(Cover, CropsAroundTheCentreToSixteenByNine) {
  const std::vector<uint8_t> png = bandedPng(64, 18, 16);  // the middle 32 x 18 is 16:9
  Cover cover;
  ASSERT_TRUE(decodeCover(png.data(), png.size(), &cover));
  EXPECT_EQ(cover.width, 32);
  EXPECT_EQ(cover.height, 18);
  ASSERT_EQ(cover.pixels.size(), 32u * 18u);
  for (uint32_t pixel : cover.pixels) ASSERT_EQ(pixel, 0xFF0000FFu);

  const struct {
    int width, height, coverWidth, coverHeight;
  } sizes[] = {{960, 540, 480, 270}, {500, 1000, 480, 270}, {3000, 10, 18, 10}, {1, 1000, 1, 1}, {5, 1, 2, 1}};
  for (const auto& s : sizes) {
    const std::vector<uint8_t> plain = tavlo_test::solidPng(s.width, s.height);
    ASSERT_TRUE(decodeCover(plain.data(), plain.size(), &cover)) << s.width << "x" << s.height;
    EXPECT_EQ(cover.width, s.coverWidth) << s.width << "x" << s.height;
    EXPECT_EQ(cover.height, s.coverHeight) << s.width << "x" << s.height;
  }
}

TEST(Cover, TransparentPixelsDoNotDarkenTheColour) {
  // 960 x 540 halves to 480 x 270: every 2 x 2 block is half clear, half green.
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 540; ++y) {
    for (int x = 0; x < 960; ++x) {
      const bool clear = (x + y) % 2 == 0;
      rgba.insert(rgba.end(), {0, uint8_t(clear ? 0 : 200), 0, uint8_t(clear ? 0 : 255)});
    }
  }
  const std::vector<uint8_t> png = tavlo_test::writePng(960, 540, rgba);
  Cover cover;
  ASSERT_TRUE(decodeCover(png.data(), png.size(), &cover));
  ASSERT_EQ(cover.width, 480);
  EXPECT_EQ(cover.pixels[0], 0x00C80080u);
  EXPECT_EQ(cover.pixels.back(), 0x00C80080u);

  const std::vector<uint8_t> clear = tavlo_test::solidPng(32, 18, 0);
  ASSERT_TRUE(decodeCover(clear.data(), clear.size(), &cover));
  EXPECT_EQ(cover.pixels[0], 0u);
}

TEST(Cover, BytesThatAreNoPictureGiveNoCover) {
  Cover cover;
  cover.width = 7;
  const uint8_t junk[] = {0x89, 'P', 'N', 'G', 0, 1, 2};
  EXPECT_FALSE(decodeCover(junk, sizeof junk, &cover));
  EXPECT_FALSE(decodeCover(nullptr, 0, &cover));
  EXPECT_EQ(cover.width, 7);
}

}  // namespace
}  // namespace tvu::home
