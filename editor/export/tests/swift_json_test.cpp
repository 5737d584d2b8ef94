// The exporter's JSON writer, key order and number texts, and its small texts.
#include "editor/export/swift_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "editor/export/export_texts.h"

namespace tvu::exporter {
namespace {

// Compares the exporter's texts with exact strings: JSON trees, key order and number forms first,
// then time stamps, UUIDs and program names. The trees are put together by hand from SwiftJson
// nodes, where kind tells the writer which field to read, and swiftJsonText writes them from the
// root down. No state passes between the tests; uuidText keeps its own in a number the caller
// owns.
SwiftJson integer(int64_t value) {
  SwiftJson node;
  node.kind = SwiftKind::integer;
  node.integer = value;
  return node;
}

TEST(SwiftJson, NestedValuesAreWrittenSortedAndIndented) {
  SwiftJson flag;
  flag.kind = SwiftKind::boolean;
  flag.boolean = true;
  SwiftJson list;
  list.kind = SwiftKind::array;
  list.elements.push_back(flag);
  SwiftJson root;
  // The members go in as b, a and come out as a, b, so the order is made while writing. The root
  // sets no kind, as a fresh node is already an object.
  root.members.push_back({"b", integer(1)});
  root.members.push_back({"a", list});
  EXPECT_EQ(swiftJsonText(root), "{\n  \"a\" : [\n    true\n  ],\n  \"b\" : 1\n}");
  EXPECT_EQ(swiftJsonText(SwiftJson{}), "{\n\n}");
  SwiftJson text;
  text.kind = SwiftKind::string;
  text.text = "a/b\"\\\b\f\n\x01é";
  EXPECT_EQ(swiftJsonText(text), "\"a\\/b\\\"\\\\\\b\\f\\n\\u0001é\"");
  EXPECT_EQ(swiftJsonText(integer(-42)), "-42");
}

TEST(SwiftJson, KeysOrderByFoldedTextAndDigitRuns) {
  // Digit runs compare by value, so 9 comes before 10. Case is folded first, which puts "a" before
  // "B" although its byte is larger. Keys equal after that, such as "a01" and "a1" or "A" and "a",
  // still get a fixed order.
  const std::pair<const char*, const char*> before[] = {
      {"a9", "a10"}, {"a09", "a10"}, {"a01", "a1"}, {"A", "a"}, {"item2", "Item10"}, {"a", "B"}, {"a", "ab"}};
  for (const auto& [first, second] : before) {
    EXPECT_TRUE(swiftKeyLess(first, second)) << first << " < " << second;
    // Sorting needs a strict order, so a pair may not be less in both directions, nor a key less
    // than itself.
    EXPECT_FALSE(swiftKeyLess(second, first)) << second << " !< " << first;
  }
  EXPECT_FALSE(swiftKeyLess("same", "same"));
}

TEST(SwiftJson, NumbersTakeTheShortestTextThatReadsBack) {
  // Whole numbers lose their fraction, and 0.00001 and 2 to the 53rd switch to an exponent of at
  // least two digits. Negative zero keeps its sign; NaN, which JSON cannot hold, becomes 0.
  const std::pair<double, const char*> cases[] = {
      {0.5, "0.5"},       {1.0, "1"},           {120.0, "120"},
      {0.0001, "0.0001"}, {0.00001, "1e-05"},   {1.5e20, "1.5e+20"},
      {9007199254740992.0, "9.007199254740992e+15"}, {-0.0, "-0"},  {0.0, "0"},
      {-2.25, "-2.25"},   {0.1, "0.1"},         {123456.789, "123456.789"},
      {1e100, "1e+100"},  {std::nan(""), "0"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(swiftDouble(value), text) << text;
}

TEST(ExportTexts, TimeStampsGetThreeFractionDigits) {
  EXPECT_EQ(isoTimestamp("2025-03-01T10:20:30Z"), "2025-03-01T10:20:30.000Z");
  EXPECT_EQ(isoTimestamp("2025-03-01T10:20:30.5Z"), "2025-03-01T10:20:30.500Z");
  EXPECT_EQ(isoTimestamp("2025-03-01T10:20:30.123456Z"), "2025-03-01T10:20:30.123Z");
  // A text without a time ending in Z comes back unchanged, and null gives an empty text.
  EXPECT_EQ(isoTimestamp("2025-03-01"), "2025-03-01");
  EXPECT_EQ(isoTimestamp("2025-03-01T10:20:30+01"), "2025-03-01T10:20:30+01");
  EXPECT_EQ(isoTimestamp(nullptr), "");
}

TEST(ExportTexts, UuidsAreVersionFourAndFollowTheirState) {
  uint64_t state = 0;
  const std::string first = uuidText(&state);
  ASSERT_EQ(first.size(), 36u);
  for (const size_t dash : {8u, 13u, 18u, 23u}) EXPECT_EQ(first[dash], '-') << first;
  // Position 14 holds the version. Position 19 holds the variant, whose top bits are 10, leaving
  // 8, 9, A or B.
  EXPECT_EQ(first[14], '4') << first;
  EXPECT_NE(std::string("89AB").find(first[19]), std::string::npos) << first;
  for (const char c : first) EXPECT_TRUE(c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << first;
  uint64_t again = 0;
  EXPECT_EQ(uuidText(&again), first);
  EXPECT_EQ(again, state);
  EXPECT_NE(uuidText(&state), first);
}

TEST(ExportTexts, ProgramNamesKeepWholeCharactersAFileMayHold) {
  // "con" and "LPT9" are device names on Windows in either case, so they get a suffix, while
  // "Console" is free. A title with nothing left falls back to TavloGame. Dropped symbols leave
  // the spaces on both sides, hence the double ones.
  const std::pair<std::string, std::string> cases[] = {
      {"  Ñandú Run!  ", "Ñandú Run"},
      {"!!!", "TavloGame"},
      {"con", "con Game"},
      {"LPT9", "LPT9 Game"},
      {"Console", "Console"},
      {"a/b\\c:d*e?f", "abcdef"},
      {"x \xE2\x82\xAC y", "x  y"},            // the euro sign is a currency symbol
      {"日本 \xF0\x9F\x98\x80", "日本"},        // an emoji goes
      {"½ × 2", "½  2"},
  };
  for (const auto& [title, name] : cases) EXPECT_EQ(sanitizedExeName(title), name) << title;
  std::string longTitle;
  while (longTitle.size() < 300) longTitle += "é";
  const std::string cut = sanitizedExeName(longTitle);
  EXPECT_LE(cut.size(), kMaxExeNameBytes);
  // Each é is two bytes, so an odd size would mean a character cut in half.
  EXPECT_EQ(cut.size() % 2, 0u) << "ends on a whole character";
  EXPECT_TRUE(endsWith("game.exe", ".exe"));
  EXPECT_FALSE(endsWith("game.EXE", ".exe"));
}

}  // namespace
}  // namespace tvu::exporter
