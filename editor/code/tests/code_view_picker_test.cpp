// The code view's navigation: jump to definition, the go-to request and help
// requests, and the symbol picker with its geometry, keys, text input, wheel,
// targets and drawing.
#include "editor/code/tests/code_view_fixture.h"
#include "editor/code/tests/help_fixture.h"

namespace tvu::code::test {
namespace {

// `count` functions named prefix0, prefix1...
std::string functions(const char* prefix, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "def " + std::string(prefix) + std::to_string(i) + "():\n    pass\n";
  return text;
}

// Fills the picker from two modules. The open one gives 30 entries (spawn and own0 to own28), and
// enemies gives 32 (the module itself, SPEED, walk and 29 foes). Those 62 entries exceed the match
// limit, which the paging and wheel tests need.
class PickerTest : public CodeViewTest {
 protected:
  void SetUp() override {
    load_fixture_library();
    view.set_module_name("main");
    view.set_sibling("enemies", "SPEED = 2\ndef walk():\n    pass\n" + functions("foe", 29), false);
    view.set_text("spawn = 1\n" + functions("own", 29));
  }
  // The help library is shared by the whole process, so its entries would otherwise still be there
  // for the next test.
  void TearDown() override { help::library().clear(); }

  // A match holds an index into picker_entries and not the entry itself, so the label takes two
  // lookups. There is no bounds check: `match` must be below picker_matches.size().
  std::string shown_entry(size_t match) {
    return entry_label(view.picker_entries[view.picker_matches[match].index]);
  }
  std::vector<std::string> frame_texts() {
    const auto layers = frame(1);
    const ProbeLayer* layer = find_layer(layers, kLayerSymbols);
    // With no symbols layer in the frame the result is an empty list, so a caller's search fails
    // as an expectation instead of reading through null.
    return layer ? layer->texts() : std::vector<std::string>{};
  }
};

TEST_F(PickerTest, JumpToSymbolOpensOnTheSelection) {
  view.editor.set_selection({0, 0}, {0, 5});
  ASSERT_TRUE(view.edit_action(12));
  ASSERT_TRUE(view.symbol_picker_open());
  const Box r = view.picker_rect();
  // 190 + 420 + 190 is 800, so the panel is centred across a view 800 points wide.
  EXPECT_FLOAT_EQ(r.x, 190);
  EXPECT_FLOAT_EQ(r.y, 60);
  EXPECT_FLOAT_EQ(r.w, 420);
  EXPECT_EQ(target_value("code.symbols.query"), "spawn");
  // Both entries fit the query "spawn". The one whose whole name equals it comes before the api's
  // qualified name.
  EXPECT_EQ(shown_entry(0), "spawn");
  EXPECT_EQ(shown_entry(1), "world.spawn");
  EXPECT_TRUE(has_target("code.symbols.dismiss"));

  // A selection over several lines gives an empty query.
  view.close_symbol_picker();
  view.editor.set_selection({0, 0}, {1, 3});
  ASSERT_TRUE(view.edit_action(12));
  EXPECT_EQ(view.picker_query, "");
}

TEST_F(PickerTest, AnEmptyQueryListsTheFirstFiftyInSourceOrderAndPagesThroughThem) {
  view.open_symbol_picker("");
  ASSERT_EQ(view.picker_matches.size(), kPickerMatchLimit);
  // Index 0 is spawn and 1 to 29 are own0 to own28. The sibling's entries follow, beginning with
  // the module itself at 30.
  EXPECT_EQ(shown_entry(0), "spawn");
  EXPECT_EQ(shown_entry(29), "own28");
  EXPECT_EQ(shown_entry(30), "enemies");
  EXPECT_EQ(shown_entry(31), "SPEED");
  EXPECT_EQ(view.picker_shown_rows(), 10u);
  EXPECT_TRUE(has_target("code.symbols.9"));
  EXPECT_FALSE(has_target("code.symbols.10"));

  EXPECT_TRUE(key(TVU_KEY_PAGE_DOWN));
  // A page is the ten rows shown. The list scrolls just far enough to keep the selection in sight:
  // row 10 is the last of ten when the first is row 1.
  EXPECT_EQ(view.picker_selection, 10u);
  EXPECT_EQ(view.picker_scroll, 1u);
  // Six more pages would reach 70, but the selection stops at 49, the last of fifty matches, and
  // the scroll at 49 - 9 = 40.
  for (int i = 0; i < 6; ++i) key(TVU_KEY_PAGE_DOWN);
  EXPECT_EQ(view.picker_selection, 49u);
  EXPECT_EQ(view.picker_scroll, 40u);
  EXPECT_TRUE(key(TVU_KEY_HOME));
  // Up on the first row stays there and does not wrap to the last.
  EXPECT_TRUE(key(TVU_KEY_UP));
  EXPECT_EQ(view.picker_selection, 0u);
  EXPECT_EQ(view.picker_scroll, 0u);
}

TEST_F(PickerTest, FewerRowsShowWhenTheViewIsShort) {
  view.setSize(800, 200);
  view.open_symbol_picker("");
  // (200 - 20 - 30 - 40) / 28 rounded down.
  EXPECT_EQ(view.picker_visible_rows(), 3u);
  // Row targets count from zero, so three rows end at code.symbols.2.
  EXPECT_FALSE(has_target("code.symbols.3"));
}

TEST_F(PickerTest, TypingDeletingAndComposingEditTheQuery) {
  view.open_symbol_picker("");
  view.insertText("fo", 2);
  EXPECT_EQ(view.picker_query, "fo");
  EXPECT_EQ(shown_entry(0), "foe0");
  // The tab is dropped from the pasted text, since the query is a single line.
  view.paste("e1\t");
  EXPECT_EQ(view.picker_query, "foe1");
  EXPECT_TRUE(key(TVU_KEY_BACKSPACE));
  EXPECT_EQ(view.picker_query, "foe");
  EXPECT_TRUE(key(TVU_KEY_BACKSPACE, kOption));
  EXPECT_EQ(view.picker_query, "");

  const size_t all = view.picker_matches.size();
  // Text being composed is shown in the field but is not yet part of the query, so the matches
  // stay as they were until unmarkText commits it.
  view.setMarkedText("ow", 2, 2, 0);
  EXPECT_EQ(view.picker_query, "");
  EXPECT_EQ(view.picker_matches.size(), all);
  EXPECT_EQ(target_value("code.symbols.query"), "ow");
  EXPECT_FALSE(key(TVU_KEY_DOWN));  // the input method owns the keys
  view.unmarkText();
  EXPECT_EQ(view.picker_query, "ow");
  EXPECT_EQ(shown_entry(0), "own0");
  EXPECT_EQ(view.text().substr(0, 9), "spawn = 1");  // the text never changed
}

TEST_F(PickerTest, EscapeAndCommandShiftOClose) {
  view.open_symbol_picker("x");
  EXPECT_TRUE(key(TVU_KEY_ESCAPE));
  EXPECT_FALSE(view.symbol_picker_open());
  EXPECT_TRUE(key(TVU_KEY_CHARACTER, kCommand | kShift, 'O'));
  EXPECT_TRUE(view.symbol_picker_open());
  EXPECT_TRUE(key(TVU_KEY_CHARACTER, kCommand | kShift, 'O'));
  EXPECT_FALSE(view.symbol_picker_open());
  EXPECT_FALSE(has_target("code.symbols.dismiss"));
}

TEST_F(PickerTest, ReturnOnASiblingsEntryAsksTheHostToOpenIt) {
  view.open_symbol_picker("walk");
  ASSERT_EQ(shown_entry(0), "walk");
  EXPECT_TRUE(key(TVU_KEY_RETURN));
  EXPECT_FALSE(view.symbol_picker_open());
  const TVUFrame* f = view.buildFrame(1);
  EXPECT_NE(f->goto_serial, 0u);
  EXPECT_STREQ(f->goto_module, "enemies");
  EXPECT_EQ(f->goto_line, 1u);
  EXPECT_EQ(f->goto_column, 0u);

  // An entry of this module moves the caret; an api entry asks for its help page.
  view.open_symbol_picker("own3");
  // A line break that arrives as text input accepts the selected entry just as the Return key
  // does.
  view.insertText("\n", 1);
  EXPECT_EQ(view.editor.caret, (Pos{7, 0}));
  view.open_symbol_picker("world.spawn");
  EXPECT_TRUE(key(TVU_KEY_RETURN));
  EXPECT_EQ(view.openKind, 3u);
  EXPECT_STREQ(view.openName.data, "reference/tavlo/world#worldspawn");
}

TEST_F(PickerTest, NoMatchSaysSo) {
  view.open_symbol_picker("qqqq");
  EXPECT_TRUE(view.picker_matches.empty());
  const auto texts = frame_texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "No symbols match"), texts.end());
  EXPECT_TRUE(key(TVU_KEY_RETURN));  // nothing to accept: it closes
  EXPECT_FALSE(view.symbol_picker_open());
}

TEST_F(PickerTest, TheWheelScrollsWholeRowsAndStopsAtTheEnds) {
  view.open_symbol_picker("");
  TVUEvent e{};
  e.kind = TVU_EVENT_SCROLL;
  e.x = 400;
  e.y = 300;
  e.dy = -70;  // two rows and a bit
  view.handleEvent(e);
  EXPECT_EQ(view.picker_scroll, 2u);
  // Far more than the list holds, so the scroll stops at 50 matches - 10 rows = 40. The wheel's
  // remainder is zero there, so nothing is left over to delay a scroll back.
  e.dy = -10000;
  view.handleEvent(e);
  EXPECT_EQ(view.picker_scroll, 40u);
  EXPECT_EQ(view.picker_wheel, 0.0f);
  EXPECT_FLOAT_EQ(view.scroll_y, 0);  // the text did not move
}

TEST_F(PickerTest, JumpToDefinitionGoesOrAsks) {
  view.set_text("import enemies\nx = enemies.walk\nthing.move\n\nown = 2\nown\n");
  view.set_sibling("a", "def move():\n    pass\n", false);
  view.set_sibling("b", "def move():\n    pass\n", false);
  // One definition in another module: a go-to request.
  EXPECT_TRUE(view.jump_to_definition({1, 14}));
  EXPECT_EQ(view.goto_module, "enemies");
  EXPECT_EQ(view.goto_line, 1);
  EXPECT_FALSE(view.symbol_picker_open());
  // Several: the picker opens on the word.
  EXPECT_TRUE(view.jump_to_definition({2, 8}));
  EXPECT_TRUE(view.symbol_picker_open());
  EXPECT_EQ(view.picker_query, "move");
  view.close_symbol_picker();
  // In this module: the caret goes there.
  view.editor.set_caret({5, 3}, false);
  EXPECT_TRUE(view.edit_action(13));
  EXPECT_EQ(view.editor.caret, (Pos{4, 0}));
  // No name: nothing.
  view.editor.set_caret({3, 0}, false);
  EXPECT_FALSE(view.edit_action(13));
  const char* reason = nullptr;
  // The state is 0 when the command can't run, and `reason` then receives the text that explains
  // it.
  EXPECT_EQ(view.commandState("edit.jump-to-definition", &reason), 0u);
  EXPECT_STREQ(reason, "No name at the caret");
}

TEST_F(PickerTest, CommandClickJumpsToTheDefinition) {
  view.set_text("own = 2\n\n\nown\n");
  frame(1);
  const float y = view.line_top_in_view(3) + 5;
  TVUEvent press{};
  press.kind = TVU_EVENT_PRESS;
  press.x = kTextLeft + 3;
  press.y = y;
  press.clicks = 1;
  press.modifiers = kCommand;
  EXPECT_TRUE(view.handleEvent(press));
  EXPECT_EQ(view.editor.caret, (Pos{0, 0}));
}

TEST_F(PickerTest, ClicksPickARowOrCloseThePicker) {
  const auto click = [&](float x, float y) {
    TVUEvent e{};
    e.kind = TVU_EVENT_PRESS;
    e.x = x;
    e.y = y;
    e.clicks = 1;
    view.handleEvent(e);
    e.kind = TVU_EVENT_RELEASE;
    view.handleEvent(e);
  };
  view.open_symbol_picker("own1");
  frame(1);
  // One and a half rows below the list's top is the middle of the second row, the one for own10.
  const float row_y = view.picker_list_top() + view.picker_row_height() * 1.5f;
  ASSERT_EQ(shown_entry(1), "own10");
  click(400, row_y);
  EXPECT_FALSE(view.symbol_picker_open());
  EXPECT_EQ(view.editor.caret, (Pos{21, 0}));

  view.open_symbol_picker("own1");
  frame(2);
  // x = 20 is left of the panel, which starts at 190. The click closes the picker but does not
  // reach the text, so the caret stays where the first pick put it.
  click(20, 580);  // outside the panel
  EXPECT_FALSE(view.symbol_picker_open());
  EXPECT_EQ(view.editor.caret, (Pos{21, 0}));
}

TEST_F(PickerTest, EditStateBitFiveFollowsTheCallAtTheCaret) {
  view.set_text("world.spawn(x=1, ");
  // Column 17 is the end of the text, after the open parenthesis and a comma. Column 3, tried
  // next, is inside `world`, before the call's arguments begin.
  view.editor.set_caret({0, 17}, false);
  EXPECT_NE(view.edit_state() & kCaretInCall, 0u);
  view.editor.set_caret({0, 3}, false);
  EXPECT_EQ(view.edit_state() & kCaretInCall, 0u);
}

}  // namespace
}  // namespace tvu::code::test
