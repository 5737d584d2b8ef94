// The completion list: call completions at the caret, acceptance and the keys that move through the list.
#include <gtest/gtest.h>

#include "editor/code/tests/code_view_fixture.h"
#include "editor/prefs/prefs.h"

namespace tvu::code::test {
namespace {

class CompletionListTest : public CodeViewTest {
 protected:
  CompletionListTest() { view.setFocused(true); }

  void at_end_of(std::string_view text) {
    view.set_text(text);
    view.editor.move_doc_end(false);
  }
  std::vector<std::string> labels() const {
    std::vector<std::string> out;
    for (const CompletionItem& row : view.completion_items) out.push_back(row.label);
    return out;
  }
};

TEST_F(CompletionListTest, AcceptingAFunctionAddsParenthesesAndOpensTheCard) {
  at_end_of("world.spa");
  ASSERT_TRUE(view.edit_action(11));
  const auto rows = labels();
  const auto spawn = std::find(rows.begin(), rows.end(), "spawn");
  ASSERT_NE(spawn, rows.end());
  ASSERT_TRUE(view.accept_completion(static_cast<size_t>(spawn - rows.begin())));
  EXPECT_EQ(view.text(), "world.spawn()");
  EXPECT_EQ(view.editor.caret, (Pos{0, 12}));
  EXPECT_TRUE(view.signature_visible());
  ASSERT_TRUE(prefs::on(prefs::kRowAutocomplete)) << "completing as one types is the default";
  ASSERT_TRUE(view.completions_shown()) << "the call's arguments are offered at once";
  EXPECT_EQ(view.completion_items[0].kind, CompletionKind::argument);
  EXPECT_FALSE(view.accept_completion(view.completion_items.size()));
}

TEST_F(CompletionListTest, EntityNamesOfEveryModuleAreOfferedInAGetCall) {
  view.set_sibling("enemies", "def make():\n    world.spawn(name=\"bat\")\n", false);
  at_end_of("world.spawn(name=\"hero\")\nworld.get(\"");
  view.edit_action(11);
  ASSERT_GE(view.completion_items.size(), 2u);
  EXPECT_EQ(view.completion_items[0].label, "\"hero\"");
  EXPECT_EQ(view.completion_items[0].doc, "Entity, in main, line 1");
  EXPECT_EQ(view.completion_items[1].label, "\"bat\"");
  EXPECT_EQ(view.completion_items[1].doc, "Entity, in enemies, line 2");
}

TEST_F(CompletionListTest, ANameInACallLeavesOutConstantsAndStatementKeywords) {
  at_end_of("def r():\n    pass\nplayer = 1\nx = random.randint(r");
  view.edit_action(11);
  const auto rows = labels();
  ASSERT_FALSE(rows.empty());
  EXPECT_LE(rows.size(), 16u);
  for (const char* left_out : {"True", "False", "None", "return"}) {
    EXPECT_EQ(std::find(rows.begin(), rows.end(), left_out), rows.end()) << left_out;
  }
}

TEST_F(CompletionListTest, AScriptFunctionOffersOnlyItsKeywordArguments) {
  at_end_of("def hop(height, speed=2):\n    pass\nhop(");
  view.edit_action(11);
  for (const CompletionItem& row : view.completion_items) EXPECT_EQ(row.kind, CompletionKind::argument) << row.label;
  EXPECT_FALSE(view.completion_items.empty());
}

TEST_F(CompletionListTest, UpAndDownStayInsideTheList) {
  at_end_of("world.spawn(");
  view.edit_action(11);
  const size_t count = view.completion_items.size();
  ASSERT_GT(count, 3u);
  EXPECT_TRUE(key(TVU_KEY_UP));
  EXPECT_EQ(view.completion_selected, 0u);
  for (size_t i = 0; i < count + 2; ++i) key(TVU_KEY_DOWN);
  EXPECT_EQ(view.completion_selected, count - 1);
  EXPECT_TRUE(key(TVU_KEY_ESCAPE));
  EXPECT_FALSE(view.completions_shown());
  EXPECT_TRUE(view.signature_visible()) << "the first Escape closes only the list";
}

}  // namespace
}  // namespace tvu::code::test

namespace tvu::code::test {
namespace {

// Twenty rows installed by hand at the caret of a short text.
class PopupTest : public CompletionListTest {
 protected:
  void twenty_rows() {
    at_end_of("x");
    view.completion_context = completion_context(view.editor, view.editor.caret);
    std::vector<CompletionItem> rows(20);
    for (size_t i = 0; i < rows.size(); ++i) rows[i].label = rows[i].insert = "row" + std::to_string(i);
    view.install_completions(rows);
  }
};

TEST_F(PopupTest, TheShownWindowFollowsTheSelection) {
  twenty_rows();
  EXPECT_EQ(view.completion_visible_rows(), 8u);
  for (int i = 0; i < 10; ++i) key(TVU_KEY_DOWN);
  EXPECT_EQ(view.completion_selected, 10u);
  EXPECT_EQ(view.completion_first_row(), 3u);
  EXPECT_EQ(target_value("code.completion.7"), "10");
  EXPECT_FALSE(has_target("code.completion.8"));
}

TEST_F(PopupTest, ThePopupGoesWhereRowsFit) {
  twenty_rows();
  const Box below = view.completion_rect();
  EXPECT_GT(below.y, view.line_top_in_view(0));
  view.setSize(300, 120);  // room below for two rows, none above
  Box b = view.completion_rect();
  EXPECT_FLOAT_EQ(b.h, 2 * 28 + 8);
  view.setSize(300, 30);  // no row fits anywhere: one below
  b = view.completion_rect();
  EXPECT_FLOAT_EQ(b.h, 28 + 8);
  view.setSize(60, 600);
  EXPECT_FLOAT_EQ(view.completion_rect().w, 80);
  view.set_text(numbered_lines(40));
  view.editor.move_doc_end(false);
  view.setSize(300, 400);
  view.reveal_caret();
  view.completion_context = completion_context(view.editor, view.editor.caret);
  CompletionItem row;
  row.label = row.insert = "a";
  view.install_completions(std::vector<CompletionItem>(20, row));
  b = view.completion_rect();
  EXPECT_LT(b.y + b.h, view.line_top_in_view(view.editor.caret.line)) << "more rows fit above";
  EXPECT_FLOAT_EQ(b.h, 8 * 28 + 8);
}

TEST(EaseCurve, BackDipsBelowItsStartAndLinearIsStraight) {
  float lowest = 0;
  for (int i = 1; i < 6; ++i) lowest = std::min(lowest, ease_curve("\"in_out_back\"", i / 12.0f));
  EXPECT_LT(lowest, 0);
  EXPECT_FLOAT_EQ(ease_curve("\"in_out_back\"", 1), 1);
  for (float t : {0.25f, 0.5f, 0.75f}) EXPECT_FLOAT_EQ(ease_curve("\"linear\"", t), t);
  EXPECT_FLOAT_EQ(ease_curve("\"out_quad\"", 0.5f), 0.75f);
}

}  // namespace
}  // namespace tvu::code::test
