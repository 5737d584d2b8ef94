// The editing model's history: which keystrokes make one undo step, the bound
// on steps, a composition as one step, and picker edits that a cancel takes
// back without leaving a redo entry.
#include <gtest/gtest.h>

#include <string>

#include "editor/code/editor.h"

namespace tvu::code {
namespace {

void type_each(Editor& e, std::string_view letters) {
  for (const char c : letters) e.type(std::string(1, c));
}

TEST(EditorUndo, TypedWordsUndoOneWordAtATime) {
  Editor e;
  type_each(e, "foo bar");
  EXPECT_EQ(e.text(), "foo bar");
  ASSERT_TRUE(e.undo());
  EXPECT_EQ(e.text(), "foo ");
  ASSERT_TRUE(e.undo());
  EXPECT_EQ(e.text(), "");
  EXPECT_FALSE(e.undo());
  ASSERT_TRUE(e.redo());
  ASSERT_TRUE(e.redo());
  EXPECT_EQ(e.text(), "foo bar");
  EXPECT_EQ(e.caret, (Pos{0, 7}));
  EXPECT_FALSE(e.redo());
}

TEST(EditorUndo, BackspacesMergeUntilTheCaretMoves) {
  Editor e;
  e.set_text("abcdef");
  e.set_caret({0, 6}, false);
  for (int i = 0; i < 3; ++i) e.delete_backward();
  EXPECT_EQ(e.text(), "abc");
  ASSERT_TRUE(e.undo());
  EXPECT_EQ(e.text(), "abcdef");
  EXPECT_FALSE(e.undo());

  e.set_caret({0, 6}, false);
  e.delete_backward();
  e.set_caret({0, 5}, false);  // the same place, but a placement all the same
  e.delete_backward();
  EXPECT_EQ(e.text(), "abcd");
  ASSERT_TRUE(e.undo());
  EXPECT_EQ(e.text(), "abcde");
  ASSERT_TRUE(e.undo());
  EXPECT_EQ(e.text(), "abcdef");
}

TEST(EditorUndo, ForwardDeletesMergeIntoOneStep) {
  Editor e;
  e.set_text("abcdef");
  e.set_caret({0, 1}, false);
  for (int i = 0; i < 3; ++i) e.delete_forward();
  EXPECT_EQ(e.text(), "aef");
  ASSERT_TRUE(e.undo());
  EXPECT_EQ(e.text(), "abcdef");
  EXPECT_EQ(e.caret, (Pos{0, 1}));
}

TEST(EditorUndo, KeepsTheNewestThousandSteps) {
  Editor e;
  for (int i = 0; i < 1001; ++i) e.paste("x");
  int undone = 0;
  while (e.undo()) ++undone;
  EXPECT_EQ(undone, 1000);
  EXPECT_EQ(e.text(), "x");
}

TEST(EditorUndo, CompositionOverASelectionIsOneStep) {
  Editor e;
  e.set_text("say hello now");
  e.set_selection({0, 4}, {0, 9});
  e.set_marked("n", 1, 0);
  e.set_marked("ni", 2, 0);
  e.set_marked("\xe4\xbd\xa0", 1, 0);
  EXPECT_TRUE(e.marked);
  e.commit("\xe4\xbd\xa0\xe5\xa5\xbd");
  EXPECT_FALSE(e.marked);
  EXPECT_EQ(e.text(), "say \xe4\xbd\xa0\xe5\xa5\xbd now");
  EXPECT_EQ(e.caret, (Pos{0, 10}));
  EXPECT_EQ(e.history.undo_groups.size(), 1u);
  ASSERT_TRUE(e.undo());
  EXPECT_EQ(e.text(), "say hello now");
  EXPECT_EQ(e.selected_text(), "hello");
  EXPECT_FALSE(e.undo());
}

TEST(EditorUndo, MarkedSelectionFollowsUtf16Units) {
  Editor e;
  e.set_text("ab");
  e.set_caret({0, 1}, false);
  // An emoji is two UTF-16 units; the input method selects the character after it.
  e.set_marked("\xf0\x9f\x98\x80x", 2, 1);
  EXPECT_EQ(e.selected_text(), "x");
  const Range r = e.marked_selection();
  EXPECT_EQ(r.start, (Pos{0, 5}));
  e.unmark();
  EXPECT_EQ(e.caret, (Pos{0, 6}));
  EXPECT_EQ(e.text(), "a\xf0\x9f\x98\x80xb");
}

TEST(EditorUndo, AnEmptiedCompositionLeavesNoStep) {
  Editor e;
  e.set_text("ab");
  e.set_caret({0, 1}, false);
  e.set_marked("k", 1, 0);
  e.set_marked("", 0, 0);
  EXPECT_FALSE(e.marked);
  EXPECT_EQ(e.text(), "ab");
  EXPECT_EQ(e.caret, (Pos{0, 1}));
  EXPECT_FALSE(e.undo());
}

TEST(EditorUndo, CancelledPickLeavesNeitherUndoNorRedo) {
  Editor e;
  e.set_text("colour = (1, 2, 3)");
  e.paste("");  // nothing changes, nothing is recorded
  e.set_caret({0, 0}, false);
  e.type("#");
  const std::string before = e.text();
  const size_t steps = e.history.undo_groups.size();
  e.pick_range({{0, 10}, {0, 19}}, "(4, 5, 6)", false);
  e.pick_range({{0, 10}, {0, 19}}, "(7, 8, 9)", true);
  e.pick_range({{0, 10}, {0, 19}}, "(10, 11, 12)", true);
  EXPECT_EQ(e.text(), "#colour = (10, 11, 12)");
  EXPECT_EQ(e.history.undo_groups.size(), steps + 1);
  ASSERT_TRUE(e.undo_pick());
  EXPECT_EQ(e.text(), before);
  EXPECT_EQ(e.history.undo_groups.size(), steps);
  EXPECT_TRUE(e.history.redo_groups.empty());
  EXPECT_FALSE(e.undo_pick());  // the newest step is typing, not a pick
  ASSERT_TRUE(e.undo());
  EXPECT_EQ(e.text(), "colour = (1, 2, 3)");
}

TEST(EditorUndo, ACancelledPickTakesTheStepsMadeOnTopOfItOutOfRedo) {
  Editor e;
  e.set_text("v = 1");
  e.pick_range({{0, 4}, {0, 5}}, "22", false);
  e.set_caret({0, 6}, false);
  e.type("x");
  ASSERT_TRUE(e.undo());
  ASSERT_TRUE(e.undo_pick());
  EXPECT_EQ(e.text(), "v = 1");
  // Redoing the letter at its old offset would now land past the line.
  EXPECT_FALSE(e.redo());
  EXPECT_EQ(e.text(), "v = 1");
}

TEST(EditorUndo, APickAfterAnUndoDoesNotReopenAnOlderPick) {
  Editor e;
  e.set_text("v = 1");
  e.pick_range({{0, 4}, {0, 5}}, "2", false);
  e.paste("!");
  ASSERT_TRUE(e.undo());
  // The older pick group is the newest undo step again, but the paste waits
  // in redo; merging into the pick would make that redo entry lie.
  e.pick_range({{0, 4}, {0, 5}}, "3", true);
  EXPECT_EQ(e.text(), "v = 3");
  EXPECT_FALSE(e.redo());
  ASSERT_TRUE(e.undo());
  EXPECT_EQ(e.text(), "v = 2");
}

TEST(EditorUndo, ReplaceAllIsOneStepWithTheCaretAfterTheFirst) {
  Editor e;
  e.set_text("a b a\na");
  e.replace_all({{{0, 0}, {0, 1}}, {{0, 4}, {0, 5}}, {{1, 0}, {1, 1}}}, "x\r\ny");
  EXPECT_EQ(e.text(), "x\ny b x\ny\nx\ny");
  EXPECT_EQ(e.caret, (Pos{1, 1}));
  ASSERT_TRUE(e.undo());
  EXPECT_EQ(e.text(), "a b a\na");
  ASSERT_TRUE(e.redo());
  EXPECT_EQ(e.text(), "x\ny b x\ny\nx\ny");
}

}  // namespace
}  // namespace tvu::code
