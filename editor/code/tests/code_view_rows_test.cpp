// The rows under lines with errors: one per line, none for warnings, moved and
// dropped with the lines an edit changes, with their close buttons.
#include "editor/code/tests/code_view_fixture.h"

namespace tvu::code::test {
namespace {

TEST_F(CodeViewTest, TwoErrorsOnALineOpenOneRowWithOneCloseButton) {
  view.set_text("a = 1\nx = p + q\n");
  frame(1.0);
  ASSERT_EQ(view.diagnostics.size(), 2u);  // p and q
  ASSERT_EQ(view.editor.layout.extra.size(), 1u);
  EXPECT_EQ(view.editor.layout.extra[0], (std::pair<int32_t, float>{1, 24.0f}));
  EXPECT_TRUE(has_target("code.error.1.close"));
  const Box close = view.diagnostic_close_rect(1);
  EXPECT_EQ(close.w, 24);
  EXPECT_EQ(close.x + close.w, kViewWidth - 8);
  EXPECT_EQ(target_value("code.error.1.close"), "1");
  const std::vector<ProbeLayer> layers = frame(1.0);
  EXPECT_EQ(find_layer(layers, kLayerDecor)->texts(), std::vector<std::string>{"p isn't defined here."});

  // Closing the row hides it until the text is set anew.
  view.close_error_rows(1);
  EXPECT_TRUE(view.editor.layout.extra.empty());
  EXPECT_FALSE(has_target("code.error.1.close"));
}

TEST_F(CodeViewTest, WarningsOpenNoRow) {
  view.set_text("w = \"\\q\"\n");
  frame(1.0);
  ASSERT_EQ(view.diagnostics.size(), 1u);
  EXPECT_TRUE(view.editor.layout.extra.empty());
}

TEST_F(CodeViewTest, RowsFollowTheLinesAnEditMoves) {
  view.set_text("a = 1\nb = 2\nx = p\n");
  frame(1.0);
  ASSERT_EQ(view.diagnostics.size(), 1u);
  // A line inserted above moves the error down at once.
  view.editor.set_caret({0, 0}, false);
  view.editor.paste("new = 0\n");
  view.after_edit(false);
  ASSERT_EQ(view.diagnostics.size(), 1u);
  EXPECT_EQ(view.diagnostics[0].range.start.line, 3);
  EXPECT_EQ(view.editor.layout.extra[0].first, 3);
  // Deleting the error's line drops it without waiting for the check.
  view.editor.set_selection({2, 5}, {3, 5});
  view.editor.delete_selection();
  view.after_edit(false);
  EXPECT_TRUE(view.diagnostics.empty());
  EXPECT_TRUE(view.editor.layout.extra.empty());
}

}  // namespace
}  // namespace tvu::code::test
