// Colour literals read, written and counted, also under a decimal-comma locale.
#include "editor/code/colour_tuple.h"
#include "test-support/test_paths.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace tvu::code {
namespace {

// A literal holds three or four levels from 0 to 1, packed with red in the top byte and alpha in
// the lowest. With three levels the alpha byte is FF and alpha_text stays empty, which tells an
// alpha left out from one written as 1.
TEST(ColourTuple, LiteralsThatRead) {
  const ColourTuple red = parse_colour_tuple("(1, 0, 0)");
  EXPECT_TRUE(red.ok);
  EXPECT_FALSE(red.empty);
  EXPECT_EQ(red.count, 3u);
  EXPECT_EQ(red.rgba(), 0xFF0000FFu);
  EXPECT_EQ(red.alpha_text, "");

  const ColourTuple half = parse_colour_tuple(" \t( 1 ,\t0.5 , 0 , 0.50 ) ");
  ASSERT_TRUE(half.ok);
  EXPECT_EQ(half.count, 4u);
  EXPECT_FLOAT_EQ(half.a, 0.5f);
  // The text keeps the alpha as it was written; the float would lose the last zero.
  EXPECT_EQ(half.alpha_text, "0.50");
  // 0.5 * 255 is 127.5, which becomes 128, or 0x80, for green and alpha alike.
  EXPECT_EQ(half.rgba(), 0xFF800080u) << "halves round away from zero";

  // An open parenthesis with nothing after it reads as an empty literal, although "(1, 0, 0"
  // without its end is refused.
  for (const char* empty : {"()", "( )", "(", "(  \t"}) {
    const ColourTuple t = parse_colour_tuple(empty);
    EXPECT_TRUE(t.ok && t.empty) << empty;
    EXPECT_EQ(t.count, 0u) << empty;
  }
  // A comma may follow the fourth level. After the third it is refused, as "(1, 0, 0,)" below
  // shows.
  for (const char* trailing : {"(1, 0, 0, 1,)", "(1, 0, 0, 1, )"}) {
    const ColourTuple t = parse_colour_tuple(trailing);
    EXPECT_TRUE(t.ok) << trailing;
    EXPECT_EQ(t.count, 4u) << trailing;
  }
  EXPECT_TRUE(parse_colour_tuple("(1., .5, 0)").ok);
  // The point counts towards the length: with 23 digits the number has 24 characters and reads,
  // and one more is too long.
  const std::string digits24 = "." + std::string(23, '5');
  const std::string digits25 = "." + std::string(24, '5');
  EXPECT_TRUE(parse_colour_tuple("(" + digits24 + ", 0, 0)").ok);
  EXPECT_FALSE(parse_colour_tuple("(" + digits25 + ", 0, 0)").ok);
}

TEST(ColourTuple, TextsThatAreNoLiteral) {
  // "-0" and "1e0" have values within 0 to 1 and are refused for their form; "(2, 0, 0)" is
  // refused for its value.
  for (const char* text : {"(1, 0, 0", "(1, 0)", "(1, 0, 0, 1, 0)", "(1, 0, 0,)", "(2, 0, 0)", "(-0, 0, 0)",
                           "(1e0, 0, 0)", "(., 0, 0)", "(1..0, 0, 0)", "Color(1, 0, 0)", "", "  ", "(1, 0, 0, 1, 1,)"}) {
    EXPECT_FALSE(parse_colour_tuple(text).ok) << text;
  }
}

TEST(ColourTuple, LevelsAndColoursAreWrittenShortAndWithAPoint) {
  struct Case {
    float level;
    const char* text;
  };
  // Levels are held to 0 to 1, rounded to three decimals and stripped of trailing zeros: 128 / 255
  // is 0.50196 and gives "0.502", while 0.9996 rounds up to "1".
  for (const Case& c : {Case{0.0004f, "0"}, Case{0.9996f, "1"}, Case{1.7f, "1"}, Case{-3, "0"},
                        Case{128.0f / 255, "0.502"}, Case{0.5f, "0.5"}, Case{0.25f, "0.25"}, Case{1, "1"}}) {
    EXPECT_EQ(format_level(c.level), c.text) << c.level;
  }
  // The alpha byte is 00 here yet no alpha is written: the fourth level comes from the text
  // argument alone.
  EXPECT_EQ(format_colour(0xFF800000u, ""), "(1, 0.502, 0)");
  EXPECT_EQ(format_colour(0xFF800000u, "0.25"), "(1, 0.502, 0, 0.25)");
  EXPECT_EQ(format_colour(0, ""), "(0, 0, 0)");
  EXPECT_EQ(colour_hex(0xFF0A0080u), "#FF0A00");
  EXPECT_EQ(level_byte(0.5f), 128);
}

TEST(ColourTuple, TheProcessLocaleHasNoSay) {
  // Has to be set before setlocale, which looks there for the locale's files.
  ASSERT_EQ(setenv("LOCPATH", TAVLO_TEST_LOCALE_DIR, 1), 0);
  // Without the German locale the rest would run with a decimal point and prove nothing.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
  const std::string written = format_colour(0xFF800000u, "0.25");
  const ColourTuple read = parse_colour_tuple("(0.5, 0, 0)");
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
  EXPECT_EQ(written, "(1, 0.502, 0, 0.25)");
  EXPECT_TRUE(read.ok);
  EXPECT_FLOAT_EQ(read.r, 0.5f);
}

TEST(ColourTuple, CountingFindsCallsAndNamedValuesOnly) {
  std::vector<UsedColour> used;
  // The call and the fill count as one colour although their alphas differ, which makes two uses.
  // The bare tuple given to x is not counted.
  count_colours("a = Color(1, 0, 0)\nx = (1, 0, 0)\nRect(0, 0, fill=(1, 0, 0, 0.5))\n", &used);
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(used[0].colour, 0xFF0000FFu) << "the first literal's alpha";
  EXPECT_EQ(used[0].uses, 2);

  used.clear();
  // Two of these count: the Color call that runs over a line break and the assignment to s.color.
  // The empty call, the longer name, the method, s.fill, the comparison and "stroke =" with its
  // space do not.
  count_colours(
      "a = Color(0, 1, 0\n, 1)\nb = Color()\nc = MyColor(0, 0, 1)\nd = obj.Color(0, 0, 1)\n"
      "s.fill = (0, 0, 1)\nif s.color == (0, 0, 1): pass\nt(stroke =(0, 1, 1))\ns.color = (1, 1, 0)\n",
      &used);
  ASSERT_EQ(used.size(), 2u);
  EXPECT_EQ(used[0].colour, 0x00FFFFFFu);
  EXPECT_EQ(used[1].colour, 0xFFFF00FFu);
}

TEST(ColourTuple, SortingKeepsTheFirstMetOrderAmongEqualCounts) {
  // The counts 3, 3, 1, 1 keep 0xB00 before 0xD00 and 0xA before 0xC00, as they stood in the list.
  std::vector<UsedColour> used = {{0xA, 1}, {0xB00, 3}, {0xC00, 1}, {0xD00, 3}};
  sort_used(&used);
  ASSERT_EQ(used.size(), 4u);
  EXPECT_EQ(used[0].colour, 0xB00u);
  EXPECT_EQ(used[1].colour, 0xD00u);
  EXPECT_EQ(used[2].colour, 0xAu);
  EXPECT_EQ(used[3].colour, 0xC00u);
}

TEST(ColourTuple, OnlyTheProductsPaletteHasNames) {
  EXPECT_EQ(palette_colour_name("tavlo16", 0), "ink");
  EXPECT_EQ(palette_colour_name("tavlo16", 15), "umber");
  // The indices run from 0 to 15; one past either end gives an empty name.
  EXPECT_EQ(palette_colour_name("tavlo16", 16), "");
  EXPECT_EQ(palette_colour_name("tavlo16", -1), "");
  EXPECT_EQ(palette_colour_name("pico8", 0), "");
}

}  // namespace
}  // namespace tvu::code
