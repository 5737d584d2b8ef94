// The line splitting, the bounded line diff, folding and the two-column pairing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/settings/origin.h"

namespace {

using namespace tvu::origin;

// One expected diff line. Line numbers count from 1, and 0 marks the side that lacks the line, so
// a removed line has newLine 0 and an added one oldLine 0.
struct Want {
  uint8_t kind;
  int32_t oldLine;
  int32_t newLine;
  const char* text;
};

// The size is asserted first because the loop indexes `got` by the length of `want`. A failed
// ASSERT returns from this helper only, so the calling test still runs its remaining checks.
void expectLines(const std::vector<Line>& got, const std::vector<Want>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].kind, want[i].kind) << i;
    EXPECT_EQ(got[i].oldLine, want[i].oldLine) << i;
    EXPECT_EQ(got[i].newLine, want[i].newLine) << i;
    EXPECT_EQ(got[i].text, want[i].text) << i;
  }
}

// numbered(2, "x") gives "x0\nx1\n": exactly `count` lines, no two alike, each closed by a line
// feed. The line arithmetic of the table bound test relies on that.
std::string numbered(int count, const char* prefix) {
  std::string out;
  for (int i = 0; i < count; ++i) out += prefix + std::to_string(i) + "\n";
  return out;
}

TEST(OriginLines, SplitsAtLineFeedsAndDropsOneCarriageReturn) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  // A line feed ends a line and does not open an empty one after it, so "a" and "a\n" split alike.
  // Only the carriage return right before the line feed goes, which is why "a\r\r\n" still keeps
  // one.
  const Case cases[] = {
      {"", {}},        {"\n", {""}},          {"a", {"a"}},           {"a\n", {"a"}},
      {"a\r\nb\n", {"a", "b"}}, {"a\r\r\n", {"a\r"}}, {"\r\n\n", {"", ""}}, {"a\n\nb", {"a", "", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitLines(c.text), c.lines) << c.text;
}

TEST(OriginDiff, MarksChangesBetweenCommonLines) {
  expectLines(diff("a\nb\nc\n", "a\nx\nc\n"),
              {{kSame, 1, 1, "a"}, {kRemovedLine, 2, 0, "b"}, {kAddedLine, 0, 2, "x"}, {kSame, 3, 3, "c"}});
  // Ties prefer removing, and within a run removed lines come first.
  expectLines(diff("a\nb\n", "b\na\n"), {{kRemovedLine, 1, 0, "a"}, {kSame, 2, 1, "b"}, {kAddedLine, 0, 2, "a"}});
  // An empty side has no lines at all, not one empty line, so the other side shows up purely as
  // added or removed. The last line counts even without a line feed.
  expectLines(diff("", "p\nq"), {{kAddedLine, 0, 1, "p"}, {kAddedLine, 0, 2, "q"}});
  expectLines(diff("p\nq", ""), {{kRemovedLine, 1, 0, "p"}, {kRemovedLine, 2, 0, "q"}});
  EXPECT_TRUE(diff("", "").empty());
  // Line ends alone change nothing.
  expectLines(diff("a\r\nb", "a\nb\n"), {{kSame, 1, 1, "a"}, {kSame, 2, 2, "b"}});
}

TEST(OriginDiff, FindsTheLongestCommonLinesInsideTheMiddle) {
  // With the shared ends h, 1 and 4, t set aside, 2 3 stands against X 3 Y. Keeping 3 as common
  // leaves one removed line and two added ones, and shifts the new line numbers after Y one past
  // the old.
  const std::vector<Line> lines = diff("h\n1\n2\n3\n4\nt\n", "h\n1\nX\n3\nY\n4\nt\n");
  int added = 0;
  int removed = 0;
  counts(lines, &added, &removed);
  EXPECT_EQ(added, 2);
  EXPECT_EQ(removed, 1);
  expectLines(lines, {{kSame, 1, 1, "h"},
                      {kSame, 2, 2, "1"},
                      {kRemovedLine, 3, 0, "2"},
                      {kAddedLine, 0, 3, "X"},
                      {kSame, 4, 4, "3"},
                      {kAddedLine, 0, 5, "Y"},
                      {kSame, 5, 6, "4"},
                      {kSame, 6, 7, "t"}});
}

TEST(OriginDiff, DegradesPastTheTableBound) {
  // 2998 x 2998 middles need 2999 x 2999 counters, more than the bound.
  const std::string a = "first\n" + numbered(2998, "old") + "last\n";
  // The prefixes differ, so "first" and "last" are the only lines the two texts share.
  const std::string b = "first\n" + numbered(2998, "new") + "last\n";
  const std::vector<Line> lines = diff(a, b);
  // Two same lines plus 2998 removed and 2998 added make 5998. Index 0 is "first", 1 to 2998 are
  // the removed run, 2999 to 5996 the added run and 5997 is "last".
  ASSERT_EQ(lines.size(), 2u + 2998u * 2u);
  EXPECT_EQ(lines.front().kind, kSame);
  EXPECT_EQ(lines.back().kind, kSame);
  EXPECT_EQ(lines.back().oldLine, 3000);
  EXPECT_EQ(lines.back().newLine, 3000);
  for (size_t i = 1; i <= 2998; ++i) EXPECT_EQ(lines[i].kind, kRemovedLine) << i;
  for (size_t i = 2999; i <= 5996; ++i) EXPECT_EQ(lines[i].kind, kAddedLine) << i;
  EXPECT_EQ(lines[1].oldLine, 2);
  EXPECT_EQ(lines[2999].newLine, 2);

  // Just inside the bound the middles are still compared line by line.
  // 1999 x 1999 middles take exactly 4,000,000 counters; their one common line is found.
  const std::string c = numbered(1998, "x") + "keep\n";
  // "keep" closes one text and opens the other, so matching equal lines from either end cannot
  // find it; only the table can. Each text has 1999 lines, which needs 2000 x 2000 counters, and
  // all but "keep" differ, hence 1998 on both counts.
  const std::string d = "keep\n" + numbered(1997, "y") + "z\n";
  int added = 0;
  int removed = 0;
  counts(diff(c, d), &added, &removed);
  EXPECT_EQ(added, 1998);
  EXPECT_EQ(removed, 1998);
}

TEST(OriginDiff, FoldsSameLinesFarFromChanges) {
  std::string a;
  std::string b;
  for (int i = 0; i < 20; ++i) {
    a += "l" + std::to_string(i) + "\n";
    b += (i == 10 ? std::string("changed") : "l" + std::to_string(i)) + "\n";
  }
  // Lines 0..9 same, 10 removed, 10' added, 11..19 same: 21 lines, the change at 10 and 11.
  std::vector<Line> lines = diff(a, b);
  // Index 11 is the added "changed" line. Without it the list holds l0 to l9, the removed l10, and
  // l11 to l19.
  lines.erase(lines.begin() + 11);  // the single-change list of 20 lines
  const std::vector<Line> f = folded(lines, 3);
  // Three lines of context stay on each side of the change: l7 to l9 and l11 to l13. The fold
  // before hides l0 to l6, the one after l14 to l19, so 1 + 3 + 1 + 3 + 1 rows remain.
  ASSERT_EQ(f.size(), 9u);
  EXPECT_EQ(f[0].kind, kFold);
  // A fold carries the number of lines it hides in oldLine, not a line number, and leaves newLine
  // at 0.
  EXPECT_EQ(f[0].oldLine, 7);
  EXPECT_EQ(f[0].newLine, 0);
  EXPECT_EQ(f[1].text, "l7");
  EXPECT_EQ(f[4].kind, kRemovedLine);
  EXPECT_EQ(f[7].text, "l13");
  EXPECT_EQ(f[8].kind, kFold);
  EXPECT_EQ(f[8].oldLine, 6);

  // A single same line far from a change folds too; nothing but same lines folds whole.
  const std::vector<Line> onlySame = folded(diff("a\nb\n", "a\r\nb\r\n"), 3);
  ASSERT_EQ(onlySame.size(), 1u);
  EXPECT_EQ(onlySame[0].kind, kFold);
  EXPECT_EQ(onlySame[0].oldLine, 2);
  EXPECT_TRUE(folded({}, 3).empty());
}

TEST(OriginDiff, PairsRemovedAndAddedRunsIntoRows) {
  const std::vector<Line> lines = {{kSame, 1, 1, "s"},      {kRemovedLine, 2, 0, "r1"}, {kRemovedLine, 3, 0, "r2"},
                                   {kAddedLine, 0, 2, "a1"}, {kFold, 4, 0, ""},          {kAddedLine, 0, 9, "a2"}};
  const std::vector<SideRow> rows = sideBySide(lines);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].kind, kSideSame);
  EXPECT_EQ(rows[0].rightText, "s");
  EXPECT_EQ(rows[1].kind, kSideChange);
  EXPECT_EQ(rows[1].leftText, "r1");
  EXPECT_EQ(rows[1].rightText, "a1");
  EXPECT_EQ(rows[1].rightLine, 2);
  EXPECT_EQ(rows[2].leftText, "r2");
  EXPECT_EQ(rows[2].rightLine, 0);
  EXPECT_EQ(rows[2].rightText, "");
  EXPECT_EQ(rows[3].kind, kSideFold);
  // The hidden line count of the fold moves into leftLine.
  EXPECT_EQ(rows[3].leftLine, 4);
  EXPECT_EQ(rows[4].leftLine, 0);
  EXPECT_EQ(rows[4].rightText, "a2");
}

}  // namespace
