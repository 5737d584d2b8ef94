// Placeholder boxes, their labels and the pixel font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/assets/art_draw.h"
#include "editor/assets/art_list.h"
#include "editor/assets/tests/art_test_lists.h"

namespace tvu::art {
namespace {

// The glyph mask (15 bits, rows from the top) of a character, read back from a drawing.
std::string glyphAt(const Indexed& picture, int x, int y, uint8_t ink) {
  // The bits run row by row from left to right, so "010101111101101" is 010, 101, 111, 101, 101.
  // Anything but the ink colour reads as 0, whatever the background is.
  std::string bits;
  for (int row = 0; row < kGlyphH; ++row) {
    for (int col = 0; col < kGlyphW; ++col) bits += picture.at(x + col, y + row) == ink ? '1' : '0';
  }
  return bits;
}

// Draws the character alone on an empty picture of exactly one glyph, which gives the reference
// mask that readText compares with.
std::string glyphOf(char c) {
  Indexed one;
  one.reset(kGlyphW, kGlyphH, kTransparent);
  drawText(&one, 0, 0, std::string(1, c), 1);
  return glyphAt(one, 0, 0, 1);
}

// The text of `count` glyphs at (x, y), each matched against the font's letters and digits.
std::string readText(const Indexed& picture, int x, int y, int count, uint8_t ink) {
  // Capitals are missing because they share their glyphs with the small letters, so a drawn "Ab9"
  // reads back as "ab9".
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789-.#_~ (),:";
  std::string text;
  for (int k = 0; k < count; ++k) {
    const std::string bits = glyphAt(picture, x + kGlyphAdvance * k, y, ink);
    // A mask that matches no glyph stays '?', which makes a misplaced or damaged label visible in
    // the failure message. If two characters had the same mask, the later one in the alphabet
    // would win.
    char found = '?';
    for (char c : alphabet) {
      if (glyphOf(c) == bits) found = c;
    }
    text += found;
  }
  return text;
}

TEST(PixelFont, DrawsGlyphsAndBoxesOnlyWhereInked) {
  EXPECT_EQ(glyphOf('a'), "010101111101101");
  EXPECT_EQ(glyphOf('A'), glyphOf('a'));
  EXPECT_EQ(glyphOf('9'), "010101011001110");
  Indexed picture;
  picture.reset(12, 5, kTransparent);
  drawText(&picture, 0, 0, "Ab9", 2);
  EXPECT_EQ(readText(picture, 0, 0, 3, 2), "ab9");
  for (int y = 0; y < 5; ++y) EXPECT_EQ(picture.at(3, y), kTransparent);  // the gap

  Indexed accent;
  accent.reset(8, 5, 7);
  // These two bytes are one accented letter in UTF-8. The font works byte by byte, so each byte
  // outside its range draws the same hollow box, the second one 4 pixels further right.
  drawText(&accent, 0, 0, "\xC3\xA9", 1);
  EXPECT_EQ(glyphAt(accent, 0, 0, 1), "111101101101111");
  EXPECT_EQ(glyphAt(accent, 4, 0, 1), "111101101101111");
  // The pixel lies in the hole of the first box and must keep the fill value 7.
  EXPECT_EQ(accent.at(1, 1), 7);  // no background
  drawText(&accent, -2, 3, "w", 1);  // clipped, not wrapped
  EXPECT_EQ(accent.at(0, 3), 1);

  EXPECT_EQ(textWidth(""), 0);
  // Four glyphs of 3 pixels with a gap of 1 between them take 4 * 4 - 1 = 15; no gap follows the
  // last one.
  EXPECT_EQ(textWidth("coin"), 15);
}

TEST(PixelFont, LabelsFitTheirWidth) {
  // Width 12 holds three glyphs (11 pixels), the last of which becomes "~" to mark the cut. Width
  // 6 holds a single glyph, which stays a letter, and width 2 holds none.
  EXPECT_EQ(fitLabel("sprinkler", 12), "sp~");
  EXPECT_EQ(fitLabel("sprinkler", 6), "s");
  EXPECT_EQ(fitLabel("sprinkler", 2), "");
  EXPECT_EQ(fitLabel("coin", 16), "coin");
  // "coins" needs 19 pixels; four glyphs need 15, so three letters and the mark remain.
  EXPECT_EQ(fitLabel("coins", 16), "coi~");
  std::string text = "x";
  appendNumber(text, 0);
  appendNumber(text, 407);
  // A negative number adds nothing, so only "0" and "407" follow the "x".
  appendNumber(text, -3);
  EXPECT_EQ(text, "x0407");
}

TEST(Placeholders, ShowTheNameOverTheFrameNumber) {
  const Role coin = roleOf(R"([{"role":"coin"}])");
  Indexed sheet;
  drawPlaceholder(coin, &sheet);
  ASSERT_EQ(sheet.h, 64);
  for (int f = 0; f < 4; ++f) {
    int x = 0, y = 0;
    coin.cell(0, f, &x, &y);
    EXPECT_EQ(sheet.at(x, y), 11);           // border
    EXPECT_EQ(sheet.at(x + 15, y + 15), 11);
    EXPECT_EQ(sheet.at(x + 1, y + 1), 13);   // fill
    // The label is centred: four glyphs are 15 pixels wide, which leaves (16 - 15) / 2 = 0 on the
    // left. The single digit starts at (16 - 3) / 2 = 6.
    EXPECT_EQ(readText(sheet, x, y + 2, 4, 0), "coin");
    EXPECT_EQ(readText(sheet, x + 6, y + 9, 1, 0), std::to_string(f));
  }

  const Role low = roleOf(R"([{"role":"coin","size":[16,8]}])");
  drawPlaceholder(low, &sheet);
  int x = 0, y = 0;
  low.cell(0, 2, &x, &y);
  EXPECT_EQ(readText(sheet, x, y + 1, 4, 0), "coin");
  // A cell 8 pixels high has room for the name only, in rows 1 to 5. No other row may contain ink,
  // which shows that the frame number is left out.
  for (int j = 0; j < 8; ++j) {
    for (int i = 0; i < 16; ++i) {
      if (j < 1 || j > 5) {
        EXPECT_NE(sheet.at(x + i, y + j), 0) << i << "," << j;
      }
    }
  }

  const Role hero = roleOf(R"([{"role":"hero"}])");
  drawPlaceholder(hero, &sheet);
  hero.cell(3, 2, &x, &y);
  // A role with several sprites shows sprite and frame as "3.2". That is 11 pixels wide, so it
  // starts at (16 - 11) / 2 = 2.
  EXPECT_EQ(readText(sheet, x + 2, y + 9, 3, 0), "3.2");
}

TEST(Placeholders, AutotileBordersShowOpenSides) {
  const Role ground = roleOf(R"([{"role":"ground"}])");
  Indexed sheet;
  drawPlaceholder(ground, &sheet);
  // Samples the middle of each side, away from the corners, where two borders meet and a pixel
  // could belong to either side.
  auto border = [&](int frame) {
    int x = 0, y = 0;
    ground.cell(0, frame, &x, &y);
    // top, right, bottom, left: whether the middle of each side is the border colour
    return std::vector<bool>{sheet.at(x + 8, y) == 1, sheet.at(x + 15, y + 8) == 1, sheet.at(x + 8, y + 15) == 1,
                             sheet.at(x, y + 8) == 1};
  };
  EXPECT_EQ(border(0), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(border(15), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(border(1), (std::vector<bool>{false, true, true, true}));
  // The bits 1, 2, 4, 8 stand for neighbours above, right, below and left, and a set bit removes
  // that side's border. Frame 10 = 2 + 8 is joined right and left, so only top and bottom keep
  // theirs.
  EXPECT_EQ(border(10), (std::vector<bool>{true, false, true, false}));
  int x = 0, y = 0;
  ground.cell(0, 15, &x, &y);
  EXPECT_EQ(readText(sheet, x + 6, y + 5, 1, 5), "#");
}

TEST(OneBit, TheCoinIsOutlinedInBlackAndFilledByItsRoles) {
  const Role coin = roleOf(R"([{"role":"coin"}])");
  Indexed pixel, bits;
  drawPixel(coin, &pixel);
  drawOneBit(coin, &bits);
  ASSERT_EQ(bits.w, pixel.w);
  ASSERT_EQ(bits.h, pixel.h);
  // Indexed by palette role: '0' is drawn black, '1' light, and 'D' as a checkerboard of both.
  const char oneBit[] = "000D11D00DD0D110";
  int edge = 0, inner = 0;
  for (int y = 0; y < pixel.h; ++y) {
    for (int x = 0; x < pixel.w; ++x) {
      const uint8_t r = pixel.at(x, y);
      if (r == kTransparent) {
        ASSERT_EQ(bits.at(x, y), kTransparent);
        continue;
      }
      // Positions outside the picture count as transparent, so pixels along its rim are edges and
      // are never read past the bounds.
      auto clear = [&](int i, int j) { return i < 0 || j < 0 || i >= pixel.w || j >= pixel.h || pixel.at(i, j) == kTransparent; };
      // The sides of each 16 pixel cell count as edges too. Otherwise an opaque pixel in the next
      // frame would hide the outline between two cells.
      const bool onEdge = clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) || clear(x, y + 1) || x % 16 == 0 ||
                          x % 16 == 15 || y % 16 == 0 || y % 16 == 15;
      uint8_t want = 0;
      if (onEdge) {
        ++edge;
      } else {
        ++inner;
        const char v = oneBit[r];
        // Role 9 is 'D': at (5, 4) the sum 9 is odd and gives 5, at (4, 4) the sum 8 is even and
        // gives 0.
        want = (v == '1' || (v == 'D' && (x + y) % 2 == 1)) ? 5 : 0;
      }
      ASSERT_EQ(bits.at(x, y), want) << x << "," << y << " role " << int(r);
    }
  }
  // Both kinds of pixel must have occurred, or one of the two rules would have passed unchecked.
  EXPECT_GT(edge, 0);
  EXPECT_GT(inner, 0);
}

}  // namespace
}  // namespace tvu::art
