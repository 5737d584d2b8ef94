// The test host decodes a picture's PNG once and numbers its textures from 1, as
// the editor's host does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/test_delegate.h"
#include "test-support/png_writer.h"

namespace {

TEST(TestDelegateTextures, PicturesAreDecodedOnceWithHandlesFrom1) {
  TestDelegate host;
  host.files["hero.png"] = tavlo_test::solidPng(16, 8);
  host.files["tiles.png"] = tavlo_test::solidPng(4, 2);
  // Three bytes that are no PNG, so decoding fails although the file exists.
  host.files["broken.png"] = {1, 2, 3};
  const TvTextureInfo hero = host.getTexture("hero");
  EXPECT_EQ(hero, (TvTextureInfo{16, 8, 1}));
  EXPECT_EQ(host.getTexture("tiles"), (TvTextureInfo{4, 2, 2}));
  host.files["hero.png"] = tavlo_test::solidPng(2, 2);  // already decoded: the first picture stays
  EXPECT_EQ(host.getTexture("hero"), hero);
  EXPECT_EQ(host.getTextureWithHandle(2), (TvTextureInfo{4, 2, 2}));
  EXPECT_EQ(host.getTexture("missing"), TvTextureInfo{});
  EXPECT_EQ(host.getTexture("broken"), TvTextureInfo{});
  EXPECT_EQ(host.getTextureWithHandle(0), TvTextureInfo{});
  // Handles follow the order of first success: hero got 1 and tiles 2. The missing and the broken
  // picture used up no number, so 3 is still unknown, and 0 never names a texture.
  EXPECT_EQ(host.getTextureWithHandle(3), TvTextureInfo{});
  EXPECT_EQ(host.openAssets, 0);
}

TEST(TestDelegateTextures, AnOversizedPictureIsRefusedOnceInEveryHostsWords) {
  TestDelegate host;
  // One pixel over the limit, next to a picture exactly at it. A height of 1 keeps both small.
  host.files["wide.png"] = tavlo_test::solidPng(8193, 1);
  host.files["widest.png"] = tavlo_test::solidPng(8192, 1);
  EXPECT_EQ(host.getTexture("wide"), TvTextureInfo{});
  // Asked for a second time to show that the refusal is remembered: the list below holds its
  // message once. The refused picture takes no handle either, as the next one gets 1.
  EXPECT_EQ(host.getTexture("wide"), TvTextureInfo{});
  EXPECT_EQ(host.getTexture("widest"), (TvTextureInfo{8192, 1, 1}));
  EXPECT_EQ(host.refusedPictures,
            std::vector<std::string>{"wide.png is 8193 x 1 pixels; pictures are at most 8192 pixels a side"});
}

}  // namespace
