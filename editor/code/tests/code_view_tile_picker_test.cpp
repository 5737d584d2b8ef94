// The tile picker over a tile argument's sheet: where it opens, what picks
// write in each unit, one undo step per opening, the keys, the pointer and
// the cell buttons of its card.
#include <gtest/gtest.h>

#include <string>

#include "editor/code/tests/asset_project.h"
#include "editor/code/tests/code_view_fixture.h"
#include "editor/prefs/prefs.h"

namespace tvu::code::test {
namespace {

// The fixture gives the view a session holding one small sheet picture. Tests put the caret inside
// a tuple with show_at, open the picker, then pick by call, key or pointer and compare the
// buffer's text. The text is the real result: a pick rewrites the tuple in place, and the state in
// view.tile only describes the open picker.
class TilePicker : public CodeViewTest {
 protected:
  game::Session session;
  TilePicker() {
    // "sheet" 64 × 64 in cells of 16.
    tvu_code_test::putBytes(session, "sheet.png", tavlo_test::solidPng(64, 64));
    // Cells of 16 on a 64 × 64 picture give 4 columns and 4 rows, so the last cell is (3, 3) at
    // pixel (48, 48). The clamping checks below rest on this.
    tvu_code_test::putText(session, "sheet.meta.json", R"({"gridSize": 16})");
    view.attachGame(&session);
  }
  // Preferences live outside the fixture, and one test turns autocomplete off. Without the reset
  // that setting would carry over into later tests.
  ~TilePicker() override { prefs::reset(); }
  // Shows `text` with the caret just after the first "(" after `marker` on line `line`.
  void show_at(std::string_view text, std::string_view marker, int32_t line = 0) {
    view.set_text(text);
    frame(1);
    const std::string& shown = view.editor.buffer.lines[static_cast<size_t>(line)];
    // The search starts at the marker so that the call's own parenthesis is skipped. In `s =
    // Sprite("sheet", tile=(16, …` the "(" of Sprite is at column 10 and the tuple's at 25, so the
    // caret goes to 26. When the marker is absent both finds give npos, and the cast plus one
    // makes that column 0.
    const size_t at = shown.find('(', shown.find(marker));
    view.editor.set_caret({line, static_cast<int32_t>(at) + 1}, false);
  }
  std::string text() { return view.editor.text(); }
  int cell_targets() {
    view.ensureLayout();
    int count = 0;
    for (uint32_t i = 0; i < view.targets.count; ++i) {
      // The trailing dot in the prefix keeps the picker's other targets, such as "code.tile" and
      // "code.tile.open", out of the count.
      if (std::string_view(view.targets.text(view.targets.targets[i].name)).starts_with("code.tile.cell.")) ++count;
    }
    return count;
  }
  TVUEvent pointer(uint32_t kind, float x, float y, uint32_t modifiers = 0) {
    TVUEvent e{};
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.clicks = 1;
    e.modifiers = modifiers;
    return e;
  }
  // The centre of a cell of the sheet as drawn.
  void cell_centre(int32_t column, int32_t row, float* x, float* y) {
    // The rectangle and zoom belong to the open picker, so call this only after opening it. The
    // half cell added below keeps the point well away from a border, where rounding could choose
    // the neighbouring cell.
    const Box s = view.tile_sheet_rect();
    const float cell = view.tile_zoom_now() * static_cast<float>(view.tile.grid);
    *x = s.x + (static_cast<float>(column) + 0.5f) * cell;
    *y = s.y + (static_cast<float>(row) + 0.5f) * cell;
  }
};

// An empty tuple still opens, since the picture is known and a pick can fill it. The other three
// cases each break one condition: the picture exists, the argument is the tile, and the call is
// one that takes it.
TEST_F(TilePicker, OpensOnlyOnATileArgumentOfAKnownPicture) {
  struct Case {
    const char* text;
    bool opens;
  };
  const Case cases[] = {
      {R"(s = Sprite("sheet", tile=(16, 0, 16, 16)))", true},
      {R"(s = Sprite("sheet", tile=()))", true},
      {R"(s = Sprite("missing", tile=(16, 0, 16, 16)))", false},
      {R"(s = Sprite("sheet", pivot=(16, 0)))", false},
      {R"(s = foo("sheet", tile=(16, 0, 16, 16)))", false},
  };
  for (const Case& c : cases) {
    show_at(c.text, "tile=");
    // For the pivot case the first show_at found no "tile=" and left the caret at column 0. This
    // second call puts it inside the pivot tuple, so the refusal is about the argument and not
    // about the caret being elsewhere.
    if (std::string_view(c.text).find("tile=") == std::string_view::npos) show_at(c.text, "pivot=");
    EXPECT_EQ(view.open_tile_picker(false), c.opens) << c.text;
    EXPECT_EQ(view.tile_picker_open(), c.opens) << c.text;
    EXPECT_EQ(text(), c.text) << "opening writes nothing";
    view.close_tile_picker(true);
  }
}

TEST_F(TilePicker, PressingAChipOpensItWithoutTheArrows) {
  show_at(R"(s = Sprite("sheet", tile=(16, 0, 16, 16)))", "tile=");
  // The caret is moved out of the tuple first, so that finding it at column 26 afterwards proves
  // the press moved it.
  view.editor.set_caret({0, 0}, false);
  ASSERT_TRUE(has_target("code.tile.0"));
  const int32_t chip = view.targets.find(targetId("code.tile.0"));
  ASSERT_TRUE(view.activate(view.targets.targets[chip], kActionPress));
  EXPECT_TRUE(view.tile_picker_open());
  EXPECT_FALSE(view.tile.keyboard);
  EXPECT_EQ(view.editor.caret, (Pos{0, 26})) << "just inside the tuple";
  EXPECT_FALSE(has_target("code.tile.done")) << "no Done button on a pointer view";
  EXPECT_TRUE(has_target("code.tile"));
}

// The x element is a name whose value, 16, comes from the line above. The picker can therefore
// show the right rectangle, but it has to warn that a pick replaces the name with a number.
TEST_F(TilePicker, AComputedElementIsNotedAndThePickWritesNumbers) {
  show_at("TILE = 16\ns = Sprite(\"sheet\", tile=(TILE, 0, 16, 16))", "tile=", 1);
  ASSERT_TRUE(view.open_tile_picker(false));
  EXPECT_TRUE(view.tile.computed);
  EXPECT_EQ(view.tile.note, "x is worked out in code: TILE. Picking writes numbers over it.");
  EXPECT_EQ(view.tile.rect, (TileRect{16, 0, 16, 16}));

  // The selection is drawn dashed: short 2-point strokes around the rect.
  const auto layers = frame(2);
  const ProbeLayer* card = find_layer(layers, kLayerTilePicker);
  ASSERT_NE(card, nullptr);
  int dashes = 0;
  // A radius of 2 is what tells the dashes from other lines drawn on the card.
  for (const auto& line : card->of_kind(TVU_CMD_LINE)) dashes += line.radius == 2 ? 1 : 0;
  EXPECT_GE(dashes, 8);

  // Cell (1, 0) is the rectangle already selected, yet the pick must still be written: the numbers
  // are equal but the text changes from TILE to 16. That also clears the computed flag and its
  // note.
  ASSERT_TRUE(view.pick_tiles(1, 0, 1, 0));
  EXPECT_EQ(view.editor.buffer.lines[1], "s = Sprite(\"sheet\", tile=(16, 0, 16, 16))");
  EXPECT_FALSE(view.tile.computed);
  EXPECT_TRUE(view.tile.note.empty());
}

TEST_F(TilePicker, ARangeIsWrittenInPixelsAndOnlyTheCursorCellInCells) {
  show_at(R"(s = Sprite("sheet", tile=(16, 0, 16, 16)))", "tile=");
  ASSERT_TRUE(view.open_tile_picker(false));
  // The two corners may come in either order. Columns 0 to 2 and rows 0 to 1 give x 0, y 0, width
  // 3 × 16 = 48 and height 2 × 16 = 32.
  ASSERT_TRUE(view.pick_tiles(2, 1, 0, 0));
  EXPECT_EQ(text(), R"(s = Sprite("sheet", tile=(0, 0, 48, 32)))");
  EXPECT_EQ(view.tile_value(), "(0, 0, 48, 32)");
  EXPECT_EQ(view.tile_words_now(), "3 × 2 tiles");

  show_at("level = GridMap(image=\"sheet\", size=16)\nlevel.set(row=1, column=2, tile=(3, 1))", "tile=", 1);
  ASSERT_TRUE(view.open_tile_picker(false));
  ASSERT_EQ(view.tile.unit, TileUnit::cells);
  // A tile in cells has room for one column and row only, so the second corner (0, 3) is written
  // and the first, (2, 1), is dropped.
  ASSERT_TRUE(view.pick_tiles(2, 1, 0, 3));
  EXPECT_EQ(view.editor.buffer.lines[1], "level.set(row=1, column=2, tile=(0, 3))");
}

TEST_F(TilePicker, EscapeTakesBackEveryPickInOneStepOrWritesTheOpeningTextBack) {
  const std::string opening = R"(s = Sprite("sheet", tile=(16, 0, 16, 16)))";
  show_at(opening, "tile=");
  ASSERT_TRUE(view.open_tile_picker(false));
  ASSERT_TRUE(view.pick_tiles(0, 0, 0, 0));
  ASSERT_TRUE(view.pick_tiles(1, 1, 1, 1));
  ASSERT_TRUE(view.pick_tiles(2, 2, 3, 3));
  EXPECT_TRUE(key(TVU_KEY_ESCAPE));
  EXPECT_FALSE(view.tile_picker_open());
  EXPECT_EQ(text(), opening);
  // set_text adds no undo step, so a successful undo here could only come from a pick left behind
  // in the history.
  EXPECT_FALSE(view.editor.undo()) << "the picks were one step, and it is taken back";

  show_at("x\n" + opening, "tile=", 1);
  ASSERT_TRUE(view.open_tile_picker(false));
  ASSERT_TRUE(view.pick_tiles(0, 0, 0, 0));
  // This edit lands between two picks, so undoing back to the opening tuple would take the "y"
  // away as well. Escape has to write the old tuple text over the new one instead.
  view.editor.replace_range({{0, 0}, {0, 1}}, "y");
  // The caret goes back into the tuple before after_edit runs, and the picker is then expected to
  // stay open despite the edit on another line.
  view.editor.set_caret(view.tile.caret, false);
  view.after_edit(false);
  ASSERT_TRUE(view.tile_picker_open());
  ASSERT_TRUE(view.pick_tiles(1, 1, 1, 1));
  ASSERT_TRUE(view.pick_tiles(2, 2, 2, 2));
  EXPECT_TRUE(key(TVU_KEY_ESCAPE));
  EXPECT_EQ(text(), "y\n" + opening) << "the edit elsewhere stays, the tuple is as it was";

  // Return keeps the picks, as one undo step.
  show_at(opening, "tile=");
  ASSERT_TRUE(view.open_tile_picker(false));
  ASSERT_TRUE(view.pick_tiles(0, 0, 0, 0));
  ASSERT_TRUE(view.pick_tiles(3, 3, 3, 3));
  EXPECT_TRUE(key(TVU_KEY_RETURN));
  EXPECT_EQ(text(), R"(s = Sprite("sheet", tile=(48, 48, 16, 16)))");
  // A single undo goes from (48, 48) straight to the opening text, past the first pick at (0, 0).
  ASSERT_TRUE(view.editor.undo());
  EXPECT_EQ(text(), opening);
}

TEST_F(TilePicker, ArrowsPickOnlyAfterTheShowPickerCommandAndShiftGrowsOnlyPixels) {
  show_at(R"(s = Sprite("sheet", tile=(16, 16, 16, 16)))", "tile=");
  ASSERT_TRUE(view.open_tile_picker(false));
  const std::string before = text();
  TVUEvent right{};
  right.kind = TVU_EVENT_KEY_DOWN;
  right.key = TVU_KEY_RIGHT;
  // tile_key is called directly to see its answer: false means the picker leaves the arrow to the
  // editor.
  EXPECT_FALSE(view.tile_key(right));
  EXPECT_EQ(text(), before);

  ASSERT_TRUE(view.edit_action(15));
  ASSERT_TRUE(view.tile.keyboard) << "the command gives the open picker the arrows";
  EXPECT_TRUE(key(TVU_KEY_RIGHT));
  EXPECT_EQ(text(), R"(s = Sprite("sheet", tile=(32, 16, 16, 16)))");
  EXPECT_TRUE(key(TVU_KEY_DOWN, TVU_MOD_SHIFT));
  EXPECT_EQ(text(), R"(s = Sprite("sheet", tile=(32, 16, 16, 32)))") << "shift grows a range";
  // The range covered rows 1 and 2 with the cursor in cell (2, 2). The first plain arrow collapses
  // it to the single cell (3, 2), written as (48, 32, 16, 16), and the other four stop at column
  // 3.
  for (int i = 0; i < 5; ++i) key(TVU_KEY_RIGHT);
  EXPECT_EQ(text(), R"(s = Sprite("sheet", tile=(48, 32, 16, 16)))") << "clamped to the last column";

  show_at("level = GridMap(image=\"sheet\", size=16)\nlevel.set(row=1, column=2, tile=(1, 1))", "tile=", 1);
  ASSERT_TRUE(view.edit_action(15));
  ASSERT_TRUE(view.tile_picker_open());
  EXPECT_TRUE(key(TVU_KEY_DOWN, TVU_MOD_SHIFT));
  EXPECT_EQ(view.editor.buffer.lines[1], "level.set(row=1, column=2, tile=(1, 2))") << "cells never grow";
}

TEST_F(TilePicker, TypingTheParenOfAnEmptyTileOpensItAndClosesTheColourPicker) {
  const std::string before = R"(Rect(0, 0, 8, 8, fill=(1, 0, 0)); s = Sprite("sheet", tile=)";
  view.set_text(before);
  frame(1);
  // The caret goes inside the fill tuple, because the colour picker must be open before the typed
  // parenthesis can be seen to close it.
  view.editor.set_caret({0, static_cast<int32_t>(before.find("(1")) + 1}, false);
  ASSERT_TRUE(view.open_colour_picker(false));
  view.editor.set_caret({0, static_cast<int32_t>(before.size())}, false);
  view.insertText("(", 1);
  EXPECT_TRUE(view.tile_picker_open());
  EXPECT_FALSE(view.colour_picker_open());

  ASSERT_TRUE(prefs::set(prefs::kRowAutocomplete, 0));
  view.set_text(R"(s = Sprite("sheet", tile=)");
  view.editor.set_caret({0, 26}, false);
  view.insertText("(", 1);
  EXPECT_FALSE(view.tile_picker_open()) << "not with autocomplete off";
}

// The sheets have the same size but differ in both cell count and drawn cell size: 64 × 64 = 4,096
// cells against 16 × 16 = 256. At the checked zoom a cell of 8 is drawn under 5 points wide.
TEST_F(TilePicker, ABigSheetGetsCellButtonsOnlyForAFewCellsBigEnoughToPress) {
  // "big8" and "big32": 512 × 512 in cells of 8 and 32.
  for (const char* grid : {"8", "32"}) {
    tvu_code_test::putBytes(session, std::string("big") + grid + ".png", tavlo_test::solidPng(512, 512));
    tvu_code_test::putText(session, std::string("big") + grid + ".meta.json",
                           std::string(R"({"gridSize": )") + grid + "}");
  }
  show_at(R"(s = Sprite("big8", tile=(0, 0, 8, 8)))", "tile=");
  ASSERT_TRUE(view.open_tile_picker(false));
  EXPECT_NEAR(view.tile_zoom_now(), 300.0f / 512.0f, 1e-4);
  EXPECT_TRUE(has_target("code.tile"));
  EXPECT_EQ(cell_targets(), 0) << "4,096 cells";

  show_at(R"(s = Sprite("big32", tile=(32, 0, 32, 32)))", "tile=");
  ASSERT_TRUE(view.open_tile_picker(false));
  EXPECT_EQ(cell_targets(), 256);
  // A cell's value packs both indices into one number, the column plus 65,536 times the row:
  // 131,075 for column 3, row 2.
  EXPECT_EQ(target_value("code.tile.cell.3.2"), std::to_string(3 + 65536 * 2));
  const int32_t selected = view.targets.find(targetId("code.tile.cell.1.0"));
  ASSERT_GE(selected, 0);
  EXPECT_EQ(view.targets.targets[selected].flags & kTargetSelected, kTargetSelected);

  // Pressing a cell's button picks it.
  const int32_t cell = view.targets.find(targetId("code.tile.cell.3.2"));
  ASSERT_TRUE(view.activate(view.targets.targets[cell], kActionPress));
  EXPECT_EQ(text(), R"(s = Sprite("big32", tile=(96, 64, 32, 32)))");
}

// The pressed cell stays as one corner of the range while the drag moves the other. From (0, 1) to
// (2, 2) that is 3 columns by 2 rows, and past the edge the moving corner stops at (3, 3), giving
// 64 × 48 from y 16.
TEST_F(TilePicker, PressingAndDraggingOverTheSheetPicksAndAPressOutsideKeeps) {
  show_at(R"(s = Sprite("sheet", tile=(16, 0, 16, 16)))", "tile=");
  ASSERT_TRUE(view.open_tile_picker(false));
  float x = 0, y = 0;
  cell_centre(0, 1, &x, &y);
  EXPECT_TRUE(view.handleEvent(pointer(TVU_EVENT_PRESS, x, y)));
  EXPECT_EQ(text(), R"(s = Sprite("sheet", tile=(0, 16, 16, 16)))");
  cell_centre(2, 2, &x, &y);
  EXPECT_TRUE(view.handleEvent(pointer(TVU_EVENT_DRAG, x, y)));
  EXPECT_EQ(text(), R"(s = Sprite("sheet", tile=(0, 16, 48, 32)))");
  // Past the sheet's edge the edge cells are kept.
  EXPECT_TRUE(view.handleEvent(pointer(TVU_EVENT_DRAG, x + 500, y + 500)));
  EXPECT_EQ(text(), R"(s = Sprite("sheet", tile=(0, 16, 64, 48)))");
  EXPECT_TRUE(view.handleEvent(pointer(TVU_EVENT_RELEASE, x + 500, y + 500)));
  EXPECT_FALSE(view.tile.dragging);

  const Box r = view.tile_picker_rect();
  view.handleEvent(pointer(TVU_EVENT_PRESS, r.x + r.w + 20, r.y + r.h + 20));
  EXPECT_FALSE(view.tile_picker_open());
  EXPECT_EQ(text(), R"(s = Sprite("sheet", tile=(0, 16, 64, 48)))") << "closing by a press keeps the picks";
}

TEST_F(TilePicker, TheOpenLinkAsksForThePictureInItsEditor) {
  show_at(R"(s = Sprite("sheet", tile=(16, 0, 16, 16)))", "tile=");
  ASSERT_TRUE(view.open_tile_picker(false));
  ASSERT_TRUE(has_target("code.tile.open"));
  ASSERT_TRUE(view.activate(view.targets.targets[view.targets.find(targetId("code.tile.open"))], kActionPress));
  EXPECT_EQ(view.openKind, 4u);
  // The code names the picture "sheet", but the request must carry the file name with its
  // extension.
  EXPECT_EQ(std::string(view.openName.data), "sheet.png");
  EXPECT_FALSE(view.tile_picker_open());
}

TEST_F(TilePicker, OnTouchItCoversTheSignatureCardRatherThanShrinkItsCells) {
  view.setTouch(true);
  view.setFocused(true);
  view.setSize(700, 420);
  // The call on the first line: the card stands below it and pushes a picker that avoids it down.
  show_at(R"(s = Sprite("sheet", tile=(16, 0, 16, 16)))", "tile=");
  view.show_parameters();
  ASSERT_GT(view.signature_card_rect().w, 0) << "the card is shown for the call";
  ASSERT_TRUE(view.open_tile_picker(false));
  // This is the cell size the picker would have if it kept clear of the card, worked out without
  // moving it. The factor 16 is the sheet's grid, so the product is the drawn side of a cell, to
  // be compared with the 44 wanted for a finger.
  const float avoiding = view.tile_zoom_in(view.tile_picker_place(true)) * 16;
  ASSERT_LT(avoiding, 44) << "avoiding the card leaves cells too small to touch";
  EXPECT_TRUE(view.tile_crowds_card());
  EXPECT_GT(view.tile_zoom_now() * 16, avoiding);
  EXPECT_FALSE(view.signature_visible()) << "the picker covers the card";

  view.setTouch(false);
  EXPECT_FALSE(view.tile_crowds_card()) << "never on a pointer view";
}

}  // namespace
}  // namespace tvu::code::test
