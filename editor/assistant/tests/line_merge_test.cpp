// The line diff, the three-way merge and the line counter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/assistant/line_merge.h"

namespace tvu::mcp {
namespace {

// Holds small hand-written texts against the exact lines, hunks, merges and counts they must give.
// Splitting comes first: its line views, line feeds included, are what the hunk comparison takes,
// while the three-way merge takes whole texts and answers with a merged text or the place of a
// collision. A refused merge must leave its output alone, so the merged text starts with a marker
// value that shows whether the call wrote to it.
TEST(LineMerge, SplitLinesKeepsEveryByte) {
  struct Case {
    const char* text;
    std::vector<std::string_view> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a\n", {"a\n"}},
      {"a\nb", {"a\n", "b"}},
      {"a\r\n\n", {"a\r\n", "\n"}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitLines(c.text), c.lines) << c.text;
}

std::string lines(std::initializer_list<const char*> all) {
  std::string out;
  for (const char* line : all) out += std::string(line) + "\n";
  return out;
}

TEST(LineMerge, MergesEditsOnDifferentLinesAndNamesCollisionsInTheirs) {
  const std::string base = lines({"1", "2", "3", "4", "5"});
  struct Case {
    const char* what;
    std::string mine;
    std::string theirs;
    bool merges;
    std::string merged;  // when it merges
    Conflict conflict;   // when it does not
  };
  const Case cases[] = {
      {"mine is the base", base, lines({"1", "2", "THREE", "4", "5"}), true, lines({"1", "2", "THREE", "4", "5"}), {}},
      {"theirs is the base", lines({"1", "2", "3", "4"}), base, true, lines({"1", "2", "3", "4"}), {}},
      {"lines 2 and 4", lines({"1", "TWO", "3", "4", "5"}), lines({"1", "2", "3", "FOUR", "5"}), true,
       lines({"1", "TWO", "3", "FOUR", "5"}), {}},
      {"neighbouring lines", lines({"1", "2", "THREE", "4", "5"}), lines({"1", "2", "3", "FOUR", "5"}), true,
       lines({"1", "2", "THREE", "FOUR", "5"}), {}},
      {"the same change of line 3", lines({"1", "2", "X", "4", "5"}), lines({"1", "2", "X", "4", "5"}), false, "",
       {3, 3}},
      {"an insertion after line 1 and a change of line 5", lines({"1", "2", "3", "4", "FIVE"}),
       lines({"1", "a", "b", "2", "3", "4", "5"}), true, lines({"1", "a", "b", "2", "3", "4", "FIVE"}), {}},
      {"an insertion after line 1 and a change of line 2", lines({"1", "TWO", "3", "4", "5"}),
       lines({"1", "a", "b", "2", "3", "4", "5"}), false, "", {2, 3}},
      {"after three lines theirs inserted", lines({"1", "2", "3", "4", "X"}),
       lines({"0a", "0b", "0c", "1", "2", "3", "4", "Y"}), false, "", {8, 8}},
      {"theirs deleted the line mine changed", lines({"1", "2", "X", "4", "5"}), lines({"1", "2", "4", "5"}), false, "",
       {3, 3}},
      // A last line without its line feed keeps it that way, on the side that wrote it.
      {"line ends as each side wrote them", lines({"1", "2", "3", "4"}) + "5", lines({"ONE", "2", "3", "4", "5"}), true,
       lines({"ONE", "2", "3", "4"}) + "5", {}},
  };
  for (const Case& c : cases) {
    std::string merged = "untouched";
    Conflict conflict{99, 99};
    EXPECT_EQ(merge3(base, c.mine, c.theirs, merged, conflict), c.merges) << c.what;
    if (c.merges) {
      EXPECT_EQ(merged, c.merged) << c.what;
    } else {
      EXPECT_EQ(merged, "untouched") << c.what;
      EXPECT_EQ(conflict.first, c.conflict.first) << c.what;
      EXPECT_EQ(conflict.last, c.conflict.last) << c.what;
    }
  }
}

// 5,000 by 4,000 lines make 20 million pairs and are refused, while 16 million pass. No collision
// was found, so the conflict reads 0, 0, which can't be a real place since lines count from 1.
TEST(LineMerge, DiffsPastTheTableLimitAreRefused) {
  std::string big;
  for (int i = 0; i < 5000; ++i) big += std::to_string(i) + "\n";
  std::string other;
  for (int i = 0; i < 4000; ++i) other += "x" + std::to_string(i) + "\n";
  std::string merged = "untouched";
  Conflict conflict{0, 0};
  EXPECT_FALSE(merge3(big, other, big, merged, conflict));
  EXPECT_EQ(merged, "untouched");
  EXPECT_EQ(conflict.first, 0u);
  EXPECT_EQ(conflict.last, 0u);
  // 4,000 x 4,000 is within the limit.
  std::vector<Hunk> out;
  EXPECT_TRUE(hunks(splitLines(other), splitLines(other), out));
  EXPECT_TRUE(out.empty());
  // Two counts whose product wraps 32 bits to a small number are still refused.
  const std::vector<std::string_view> many(65537, "a\n");
  // 65,537 squared is 4,295,098,369, which 32 bits would keep as 131,073, far below the 16 million
  // pairs that pass above.
  EXPECT_FALSE(hunks(many, many, out));
  EXPECT_TRUE(out.empty());
}

TEST(LineMerge, AReplacedLineIsOneHunk) {
  std::vector<Hunk> out;
  ASSERT_TRUE(hunks(splitLines("a\nb\nc\n"), splitLines("a\nB\nc\nd\n"), out));
  ASSERT_EQ(out.size(), 2u);
  // The range is half-open and counts the first text's lines from 0, so b alone is [1, 2).
  EXPECT_EQ(out[0].start, 1u);
  EXPECT_EQ(out[0].end, 2u);
  EXPECT_EQ(out[0].lines, std::vector<std::string_view>{"B\n"});
  // An empty range is a pure insertion: d goes in after the third line and replaces nothing.
  EXPECT_EQ(out[1].start, 3u);
  EXPECT_EQ(out[1].end, 3u);
  EXPECT_EQ(out[1].lines, std::vector<std::string_view>{"d\n"});
}

// Lines are matched by their text and how often it occurs: three x against one leave two removed,
// and swapped lines cancel out. A missing last line feed makes no difference.
TEST(LineMerge, LineDeltaCountsLinesAddedAndRemovedInAnyOrder) {
  struct Case {
    const char* before;
    const char* after;
    int32_t added;
    int32_t removed;
  };
  const Case cases[] = {
      {"a\nb\n", "b\na\n", 0, 0},
      {"a", "a\n", 0, 0},
      {"", "a\nb\n", 2, 0},
      {"a\nb\n", "", 0, 2},
      {"a\nb\n", "a\nc\n", 1, 1},
      {"a\n\n", "a\n", 0, 1},
      {"x\nx\nx\n", "x\n", 0, 2},
  };
  for (const Case& c : cases) {
    int32_t added = -1;
    int32_t removed = -1;
    lineDelta(c.before, c.after, added, removed);
    EXPECT_EQ(added, c.added) << c.before << " -> " << c.after;
    EXPECT_EQ(removed, c.removed) << c.before << " -> " << c.after;
  }
}

}  // namespace
}  // namespace tvu::mcp
