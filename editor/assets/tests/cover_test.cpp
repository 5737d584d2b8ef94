// Covers: which scene a list gets, the fixed stars, backdrops and the map edges.
#include <gtest/gtest.h>

#include "editor/assets/art_generate.h"
#include "editor/assets/art_rng.h"
#include "editor/assets/cover_scene.h"
#include "editor/assets/tests/art_test_lists.h"

namespace tvu::art {
namespace {

// Draws whole covers from role lists and compares them pixel by pixel with places and palette
// colours worked out here. A list from listOf goes through cover, at reads the row-major result,
// and colour turns a palette index into the opaque RGBA word expected there. Star places are
// recomputed with the generator, and sprite pixels come from generateIndexed, called with the
// cover's own style, palette and seed so that the two can match.
uint32_t colour(uint8_t role) { return (roleTable("tavlo16").colours[role] << 8) | 0xFF; }
uint32_t at(const std::vector<uint32_t>& cover, int x, int y) { return cover[static_cast<size_t>(y * kCoverW + x)]; }

struct Box {
  int x, y, w, h;
  // The right and bottom edges are outside: a box at 96 with width 16 holds 96 to 111.
  bool holds(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

std::vector<std::pair<int, int>> starPlaces() {
  // The state is fixed and not taken from the cover's seed, so the places are the same for any
  // list.
  Rng rng{0x058A35D0F52F6748ULL, 0xCDF71F78C5E71595ULL};
  std::vector<std::pair<int, int>> places;
  for (int i = 0; i < 40; ++i) {
    // x is drawn in its own statement before y. As two arguments of one call, the draws could run
    // in either order and give other places.
    const int x = static_cast<int>(rng.below(kCoverW));
    places.emplace_back(x, static_cast<int>(rng.below(kCoverH)));
  }
  return places;
}

TEST(Cover, AShipGivesTheShooterUnderStars) {
  const std::vector<Role> roles =
      listOf(R"([{"role":"ship"},{"role":"slime"},{"role":"shot"},{"role":"puff"},{"role":"star"}])");
  const std::vector<uint32_t> cover = art::cover(roles, kPixel, "tavlo16", 4);
  ASSERT_EQ(cover.size(), static_cast<size_t>(kCoverW * kCoverH));
  EXPECT_EQ(coverBackdrop(roles, kPixel), 8);
  std::vector<Box> sprites;
  // Six slimes in a zigzag: k = 0 stands at 64,24, k = 1 at 100,42 and k = 5 at 244,42.
  for (int k = 0; k < 6; ++k) sprites.push_back({64 + 36 * k, k % 2 == 1 ? 42 : 24, roles[1].w, roles[1].h});
  for (int y : {96, 74, 52}) sprites.push_back({152, y, roles[2].w, roles[2].h});
  sprites.push_back({172, 38, roles[3].w, roles[3].h});
  sprites.push_back({152, 140, roles[0].w, roles[0].h});
  sprites.push_back({268, 92, roles[4].w, roles[4].h});
  sprites.push_back({30, 70, roles[4].w, roles[4].h});
  int stars = 0;
  for (const auto& [x, y] : starPlaces()) {
    bool covered = false;
    for (const Box& b : sprites) covered = covered || b.holds(x, y);
    // A star under a sprite's box may be painted over, so it is not checked, even where the sprite
    // is transparent.
    if (covered) continue;
    EXPECT_EQ(at(cover, x, y), colour(5)) << x << "," << y;
    ++stars;
  }
  // More than half of the 40 places must really have been checked, or the loop could pass by
  // skipping them.
  EXPECT_GT(stars, 20);
  // The ship stands in its place: something other than space shows there.
  bool ship = false;
  for (int y = 140; y < 156; ++y) {
    for (int x = 152; x < 168; ++x) ship = ship || at(cover, x, y) != colour(8);
  }
  EXPECT_TRUE(ship);
  EXPECT_EQ(at(cover, 0, 0), colour(8));
}

TEST(Cover, AHeroAndACoinStandOnAGreenCheckerboard) {
  const std::vector<Role> roles = listOf(R"([{"role":"hero"},{"role":"coin"}])");
  const std::vector<uint32_t> cover = art::cover(roles, kPixel, "tavlo16", 4);
  ASSERT_FALSE(cover.empty());
  for (int y = 148; y < kCoverH; ++y) {
    for (int x = 0; x < kCoverW; ++x) {
      // Squares of 4 pixels: at 0,148 the square numbers are 0 and 37, which differ in parity,
      // giving 3; at 4,148 they are 1 and 37, giving 2.
      const bool differ = (x / 4) % 2 != (y / 4) % 2;
      ASSERT_EQ(at(cover, x, y), colour(differ ? 3 : 2)) << x << "," << y;
    }
  }
  // The sky above is plain except where the hero and the coin stand.
  const Box hero{96, 132, 16, 16}, coin{150, 128, 16, 16};
  bool heroShown = false, coinShown = false;
  for (int y = 0; y < 148; ++y) {
    for (int x = 0; x < kCoverW; ++x) {
      const bool sky = at(cover, x, y) == colour(9);
      // Sky may show through a sprite's transparent pixels, so one other pixel in the box is
      // enough. The hero's box ends at 132 + 16 = 148, right on the ground.
      if (hero.holds(x, y)) {
        heroShown = heroShown || !sky;
      } else if (coin.holds(x, y)) {
        coinShown = coinShown || !sky;
      } else {
        ASSERT_TRUE(sky) << x << "," << y;
      }
    }
  }
  EXPECT_TRUE(heroShown);
  EXPECT_TRUE(coinShown);
}

TEST(Cover, MapTilesCountTheEdgeAsWall) {
  const char* const map[kMapRows] = {"....", "....", "....", "....", "....", "....", "....", "....", "....", "####", "####"};
  // Each wall neighbour adds one bit. Column 0 of row 10 has walls above and to the right, and map
  // edges to the left and below, which makes 15. One row up, the cell above is open and bit 1
  // drops out.
  EXPECT_EQ(mapTileFrame(map, 0, 10), 1 | 2 | 4 | 8);
  EXPECT_EQ(mapTileFrame(map, 0, 9), 2 | 4 | 8);
  EXPECT_EQ(mapTileFrame(map, 3, 9), 2 | 4 | 8);  // past the row's end
  // The edge above row 0 counts as wall while the other three neighbours are open, leaving bit 1
  // alone.
  EXPECT_EQ(mapTileFrame(map, 1, 0), 1);
}

TEST(Cover, GroundWithoutWallsGivesTheLevel) {
  const std::vector<Role> roles = listOf(R"([{"role":"ground"}])");
  const std::vector<uint32_t> cover = art::cover(roles, kPixel, "tavlo16", 4);
  ASSERT_FALSE(cover.empty());
  Indexed ground;
  ASSERT_TRUE(generateIndexed(roles[0], kPixel, "tavlo16", 4, &ground));
  // The bottom-left map cells: row 10 has walls all round, row 9 open sky above.
  const struct {
    int row, frame;
  } cells[] = {{10, 15}, {9, 14}};
  for (const auto& c : cells) {
    int cx = 0, cy = 0;
    roles[0].cell(0, c.frame, &cx, &cy);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const uint8_t v = ground.at(cx + x, cy + y);
        // Transparent tile pixels let the backdrop through, so the tile says nothing about the
        // cover there.
        if (v == kTransparent) continue;
        // The map starts 4 pixels down, so row 10 covers y 164 to 179.
        ASSERT_EQ(at(cover, x, 16 * c.row + 4 + y), colour(v)) << c.row << ":" << x << "," << y;
      }
    }
  }
  // A haze of white dots over the sky's lower rows.
  EXPECT_EQ(at(cover, 4, 136), colour(5));
  // The dots are single pixels: the neighbours to the right and below stay sky.
  EXPECT_EQ(at(cover, 5, 136), colour(9));
  EXPECT_EQ(at(cover, 4, 137), colour(9));
}

TEST(Cover, OneBitCoversAreWhiteWithStarsOnlyForAShip) {
  const std::vector<uint32_t> plain = cover(listOf(R"([{"role":"hero"},{"role":"coin"}])"), kOneBit, "tavlo16", 4);
  ASSERT_FALSE(plain.empty());
  // Stopping at 120 stays above the hero and the coin, whose boxes start at 132 and 128 in the
  // pixel-style test.
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < kCoverW; ++x) ASSERT_EQ(at(plain, x, y), colour(5)) << x << "," << y;
  }
  const std::vector<uint32_t> space = cover(listOf(R"([{"role":"ship"}])"), kOneBit, "tavlo16", 4);
  ASSERT_FALSE(space.empty());
  int black = 0;
  for (const auto& [x, y] : starPlaces()) black += at(space, x, y) == colour(0);
  // Two of the 40 places may show something other than black, such as where the ship covers them.
  EXPECT_GE(black, 38);
  EXPECT_EQ(at(space, 0, 0), colour(5));
}

TEST(Cover, TheLaterOfTwoRolesOnOneEntryIsShown) {
  const std::vector<Role> roles = listOf(R"([{"role":"gold","set":"coin"},{"role":"silver","set":"coin"}])");
  const std::vector<uint32_t> shown = cover(roles, kGenerated, "tavlo16", 4);
  ASSERT_FALSE(shown.empty());
  Indexed gold, silver;
  ASSERT_TRUE(generateIndexed(roles[0], kGenerated, "tavlo16", 4, &gold));
  ASSERT_TRUE(generateIndexed(roles[1], kGenerated, "tavlo16", 4, &silver));
  // If both roles drew the same picture, the checks below could not tell which one was shown.
  ASSERT_NE(gold.pixels, silver.pixels);
  // Both coin places, 28 pixels apart, must show the later role's first frame.
  for (int slot : {150, 178}) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const uint8_t v = silver.at(x, y);
        if (v == kTransparent) continue;
        ASSERT_EQ(at(shown, slot + x, 128 + y), colour(v)) << slot << ":" << x << "," << y;
      }
    }
  }
}

TEST(Cover, StylesThatCannotFillGiveNoCover) {
  EXPECT_TRUE(cover(listOf(R"([{"role":"knight","kind":"character"}])"), kPixel, "tavlo16", 4).empty());
  // kStyleCount is one past the last style and is refused even for an empty list, which a real
  // style accepts.
  EXPECT_TRUE(cover({}, kStyleCount, "tavlo16", 4).empty());
  EXPECT_EQ(cover({}, kFlat, "tavlo16", 4).size(), static_cast<size_t>(kCoverW * kCoverH));
  EXPECT_EQ(coverBackdrop({}, kOneBit), 5);
  EXPECT_EQ(coverBackdrop({}, kPlaceholders), 1);
}

}  // namespace
}  // namespace tvu::art
