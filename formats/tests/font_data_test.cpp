// Reading bitmap font descriptions: metrics, the glyph table keyed by decimal
// code points, and the font dialect's plain strings.
#include "formats/font_data.h"

#include <gtest/gtest.h>

#include "formats/tests/exact_text.h"

namespace tvu {
namespace {

// The text's block is freed on return while the font lives on, so a FontData that kept pointers
// into its input would be caught by the address sanitizer.
FontData readFont(std::string_view input) {
  const testing::ExactText text(input);
  JsonCursor cursor = text.cursor();
  return readFontData(cursor);
}

// The reader reports no error: a description without members is simply one with zeros and empty
// strings.
TEST(FontReader, EmptyTextGivesTheDefaults) {
  const FontData font = readFont("");
  EXPECT_EQ(font.name, "");
  EXPECT_EQ(font.source, "");
  EXPECT_EQ(font.size, 0);
  EXPECT_EQ(font.lineHeight, 0);
  EXPECT_EQ(font.baseline, 0);
  EXPECT_EQ(font.atlasWidth, 0);
  EXPECT_EQ(font.atlasHeight, 0);
  EXPECT_TRUE(font.glyphs.empty());
}

TEST(FontReader, ReadsMetricsAndGlyphs) {
  // The unknown "kerning" value nests an array and an object ahead of "glyphs", so the glyphs are
  // found only if it is skipped to its proper end.
  const FontData font = readFont(R"({"name": "Tiny", "source": "tiny.ttf", "size": 8, "lineHeight": 10,
    "baseline": 7, "atlasWidth": 128, "atlasHeight": 64, "kerning": {"a": [1, {"b": "c"}]},
    "glyphs": {"65": {"x": 8, "y": 0, "w": 5, "h": 7, "xoff": -1, "yoff": -7, "advance": 6},
               "66": {"x": 3, "note": "hi", "y": 4}}})");
  EXPECT_EQ(font.name, "Tiny");
  EXPECT_EQ(font.source, "tiny.ttf");
  EXPECT_EQ(font.size, 8);
  EXPECT_EQ(font.lineHeight, 10);
  EXPECT_EQ(font.baseline, 7);
  EXPECT_EQ(font.atlasWidth, 128);
  EXPECT_EQ(font.atlasHeight, 64);
  ASSERT_EQ(font.glyphs.size(), 2u);
  const FontData::Glyph& a = font.glyphs.at(65);
  EXPECT_EQ(a.x, 8);
  EXPECT_EQ(a.w, 5);
  EXPECT_EQ(a.h, 7);
  EXPECT_EQ(a.xoff, -1);
  EXPECT_EQ(a.yoff, -7);
  EXPECT_EQ(a.advance, 6);
  // A string value is not skipped but read on from; the members after it still count.
  EXPECT_EQ(font.glyphs.at(66).x, 3);
  EXPECT_EQ(font.glyphs.at(66).y, 4);
}

TEST(FontReader, GlyphKeysAreDecimalCodePointsAndTheLastEntryWins) {
  const FontData font = readFont(R"({"glyphs": {"65": {"x": 1}, "A": {"x": 2}, "65": {"x": 3},
    "9731xyz": {"advance": -1, "x": 1e999}}})");
  // Four entries make three glyphs: the two "65" share a key, "A" has no leading digits and
  // becomes 0, and "9731xyz" counts as 9731.
  ASSERT_EQ(font.glyphs.size(), 3u);
  EXPECT_EQ(font.glyphs.at(65).x, 3);
  EXPECT_EQ(font.glyphs.at(0).x, 2);
  // 1e999 saturates to 2147483647, whose low 16 bits are 65535; the advance of -1 gives the same
  // by wrapping.
  EXPECT_EQ(font.glyphs.at(9731).x, 65535);
  EXPECT_EQ(font.glyphs.at(9731).advance, 65535);
}

TEST(FontReader, EditorFieldsAtFullWidth) {
  const FontData font = readFont(R"({"size": 70000.9, "baseline": true, "lineHeight": "9", "weight": "bold",
    "slant": "oblique", "antialiasing": true, "characters": ["cjk_common", "ascii"], "source": 3,
    "glyphs": {"65": {"x": 1}}, "glyphs": {"66": {"x": 99999, "yoff": -70000}}})");
  // The Number members keep the full 32-bit value and whether a number was read, while the plain
  // ones keep 16 bits: 70000.9 gives 70000 here and 4464 in size.
  EXPECT_EQ(font.sizeNumber.value, 70000);
  EXPECT_TRUE(font.sizeNumber.present);
  EXPECT_EQ(font.size, 70000 & 0xFFFF);
  // A boolean counts as a number, true being 1, but the quoted "9" for lineHeight does not.
  EXPECT_EQ(font.baselineNumber.value, 1);
  EXPECT_FALSE(font.lineHeightNumber.present);
  EXPECT_FALSE(font.atlasWidthNumber.present);
  EXPECT_EQ(font.weight, "bold");
  // "oblique" is not kept as written but comes back as "upright".
  EXPECT_EQ(font.slant, "upright");
  EXPECT_TRUE(font.antialiasing);
  // The list is not kept as written either: "ascii" comes first, and "from_scripts" appears where
  // the text had "cjk_common".
  EXPECT_EQ(font.characters, (std::vector<std::string>{"ascii", "from_scripts"}));
  // The key was there, but its value 3 is no string, so the two flags differ.
  EXPECT_TRUE(font.hasSource);
  EXPECT_FALSE(font.sourceGiven);
  // A repeated "glyphs" key replaces the table rather than adding to it.
  EXPECT_EQ(font.glyphs.count(65), 0u);
  // Boxes hold the same glyphs with unnarrowed numbers, so 99999 and -70000 survive.
  ASSERT_EQ(font.boxes.size(), 1u);
  EXPECT_EQ(font.boxes.at(66).x, 99999);
  EXPECT_EQ(font.boxes.at(66).yoff, -70000);
}

TEST(FontReader, NamesTranslateOnlyTabAndNewline) {
  EXPECT_EQ(readFont(R"({"name": "a\"b"})").name, "a\"b");
  // In a raw literal the backslashes reach the reader. The unicode escape loses only its
  // backslash, leaving "u0041" instead of "A".
  EXPECT_EQ(readFont(R"({"name": "\u0041\tB\nC"})").name, "u0041\tB\nC");
}

}  // namespace
}  // namespace tvu
