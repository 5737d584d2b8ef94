// The generated style: the generator, item frames, figure motion and scaling,
// recoloured house tiles, noise tilesets and the legibility measure.
#include <gtest/gtest.h>

#include <set>

#include "editor/assets/art_draw.h"
#include "editor/assets/art_rng.h"
#include "editor/assets/house.h"
#include "editor/assets/tests/art_test_lists.h"

namespace tvu::art {
namespace {

// Draws roles with drawGenerated for fixed seeds and checks palette indices, not colours, so a
// check compares one cell with another or with the house picture. Each test builds a Role from the
// house table or from a small JSON list, draws the whole sheet here, then takes frames out with
// cellOf. Checks run over several seeds where a rule must hold whatever the generator picks. Two
// helpers, topTwo and followsRemap, work as a pair: the first finds the main tones of a house
// cell, the second allows only those to be swapped.
Indexed generated(const Role& role, uint32_t seed = 4) {
  Indexed out;
  drawGenerated(role, roleTable("tavlo16"), seed, &out);
  return out;
}

// The name must be in the house table, because houseSheet returns null for an unknown one and the
// result is dereferenced at once.
Role house(const char* name) { return roleOfHouseEntry(*houseSheet(name)); }

// A column counts once it holds a single opaque pixel, so holes inside a figure do not lower the
// result while gaps between its parts do.
int opaqueColumns(const Indexed& cell) {
  int columns = 0;
  for (int x = 0; x < cell.w; ++x) {
    bool any = false;
    for (int y = 0; y < cell.h; ++y) any = any || cell.at(x, y) != kTransparent;
    columns += any;
  }
  return columns;
}

// An empty cell gives cell.h, one past its last row, which is different from the result for a
// picture that starts in the bottom row.
int topRow(const Indexed& cell) {
  for (int y = 0; y < cell.h; ++y) {
    for (int x = 0; x < cell.w; ++x) {
      if (cell.at(x, y) != kTransparent) return y;
    }
  }
  return cell.h;
}

// Seed 42 with stream 54 is the pair used by the PCG reference demo, and these are its first
// outputs. Drawings depend on this sequence, so another generator would change the pictures for
// the same seed.
TEST(ArtRng, MatchesThePublishedPcg32Sequence) {
  Rng rng = Rng::seeded(42, 54);
  EXPECT_EQ(rng.next(), 0xa15c02b7U);
  EXPECT_EQ(rng.next(), 0x7b47f409U);
  EXPECT_EQ(rng.next(), 0xba1d3330U);
}

// The grid of 4 by 2 points with 4 pixels between them repeats after 4 * 4 = 16 columns and 2 * 4
// = 8 rows, so a shift by (16, 8) must read the same value.
TEST(ArtRng, BelowStaysInRangeAndNoiseTiles) {
  Rng rng = artRng(7, "coin", 0);
  for (int i = 0; i < 200; ++i) EXPECT_LT(rng.below(7), 7U);
  Noise noise;
  noise.cell = 4;
  noise.gridW = 4;
  noise.gridH = 2;
  noise.fill(rng);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      EXPECT_EQ(noise.noiseAt(x, y), noise.noiseAt(x + 16, y + 8));
      EXPECT_LE(noise.noiseAt(x, y), 255);
    }
  }
  // Pixel (4, 4) falls exactly on a grid point, 4 / 4 = 1 in both directions, where the stored
  // value comes back without blending.
  EXPECT_EQ(noise.noiseAt(4, 4), noise.grid[1][1]);
}

TEST(GeneratedDrawer, ACoinSpinsInPlace) {
  const Role coin = house("coin");
  ASSERT_EQ(coin.frames, 4);
  for (uint32_t seed : {1U, 4U, 2026U}) {
    const Indexed sheet = generated(coin, seed);
    const Indexed f0 = cellOf(coin, sheet, 0, 0), f1 = cellOf(coin, sheet, 0, 1);
    const Indexed f2 = cellOf(coin, sheet, 0, 2), f3 = cellOf(coin, sheet, 0, 3);
    EXPECT_GT(opaqueColumns(f0), opaqueColumns(f1));
    EXPECT_GT(opaqueColumns(f1), opaqueColumns(f2));
    // Frame f samples a centred band of 16, 10, 4 and 10 sixteenths of the cell; only
    // the outline may reach one column past it.
    const int widths[4] = {16, 10, 4, 10};
    const Indexed* frames[4] = {&f0, &f1, &f2, &f3};
    for (int f = 0; f < 4; ++f) {
      // Width 10 gives first = 3 and last = 12, so columns 2 to 13 may hold pixels. Width 4 gives
      // 6 and 9, so columns 5 to 10 may.
      const int first = (16 - widths[f]) / 2, last = first + widths[f] - 1;
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          if (x < first - 1 || x > last + 1) {
            EXPECT_EQ(frames[f]->at(x, y), kTransparent) << f << ":" << x;
          }
        }
      }
    }
    // Frames 1 and 3 are the same narrow view on the way out and back, so they match pixel for
    // pixel. The equal top rows below show that a coin narrows without moving up, unlike other
    // items.
    EXPECT_EQ(f1.pixels, f3.pixels);
    for (const Indexed* f : {&f1, &f2, &f3}) EXPECT_EQ(topRow(*f), topRow(f0)) << seed;
  }
}

TEST(GeneratedDrawer, OtherItemsRiseOneRowOnOddFrames) {
  const Role gem = roleOf(R"([{"role":"ruby","kind":"item","frames":2}])");
  const Indexed sheet = generated(gem);
  const Indexed f0 = cellOf(gem, sheet, 0, 0), f1 = cellOf(gem, sheet, 0, 1);
  // The rise needs a free row above the figure: if frame 0 touched row 0, its top would be cut off
  // and this difference could not hold.
  EXPECT_EQ(topRow(f1), topRow(f0) - 1);
  // The last row of frame 1 is left out because it would come from a row below the cell.
  for (int y = 0; y + 1 < gem.h; ++y) {
    for (int x = 0; x < gem.w; ++x) EXPECT_EQ(f1.at(x, y), f0.at(x, y + 1)) << x << "," << y;
  }
}

TEST(GeneratedDrawer, BigFoesAreSixteenPixelFiguresScaledUp) {
  const Role bigbat = house("bigbat");
  ASSERT_EQ(bigbat.w, 32);
  // The copy differs from the big role only in its cell size, so a mismatch below can only come
  // from the scaling.
  Role small = bigbat;
  small.w = small.h = 16;
  const Indexed big = generated(bigbat), drawn = generated(small);
  ASSERT_EQ(big.w, 32);
  for (int f = 0; f < bigbat.frames; ++f) {
    const Indexed a = cellOf(bigbat, big, 0, f), b = cellOf(small, drawn, 0, f);
    for (int y = 0; y < 32; ++y) {
      // Each small pixel becomes a 2 by 2 block: big (5, 7) reads small (2, 3).
      for (int x = 0; x < 32; ++x) ASSERT_EQ(a.at(x, y), b.at(x / 2, y / 2)) << f << ":" << x << "," << y;
    }
  }
  // Two empty sheets would pass the comparison above, so the figure must also cover a fair width.
  EXPECT_GT(opaqueColumns(cellOf(bigbat, big, 0, 0)), 8);
}

TEST(GeneratedDrawer, ACharactersFourthFrameHopsWithoutLegs) {
  const Role knight = roleOf(R"([{"role":"knight","kind":"character","frames":4}])");
  for (uint32_t seed : {1U, 4U, 99U}) {
    const Indexed sheet = generated(knight, seed);
    const Indexed f0 = cellOf(knight, sheet, 0, 0), f3 = cellOf(knight, sheet, 0, 3);
    // Rows 0 to 11 of the hop equal rows 1 to 12 of the standing frame: the body is moved up by
    // one row.
    for (int y = 0; y <= 11; ++y) {
      for (int x = 0; x < 16; ++x) ASSERT_EQ(f3.at(x, y), f0.at(x, y + 1)) << seed << ":" << x << "," << y;
    }
    // Frame 0 must have pixels in row 14, otherwise the empty row 14 of the hop would prove
    // nothing about the legs.
    bool legs = false;
    for (int x = 0; x < 16; ++x) {
      legs = legs || f0.at(x, 14) != kTransparent;
      EXPECT_EQ(f3.at(x, 14), kTransparent);
      EXPECT_EQ(f3.at(x, 15), kTransparent);
    }
    EXPECT_TRUE(legs);
    // Frames 1 and 2 each lift a leg: they differ from frame 0 only in the leg rows.
    for (int f : {1, 2}) {
      const Indexed step = cellOf(knight, sheet, 0, f);
      for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) EXPECT_EQ(step.at(x, y), f0.at(x, y));
      }
      // Rows 0 to 11 were just found equal, so this difference must lie in rows 12 to 15.
      EXPECT_NE(step.pixels, f0.pixels);
    }
  }
}

TEST(GeneratedDrawer, RenamingARoleChangesItsFigure) {
  const Indexed a = generated(roleOf(R"([{"role":"knight","kind":"character"}])"));
  const Indexed b = generated(roleOf(R"([{"role":"rogue","kind":"character"}])"));
  // Only the output file name differs from the first role, and it must not influence the figure.
  // The role name does.
  const Indexed c = generated(roleOf(R"([{"role":"knight","kind":"character","file":"other.png"}])"));
  EXPECT_NE(a.pixels, b.pixels);
  EXPECT_EQ(a.pixels, c.pixels);
}

// The two most frequent roles of a cell; a later role wins only with more pixels.
std::set<uint8_t> topTwo(const Indexed& cell) {
  // Values outside the palette, such as transparency, are not counted. A cell without counted
  // pixels ends with p = 0 and gives the set {0}.
  int counts[kPaletteRoles] = {};
  for (uint8_t v : cell.pixels) {
    if (v < kPaletteRoles) ++counts[v];
  }
  int p = 0;
  for (int r = 1; r < kPaletteRoles; ++r) p = counts[r] > counts[p] ? r : p;
  // q == p means that no second role has been found yet. If the cell has one role only, q stays
  // there and the returned set has a single element.
  int q = p;
  for (int r = 0; r < kPaletteRoles; ++r) {
    if (r != p && counts[r] > 0 && (q == p || counts[r] > counts[q])) q = r;
  }
  return {static_cast<uint8_t>(p), static_cast<uint8_t>(q)};
}

// Each pixel is the house pixel through `remap`, or one of the two main tones through it.
bool followsRemap(const Indexed& drawn, const Indexed& house, const std::set<uint8_t>& tones, const uint8_t* remap) {
  for (size_t i = 0; i < house.pixels.size(); ++i) {
    const uint8_t h = house.pixels[i], g = drawn.pixels[i];
    // Recolouring must keep the outline: a pixel that is transparent in one picture has to be
    // transparent in the other.
    if (h == kTransparent || g == kTransparent) {
      if (h != g) return false;
      continue;
    }
    bool ok = g == remap[h];
    // The two main tones may change places before the remap. With tones {6, 7} and the green
    // table, a house pixel 6 may be drawn as remap[6] = 3 or remap[7] = 2.
    if (tones.count(h) != 0) {
      for (uint8_t t : tones) ok = ok || g == remap[t];
    }
    if (!ok) return false;
  }
  return true;
}

TEST(GeneratedDrawer, WallsAreRecolouredOnlyThroughTheirFourRemaps) {
  // Each table is indexed by the house role and holds the role drawn instead. Green changes 6 to 3
  // and 7 to 2, earth changes 2, 3, 4 to 8, 7, 9, and sand changes them to 7, 6, 5.
  const uint8_t identity[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  const uint8_t green[16] = {0, 1, 2, 3, 4, 5, 3, 2, 8, 9, 10, 11, 12, 13, 14, 15};
  const uint8_t earth[16] = {0, 1, 8, 7, 9, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  const uint8_t sand[16] = {0, 1, 7, 6, 5, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  const Role wall = house("wall");
  Indexed plain;
  drawPixel(wall, &plain);
  // The main tones are measured once, on the frame with all four side bits set, and then used for
  // the whole wall sheet.
  const std::set<uint8_t> tones = topTwo(cellOf(wall, plain, 0, 15));
  std::set<int> seen;
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    const Indexed drawn = generated(wall, seed);
    int matches = 0;
    const uint8_t* remaps[] = {identity, green, earth, sand};
    for (int m = 0; m < 4; ++m) {
      if (followsRemap(drawn, plain, tones, remaps[m])) {
        ++matches;
        seen.insert(m);
      }
    }
    // More than one table may fit the same drawing, since tables agree on many roles, so the count
    // is a lower bound.
    EXPECT_GE(matches, 1) << seed;
  }
  EXPECT_GE(seen.size(), 2U);  // the remap really is drawn from the seed

  const Role bricks = house("bricks");
  Indexed bricksPlain;
  drawPixel(bricks, &bricksPlain);
  for (uint32_t seed : {1U, 4U, 2026U}) {
    const Indexed drawn = generated(bricks, seed);
    for (int s = 0; s < bricks.sprites; ++s) {
      // Each brick sprite has its own main tones, taken from its frame 0 and used for all its
      // frames. Only the identity table is accepted here: tones may swap, but no role is
      // recoloured.
      const std::set<uint8_t> two = topTwo(cellOf(bricks, bricksPlain, s, 0));
      for (int f = 0; f < bricks.frames; ++f) {
        const Indexed a = cellOf(bricks, drawn, s, f), h = cellOf(bricks, bricksPlain, s, f);
        EXPECT_TRUE(followsRemap(a, h, two, identity)) << seed << " " << s << " " << f;
      }
    }
  }
}

TEST(GeneratedDrawer, AnAutotileSetWithoutAPictureShowsItsTopBandWhereNothingIsAbove) {
  const Role moss = roleOf(R"([{"role":"moss","kind":"tileset","frames":16}])");
  ASSERT_TRUE(moss.autotile);
  ASSERT_EQ(moss.house, nullptr);
  const uint8_t topLights[] = {4, 5};
  for (uint32_t seed : {1U, 4U, 77U}) {
    const Indexed sheet = generated(moss, seed);
    for (int f = 0; f < 16; ++f) {
      const Indexed cell = cellOf(moss, sheet, 0, f);
      // Column 5 stands for the whole top row, away from the side edges. Bit 1 of the frame means
      // a neighbour above, bit 4 one below and bit 8 one to the left. Frame 2 has these three bits
      // clear, so it goes through the top, left and bottom checks; frame 15 must only show no
      // light top.
      const uint8_t corner = cell.at(5, 0);
      const bool lit = corner == topLights[0] || corner == topLights[1];
      EXPECT_EQ(lit, (f & 1) == 0) << seed << " frame " << f;
      if ((f & 1) == 0) {
        for (int x = 1; x < 15; ++x) EXPECT_EQ(cell.at(x, 0), corner);
      }
      // A clear side bit draws a dark edge, one colour all along it.
      if ((f & 8) == 0) {
        for (int y = 4; y < 15; ++y) EXPECT_EQ(cell.at(0, y), cell.at(0, 8));
      }
      if ((f & 4) == 0) {
        for (int x = 1; x < 15; ++x) EXPECT_EQ(cell.at(x, 15), cell.at(8, 15));
      }
    }
  }
}

TEST(GeneratedDrawer, LegibleShareMeasuresEdgesAgainstTheBackdrop) {
  const RoleTable& table = roleTable("tavlo16");
  Indexed picture;
  picture.reset(8, 8, kTransparent);
  // With no opaque pixel to measure, or an area of zero height as in the next line, nothing is
  // illegible and the share is 100.
  EXPECT_EQ(legibleShare(picture, 0, 0, 8, 8, table, 9), 100);
  EXPECT_EQ(legibleShare(picture, 0, 0, 8, 0, table, 9), 100);
  picture.set(2, 2, 9);  // the backdrop itself
  EXPECT_EQ(legibleShare(picture, 0, 0, 8, 8, table, 9), 0);
  // Both opaque pixels are edge pixels and only the new one contrasts with the backdrop, so the
  // share is 1 of 2, or 50.
  picture.set(3, 2, 0);
  EXPECT_EQ(legibleShare(picture, 0, 0, 8, 8, table, 9), 50);
}

TEST(GeneratedDrawer, FiguresStandOutFromTheirBackdrop) {
  const Role hero = house("hero");
  const Indexed sheet = generated(hero);
  for (int s = 0; s < hero.sprites; ++s) {
    int cx = 0, cy = 0;
    // Only frame 0 of each sprite is measured, at its place in the full sheet and against the
    // backdrop the role itself names.
    hero.cell(s, 0, &cx, &cy);
    EXPECT_GT(legibleShare(sheet, cx, cy, 16, 16, roleTable("tavlo16"), hero.backdrop), 50) << s;
  }
}

}  // namespace
}  // namespace tvu::art
