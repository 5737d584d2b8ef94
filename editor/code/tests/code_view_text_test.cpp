// The code view's text exchange: setting, replacing and pasting text, the
// changed-line marks of outside changes, project settings, go-to and open targets.
#include <memory>
#include <string>

#include "editor/code/json_accept.h"
#include "editor/code/line_diff.h"
#include "editor/code/tests/code_view_fixture.h"

namespace tvu::code::test {
namespace {

TEST_F(CodeViewTest, SetTextSanitisesWithoutUndoAndPasteIsOneStep) {
  view.set_text("a\r\nb");
  EXPECT_EQ(view.text(), "a\nb");
  EXPECT_EQ(view.edit_state() & kCanUndo, 0u);

  view.paste("x\r");
  EXPECT_EQ(view.text(), "x\na\nb");
  EXPECT_TRUE(view.edit_state() & kCanUndo);
  EXPECT_TRUE(view.edit_action(0));
  EXPECT_EQ(view.text(), "a\nb");
  EXPECT_EQ(view.edit_state() & kCanUndo, 0u);
  EXPECT_TRUE(view.edit_state() & kCanRedo);
}

TEST_F(CodeViewTest, ReplaceTextOfTheSameTextAddsNoUndoStep) {
  view.set_text("same\r\ntext");
  view.replace_text("same\ntext");
  EXPECT_EQ(view.edit_state() & kCanUndo, 0u);
  view.replace_text("same\r\ntext");
  EXPECT_EQ(view.edit_state() & kCanUndo, 0u);
}

TEST_F(CodeViewTest, ReplaceTextChangesOnlyTheDifferingCharacterAndKeepsTheCaret) {
  // "é" (C3 A9) becomes "è" (C3 A8): they share a lead byte, yet the whole
  // character must be replaced so undo and the operation stay on boundaries.
  const std::string before = "caf\xC3\xA9 au lait";
  const std::string after = "caf\xC3\xA8 au lait";
  struct Case {
    int32_t caret_column;
    int32_t expected;
  };
  // Before the change keeps its offset; after it keeps its distance to the end.
  for (const Case c : {Case{2, 2}, Case{8, 8}, Case{0, 0}}) {
    view.set_text(before);
    view.editor.set_caret({0, c.caret_column}, false);
    view.replace_text(after);
    EXPECT_EQ(view.text(), after);
    EXPECT_EQ(view.editor.caret.column, c.expected) << c.caret_column;
    ASSERT_EQ(view.editor.history.undo_groups.size(), 1u);
    EXPECT_TRUE(view.edit_action(0));
    EXPECT_EQ(view.text(), before);
  }
  // A change that lengthens the text moves a caret after it by the difference.
  view.set_text("ab\ncd");
  view.editor.set_caret({1, 1}, false);
  view.replace_text("aXYZb\ncd");
  EXPECT_EQ(view.editor.caret, (Pos{1, 1}));
}

TEST_F(CodeViewTest, ReplaceTextByMarksTheChangedLinesOfItsAuthor) {
  view.set_text("one\ntwo\nthree");
  EXPECT_EQ(view.replace_text_by("one\ntwo\nnew\nthree", "Assistant"), 1u);
  EXPECT_EQ(view.changed_lines(), std::vector<int32_t>{2});
  EXPECT_EQ(view.changed_by, "Assistant");

  // An unchanged text or an empty author leaves no marks.
  EXPECT_EQ(view.replace_text_by("one\ntwo\nnew\nthree", "Assistant"), 0u);
  EXPECT_TRUE(view.changed_lines().empty());
  EXPECT_EQ(view.replace_text_by("one\ntwo\nthree", ""), 0u);
  EXPECT_TRUE(view.changed_lines().empty());

  // Any later edit drops the marks.
  view.replace_text_by("zero\none\ntwo\nthree", "Assistant");
  EXPECT_EQ(view.changed_lines(), std::vector<int32_t>{0});
  view.paste("x");
  EXPECT_TRUE(view.changed_lines().empty());
}

TEST(LineDiff, MarksWhatTheLongestCommonSubsequenceLeavesOut) {
  struct Case {
    const char* old_text;
    const char* new_text;
    std::vector<int32_t> expected;
  };
  const Case cases[] = {
      {"a\nb\nc", "a\nx\nb\nc", {1}},
      {"a\nb\nc", "a\nc", {}},                 // only removed: nothing to mark
      {"a\nb", "a\nb\n", {2}},                 // a final newline adds an empty line
      {"a\nb\nc\nd", "a\nc\nb\nd", {2}},       // a moved line: ties step over the old one
      {"a\nb\nc", "x\nb\ny", {0, 2}},
      {"", "p\nq", {0, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(changed_line_indices(c.old_text, c.new_text), c.expected) << c.new_text;
}

TEST(LineDiff, ATableOverTheCellLimitMarksEveryNewMiddleLine) {
  // 2,001 × 2,001 = 4,004,001 cells: over the limit, so all 2,001 new lines count
  // even though the two middles share every other line.
  std::string old_text = "top";
  std::string new_text = "top";
  for (int i = 0; i < 2001; ++i) {
    old_text += "\nold " + std::to_string(i % 2 ? i : 0);
    new_text += "\nnew " + std::to_string(i % 2 ? i : 1);
  }
  old_text += "\nend";
  new_text += "\nend";
  const std::vector<int32_t> changed = changed_line_indices(old_text, new_text);
  ASSERT_EQ(changed.size(), 2001u);
  EXPECT_EQ(changed.front(), 1);
  EXPECT_EQ(changed.back(), 2001);
}

TEST(JsonAcceptance, AcceptsOneValueAndBoundsTheNesting) {
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  struct Case {
    std::string text;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"{", false},
      {nested(65), true},
      {nested(66), false},
      {"[1,]", false},
      {" {\"a\": [1, -2.5e3, true, null, \"\\u00e9\\ud83d\\ude00\"]} \n", true},
      {"{\"a\" 1}", false},
      {"\"\\x\"", false},
      {"\"open", false},
      {"1 2", false},
      {"0x10", false},
      {"[1.5]", true},
  };
  for (const Case& c : cases) EXPECT_EQ(json_text_valid(c.text), c.valid) << c.text;
}

TEST(JsonAcceptance, HelpersStepOnlyOverWhatTheyRead) {
  const std::string text = "true1aF9x";
  JsonCursor cursor{text.data(), text.data() + text.size()};
  EXPECT_FALSE(json_take_literal(cursor, "false"));
  EXPECT_EQ(cursor.current, text.data());
  EXPECT_TRUE(json_take_literal(cursor, "true"));
  uint32_t value = 0;
  EXPECT_TRUE(json_read_hex4(cursor, value));
  EXPECT_EQ(value, 0x1AF9u);
  EXPECT_FALSE(json_read_hex4(cursor, value));  // one byte left
}

TEST_F(CodeViewTest, ProjectSettingsAnswerValidityAndNewMechanicsCheckAgain) {
  EXPECT_TRUE(view.set_project_settings(""));
  EXPECT_FALSE(view.set_project_settings("{"));
  view.set_text("x = 1");
  frame(0);
  frame(1.0);
  ASSERT_EQ(view.checked_generation, view.editor.generation);
  const uint32_t runs = view.checks_run;
  EXPECT_TRUE(view.set_project_settings(R"({"mechanics": [{"module": "score"}]})"));
  EXPECT_EQ(view.checker.mechanic_modules, std::vector<std::string>{"score"});
  frame(1.0);
  EXPECT_EQ(view.checks_run, runs + 1);
  // The same mechanics again need no check.
  view.set_project_settings(R"({"mechanics": [{"module": "score"}]})");
  frame(1.0);
  EXPECT_EQ(view.checks_run, runs + 1);
}

TEST_F(CodeViewTest, GoToClampsAndCountsCodePoints) {
  view.set_text("h\xC3\xA9llo\nsecond");
  view.go_to(-5, -1);
  EXPECT_EQ(view.editor.caret, (Pos{0, 0}));
  view.go_to(0, 2);
  EXPECT_EQ(view.editor.caret, (Pos{0, 3}));
  view.go_to(99, 100);
  EXPECT_EQ(view.editor.caret, (Pos{1, 6}));
}

// A view the host has not given its text yet.
std::unique_ptr<CodeView> textless_view() {
  auto fresh = std::make_unique<CodeView>();
  const TVUPlatform fixed{nullptr, nullptr};
  fresh->init(kCodeViewKind, &fixed);
  fresh->setSize(kViewWidth, kViewHeight);
  return fresh;
}

TEST_F(CodeViewTest, OpenTargetsMoveTheCaretOnceTheTextIsThere) {
  view.set_text(numbered_lines(40));
  view.openAt("main.py", "line:12");
  EXPECT_EQ(view.editor.caret.line, 12);
  EXPECT_EQ(view.open_line, -1);

  // Before the text arrives the target waits for a later frame.
  auto waiting = textless_view();
  waiting->openAt("main.py", "line:7");
  EXPECT_EQ(waiting->editor.caret.line, 0);
  waiting->set_text(numbered_lines(40));
  waiting->buildFrame(0);
  EXPECT_EQ(waiting->editor.caret.line, 7);

  // Another kind of target only clears a pending one.
  auto cleared = textless_view();
  cleared->openAt("main", "line:3");
  cleared->openAt("main", "col:3");
  cleared->set_text(numbered_lines(40));
  cleared->buildFrame(0);
  EXPECT_EQ(cleared->editor.caret.line, 0);

  // A number past every line saturates and lands on the last line.
  view.openAt("main.py", "line:99999999999999999999");
  EXPECT_EQ(view.editor.caret.line, 39);

  // A target for another module is dropped at the next frame.
  auto other = textless_view();
  other->openAt("other.py", "line:3");
  other->buildFrame(0);
  EXPECT_EQ(other->open_line, -1);
}

// Typing into an empty script opened at a line goes where it is typed, whether
// the empty text came before the target or the target is still waiting for it.
TEST_F(CodeViewTest, TypingIntoAnEmptyScriptOpenedAtALineKeepsItsOrder) {
  for (const bool textFirst : {true, false}) {
    auto empty = textless_view();
    if (textFirst) empty->set_text("");
    empty->openAt("main", "line:3");
    empty->buildFrame(0);
    empty->insertText("a", 1);
    empty->buildFrame(1);
    empty->insertText("b", 1);
    empty->buildFrame(2);
    EXPECT_EQ(empty->editor.buffer.text(), "ab") << textFirst;
    EXPECT_EQ(empty->open_line, -1) << textFirst;
  }
}

}  // namespace
}  // namespace tvu::code::test
