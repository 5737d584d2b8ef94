// The code view as the host's text input client: compositions, selections
// and text by UTF-16 offsets, and the record's generation.
#include <cstring>

#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/code/registry/register_code_editor.h"
#include "editor/code/tests/code_view_fixture.h"

namespace tvu::code::test {
namespace {

TEST_F(CodeViewTest, ACompositionAndItsCommitAreOneUndoStep) {
  view.set_text("ab");
  view.editor.set_caret({0, 1}, false);
  view.setMarkedText("\xE3\x81\x8B", 3, 0, 1);  // か, one UTF-16 unit
  const TVUTextInput first = *view.textInput();
  EXPECT_EQ(first.marking, 1u);
  EXPECT_EQ(first.marked_start, 1u);
  EXPECT_EQ(first.marked_length, 1u);
  // Nothing changed: the generation stays.
  EXPECT_EQ(view.textInput()->generation, first.generation);
  view.setMarkedText("\xE3\x81\x8B\xE3\x81\x84", 6, 0, 2);
  const TVUTextInput second = *view.textInput();
  EXPECT_EQ(second.marked_length, 2u);
  EXPECT_NE(second.generation, first.generation);

  view.insertText("\xE9\xA1\x94", 3);  // commits 顔
  EXPECT_EQ(view.text(), "a\xE9\xA1\x94" "b");
  EXPECT_EQ(view.textInput()->marking, 0u);
  EXPECT_TRUE(view.edit_action(0));
  EXPECT_EQ(view.text(), "ab");
}

TEST_F(CodeViewTest, ASelectionInsideTheCompositionMovesOnlyTheClause) {
  view.set_text("xy");
  view.editor.set_caret({0, 1}, false);
  view.setMarkedText("abcd", 4, 0, 4);
  view.setSelection(2, 2);  // "bc": inside the marked "abcd" at 1..5
  EXPECT_TRUE(view.editor.marked);
  const Range clause = view.editor.marked_selection();
  EXPECT_EQ(clause.start, (Pos{0, 2}));
  EXPECT_EQ(clause.end, (Pos{0, 4}));
  view.setSelection(0, 1);  // outside: the composition ends
  EXPECT_FALSE(view.editor.marked);
  EXPECT_EQ(view.text(), "xabcdy");
  EXPECT_EQ(view.editor.anchor, (Pos{0, 0}));
  EXPECT_EQ(view.editor.caret, (Pos{0, 1}));
}

TEST_F(CodeViewTest, TextInRangeNeverEndsInsideACharacter) {
  view.set_text("a\xE2\x82\xAC" "b");  // a€b
  char buffer[8] = {};
  EXPECT_EQ(view.textInRange(0, 3, nullptr, 3), 1u);  // the euro sign's bytes don't fit
  EXPECT_EQ(view.textInRange(0, 3, buffer, 3), 1u);
  EXPECT_EQ(std::string(buffer, 1), "a");
  EXPECT_EQ(view.textInRange(0, 3, buffer, 8), 5u);
  EXPECT_EQ(std::string(buffer, 5), "a\xE2\x82\xAC" "b");
  EXPECT_EQ(view.textInRange(1, 1, buffer, 0), 0u);
}

TEST(CodeViewCalls, TypedTextGoesThroughTheTypingRules) {
  // Through the C calls, as the host and tavlo-view type.
  registerCodeEditor();
  TVUViewHandle* handle = tvu_view_create(kCodeViewKind, nullptr);
  ASSERT_NE(handle, nullptr);
  tvu_view_set_size(handle, 800, 600);
  for (const char* c : {"i", "f", " ", "x", ":", "\n"}) {
    tvu_view_insert_text(handle, c, static_cast<uint32_t>(std::strlen(c)));
  }
  EXPECT_EQ(static_cast<CodeView*>(viewOf(handle))->text(), "if x:\n    ");
  tvu_view_destroy(handle);
}

}  // namespace
}  // namespace tvu::code::test
