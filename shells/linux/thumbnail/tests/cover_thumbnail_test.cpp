// The provider's steps: fitting without enlarging, area averaging over premultiplied
// colour, and covers that give no thumbnail.
#include "shells/linux/thumbnail/cover_thumbnail.h"

#include <gtest/gtest.h>

#include "shells/linux/thumbnail/downscale.h"
#include "shells/linux/thumbnail/tests/archive_fixtures.h"

namespace {

using namespace tavlo_thumbnail;
using namespace tavlo_thumbnail_test;

// Checks the thumbnail steps in memory, from the size arithmetic and the averaging alone to whole
// archives read through memorySource. Expected pixels are worked out by hand or taken from the
// generated input, so no picture files are needed. The last test also tries a path that cannot be
// opened.
TEST(CoverThumbnailTest, FitsWithoutEnlarging) {
  struct Case {
    int width, height, size, fittedWidth, fittedHeight;
  };
  // 8000x1 in 64 scales by 0.008, which would round the height to 0 but for the minimum of 1.
  const Case cases[] = {
      {100, 50, 256, 100, 50}, {2000, 1000, 256, 256, 128}, {300, 100, 128, 128, 43},
      {1000, 2000, 256, 128, 256}, {8000, 1, 64, 64, 1}, {5, 5, 1, 1, 1},
  };
  for (const Case& c : cases) {
    const FittedSize fitted = fitWithin(c.width, c.height, c.size);
    EXPECT_EQ(fitted.width, c.fittedWidth) << c.width << "x" << c.height << " in " << c.size;
    EXPECT_EQ(fitted.height, c.fittedHeight) << c.width << "x" << c.height << " in " << c.size;
  }
}

// Both sides are below 256, so the scale stays 1 and the pixels, partly transparent, must come
// through decoding byte for byte.
TEST(CoverThumbnailTest, KeepsTheCoversPixelsWhenItFits) {
  const std::vector<std::uint8_t> pixels = patternPixels(100, 50);
  const auto thumbnail =
      thumbnailOfArchive(memorySource(coverArchive(tavlo_test::writePng(100, 50, pixels), tavlo_test::ZipMethod::deflate)), 256);
  ASSERT_TRUE(thumbnail);
  EXPECT_EQ(thumbnail->width, 100);
  EXPECT_EQ(thumbnail->height, 50);
  EXPECT_EQ(thumbnail->rgba, pixels);
}

TEST(CoverThumbnailTest, ShrinksByAreaAverageOverPremultipliedColour) {
  // Left half transparent red, right half opaque blue: the red lends no colour.
  const std::vector<std::uint8_t> halves = {255, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0, 255, 255};
  // The alpha sum is 2 x 255 = 510 over an area of 4, giving 127.5, rounded to 128; blue is 255 x
  // 510 / 510 = 255.
  EXPECT_EQ(downscaleArea(halves, 2, 2, 1, 1), (std::vector<std::uint8_t>{0, 0, 255, 128}));
  // Three columns into two: the middle column is shared half and half.
  const std::vector<std::uint8_t> greys = {0, 0, 0, 255, 90, 90, 90, 255, 180, 180, 180, 255};
  // Each output covers 1.5 columns: (0 + 45) / 1.5 = 30 and (45 + 180) / 1.5 = 150.
  EXPECT_EQ(downscaleArea(greys, 3, 1, 2, 1), (std::vector<std::uint8_t>{30, 30, 30, 255, 150, 150, 150, 255}));
  // A large even picture of one colour stays that colour at any size.
  const std::vector<std::uint8_t> solid = [] {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 2000 * 1000; ++i) rgba.insert(rgba.end(), {10, 200, 30, 255});
    return rgba;
  }();
  // 2000 / 256 is 7.8125, so output pixels cover fractions of source pixels; weights that did not
  // match the area divided by would shift the colour or the alpha.
  const auto thumbnail = thumbnailOfArchive(memorySource(coverArchive(tavlo_test::writePng(2000, 1000, solid))), 256);
  ASSERT_TRUE(thumbnail);
  EXPECT_EQ(thumbnail->width, 256);
  EXPECT_EQ(thumbnail->height, 128);
  for (std::size_t i = 0; i < thumbnail->rgba.size(); i += 4) {
    ASSERT_EQ((std::vector<std::uint8_t>(thumbnail->rgba.begin() + i, thumbnail->rgba.begin() + i + 4)),
              (std::vector<std::uint8_t>{10, 200, 30, 255}))
        << i / 4;
  }
}

// The covers fail at different steps: text has no picture header, 9000 exceeds kMaxCoverSide on
// one side or the other, and an empty entry is refused before stb sees it.
TEST(CoverThumbnailTest, GivesNothingForUnusableCovers) {
  const std::vector<std::vector<std::uint8_t>> archives = {
      coverArchive(tavlo_test::bytesOf("this is no picture")),
      coverArchive(tavlo_test::solidPng(9000, 10)),
      coverArchive(tavlo_test::solidPng(10, 9000)),
      coverArchive({}),
  };
  for (const auto& archive : archives) EXPECT_FALSE(thumbnailOfArchive(memorySource(archive), 256));
  EXPECT_FALSE(coverThumbnail("/nonexistent/project.tavlo", 256));
}

}  // namespace
