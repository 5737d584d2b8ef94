/*
 * Compares the native table row by row with a golden text, then checks the exact wording of some
 * help lines. golden_rows splits the text into records of words, and the code maps turn those
 * words into the numbers the table should hold. Enums and flags are compared as integers, so
 * renumbering an enum fails here even if its names stay the same.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "script/bridge/native_entry.h"
#include "script/bridge/tests/native_table_golden.h"

namespace tavlo_script {
namespace {

// Serves two columns, the receiver a row belongs to and the receiver its result yields; "-" means
// none in both.
const std::map<std::string, int> kReceiverCodes = {
    {"-", 0},          {"entity", 1},         {"sound", 2},     {"music", 3},         {"channel", 4},
    {"camera", 5},     {"text", 6},           {"body", 7},      {"map", 8},           {"animation", 9},
    {"tile_hit", 10},  {"render_effect", 11}, {"keyboard", 12}, {"mouse", 13},        {"touches", 14},
    {"gamepads", 15},  {"button", 16},        {"float_buffer", 17}, {"int_buffer", 18}, {"mesh", 19},
    {"tweens", 20},    {"animations", 21},
};
const std::map<std::string, int> kKindCodes = {{"fn", 0}, {"ns", 1}, {"ctor", 2}, {"prop", 3}};
// Combinations are listed whole rather than put together from bits: "r+var" is 0x01 with 0x04, and
// "r+hidden" is 0x01 with 0x10. A row with a new combination needs its own entry.
const std::map<std::string, int> kFlagCodes = {
    {"r", 0x01}, {"w", 0x02}, {"rw", 0x03}, {"r+var", 0x05}, {"r+anykw", 0x09}, {"r+hidden", 0x11}};
const std::map<std::string, int> kTypeCodes = {
    {"-", 0},   {"None", 1},    {"bool", 2}, {"int", 3},   {"float", 4},  {"str", 5},
    {"Entity", 6}, {"Vector2", 7}, {"list", 8}, {"tuple", 9}, {"bytes", 10}, {"dict", 11},
};

struct GoldenRow {
  int index;
  std::string name, receiver, kind, flags, args, yields, returns, keywords;
};

// Fields are split at white space, so none may be empty or contain a space; a column with nothing
// to say holds "-".
std::vector<GoldenRow> golden_rows() {
  std::vector<GoldenRow> rows;
  std::istringstream lines(golden::kInterfaceRows);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    std::istringstream fields(line);
    GoldenRow row;
    fields >> row.index >> row.name >> row.receiver >> row.kind >> row.flags >> row.args >> row.yields >>
        row.returns >> row.keywords;
    // A line with fewer than nine fields is reported but still kept, so the rows after it hold
    // their places.
    EXPECT_FALSE(fields.fail()) << "malformed golden line: " << line;
    rows.push_back(row);
  }
  return rows;
}

// An unknown word is reported without ending the test and gives -1, a number none of the maps
// holds.
int code(const std::map<std::string, int>& codes, const std::string& word) {
  auto found = codes.find(word);
  EXPECT_NE(found, codes.end()) << "unknown golden word " << word;
  return found == codes.end() ? -1 : found->second;
}

TEST(NativeTable, EveryRowMatchesTheGoldenTable) {
  int count = -1;
  const NativeEntry* table = native_table(&count);
  ASSERT_EQ(count, 252);
  std::vector<GoldenRow> rows = golden_rows();
  // Must hold before the loop, which reads rows[i] for each table row.
  ASSERT_EQ(rows.size(), 252u);
  for (int i = 0; i < count; ++i) {
    const GoldenRow& want = rows[i];
    const NativeEntry& got = table[i];
    SCOPED_TRACE("row " + std::to_string(i) + " " + want.name);
    // Fatal, since after a gap or swap every later comparison would be against the wrong row.
    ASSERT_EQ(want.index, i) << "golden rows out of order";
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(static_cast<int>(got.receiver), code(kReceiverCodes, want.receiver));
    EXPECT_EQ(static_cast<int>(got.kind), code(kKindCodes, want.kind));
    EXPECT_EQ(static_cast<int>(got.flags), code(kFlagCodes, want.flags));
    // The args column becomes a range: "2-4" gives 2 and 4, a lone "3" gives 3 and 3, "any" gives
    // 0 to 255, and "-" leaves both at 0.
    int min = 0, max = 0;
    if (want.args == "any") {
      max = 255;
    } else if (want.args != "-") {
      std::size_t dash = want.args.find('-');
      min = std::stoi(want.args.substr(0, dash));
      max = dash == std::string::npos ? min : std::stoi(want.args.substr(dash + 1));
    }
    EXPECT_EQ(static_cast<int>(got.min_args), min);
    EXPECT_EQ(static_cast<int>(got.max_args), max);
    EXPECT_EQ(static_cast<int>(got.result_receiver), code(kReceiverCodes, want.yields));
    EXPECT_EQ(static_cast<int>(got.return_type), code(kTypeCodes, want.returns));
    EXPECT_EQ(got.keywords, want.keywords == "-" ? "" : want.keywords);
    // Help lines are single English sentences.
    EXPECT_FALSE(got.doc.empty());
    EXPECT_EQ(got.doc.back(), '.');
    EXPECT_EQ(got.doc.find('\n'), std::string_view::npos);
  }
}

// The golden rows carry no help text and the test above checks only its form, so the wording
// itself is pinned here for a few rows.
TEST(NativeTable, QuotedHelpTexts) {
  const NativeEntry* table = native_table();
  const std::pair<int, std::string_view> cases[] = {
      {0, "The entity world: spawn, query and destroy."},
      {13, "The entity with this name, or the null entity, which is None (`is None` holds)."},
      {14, "Entities within a radius of a point, nearest first."},
      {50, "Frames held; 0 on the frame it went down."},
      {53, "Seed the generator for a reproducible run."},
      {58, "Read a value, or the default if absent."},
      {184, "Replace every vertex (8 floats each)."},
      {187, "TRIANGLES or QUADS."},
      {197, "Unpack bytes into a tuple by a format string."},
      {237, "Take the next inbound message."},
      {39, "Touch pressure, 0 to 1."},
  };
  for (const auto& [row, doc] : cases) EXPECT_EQ(table[row].doc, doc) << "row " << row;
}

}  // namespace
}  // namespace tavlo_script
