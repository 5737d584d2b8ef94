// The typing rules: bracket pairs, stepping over closers and quotes, wrapping
// a selection, the indent of a new line, backspace over indent levels and
// pairs, soft tabs and outdent, and "# " comment toggling.
#include <gtest/gtest.h>

#include <string>

#include "editor/code/editor.h"

namespace tvu::code {
namespace {

// One row of the typing table: `typed` goes to the editor in a single type() call, and caret
// positions are a line and a byte column.
struct TypingCase {
  const char* what;
  const char* text;
  Pos caret;
  const char* typed;
  const char* after;
  Pos caret_after;
};

TEST(EditorTyping, BracketsAndQuotes) {
  // Stepping over moves the caret and leaves the text alone: ")" at column 2 of "f()" only takes
  // the caret to 3. In the escaped case the caret stands between the backslash and the quote, so
  // the typed quote goes in. The soft tab fills up to the next multiple of four, three spaces from
  // column 1.
  const TypingCase cases[] = {
      {"pair at a line end", "f", {0, 1}, "(", "f()", {0, 2}},
      {"pair before a comma", "f(a, b)", {0, 3}, "[", "f(a[], b)", {0, 4}},
      {"no pair before a letter", "x", {0, 0}, "(", "(x", {0, 1}},
      {"step over a closer", "f()", {0, 2}, ")", "f()", {0, 3}},
      {"step over a closer never paired", "g(a)", {0, 3}, ")", "g(a)", {0, 4}},
      {"a closer elsewhere is typed", "g(a)", {0, 1}, ")", "g)(a)", {0, 2}},
      {"step over the same quote", "'ab'", {0, 3}, "'", "'ab'", {0, 4}},
      {"escaped quote is typed", "'a\\'", {0, 3}, "'", "'a\\''", {0, 4}},
      {"quotes are never paired", "x = ", {0, 4}, "\"", "x = \"", {0, 5}},
      {"a tab is a soft tab", "ab", {0, 1}, "\t", "a   b", {0, 4}},
  };
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.what);
    Editor e;
    e.set_text(c.text);
    e.set_caret(c.caret, false);
    e.type(c.typed);
    EXPECT_EQ(e.text(), c.after);
    EXPECT_EQ(e.caret, c.caret_after);
    // The anchor must follow the caret, or the typed text would leave a selection behind.
    EXPECT_EQ(e.anchor, c.caret_after);
  }
}

TEST(EditorTyping, StepOverAndPairsFollowTheSetting) {
  Editor e;
  // The setting governs both halves. With it off, ")" is inserted to give "f())" with the caret at
  // 3, and "(" then goes in alone. Had the closer been stepped over, the text would end as "f()(".
  e.auto_pairs = false;
  e.set_text("f()");
  e.set_caret({0, 2}, false);
  e.type(")");
  e.type("(");
  EXPECT_EQ(e.text(), "f()()");
}

TEST(EditorTyping, AnOpenerWrapsTheSelectionAndKeepsItSelected) {
  Editor e;
  e.set_text("x = word + 1");
  e.set_selection({0, 4}, {0, 8});
  e.type("[");
  EXPECT_EQ(e.text(), "x = [word] + 1");
  // The selection shifts right by one to stay on the word, and the single undo below has to take
  // away both brackets.
  EXPECT_EQ(e.selected_text(), "word");
  ASSERT_TRUE(e.undo());
  EXPECT_EQ(e.text(), "x = word + 1");
}

TEST(EditorTyping, PairedBracketUndoesWithTheWordBeforeIt) {
  Editor e;
  // One type() call a letter, as from a keyboard. The "(" inserts two characters and still joins
  // the step of the letters before it, so one undo empties the text.
  for (const char c : std::string_view("print(")) e.type(std::string(1, c));
  EXPECT_EQ(e.text(), "print()");
  ASSERT_TRUE(e.undo());
  EXPECT_EQ(e.text(), "");
}

struct NewlineCase {
  const char* what;
  const char* line;
  int32_t column;  // -1: the line's end
  int32_t width;
  const char* after;
  Pos caret_after;
};

TEST(EditorTyping, EnterIndents) {
  // The new indent is the line's own, plus or minus one level. A finished return or pass takes a
  // level off: 4 - 4 = 0, or 4 - 2 = 2 at width 2. A colon or a bracket open at the caret adds
  // one: 2 + 4 = 6. Between brackets two breaks go in, with the caret on the middle line at 4 + 4
  // = 8.
  const NewlineCase cases[] = {
      {"between brackets", "    f()", 6, 4, "    f(\n        \n    )", {1, 8}},
      {"after return, width 4", "    return x", -1, 4, "    return x\n", {1, 0}},
      {"after return, width 2", "    return x", -1, 2, "    return x\n  ", {1, 2}},
      {"after a bare pass", "        pass", -1, 4, "        pass\n    ", {1, 4}},
      {"a longer name is no return", "    returned = 1", -1, 4, "    returned = 1\n    ", {1, 4}},
      {"a colon before a comment", "if x:  # note", -1, 4, "if x:  # note\n    ", {1, 4}},
      {"after an opening bracket", "  call(a,", -1, 4, "  call(a,\n  ", {1, 2}},
      {"after an open bracket at the end", "  call(", -1, 4, "  call(\n      ", {1, 6}},
      {"inside a line keeps the indent", "    ab", 5, 4, "    a\n    b", {1, 4}},
      {"spaces after the caret go", "    a   b", 5, 4, "    a\n    b", {1, 4}},
      {"return mid-line keeps the indent", "    return x", 10, 4, "    return\n    x", {1, 4}},
  };
  for (const NewlineCase& c : cases) {
    SCOPED_TRACE(c.what);
    Editor e;
    e.indent_width = c.width;
    e.set_text(c.line);
    const auto end = static_cast<int32_t>(std::string_view(c.line).size());
    e.set_caret({0, c.column < 0 ? end : c.column}, false);
    e.newline();
    EXPECT_EQ(e.text(), c.after);
    EXPECT_EQ(e.caret, c.caret_after);
  }
}

TEST(EditorTyping, BackspaceRemovesIndentLevelsAndEmptyPairs) {
  struct Case {
    const char* what;
    const char* line;
    int32_t column;
    const char* after;
    Pos caret_after;
  };
  // A full level goes only when the caret is on a multiple of four: column 8 drops to 4, column 6
  // just to 5. The cluster is "e" with a two-byte accent, so one backspace removes three bytes.
  const Case cases[] = {
      {"an indent level at column 8", "        a", 8, "    a", {0, 4}},
      {"one space at column 6", "        a", 6, "       a", {0, 5}},
      {"an empty bracket pair", "f()", 2, "f", {0, 1}},
      {"one of two quotes", "x = ''", 5, "x = '", {0, 4}},
      {"a whole cluster", "e\xcc\x81!", 3, "!", {0, 0}},
      {"a line break", "a\nb", -1, "ab", {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor e;
    e.set_text(c.line);
    // Here -1 means the start of the second line, where backspace joins the lines.
    e.set_caret(c.column < 0 ? Pos{1, 0} : Pos{0, c.column}, false);
    e.delete_backward();
    EXPECT_EQ(e.text(), c.after);
    EXPECT_EQ(e.caret, c.caret_after);
  }
}

TEST(EditorTyping, CommentToggleInsertsAtTheSmallestIndentAndTakesItBack) {
  Editor e;
  e.set_text("    a = 1\n\n        b = 2\nc");
  e.set_selection({0, 6}, {3, 0});
  e.toggle_comment();
  // The smallest indent is 4, from the first line; the empty line neither lowers it nor gets a
  // mark. The selection ends at column 0 of the last line, so "c" is left out.
  EXPECT_EQ(e.text(), "    # a = 1\n\n    #     b = 2\nc");
  EXPECT_EQ(e.anchor, (Pos{0, 8}));
  EXPECT_EQ(e.caret, (Pos{3, 0}));
  e.toggle_comment();
  EXPECT_EQ(e.text(), "    a = 1\n\n        b = 2\nc");
  EXPECT_EQ(e.anchor, (Pos{0, 6}));
  // Each toggle is its own step. The third undo fails because set_text records none.
  ASSERT_TRUE(e.undo());
  ASSERT_TRUE(e.undo());
  EXPECT_EQ(e.text(), "    a = 1\n\n        b = 2\nc");
  EXPECT_FALSE(e.undo());
}

TEST(EditorTyping, CommentToggleLeavesACaretAtColumnZero) {
  Editor e;
  e.set_text("x = 1");
  e.toggle_comment();
  EXPECT_EQ(e.text(), "# x = 1");
  // The mark goes in at the caret itself, and the caret stays in front of it. Further right it
  // moves with the text: column 4 becomes 2 when the two bytes go.
  EXPECT_EQ(e.caret, (Pos{0, 0}));
  e.set_caret({0, 4}, false);
  e.toggle_comment();
  EXPECT_EQ(e.text(), "x = 1");
  EXPECT_EQ(e.caret, (Pos{0, 2}));
}

TEST(EditorTyping, IndentAndOutdentWholeLines) {
  Editor e;
  e.set_text("a\n  b\n\nc");
  e.set_selection({0, 0}, {3, 0});
  e.indent();
  EXPECT_EQ(e.text(), "    a\n      b\n\nc");
  EXPECT_EQ(e.anchor, (Pos{0, 0}));
  e.outdent();
  // The second outdent finds only two spaces before "b" and takes those, while "a" has none left
  // to lose.
  e.outdent();
  EXPECT_EQ(e.text(), "a\nb\n\nc");
  e.set_caret({1, 1}, false);
  e.type("\t");
  EXPECT_EQ(e.text(), "a\nb   \n\nc");
  EXPECT_EQ(e.caret, (Pos{1, 4}));
}

TEST(EditorTyping, WordAndLineDeletions) {
  Editor e;
  e.set_text("foo.bar  baz\nnext");
  e.set_caret({0, 12}, false);
  e.delete_word_backward();
  EXPECT_EQ(e.text(), "foo.bar  \nnext");
  // Blanks before the caret go together with the word beyond them, so this removes "bar  " and
  // stops at the dot.
  e.delete_word_backward();
  EXPECT_EQ(e.text(), "foo.\nnext");
  e.set_caret({0, 0}, false);
  e.delete_word_forward();
  EXPECT_EQ(e.text(), ".\nnext");
  e.set_caret({0, 1}, false);
  // At the line's end the forward deletion takes just the line break.
  e.delete_word_forward();
  EXPECT_EQ(e.text(), ".next");
  e.set_caret({0, 3}, false);
  e.delete_to_line_start();
  EXPECT_EQ(e.text(), "xt");
  ASSERT_TRUE(e.undo());
  EXPECT_EQ(e.text(), ".next");
}

}  // namespace
}  // namespace tvu::code
