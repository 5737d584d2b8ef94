// The starter-art calls: handles, kept PNG bytes and covers, bad lists and
// indexes, and the style and seed questions.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/assets/art_generate.h"
#include "editor/assets/art_list.h"
#include "editor/capi/tvu.h"

namespace {

// Only the coin names its file; the others take their role's name plus ".png". Valid indexes are 0
// to 2, so the tests use 3 as the first bad one.
constexpr const char* kList = R"([{"role":"hero"},{"role":"coin","file":"gold.png"},{"role":"ground"}])";

TEST(ArtCalls, AHandleHoldsTheListsImages) {
  TVUArt* art = tvu_art_generate(kList, 0, "gameboy", 4);
  ASSERT_NE(art, nullptr);
  ASSERT_EQ(tvu_art_count(art), 3U);
  TVUArtImage image{};
  ASSERT_EQ(tvu_art_image(art, 1, &image), 1);
  EXPECT_STREQ(image.role, "coin");
  EXPECT_STREQ(image.file, "gold.png");
  EXPECT_EQ(image.width, 16);
  EXPECT_EQ(image.height, 64);
  ASSERT_NE(image.pixels, nullptr);
  EXPECT_EQ(tvu_art_image(art, 3, &image), 0);
  EXPECT_EQ(tvu_art_image(art, 0, nullptr), 0);

  int32_t length = -1;
  // The length starts at -1 to show that the call writes it. The bytes belong to the handle: they
  // are encoded once, asking again gives the same pointer, and they are not freed on their own.
  const uint8_t* first = tvu_art_png(art, 1, &length);
  ASSERT_NE(first, nullptr);
  const int32_t firstLength = length;
  EXPECT_GT(firstLength, 8);
  EXPECT_EQ(std::memcmp(first, "\x89PNG", 4), 0);
  EXPECT_EQ(tvu_art_png(art, 1, &length), first);
  EXPECT_EQ(length, firstLength);
  EXPECT_EQ(tvu_art_png(art, 3, &length), nullptr);
  // A failed call sets the length to 0, so a caller that looks only at the length never uses the
  // one from the call before.
  EXPECT_EQ(length, 0);

  int32_t w = 0, h = 0;
  const uint32_t* cover = tvu_art_cover(art, &w, &h);
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 180);
  EXPECT_EQ(tvu_art_cover(art, &w, &h), cover);
  tvu_art_free(art);
}

TEST(ArtCalls, MatchesTheLibrary) {
  // A null palette means "tavlo16", which is why the library is called with that name below.
  TVUArt* art = tvu_art_generate(kList, 1, nullptr, 2026);
  ASSERT_NE(art, nullptr);
  std::vector<tvu::art::Role> roles;
  ASSERT_TRUE(tvu::art::parseArtList(kList, std::strlen(kList), &roles, nullptr));
  std::vector<tvu::art::Image> images;
  ASSERT_TRUE(tvu::art::generate(roles, 1, "tavlo16", 2026, &images));
  int32_t length = 0;
  const uint8_t* bytes = tvu_art_png(art, 2, &length);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + length), tvu::art::png(images[2]));
  int32_t w = 0, h = 0;
  const uint32_t* cover = tvu_art_cover(art, &w, &h);
  // The cover has one 32-bit value per pixel, so it is w * h values long: 320 * 180 = 57600.
  EXPECT_EQ(std::vector<uint32_t>(cover, cover + w * h), tvu::art::cover(roles, 1, "tavlo16", 2026));
  tvu_art_free(art);
}

TEST(ArtCalls, BadListsAndNullHandlesGiveNothing) {
  EXPECT_EQ(tvu_art_generate(nullptr, 0, nullptr, 4), nullptr);
  EXPECT_EQ(tvu_art_generate("[{", 0, nullptr, 4), nullptr);
  // The list itself reads well, but a knight is not one of the house's roles and style 0 can draw
  // only those.
  EXPECT_EQ(tvu_art_generate(R"([{"role":"knight","kind":"character"}])", 0, nullptr, 4), nullptr);
  // Styles run from 0 to 4, so 5 is the first that doesn't exist.
  EXPECT_EQ(tvu_art_generate(kList, 5, nullptr, 4), nullptr);
  EXPECT_EQ(tvu_art_count(nullptr), 0U);
  TVUArtImage image{};
  EXPECT_EQ(tvu_art_image(nullptr, 0, &image), 0);
  // Starting from 7 shows that the calls reset the outputs to 0 even when there is no handle.
  int32_t length = 7, w = 7, h = 7;
  EXPECT_EQ(tvu_art_png(nullptr, 0, &length), nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(tvu_art_cover(nullptr, &w, &h), nullptr);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  tvu_art_free(nullptr);

  EXPECT_TRUE(tvu_art_can_fill(kList, 0));
  // Style 2 needs a house sheet for each role, while style 3 can draw a role from its kind alone.
  EXPECT_FALSE(tvu_art_can_fill(R"([{"role":"knight","kind":"character"}])", 2));
  EXPECT_TRUE(tvu_art_can_fill(R"([{"role":"knight","kind":"character"}])", 3));
  EXPECT_FALSE(tvu_art_can_fill(nullptr, 3));
  EXPECT_FALSE(tvu_art_can_fill("not json", 3));

  // An empty list is a handle with no images and still a cover.
  TVUArt* empty = tvu_art_generate("[]", 3, nullptr, 4);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(tvu_art_count(empty), 0U);
  EXPECT_NE(tvu_art_cover(empty, &w, &h), nullptr);
  tvu_art_free(empty);
}

TEST(ArtCalls, StylesAndSeeds) {
  EXPECT_STREQ(tvu_art_style_key(2), "1bit");
  EXPECT_STREQ(tvu_art_style_name(0), "Pixel");
  EXPECT_STREQ(tvu_art_style_name(2), "1-bit");
  EXPECT_STREQ(tvu_art_style_name(4), "Placeholders");
  // An index past the end gives an empty string, not null, so the result can be used as text
  // without a check.
  EXPECT_STREQ(tvu_art_style_name(5), "");
  EXPECT_STREQ(tvu_art_style_key(5), "");
  EXPECT_EQ(tvu_art_first_seed(), 4U);
  // Seeds don't simply count up: 4 leads to 10 and 24 to 51, so a caller has to ask for the next
  // one.
  EXPECT_EQ(tvu_art_next_seed(4), 10U);
  EXPECT_EQ(tvu_art_next_seed(24), 51U);
}

}  // namespace
