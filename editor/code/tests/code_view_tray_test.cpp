// The code view's tray: the find bar in find mode, the symbols of jump mode,
// the caret pad and keys of key mode with their layout in short and narrow
// trays, the variants menu of a long press, and the host commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "editor/code/tests/code_view_fixture.h"
#include "editor/code/typing_keys.h"
#include "editor/kit/testing/named_target.h"

namespace tvu::code {
namespace {

constexpr float kTrayTop = 350;  // the tray starts here; the visible bottom is 50 above

// The fixture is a touch view of 400 × 800 points. A test sets the tray's mode with show, finds
// what was laid out by target id, then activates a target or sends touch events and checks the
// editor, the target rectangles or the request left for the host.
class Tray : public test::CodeViewTest {
 protected:
  Tray() {
    view.setTouch(true);
    view.setSize(400, 800);
  }
  void show(uint32_t mode, float top = kTrayTop) { view.setTray(View::Tray{1, top - 50, top, {mode, 0}}); }
  // Gives null when the id is not laid out, which is how the tests check that something is hidden
  // or scrolled away.
  const Target* target(const char* id) { return tvu::testing::laidOutTarget(view, id); }
  // Key targets are numbered by their place in the typing key table, so tests look a key up by its
  // label and stay right when the table is reordered. An unknown label gives "none", for which
  // target then finds nothing.
  std::string key_id(const char* label) {
    const TVUTypingKey* keys = nullptr;
    const uint32_t count = typingKeys(kTrayLayout, &keys);
    for (uint32_t i = 0; i < count; ++i) {
      if (std::string(keys[i].label) == label) return "code.key." + std::to_string(i);
    }
    return "none";
  }
  bool touch_event(uint32_t kind, float x, float y, double time = 0) {
    TVUEvent e{};
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.time = time;
    e.clicks = 1;
    e.pointer = TVU_POINTER_TOUCH;
    return view.handleEvent(e);
  }
  // False means either that the target is not laid out or that the view refused the action.
  bool activate(const char* id, uint32_t flags = kActionPress) {
    const Target* t = target(id);
    return t && view.activate(*t, flags);
  }
  std::vector<std::string> tray_texts(double time) {
    for (const test::ProbeLayer& layer : frame(time)) {
      if (layer.id == kLayerTray) return layer.texts();
    }
    return {};
  }
};

TEST_F(Tray, FindModeOpensTheBarInTheTrayAndLeavingItClosesTheBar) {
  view.set_text("alpha\nbeta");
  show(kTrayFind);
  EXPECT_TRUE(view.find.shown);
  EXPECT_TRUE(view.find.replace_row);
  EXPECT_FLOAT_EQ(view.find_bar_top(), kTrayTop + 6);
  EXPECT_FLOAT_EQ(view.code_top(), 0);  // the text does not move
  EXPECT_NE(target("code.find.query"), nullptr);
  EXPECT_EQ(target("code.find.close"), nullptr);
  EXPECT_GE(target("code.find.query")->y0, kTrayTop);

  view.request_find_field(0);
  // The serial must be non-zero here, or the check for 0 after leaving find mode would prove
  // nothing.
  ASSERT_NE(view.fieldSerial, 0u);
  show(kTrayKeys);
  EXPECT_FALSE(view.find.shown);
  EXPECT_EQ(view.fieldSerial, 0u);  // the host's field over the bar is withdrawn
}

// Leaving find mode closes only a bar that the mode itself opened. Here a command opened it first,
// so it must outlive both the change to jump mode and the tray going away.
TEST_F(Tray, ABarOpenedBeforeStaysWhenTheTrayLeavesFindMode) {
  view.edit_action(4);
  ASSERT_TRUE(view.find.shown);
  show(kTrayFind);
  show(kTrayJump);
  EXPECT_TRUE(view.find.shown);
  view.setTray(View::Tray{});
  EXPECT_TRUE(view.find.shown);
}

TEST_F(Tray, JumpModeListsTheFileSymbolsAndJumps) {
  view.set_text("def alpha():\n    pass\n\ndef beta():\n    pass");
  show(kTrayJump);
  ASSERT_NE(target("code.tray.symbol.1"), nullptr);
  EXPECT_EQ(target_value("code.tray.symbol.0"), "line 1");
  EXPECT_EQ(target_value("code.tray.symbol.1"), "line 4");
  EXPECT_FLOAT_EQ(target("code.tray.symbol.0")->y0, kTrayTop + 60);
  EXPECT_TRUE(activate("code.tray.symbol.1"));
  EXPECT_EQ(view.editor.caret, (Pos{3, 0}));
  EXPECT_TRUE(activate("code.tray.jump"));
  EXPECT_TRUE(view.picker_open);
}

TEST_F(Tray, JumpModeSaysSoWhenTheFileHasNoSymbols) {
  view.set_text("print(1)");
  show(kTrayJump);
  const std::vector<std::string> texts = tray_texts(1);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "In This File"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "No functions or names in this file yet."), texts.end());
  EXPECT_EQ(target("code.tray.symbol.0"), nullptr);
}

TEST_F(Tray, TheSymbolListScrollsWithinItsRows) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "def f" + std::to_string(i) + "():\n    pass\n";
  view.set_text(text);
  show(kTrayJump);
  // Row 20 would start at 410 + 20 × 44 = 1,290, far below the view's end at 800. Rows out of view
  // get no target.
  EXPECT_EQ(target("code.tray.symbol.20"), nullptr);  // below the view
  TVUEvent scroll{};
  scroll.kind = TVU_EVENT_SCROLL;
  scroll.x = 100;
  scroll.y = 600;
  // A negative dy moves down the list. This one far overshoots, so the offset must be clamped: 40
  // × 44 = 1,760 less the 390 visible points leaves 1,370.
  scroll.dy = -100000;
  EXPECT_TRUE(view.handleEvent(scroll));
  // 40 rows of 44 in a list from 410 to 800: scrolled to the last row's end.
  EXPECT_FLOAT_EQ(view.symbols_scroll, 40 * 44 - (800 - kTrayTop - 60));
  EXPECT_NE(target("code.tray.symbol.39"), nullptr);
  EXPECT_EQ(target("code.tray.symbol.0"), nullptr);
}

// The checks follow the layout from top to bottom with a step of 48 between keys. The pad keeps a
// margin of 12 on both sides of the 400 wide view, and undo and redo are placed from the right
// edge, so their positions depend on the width.
TEST_F(Tray, KeyModeLaysOutThePadTheFirstRowTheGridAndTheLastRow) {
  show(kTrayKeys);
  const Target* pad = target("code.tray.caret");
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->role, uint32_t{kRoleSlider});
  EXPECT_EQ(pad->actions, 96u);
  EXPECT_FLOAT_EQ(pad->x0, 12);
  EXPECT_FLOAT_EQ(pad->y0, kTrayTop + 10);
  EXPECT_FLOAT_EQ(pad->x1, 388);
  EXPECT_EQ(target_value("code.tray.caret"), "Line 1, column 1");

  const float row = kTrayTop + 78;
  const Target* start = target(key_id("|\u25C0\uFE0E").c_str());
  const Target* end = target(key_id("\u25B6\uFE0E|").c_str());
  const Target* select = target(key_id("Select").c_str());
  ASSERT_TRUE(start && end && select);
  EXPECT_FLOAT_EQ(start->x0, 12);
  EXPECT_FLOAT_EQ(start->y0, row);
  EXPECT_FLOAT_EQ(end->x0, 12 + 3 * 48);
  EXPECT_FLOAT_EQ(select->x0, end->x1 + 12);
  EXPECT_EQ(select->role, uint32_t{kRoleCheckbox});
  EXPECT_EQ(select->flags, 2u);
  const Target* redo = target(key_id("\u21B7").c_str());
  const Target* undo = target(key_id("\u21B6").c_str());
  ASSERT_TRUE(redo && undo);
  EXPECT_FLOAT_EQ(redo->x1, 388);
  EXPECT_FLOAT_EQ(undo->x1, redo->x0 - 4);
  // Nothing has been edited in this view, so there is nothing to undo.
  EXPECT_EQ(undo->flags, uint32_t{kTargetDisabled});

  // (400 − 20) / 48: 7 columns from x 12, 52 below the first row.
  const Target* tab = target(key_id("\u21E5 Tab").c_str());
  const Target* eighth = target("code.key.13");  // the grid's eighth key: the second row
  ASSERT_TRUE(tab && eighth);
  EXPECT_FLOAT_EQ(tab->y0, row + 52);
  EXPECT_FLOAT_EQ(eighth->x0, 12);
  EXPECT_FLOAT_EQ(eighth->y0, row + 52 + 48);

  const Target* cut = target(key_id("Cut").c_str());
  const Target* paste = target(key_id("Paste").c_str());
  ASSERT_TRUE(cut && paste);
  // Cut is disabled because there is no selection, while Paste does not depend on one.
  EXPECT_EQ(cut->flags, uint32_t{kTargetDisabled});
  EXPECT_EQ(paste->flags, 0u);
  EXPECT_FLOAT_EQ(cut->y0, row + 52 + 4 * 48 + 4);  // 24 grid keys in 4 rows
}

TEST_F(Tray, ShortOrNarrowTraysKeepWhatFits) {
  // 24 grid keys: the last row needs the tray top + 78 + 52 + 48 rows + 4 + 44 + 4.
  show(kTrayKeys, 800 - (78 + 52 + 4 * 48 + 4 + 44 + 4));
  EXPECT_NE(target(key_id("Cut").c_str()), nullptr);
  show(kTrayKeys, 800 - (78 + 52 + 4 * 48 + 4 + 44 + 4) + 1);
  EXPECT_EQ(target(key_id("Cut").c_str()), nullptr);
  EXPECT_EQ(target(key_id("Paste").c_str()), nullptr);
  EXPECT_NE(target(key_id("\u21E5 Tab").c_str()), nullptr);

  // With the column rule (width − 20) / 48 these widths all give less than one column, 47 / 48 at
  // 67. The grid must fall back to a single column, with the second key 48 below the first, and
  // never divide its keys among zero columns.
  for (float w : {20.0f, 60.0f, 67.0f}) {
    view.setSize(w, 2400);
    show(kTrayKeys, 100);
    const Target* first = target(key_id("\u21E5 Tab").c_str());
    const Target* second = target(key_id("( )").c_str());
    ASSERT_TRUE(first && second) << w;
    EXPECT_FLOAT_EQ(second->x0, 12) << w;
    EXPECT_FLOAT_EQ(second->y0, first->y0 + 48) << w;
  }
}

// The view cannot cut by itself here: the key leaves a named request for the host, and the text
// stays until the host acts on it. The selection is what enables both keys.
TEST_F(Tray, CutAndCopyFollowTheSelectionAndAskTheHost) {
  view.set_text("abc");
  view.editor.set_selection({0, 0}, {0, 2});
  show(kTrayKeys);
  ASSERT_EQ(target(key_id("Copy").c_str())->flags, 0u);
  EXPECT_TRUE(activate(key_id("Cut").c_str()));
  EXPECT_EQ(view.openKind, 14u);
  EXPECT_STREQ(view.openName.data, "edit.cut");
  EXPECT_EQ(view.text(), "abc");  // the host cuts
}

// The flags are 2 when unchecked and 6 when checked. Typing ends the extending, so the key must
// show unchecked again without being pressed.
TEST_F(Tray, SelectShowsCheckedWhileItExtends) {
  show(kTrayKeys);
  EXPECT_TRUE(activate(key_id("Select").c_str()));
  EXPECT_EQ(target(key_id("Select").c_str())->flags, 6u);
  view.insert_text("x");
  EXPECT_EQ(target(key_id("Select").c_str())->flags, 2u);
}

TEST_F(Tray, TheCaretPadFollowsAFingerAndTheAdjustmentsMoveByLines) {
  view.set_text("alpha beta\nline two\nline three");
  show(kTrayKeys);
  // 40 below the tray's top is inside the pad, which starts at 10 and ends above the first key row
  // at 78.
  const float y = kTrayTop + 40;
  EXPECT_TRUE(touch_event(TVU_EVENT_PRESS, 100, y, 0));
  EXPECT_TRUE(view.pad_dragging);
  touch_event(TVU_EVENT_DRAG, 105, y, 0.1);
  touch_event(TVU_EVENT_DRAG, 135, y, 0.3);
  // The finger has moved 35 points right in all, and the caret three columns from the start of the
  // text. The line stays the same because y never changed.
  EXPECT_EQ(view.editor.caret, (Pos{0, 3}));
  EXPECT_TRUE(touch_event(TVU_EVENT_RELEASE, 135, y, 0.4));
  EXPECT_FALSE(view.pad_dragging);

  EXPECT_TRUE(activate("code.tray.caret", kActionIncrement));
  EXPECT_EQ(view.editor.caret.line, 1);
  EXPECT_TRUE(activate("code.tray.caret", kActionDecrement));
  EXPECT_EQ(view.editor.caret.line, 0);
  // A press in the tray on no target is swallowed; the caret stays.
  EXPECT_TRUE(touch_event(TVU_EVENT_PRESS, 395, 795, 1));
  EXPECT_EQ(view.editor.caret.line, 0);
}

TEST_F(Tray, ALongPressOffersAKeysVariantsAndTheChoiceIsTyped) {
  view.set_text("a");
  view.editor.set_caret({0, 1}, false);
  show(kTrayKeys);
  const Target* equals = target(key_id("=").c_str());
  ASSERT_NE(equals, nullptr);
  // The corner is copied for comparison with the menu's anchor, which must be the key's lower left
  // corner and not the point that was pressed.
  const float left = equals->x0;
  const float bottom = equals->y1;
  EXPECT_TRUE(touch_event(TVU_EVENT_LONG_PRESS, (equals->x0 + equals->x1) / 2, (equals->y0 + equals->y1) / 2));
  ASSERT_EQ(view.menuRows.count, 3u);
  EXPECT_STREQ(view.menuRows[0].title, "=");
  EXPECT_STREQ(view.menuRows[1].title, "==");
  EXPECT_STREQ(view.menuRows[2].title, "!=");
  // Row ids start at 1, so the second row has id 2, leaving 0 to mean that the menu was dismissed.
  EXPECT_EQ(view.menuRows[1].id, 2u);
  uint32_t word = 0;  // depth and flags read as one word
  std::memcpy(&word, &view.menuRows[1].depth, sizeof word);
  EXPECT_EQ(word, 0x10000u);
  EXPECT_FLOAT_EQ(view.menuPoint[0], left);
  EXPECT_FLOAT_EQ(view.menuPoint[1], bottom);

  view.menuSelect(view.menuSerial, 2);
  EXPECT_EQ(view.text(), "a==");
  view.menuChosen(2);  // already forgotten
  EXPECT_EQ(view.text(), "a==");
  EXPECT_TRUE(touch_event(TVU_EVENT_LONG_PRESS, (equals->x0 + equals->x1) / 2, (equals->y0 + equals->y1) / 2));
  // Dismissing also forgets the variants, so the late choice of 2 on the next line must type
  // nothing.
  view.menuChosen(0);
  view.menuChosen(2);
  EXPECT_EQ(view.text(), "a==");

  // A key with no variants asks for no menu.
  const uint32_t serial = view.menuSerial;
  const Target* hash = target(key_id("#").c_str());
  // The press is still reported as handled. Only the unchanged serial shows that no menu was asked
  // for.
  EXPECT_TRUE(touch_event(TVU_EVENT_LONG_PRESS, hash->x0 + 2, hash->y0 + 2));
  EXPECT_EQ(view.menuSerial, serial);
}

TEST_F(Tray, TheTrayDrawsItsKeysOverTheGround) {
  show(kTrayKeys);
  const std::vector<std::string> texts = tray_texts(1);
  for (const char* label : {"Caret", "Drag here to move it, like a trackpad", "Ln 1 \u00B7 Col 1", "Select", "Cut"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
  }
  show(kTrayFind);
  // In find mode the find bar takes the tray's place, so the tray's own layer must be gone and not
  // merely empty.
  for (const test::ProbeLayer& layer : frame(2)) EXPECT_NE(layer.id, uint32_t{kLayerTray});
}

}  // namespace
}  // namespace tvu::code
