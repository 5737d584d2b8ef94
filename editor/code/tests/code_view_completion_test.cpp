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
