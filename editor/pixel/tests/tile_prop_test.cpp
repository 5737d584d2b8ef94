// Thing property values: the normal form of numbers, reading a value's JSON
// text into its type, conversions, key rules and the "props" object text.
#include <gtest/gtest.h>

#include "editor/pixel/tilemap_doc.h"

namespace tvu::pixel {
namespace {

// Spaces and tabs around the number are dropped, and so are a leading plus and spare leading
// zeros, while a bare point gains or loses its side: ".5" becomes "0.5" and "1." becomes "1".
// Digits after a point stay as typed, so "1.50" keeps its last zero, and "-0.0" keeps the minus
// that "-0" loses.
TEST(TileProp, NormalNumbers) {
  const std::pair<const char*, const char*> numbers[] = {
      {" 007 ", "7"}, {"+3", "3"},       {".5", "0.5"},       {"1.", "1"},   {"-000", "0"}, {"1.50", "1.50"},
      {"2E+05", "2e05"}, {"-0", "0"}, {"-0.0", "-0.0"}, {"\t-12e-3", "-12e-3"},
  };
  for (const auto& [text, normal] : numbers) {
    std::string out;
    EXPECT_TRUE(TileProp::normalNumber(text, &out)) << text;
    EXPECT_EQ(out, normal) << text;
  }
  // A refused text must leave the output alone, hence the "kept" marker. A newline is not trimmed
  // as a tab is: "\n1" fails where "\t-12e-3" passes above.
  for (const char* text : {"1e", ".", "1.2.3", "", "-", "1 2", "\n1"}) {
    std::string out = "kept";
    EXPECT_FALSE(TileProp::normalNumber(text, &out)) << text;
    EXPECT_EQ(out, "kept");
  }
  // Text that is no number falls back to 0, so the property still holds valid JSON.
  EXPECT_EQ(TileProp::ofNumber("n", "abc").json, "0");
}

TEST(TileProp, ReadsValuesByTheirText) {
  struct Case {
    const char* json;
    uint8_t type;
    const char* text;
  };
  // An object counts as a cell only with exactly a numeric row and a numeric column. A missing
  // row, an extra "z" or a quoted "2" each make it kOther.
  const Case cases[] = {
      {"12 ", TileProp::kNumber, "12"},
      {"-x", TileProp::kOther, ""},
      {"\"a\\u00e9\"", TileProp::kText, "a\xC3\xA9"},
      {"true", TileProp::kYesNo, ""},
      {"{\"column\": 1}", TileProp::kOther, ""},
      {"{\"row\": 2, \"column\": 3, \"z\": 0}", TileProp::kOther, ""},
      {"{\"row\": \"2\", \"column\": 3}", TileProp::kOther, ""},
      {"null", TileProp::kOther, ""},
      {"[1, 2]", TileProp::kOther, ""},
  };
  for (const Case& c : cases) {
    TileProp prop;
    ASSERT_TRUE(TileProp::read("k", c.json, &prop)) << c.json;
    EXPECT_EQ(prop.type, c.type) << c.json;
    EXPECT_EQ(prop.text, c.text) << c.json;
    // The JSON text is kept exactly as given, even the trailing space of "12 ", though the text
    // field holds the trimmed "12".
    EXPECT_EQ(prop.json, c.json);
  }
  TileProp cell;
  ASSERT_TRUE(TileProp::read("k", "{\"row\": 2, \"column\": 3}", &cell));
  EXPECT_EQ(cell.type, TileProp::kCell);
  EXPECT_EQ(cell.row, 2);
  EXPECT_EQ(cell.column, 3);
  TileProp huge;
  // Both numbers lie outside int32_t, where a plain cast from double is undefined, so they have to
  // end at the nearest limit.
  ASSERT_TRUE(TileProp::read("k", "{\"row\": 1e300, \"column\": -5000000000}", &huge));
  EXPECT_EQ(huge.row, INT32_MAX);
  EXPECT_EQ(huge.column, INT32_MIN);
  TileProp untouched = TileProp::ofText("x", "y");
  EXPECT_FALSE(TileProp::read("k", " \n ", &untouched));
  EXPECT_EQ(untouched.key, "x");
}

TEST(TileProp, Conversions) {
  TileProp out;
  ASSERT_TRUE(TileProp::ofText("k", "true").convert(TileProp::kYesNo, &out));
  EXPECT_TRUE(out.yes);
  EXPECT_EQ(out.json, "true");
  out = TileProp::ofText("kept", "");
  // Only exact words convert, and a failed conversion leaves the target as it was.
  EXPECT_FALSE(TileProp::ofText("k", "Yes").convert(TileProp::kYesNo, &out));
  EXPECT_EQ(out.key, "kept");
  ASSERT_TRUE(TileProp::ofYesNo("k", false).convert(TileProp::kText, &out));
  EXPECT_EQ(out.text, "no");
  EXPECT_EQ(out.json, "\"no\"");
  ASSERT_TRUE(TileProp::ofText("k", " 0010 ").convert(TileProp::kNumber, &out));
  EXPECT_EQ(out.json, "10");
  ASSERT_TRUE(TileProp::ofNumber("k", "1.50").convert(TileProp::kText, &out));
  EXPECT_EQ(out.text, "1.50");
  // A cell has no text form and text never becomes a cell. Unlike ofNumber, which turns "abc" into
  // 0, convert refuses text that is no number.
  EXPECT_FALSE(TileProp::ofCell("k", 1, 2).convert(TileProp::kText, &out));
  EXPECT_FALSE(TileProp::ofText("k", "1").convert(TileProp::kCell, &out));
  EXPECT_FALSE(TileProp::ofText("k", "x").convert(TileProp::kNumber, &out));
}

TEST(TileProp, KeyRules) {
  const TileThing thing{"t", {TileProp::ofText("taken", "")}, {}};
  std::string accented;
  // Twenty two-byte letters make 40 bytes but only 20 characters. The key passes, so the limit of
  // 32 counts characters.
  for (int i = 0; i < 20; ++i) accented += "\xC3\xA9";
  // The results mean: 0 usable, 1 empty, 2 a first character that is not a letter, 3 a character
  // not allowed later on, 4 too long, 5 a reserved name, 6 already on the thing.
  const std::pair<std::string, int> keys[] = {
      {"", 1},         {"1a", 2},       {"_a", 2},         {"a-b", 3}, {"a b", 3}, {std::string(33, 'a'), 4},
      {std::string(32, 'a'), 0}, {accented, 0}, {"row", 5}, {"name", 5}, {"taken", 6}, {"free_1", 0},
  };
  for (const auto& [key, problem] : keys) EXPECT_EQ(TilemapDoc::keyProblem(key, &thing), problem) << key;
  // Without a thing there is nothing to clash with, so the duplicate rule is skipped.
  EXPECT_EQ(TilemapDoc::keyProblem("taken", nullptr), 0);
}

TEST(TileProp, PropsObjectText) {
  // The indentation is already that of a value inside a saved map, so the text can be placed in a
  // "props" object as it stands.
  EXPECT_EQ(TileProp::ofCell("to", 2, -3).json, "{\n          \"column\" : -3,\n          \"row\" : 2\n        }");
  EXPECT_EQ(TileProp::ofText("say", "a/b").json, "\"a\\/b\"");
  const std::vector<TileProp> props = {TileProp::ofNumber("hp", "3"), TileProp::ofYesNo("on", true)};
  EXPECT_EQ(writeProps(props), "{\n        \"hp\" : 3,\n        \"on\" : true\n      }");
  std::vector<TileProp> read;
  ASSERT_TRUE(readProps(writeProps(props), &read));
  EXPECT_EQ(read, props);
  // A repeated key gives two entries in their order in the text, and nested values keep their own
  // spacing.
  ASSERT_TRUE(readProps(R"({"a": 1, "a": [2], "b": {"x": {}}})", &read));
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[1].json, "[2]");
  EXPECT_EQ(read[2].json, R"({"x": {}})");
  for (const char* bad : {"[1]", R"({"a": 1)", R"({"a": })", R"({a: 1})", ""}) {
    std::vector<TileProp> untouched = props;
    EXPECT_FALSE(readProps(bad, &untouched)) << bad;
    EXPECT_EQ(untouched, props);
  }
  const TileThing thing{"t", props, {}};
  ASSERT_NE(thing.prop("on"), nullptr);
  EXPECT_TRUE(thing.prop("on")->yes);
  EXPECT_EQ(thing.prop("off"), nullptr);
}

}  // namespace
}  // namespace tvu::pixel
