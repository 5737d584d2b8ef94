// Caret motion: word stops, line starts, vertical moves that keep their goal
// column, and the word and line ranges of double and triple clicks.
#include <gtest/gtest.h>

#include <vector>

#include "editor/code/editor.h"

namespace tvu::code {
namespace {

// Places the caret, makes `count` word moves one way and returns the column after each. Lines are
// not recorded, so it suits a text of one line. A move that can't go further repeats the last
// column, which is how the tests see both ends of the text.
std::vector<int32_t> stops(Editor& e, Pos from, bool right, int count) {
  e.set_caret(from, false);
  std::vector<int32_t> out;
  for (int i = 0; i < count; ++i) {
    if (right) {
      e.move_word_right(false);
    } else {
      e.move_word_left(false);
    }
    out.push_back(e.caret.column);
  }
  return out;
}

TEST(EditorMotion, WordStopsBetweenWordsPunctuationAndSpaces) {
  Editor e;
  e.set_text("foo.bar  baz");
  // To the right, a move passes one run and the spaces after it: from 4 it crosses "bar" and two
  // spaces to 9. To the left it passes the spaces first, so 9 goes back to 4.
  EXPECT_EQ(stops(e, {0, 0}, true, 5), (std::vector<int32_t>{3, 4, 9, 12, 12}));
  EXPECT_EQ(stops(e, {0, 12}, false, 5), (std::vector<int32_t>{9, 4, 3, 0, 0}));
}

TEST(EditorMotion, WordMovesCrossLines) {
  Editor e;
  e.set_text("ab\n   cd\n\nx");
  e.set_caret({0, 2}, false);
  // From the end of a line the move passes the break and the next line's indent in one go.
  e.move_word_right(false);
  EXPECT_EQ(e.caret, (Pos{1, 3}));
  e.set_caret({3, 0}, false);
  e.move_word_left(false);
  // An empty line is a stop of its own.
  EXPECT_EQ(e.caret, (Pos{2, 0}));
  e.move_word_left(false);
  EXPECT_EQ(e.caret, (Pos{1, 3}));
  // With true the anchor stays at column 3 while the caret goes on to the line's start, not to the
  // line above.
  e.move_word_left(true);
  EXPECT_EQ(e.caret, (Pos{1, 0}));
  EXPECT_EQ(e.anchor, (Pos{1, 3}));
}

TEST(EditorMotion, LineStartTogglesBetweenIndentAndColumnZero) {
  Editor e;
  // The second line is spaces alone, with no text for an indent to end at, so its start is column
  // 0.
  e.set_text("    x = 1\n   ");
  e.set_caret({0, 7}, false);
  e.move_line_start(false);
  EXPECT_EQ(e.caret, (Pos{0, 4}));
  e.move_line_start(false);
  EXPECT_EQ(e.caret, (Pos{0, 0}));
  e.move_line_start(false);
  EXPECT_EQ(e.caret, (Pos{0, 4}));
  e.set_caret({1, 3}, false);
  e.move_line_start(false);
  EXPECT_EQ(e.caret, (Pos{1, 0}));
}

TEST(EditorMotion, VerticalMovesKeepTheGoalColumn) {
  Editor e;
  e.set_text("0123456789\nab\n0123456789\nlast");
  e.set_caret({2, 8}, false);
  e.move_up(false);
  // "ab" ends at column 2, but the goal of 8 is remembered and comes back on the next longer line.
  EXPECT_EQ(e.caret, (Pos{1, 2}));
  e.move_up(false);
  EXPECT_EQ(e.caret, (Pos{0, 8}));
  e.move_down(false, 2);
  EXPECT_EQ(e.caret, (Pos{2, 8}));
  e.move_down(false);
  EXPECT_EQ(e.caret, (Pos{3, 4}));
  e.move_down(false);
  EXPECT_EQ(e.caret, (Pos{3, 4}));  // the last line: the end of the text
  e.set_caret({3, 1}, false);
  e.move_down(false);
  EXPECT_EQ(e.caret, (Pos{3, 4}));
  // Three lines lie above and ten are asked for, so the caret goes to the start of the text and
  // not to the goal column.
  e.move_up(false, 10);
  EXPECT_EQ(e.caret, (Pos{0, 0}));
}

TEST(EditorMotion, MovesCollapseASelectionToItsSide) {
  Editor e;
  e.set_text("abcdef\nxyz");
  // The two ends are given in reverse, yet right goes to column 4 and left to column 1: the sides
  // count, not the order. The key spends itself on the collapse and moves no further.
  e.set_selection({0, 4}, {0, 1});
  e.move_right(false);
  EXPECT_EQ(e.caret, (Pos{0, 4}));
  e.set_selection({0, 4}, {0, 1});
  e.move_left(false);
  EXPECT_EQ(e.caret, (Pos{0, 1}));
  e.set_selection({0, 1}, {0, 4});
  e.move_down(false);
  // Down starts from the selection's end, column 4, and is held to the three characters of "xyz".
  EXPECT_EQ(e.caret, (Pos{1, 3}));
  EXPECT_EQ(e.anchor, e.caret);
}

TEST(EditorMotion, WordAndLineRanges) {
  Editor e;
  e.set_text("x = hello_world(1)\nnext");
  e.select_word_at({0, 7});
  // The underscore belongs to the word; the parenthesis ends it.
  EXPECT_EQ(e.selected_text(), "hello_world");
  e.select_word_at({0, 18});  // the line end: the last character's run
  EXPECT_EQ(e.selected_text(), ")");
  e.select_line(0);
  // A line's range takes in its line break; the last line has none to take.
  EXPECT_EQ(e.selected_text(), "x = hello_world(1)\n");
  e.select_line(1);
  EXPECT_EQ(e.selected_text(), "next");
  e.select_all();
  EXPECT_EQ(e.selected_text(), e.text());
}

}  // namespace
}  // namespace tvu::code
