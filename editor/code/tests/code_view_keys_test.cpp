// The code view's key table and command states.
#include "editor/code/tests/code_view_fixture.h"

namespace tvu::code::test {
namespace {

// Sends key events to a code view and checks both whether each was taken and what it did to the
// text, caret, selection or find bar. chord() sends a character key with modifiers through the
// fixture's key(), which goes by way of handleEvent. Where a key has to be left for the View's own
// handling, a test calls handle_key directly, so that the answer is the code view's alone. The
// last test asks for command states instead of sending keys.
class CodeKeysTest : public CodeViewTest {
 protected:
  bool chord(char c, uint32_t modifiers = kCommand) { return key(TVU_KEY_CHARACTER, modifiers, static_cast<uint32_t>(c)); }
};

TEST_F(CodeKeysTest, UndoAndRedoChords) {
  view.set_text("abc");
  // The caret is at the start, so the text becomes "xabc". Setting the text is no undo step: the
  // first undo takes back the paste alone.
  view.paste("x");
  EXPECT_TRUE(chord('z'));
  EXPECT_EQ(view.text(), "abc");
  // Shift has to come as a modifier to mean redo; a capital Z without it still undoes, as the next
  // chord shows.
  EXPECT_TRUE(chord('Z', kCommand | kShift));
  EXPECT_EQ(view.text(), "xabc");
  EXPECT_TRUE(chord('Z'));  // either case is the same letter
  EXPECT_EQ(view.text(), "abc");
  EXPECT_TRUE(chord('y'));
  EXPECT_EQ(view.text(), "xabc");
  EXPECT_FALSE(chord('y', kCommand | kShift));
  EXPECT_FALSE(chord('q'));
  EXPECT_FALSE(chord('a', 0));  // typed text, not a key
}

TEST_F(CodeKeysTest, MovesAndDeletionsByCharacterWordAndLine) {
  view.set_text("alpha beta gamma\nsecond");
  view.editor.set_caret({0, 16}, false);
  struct Case {
    uint32_t code;
    uint32_t modifiers;
    Pos caret;
  };
  for (const Case& c : {Case{TVU_KEY_LEFT, kOption, {0, 11}}, Case{TVU_KEY_LEFT, 0, {0, 10}},
                        Case{TVU_KEY_LEFT, kCommand, {0, 0}}, Case{TVU_KEY_DOWN, kCommand, {1, 6}},
                        Case{TVU_KEY_UP, kCommand, {0, 0}}, Case{TVU_KEY_RIGHT, kCommand, {0, 16}}}) {
    EXPECT_TRUE(key(c.code, c.modifiers));
    EXPECT_EQ(view.editor.caret, c.caret) << c.code << "/" << c.modifiers;
  }
  EXPECT_TRUE(key(TVU_KEY_BACKSPACE));
  EXPECT_EQ(view.editor.buffer.lines[0], "alpha beta gamm");
  EXPECT_TRUE(key(TVU_KEY_BACKSPACE, kOption));
  EXPECT_EQ(view.editor.buffer.lines[0], "alpha beta ");
  EXPECT_TRUE(key(TVU_KEY_BACKSPACE, kCommand));
  EXPECT_EQ(view.editor.buffer.lines[0], "");
}

TEST_F(CodeKeysTest, IndentOutdentAndComments) {
  view.set_text("x = 1");
  EXPECT_TRUE(key(TVU_KEY_TAB));
  EXPECT_EQ(view.text(), "    x = 1");
  EXPECT_TRUE(key(TVU_KEY_TAB, kShift));
  EXPECT_EQ(view.text(), "x = 1");
  EXPECT_TRUE(chord(']'));
  EXPECT_EQ(view.text(), "    x = 1");
  EXPECT_TRUE(chord('['));
  EXPECT_EQ(view.text(), "x = 1");
  EXPECT_TRUE(chord('/'));
  // rfind with position 0 can match only at the very start, so this checks that the text begins
  // with "#".
  EXPECT_EQ(view.text().rfind("#", 0), 0u);
  TVUEvent tab{};
  tab.kind = TVU_EVENT_KEY_DOWN;
  tab.key = TVU_KEY_TAB;
  tab.modifiers = kCommand;
  EXPECT_FALSE(view.handle_key(tab));  // left to the View, which moves the focus
}

TEST_F(CodeKeysTest, PagingMovesAllButOneOfTheLinesShowing) {
  view.set_text(numbered_lines(100));
  struct Case {
    float height;
    int32_t moved;
  };
  // A line is 20 points high: 40 points show 2 lines and move 1, 600 show 30 and move 29.
  for (const Case c : {Case{40, 1}, Case{600, 29}}) {
    view.setSize(kViewWidth, c.height);
    view.editor.set_caret({0, 0}, false);
    EXPECT_TRUE(key(TVU_KEY_PAGE_DOWN));
    EXPECT_EQ(view.editor.caret.line, c.moved) << c.height;
  }
}

TEST_F(CodeKeysTest, KeysThatAreNotTaken) {
  view.set_text("abc");
  view.editor.set_marked("ka", 0, 2);
  EXPECT_FALSE(key(TVU_KEY_LEFT));  // the input method owns them
  view.editor.unmark();
  // Read after unmarking, so that the comparison at the end starts from settled text.
  const std::string text = view.text();
  EXPECT_FALSE(key(TVU_KEY_SPACE));
  EXPECT_FALSE(key(TVU_KEY_RETURN, kCommand));
  // Return and Space activate a focused target instead.
  view.edit_action(4);
  // The find bar's targets have to be laid out before the focus can rest on one of them.
  view.ensureLayout();
  view.focusId = targetId("code.find.next");
  TVUEvent ret{};
  ret.kind = TVU_EVENT_KEY_DOWN;
  ret.key = TVU_KEY_RETURN;
  EXPECT_FALSE(view.handle_key(ret));
  // Return must not have put a line break into the code while a button had the focus.
  EXPECT_EQ(view.text(), text);
}

TEST_F(CodeKeysTest, EscapeClosesTheBarThenCollapsesTheSelection) {
  view.set_text("abc abc");
  view.editor.set_selection({0, 0}, {0, 3});
  view.edit_action(4);
  EXPECT_TRUE(key(TVU_KEY_ESCAPE));
  EXPECT_FALSE(view.find.shown);
  // One press does one thing: closing the bar leaves the selection for the second press, and a
  // third finds nothing to do and is not taken.
  EXPECT_TRUE(view.editor.has_selection());
  EXPECT_TRUE(key(TVU_KEY_ESCAPE));
  EXPECT_FALSE(view.editor.has_selection());
  EXPECT_FALSE(key(TVU_KEY_ESCAPE));
}

TEST_F(CodeKeysTest, FindChordsOpenTheBarWithOrWithoutTheReplaceRow) {
  view.set_text("spawn b spawn");
  view.editor.set_selection({0, 0}, {0, 5});
  EXPECT_TRUE(chord('f'));
  EXPECT_TRUE(view.find.shown);
  // The selected text becomes the query. Find next then goes to the second "spawn", which starts
  // at column 8.
  EXPECT_EQ(view.find.query, "spawn");
  EXPECT_STREQ(view.fieldLabel.data, "Find");
  EXPECT_TRUE(chord('g'));
  EXPECT_EQ(view.editor.anchor, (Pos{0, 8}));
  EXPECT_FALSE(view.find.replace_row);
  EXPECT_TRUE(chord('f', kCommand | kOption));
  EXPECT_TRUE(view.find.replace_row);
}

TEST_F(CodeViewTest, CommandStatesSayWhyNot) {
  view.set_text("name");
  const char* reason = nullptr;
  // The answer is 1 for a command that can run, 0 for one that cannot, with the reason filled in,
  // and 0xFFFFFFFF for one the code view does not know.
  EXPECT_EQ(view.commandState("edit.cut", &reason), 0u);
  EXPECT_STREQ(reason, "Nothing is selected");
  EXPECT_EQ(view.commandState("edit.undo", &reason), 0u);
  EXPECT_STREQ(reason, "Nothing to undo");
  EXPECT_EQ(view.commandState("edit.show-picker", &reason), 1u);
  EXPECT_EQ(view.commandState("edit.jump-to-definition", &reason), 1u);
  EXPECT_EQ(view.commandState("file.save", &reason), 0xFFFFFFFFu);
  view.editor.select_all();
  EXPECT_EQ(view.commandState("edit.copy", &reason), 1u);
}

}  // namespace
}  // namespace tvu::code::test
