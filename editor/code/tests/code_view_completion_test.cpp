// The completion list: call completions at the caret, acceptance and the keys that move through the list.
#include <gtest/gtest.h>

#include "editor/code/diagnostics.h"
#include "editor/code/tests/code_view_fixture.h"
#include "editor/prefs/prefs.h"

namespace tvu::code::test {
namespace {

// Fixture for the list itself. A test places text with the caret at its end, asks for completions
// with edit action 11 or a key, then reads view.completion_items and the selection. The view is
// focused up front, before a test sends it keys.
class CompletionListTest : public CodeViewTest {
 protected:
  CompletionListTest() { view.setFocused(true); }

  void at_end_of(std::string_view text) {
    view.set_text(text);
    view.editor.move_doc_end(false);
  }
  // Copies the labels in list order, so a position found in the result is also the index that
  // accept_completion takes.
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
  // The iterator's distance from the start becomes a row index, so the test doesn't depend on
  // where the list ranks spawn.
  ASSERT_TRUE(view.accept_completion(static_cast<size_t>(spawn - rows.begin())));
  EXPECT_EQ(view.text(), "world.spawn()");
  // "world.spawn" is 11 bytes, so column 12 lies between the two parentheses, ready for arguments.
  EXPECT_EQ(view.editor.caret, (Pos{0, 12}));
  EXPECT_TRUE(view.signature_visible());
  // The argument list checked next opens by itself and depends on this preference. Asserting it
  // here makes a changed default fail at its cause.
  ASSERT_TRUE(prefs::on(prefs::kRowAutocomplete)) << "completing as one types is the default";
  ASSERT_TRUE(view.completions_shown()) << "the call's arguments are offered at once";
  EXPECT_EQ(view.completion_items[0].kind, CompletionKind::argument);
  // An index equal to the size is one past the last row. It must be refused with false rather than
  // read.
  EXPECT_FALSE(view.accept_completion(view.completion_items.size()));
}

TEST_F(CompletionListTest, EntityNamesOfEveryModuleAreOfferedInAGetCall) {
  view.set_sibling("enemies", "def make():\n    world.spawn(name=\"bat\")\n", false);
  at_end_of("world.spawn(name=\"hero\")\nworld.get(\"");
  view.edit_action(11);
  // Stops the test before rows 0 and 1 are indexed in a list that is too short.
  ASSERT_GE(view.completion_items.size(), 2u);
  EXPECT_EQ(view.completion_items[0].label, "\"hero\"");
  EXPECT_EQ(view.completion_items[0].doc, "Entity, in main, line 1");
  EXPECT_EQ(view.completion_items[1].label, "\"bat\"");
  EXPECT_EQ(view.completion_items[1].doc, "Entity, in enemies, line 2");
}

TEST_F(CompletionListTest, AfterAModulesNameOnlyItsOwnTopLevelNamesAreOffered) {
  // The source order differs on purpose from the expected order: the function comes first, then
  // the tuned LIMIT, the plain SPEED and the component Bat. The function update and the
  // underscored _hidden are expected to be left out.
  const std::string enemies =
      "SPEED = 3\nLIMIT: tune(1, 9) = 4\ncomponent Bat:\n    hp: int = 1\n"
      "def move_all():\n    pass\ndef update():\n    pass\n_hidden = 2\n";
  view.set_sibling("enemies", enemies, false);
  // The parameter list is malformed, so this module has no names to give. The last two cases
  // expect an empty list for it.
  view.set_sibling("broken", "def f(:\n    pass\n", false);
  const struct {
    const char* typed;
    const char* offered;
  } cases[] = {
      {"enemies.", "move_all LIMIT SPEED Bat"},
      {"enemies.SP", "SPEED"},
      {"enemies.mo", "move_all"},
      {"enemies.spr", ""},  // an entity's members are no module's
      {"broken.", ""},
      {"broken.sp", ""},
  };
  for (const auto& c : cases) {
    at_end_of(std::string("def f():\n    return ") + c.typed);
    view.edit_action(11);
    std::string offered;
    // Joins the labels with single spaces, so one string comparison checks content, order and
    // count. An empty string means that no row was offered.
    for (const std::string& label : labels()) offered += (offered.empty() ? "" : " ") + label;
    EXPECT_EQ(offered, c.offered) << c.typed;
  }

  // Whatever is offered, the checker takes.
  at_end_of("def f():\n    return enemies.");
  view.edit_action(11);
  ASSERT_FALSE(view.completion_items.empty());
  Checker checker;
  // The checker gets the same sibling source as the view, so completion and checking are judged
  // against the same module.
  checker.siblings = {{"enemies", enemies}};
  for (const std::string& label : labels()) {
    TextBuffer used;
    used.set_text("def f():\n    return enemies." + label + "\n");
    // Each label is put into a small program of its own, and an empty result means no diagnostics.
    // A name that is offered but not accepted by the checker fails here, with its label in the
    // message.
    EXPECT_TRUE(checker.run(used).empty()) << label;
  }
}

TEST_F(CompletionListTest, ANameInACallLeavesOutConstantsAndStatementKeywords) {
  // The caret follows a single "r" inside the call. "return" starts with that letter and "True"
  // contains it, so matching on the letter alone could let them in.
  at_end_of("def r():\n    pass\nplayer = 1\nx = random.randint(r");
  view.edit_action(11);
  const auto rows = labels();
  ASSERT_FALSE(rows.empty());
  // The list is capped, so a one-letter prefix can't flood it; 16 rows is the most allowed here.
  EXPECT_LE(rows.size(), 16u);
  for (const char* left_out : {"True", "False", "None", "return"}) {
    EXPECT_EQ(std::find(rows.begin(), rows.end(), left_out), rows.end()) << left_out;
  }
}

TEST_F(CompletionListTest, AScriptFunctionOffersOnlyItsKeywordArguments) {
  at_end_of("def hop(height, speed=2):\n    pass\nhop(");
  view.edit_action(11);
  // This loop would pass on an empty list, which is why the check after it is needed.
  for (const CompletionItem& row : view.completion_items) EXPECT_EQ(row.kind, CompletionKind::argument) << row.label;
  EXPECT_FALSE(view.completion_items.empty());
}

TEST_F(CompletionListTest, UpAndDownStayInsideTheList) {
  at_end_of("world.spawn(");
  view.edit_action(11);
  const size_t count = view.completion_items.size();
  ASSERT_GT(count, 3u);
  // Up on the first row is still handled by the list, so the key reports true, but the selection
  // stays at 0 instead of wrapping to the end.
  EXPECT_TRUE(key(TVU_KEY_UP));
  EXPECT_EQ(view.completion_selected, 0u);
  // Two presses more than there are rows: the selection must stop at count - 1 and neither wrap
  // nor run past the end.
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
    // install_completions is handed just the rows, so the context for the caret has to be set on
    // the view by hand first.
    view.completion_context = completion_context(view.editor, view.editor.caret);
    std::vector<CompletionItem> rows(20);
    for (size_t i = 0; i < rows.size(); ++i) rows[i].label = rows[i].insert = "row" + std::to_string(i);
    view.install_completions(rows);
  }
};

TEST_F(PopupTest, TheShownWindowFollowsTheSelection) {
  twenty_rows();
  EXPECT_EQ(view.completion_visible_rows(), 8u);
  // Ten presses select row 10. With eight rows shown, the window must start at 3 to cover 3 to 10,
  // which puts the selected row in slot 7.
  for (int i = 0; i < 10; ++i) key(TVU_KEY_DOWN);
  EXPECT_EQ(view.completion_selected, 10u);
  EXPECT_EQ(view.completion_first_row(), 3u);
  // Targets are numbered by slot in the shown window, while their value is the index in the whole
  // list. Slot 7 therefore carries "10", and there is no slot 8.
  EXPECT_EQ(target_value("code.completion.7"), "10");
  EXPECT_FALSE(has_target("code.completion.8"));
}

TEST_F(PopupTest, ThePopupGoesWhereRowsFit) {
  twenty_rows();
  const Box below = view.completion_rect();
  EXPECT_GT(below.y, view.line_top_in_view(0));
  view.setSize(300, 120);  // room below for two rows, none above
  Box b = view.completion_rect();
  // A row is 28 high and the popup adds 8 of padding in all, so two rows give 64.
  EXPECT_FLOAT_EQ(b.h, 2 * 28 + 8);
  view.setSize(300, 30);  // no row fits anywhere: one below
  b = view.completion_rect();
  EXPECT_FLOAT_EQ(b.h, 28 + 8);
  view.setSize(60, 600);
  // The view is just 60 wide, yet the popup keeps a minimum width of 80.
  EXPECT_FLOAT_EQ(view.completion_rect().w, 80);
  view.set_text(numbered_lines(40));
  view.editor.move_doc_end(false);
  view.setSize(300, 400);
  // Scrolls the last of the 40 lines into view after the resize, which leaves more room above the
  // caret than below it.
  view.reveal_caret();
  view.completion_context = completion_context(view.editor, view.editor.caret);
  CompletionItem row;
  row.label = row.insert = "a";
  view.install_completions(std::vector<CompletionItem>(20, row));
  b = view.completion_rect();
  // y grows downward, so the popup's bottom edge must come before the top of the caret's line.
  // Eight rows fit there: 8 * 28 + 8 = 232.
  EXPECT_LT(b.y + b.h, view.line_top_in_view(view.editor.caret.line)) << "more rows fit above";
  EXPECT_FLOAT_EQ(b.h, 8 * 28 + 8);
}

TEST(EaseCurve, BackDipsBelowItsStartAndLinearIsStraight) {
  float lowest = 0;
  // Samples t from 1/12 to 5/12, all in the first half. As lowest starts at 0, the check passes
  // only if some sample is negative. Names carry their quotes, just as the row labels do.
  for (int i = 1; i < 6; ++i) lowest = std::min(lowest, ease_curve("\"in_out_back\"", i / 12.0f));
  EXPECT_LT(lowest, 0);
  EXPECT_FLOAT_EQ(ease_curve("\"in_out_back\"", 1), 1);
  for (float t : {0.25f, 0.5f, 0.75f}) EXPECT_FLOAT_EQ(ease_curve("\"linear\"", t), t);
  // The quadratic ease-out is 1 - (1 - t)^2, so t = 0.5 gives 1 - 0.25 = 0.75.
  EXPECT_FLOAT_EQ(ease_curve("\"out_quad\"", 0.5f), 0.75f);
}

}  // namespace
}  // namespace tvu::code::test

namespace tvu::code::test {
namespace {

// The 12 segments of the curve drawn in the popup row `row` (0-based in the shown window).
std::vector<ProbeCommand> curve_of(const std::vector<ProbeLayer>& layers, const Box& popup, int row) {
  std::vector<ProbeCommand> out;
  const ProbeLayer* cards = find_layer(layers, kLayerCards);
  if (cards == nullptr) return out;
  // Skips the popup's 4 of top padding and the 28-high rows before this one; row 7 starts 200
  // below the popup's top.
  const float top = popup.y + 4 + static_cast<float>(row) * 28;
  for (const ProbeCommand& c : cards->of_kind(TVU_CMD_LINE)) {
    // A segment must start inside the row but may end up to 14 beyond it either way, which leaves
    // room for a curve that overshoots. Callers check for 12 segments, so an empty or mixed result
    // is caught.
    if (c.y0 >= top && c.y0 <= top + 28 && c.y1 >= top - 14 && c.y1 <= top + 42) out.push_back(c);
  }
  return out;
}

TEST_F(CompletionListTest, AnEaseKeywordReopensWithTheEasingsDrawnAsCurves) {
  at_end_of("player = world.spawn()\nplayer.tween(\"x\", 10, ea");
  ASSERT_TRUE(view.edit_action(11));
  const auto rows = labels();
  const auto ease = std::find(rows.begin(), rows.end(), "ease=");
  ASSERT_NE(ease, rows.end());
  // Accepting "ease=" leaves the caret right after the equals sign, and the list reopens there
  // without another request.
  ASSERT_TRUE(view.accept_completion(static_cast<size_t>(ease - rows.begin())));
  EXPECT_EQ(view.editor.buffer.lines[1], "player.tween(\"x\", 10, ease=");
  ASSERT_EQ(view.completion_items.size(), 19u) << "right after \"=\" only the values";
  EXPECT_EQ(view.completion_items[0].label, "\"linear\"");
  for (const CompletionItem& row : view.completion_items) {
    EXPECT_EQ(row.kind, CompletionKind::value) << row.label;
    EXPECT_EQ(row.hint, "~ease") << row.label;
  }

  const Box popup = view.completion_rect();
  const auto layers = frame(1);
  const auto linear = curve_of(layers, popup, 0);
  ASSERT_EQ(linear.size(), 12u);
  // y grows downward, so the start's y minus the end's y is a positive rise.
  const float rise = linear.front().y0 - linear.back().y1;
  EXPECT_FLOAT_EQ(rise, 14) << "a curve ends 14 above where it starts";
  // Equal slopes in all 12 segments make the line straight; 14 / 30 means that it rises 14 over a
  // width of 30.
  for (const ProbeCommand& s : linear) EXPECT_NEAR((s.y0 - s.y1) / (s.x1 - s.x0), 14.0f / 30, 1e-3) << "straight";

  // in_out_back is the 13th name: Down brings it into the window as its last row.
  for (int i = 0; i < 12; ++i) key(TVU_KEY_DOWN);
  ASSERT_EQ(view.completion_items[view.completion_selected].label, "\"in_out_back\"");
  // Row 12 is selected and the window holds eight rows, 5 to 12, so the curve is in slot 7.
  const auto back = curve_of(frame(2), view.completion_rect(), 7);
  ASSERT_EQ(back.size(), 12u);
  const float start = back.front().y0;
  // The first six of the 12 segments are the first half, and a larger y is lower on the screen.
  EXPECT_TRUE(std::any_of(back.begin(), back.begin() + 6, [&](const ProbeCommand& s) { return s.y1 > start; }))
      << "dips below its start in its first half";
  EXPECT_FLOAT_EQ(start - back.back().y1, 14);
}

TEST_F(CompletionListTest, ATweenOffersItsPropertiesThenTheUnusedKeywords) {
  at_end_of("player = world.spawn()\nplayer.tween(, duration=2)");
  // "player.tween(" is 13 bytes, so the caret stands just before the comma. The duration already
  // given after it must be missing from the keywords offered.
  view.editor.set_caret({1, 13}, false);
  ASSERT_TRUE(view.edit_action(11));
  std::string joined;
  for (const std::string& l : labels()) joined += (joined.empty() ? "" : " ") + l;
  EXPECT_EQ(joined,
            "\"x\" \"y\" \"rotation\" \"sx\" \"sy\" \"r\" \"g\" \"b\" \"alpha\" \"zoom\" "
            "property= to= by= start= ease= delay=");
}

TEST_F(CompletionListTest, ARowEqualToTheTypedTextInstallsNothing) {
  at_end_of("s = Sprite(\"hero\", loop=Tr");
  ASSERT_TRUE(view.edit_action(11));
  ASSERT_EQ(labels()[0], "True");
  // Typing completes the word to "True", the same as the remaining row. Accepting it would change
  // nothing, so the list closes.
  view.insertText("ue", 2);
  EXPECT_FALSE(view.completions_shown()) << "only True is left, as typed";
}

TEST_F(CompletionListTest, OptionReturnShowsWhatTheCallOffersOrBreaksTheLine) {
  at_end_of("world.spawn(");
  EXPECT_TRUE(key(TVU_KEY_RETURN, TVU_MOD_OPTION));
  EXPECT_EQ(view.text(), "world.spawn(") << "the list opened instead of a new line";
  ASSERT_TRUE(view.completions_shown());
  key(TVU_KEY_DOWN);
  EXPECT_TRUE(key(TVU_KEY_RETURN, TVU_MOD_OPTION)) << "an open list has nothing more to show";
  // Down had moved the selection to row 1. It must still be there, which shows that the second
  // press neither rebuilt the list nor accepted a row.
  EXPECT_EQ(view.completion_selected, 1u);
  EXPECT_EQ(view.text(), "world.spawn(");

  at_end_of("x = 1");
  // Outside a call there is nothing to show, so the action reports false, and the same key then
  // breaks the line.
  EXPECT_FALSE(view.edit_action(15));
  EXPECT_TRUE(key(TVU_KEY_RETURN, TVU_MOD_OPTION));
  EXPECT_EQ(view.text(), "x = 1\n");
}

}  // namespace
}  // namespace tvu::code::test

namespace tvu::code::test {
namespace {

TEST_F(CompletionListTest, PopupKeysEditMoveAndClose) {
  at_end_of("world.spawn(nam");
  EXPECT_TRUE(key(TVU_KEY_SPACE, TVU_MOD_CONTROL));
  ASSERT_TRUE(view.completions_shown());
  EXPECT_TRUE(view.signature_visible()) << "Control+Space refreshes the card too";
  EXPECT_EQ(view.completion_items[0].label, "name=");
  EXPECT_TRUE(key(TVU_KEY_BACKSPACE));
  EXPECT_TRUE(view.completions_shown()) << "deleting keeps completing";
  // The context follows the edit: "nam" is now "na", two bytes long.
  EXPECT_EQ(view.completion_context.end - view.completion_context.start, 2);
  EXPECT_TRUE(key(TVU_KEY_LEFT));
  EXPECT_FALSE(view.completions_shown());

  at_end_of("world.spawn(na)");
  // Column 14 is between "na" and the closing parenthesis, so the forward delete removes the
  // parenthesis. Unlike Backspace, it closes the list.
  view.editor.set_caret({0, 14}, false);
  key(TVU_KEY_SPACE, TVU_MOD_CONTROL);
  ASSERT_TRUE(view.completions_shown());
  EXPECT_TRUE(key(TVU_KEY_FORWARD_DELETE));
  EXPECT_EQ(view.text(), "world.spawn(na");
  EXPECT_FALSE(view.completions_shown());

  key(TVU_KEY_SPACE, TVU_MOD_CONTROL);
  ASSERT_TRUE(view.completions_shown());
  // Plain Up would move the selection. With Command it goes to the start of the text instead, and
  // leaving the word closes the list.
  EXPECT_TRUE(key(TVU_KEY_UP, TVU_MOD_COMMAND)) << "with Command the keys keep their meaning";
  EXPECT_EQ(view.editor.caret, (Pos{0, 0}));
  EXPECT_FALSE(view.completions_shown());
}

TEST_F(CompletionListTest, AClickOnARowAcceptsIt) {
  at_end_of("world.spa");
  view.edit_action(11);
  const auto rows = labels();
  const auto spawn = std::find(rows.begin(), rows.end(), "spawn");
  ASSERT_NE(spawn, rows.end());
  const auto shown = static_cast<size_t>(spawn - rows.begin());
  // The click is aimed by row index, which matches the slot on screen only if the row is within
  // the first shown window.
  ASSERT_LT(shown, view.completion_visible_rows());
  frame(1);
  const Box popup = view.completion_rect();
  TVUEvent e{};
  e.kind = TVU_EVENT_PRESS;
  e.x = popup.x + 60;
  // Aims at the middle of the row: 4 of padding, 28 for each earlier row and half a row. Row 0 is
  // hit 18 below the popup's top.
  e.y = popup.y + 4 + 28 * (static_cast<float>(shown) + 0.5f);
  e.clicks = 1;
  view.handleEvent(e);
  e.kind = TVU_EVENT_RELEASE;
  view.handleEvent(e);
  EXPECT_EQ(view.text(), "world.spawn()");
}

TEST_F(PopupTest, UnderACardBelowTheLineThePopupKeepsFourClear) {
  at_end_of("x = random.randint");
  // The parenthesis is typed rather than set with the text, so this one insertion has to bring up
  // both the card and the list.
  view.insertText("(", 1);
  const Box card = view.signature_rect();
  ASSERT_GT(card.h, 0);
  ASSERT_GT(card.y, view.line_top_in_view(0)) << "the first line has no room above";
  ASSERT_TRUE(view.completions_shown());
  EXPECT_FLOAT_EQ(view.completion_rect().y, card.y + card.h + 4);
}

}  // namespace
}  // namespace tvu::code::test
