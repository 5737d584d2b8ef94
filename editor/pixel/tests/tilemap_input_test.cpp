// The tilemap view's gestures and keys: painting along a line as one step,
// stamps repeated from the press cell, the tileset picker, rectangles,
// selections kept inside the map, moving floating cells, and the key map.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "editor/pixel/tests/tilemap_view_fixture.h"

namespace tvu::pixel {
namespace {

using testing::atCell;
using testing::charKey;
using testing::keyEvent;
using testing::shownMap;

using Cells = std::vector<std::pair<int, int>>;

// Scanning rows first, then columns, yields the pairs as (row, column) in ascending order, so a
// test can compare the result directly with a literal list written in that order.
Cells filledCells(const TilemapDoc& doc) {
  Cells cells;
  for (int r = 0; r < doc.rows; ++r) {
    for (int c = 0; c < doc.columns; ++c) {
      if (doc.cellAt(r, c).filled) cells.emplace_back(r, c);
    }
  }
  return cells;
}

// A picker event on tile (tx, ty) of the tileset.
TVUEvent atTile(const TilemapView& view, uint32_t kind, float tx, float ty) {
  // The half tile added to tx and ty aims at the tile's centre, away from borders where rounding
  // could choose a neighbour. At scale 3 with 16-pixel cells, tile 1 gives 1.5 * 48 = 72 points
  // from the picker's left edge. Indices outside the tileset are not clamped here, so a test can
  // point beyond the picture on purpose. pickerRect and pickerScale must already be laid out.
  TVUEvent e{};
  e.kind = kind;
  e.clicks = 1;
  e.x = view.pickerRect[0] + (tx + 0.5f) * view.pickerScale * static_cast<float>(view.document.cellWidth);
  e.y = view.pickerRect[1] + (ty + 0.5f) * view.pickerScale * static_cast<float>(view.document.cellHeight);
  return e;
}

TEST(TilemapInput, APencilDragPaintsTheLineBetweenEventsAsOneStep) {
  auto view = shownMap(8, 8);
  view->event(atCell(*view, TVU_EVENT_PRESS, 0, 0));
  EXPECT_EQ(filledCells(view->document), (Cells{{0, 0}}));
  // The events are three rows and one column apart, so the line has one cell per row: the column
  // runs 0, 0.33, 0.67, 1 and rounds to 0, 0, 1, 1. Without the joining line only the two end
  // cells would be filled.
  view->event(atCell(*view, TVU_EVENT_DRAG, 3, 1));
  EXPECT_EQ(filledCells(view->document), (Cells{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
  view->event(atCell(*view, TVU_EVENT_RELEASE, 3, 1));
  // The press and the drag both painted, yet they share one step, so the single undo below has to
  // empty the whole map.
  EXPECT_EQ(view->document.undoSteps.size(), 1u);
  view->command(0);
  EXPECT_TRUE(filledCells(view->document).empty());
}

TEST(TilemapInput, AStampRepeatsFromThePressCell) {
  auto view = shownMap(16, 16);
  TilemapDoc& d = view->document;
  // The brush holds the stamp's left tile, top tile, width and height, in tiles. Here it covers
  // tiles (4, 0) to (5, 1).
  d.brush[0] = 4;
  d.brush[1] = 0;
  d.brush[2] = 2;
  d.brush[3] = 2;
  view->event(atCell(*view, TVU_EVENT_PRESS, 10, 10));
  view->event(atCell(*view, TVU_EVENT_DRAG, 10, 11));
  view->event(atCell(*view, TVU_EVENT_DRAG, 11, 11));
  view->event(atCell(*view, TVU_EVENT_DRAG, 11, 10));
  // This cell is at offset (-1, -1) from the press. The offset has to wrap to (1, 1) in a stamp of
  // 2 x 2, which gives tile (4 + 1, 0 + 1) = (5, 1). A plain remainder in C++ would leave -1 and
  // pick a tile outside the stamp.
  view->event(atCell(*view, TVU_EVENT_DRAG, 9, 9));
  view->event(atCell(*view, TVU_EVENT_RELEASE, 9, 9));
  EXPECT_EQ(d.cellAt(10, 10).tileX, 4);
  EXPECT_EQ(d.cellAt(10, 10).tileY, 0);
  EXPECT_EQ(d.cellAt(10, 11).tileX, 5);
  EXPECT_EQ(d.cellAt(10, 11).tileY, 0);
  EXPECT_EQ(d.cellAt(11, 10).tileX, 4);
  EXPECT_EQ(d.cellAt(11, 10).tileY, 1);
  EXPECT_EQ(d.cellAt(9, 9).tileX, 5) << "above and left of the press the brush repeats too";
  EXPECT_EQ(d.cellAt(9, 9).tileY, 1);
}

TEST(TilemapInput, ThePickerDragsAStampAndClampsToTheTileset) {
  auto view = shownMap(8, 8, 64, 64);  // 4 x 4 tiles
  // atTile works from the picker's rectangle, so an empty one would make the events below
  // meaningless; the test stops here instead.
  ASSERT_GT(view->pickerRect[2], view->pickerRect[0]);
  TilemapDoc& d = view->document;
  view->event(atTile(*view, TVU_EVENT_PRESS, 3, 2));
  EXPECT_TRUE(view->busy());
  // The drag runs up and to the left, so the press tile is not the stamp's origin. The corners (3,
  // 2) and (1, 0) are ordered first, giving origin (1, 0) and size 3 x 3 with both ends counted.
  view->event(atTile(*view, TVU_EVENT_DRAG, 1, 0));
  view->event(atTile(*view, TVU_EVENT_RELEASE, 1, 0));
  EXPECT_FALSE(view->busy());
  EXPECT_EQ((std::vector<int>{d.brush[0], d.brush[1], d.brush[2], d.brush[3]}), (std::vector<int>{1, 0, 3, 3}));

  view->event(atTile(*view, TVU_EVENT_PRESS, 2, 2));
  // Tile (9, -5) clamps to (3, 0) in the 4 x 4 tileset. Together with the press on (2, 2) that
  // spans columns 2 to 3 and rows 0 to 2, hence origin (2, 0), width 2 and height 3.
  view->event(atTile(*view, TVU_EVENT_DRAG, 9, -5));  // far outside the picture
  view->event(atTile(*view, TVU_EVENT_RELEASE, 9, -5));
  EXPECT_EQ((std::vector<int>{d.brush[0], d.brush[1], d.brush[2], d.brush[3]}), (std::vector<int>{2, 0, 2, 3}));
  EXPECT_TRUE(d.undoSteps.empty()) << "picking is not an edit";
}

TEST(TilemapInput, PickingChoosesThePencilExceptForFillAndRectangle) {
  struct Case {
    uint8_t tool;
    uint8_t after;
  };
  for (const Case c : {Case{kToolEraser, kToolPencil}, Case{kToolEyedropper, kToolPencil},
                       Case{kToolSelect, kToolPencil}, Case{kToolFill, kToolFill},
                       Case{kToolRectangle, kToolRectangle}}) {
    auto view = shownMap(8, 8);
    view->document.tool = c.tool;
    // Tag painting is switched on beforehand to show that picking a tile turns it off for each
    // tool in the table, including the two that stay chosen.
    view->document.paintTags = true;
    view->event(atTile(*view, TVU_EVENT_PRESS, 1, 1));
    view->event(atTile(*view, TVU_EVENT_RELEASE, 1, 1));
    EXPECT_EQ(view->document.tool, c.after) << "tool " << int{c.tool};
    EXPECT_FALSE(view->document.paintTags);
  }
}

TEST(TilemapInput, RectangleFillsTheClampedRectangleOnReleaseOrNothingOnEscape) {
  auto view = shownMap(6, 6);
  TilemapDoc& d = view->document;
  d.tool = kToolRectangle;
  view->event(atCell(*view, TVU_EVENT_PRESS, 1, 1));
  view->event(atCell(*view, TVU_EVENT_DRAG, 3, 2));
  // Escape in mid-drag has to clear the gesture, the preview and any trace in the undo history.
  // The second rectangle below then starts from a clean state, and its undo count of 1 belongs to
  // it alone.
  EXPECT_TRUE(view->keyDown(keyEvent(TVU_KEY_ESCAPE)));
  EXPECT_FALSE(view->busy());
  EXPECT_TRUE(filledCells(d).empty());
  EXPECT_TRUE(d.undoSteps.empty());
  EXPECT_TRUE(view->rectPreview.empty());

  view->event(atCell(*view, TVU_EVENT_PRESS, 4, 4));
  // On a 6 x 6 map the far corner (20, 9) clamps to (5, 5), so the rectangle from (4, 4) holds
  // four cells.
  view->event(atCell(*view, TVU_EVENT_DRAG, 20, 9));  // past the bottom right corner
  view->event(atCell(*view, TVU_EVENT_RELEASE, 20, 9));
  EXPECT_EQ(filledCells(d), (Cells{{4, 4}, {4, 5}, {5, 4}, {5, 5}}));
  EXPECT_EQ(d.undoSteps.size(), 1u);
}

TEST(TilemapInput, SelectLiftsAndMovesByWholeCellsAndStaysInsideTheMap) {
  auto view = shownMap(8, 8);
  TilemapDoc& d = view->document;
  d.setCell(1, 1, 2, 2, 0);
  d.tool = kToolSelect;
  view->event(atCell(*view, TVU_EVENT_PRESS, 1, 1));
  view->event(atCell(*view, TVU_EVENT_DRAG, 2, 2));
  view->event(atCell(*view, TVU_EVENT_RELEASE, 2, 2));
  // A CellRect lists first row, first column, last row and last column, and both ends are
  // inclusive: this one covers 2 x 2 cells.
  EXPECT_EQ(d.selection, (CellRect{1, 1, 2, 2}));

  view->event(atCell(*view, TVU_EVENT_PRESS, 2, 2));
  EXPECT_TRUE(d.floating) << "a press inside the selection lifts it";
  // The pointer has moved 2.4 rows and 3.3 columns from the press at (2, 2). Only the whole cells
  // count, so the block's corner goes from (1, 1) to (1 + 2, 1 + 3) = (3, 4). The grab point was
  // not the block's corner, which is why the move is measured from the press.
  view->event(atCell(*view, TVU_EVENT_DRAG, 4.4f, 5.3f));
  EXPECT_EQ(d.floatRow, 3);
  EXPECT_EQ(d.floatColumn, 4);
  view->event(atCell(*view, TVU_EVENT_RELEASE, 4.4f, 5.3f));

  // One press does two things: it drops the block, writing its top-left tile to (3, 4), and it
  // anchors the new selection that the next drag extends.
  view->event(atCell(*view, TVU_EVENT_PRESS, 7, 7));
  EXPECT_FALSE(d.floating) << "a press outside drops the block";
  EXPECT_EQ(d.cellAt(3, 4).tileX, 2);
  // Row 40 clamps to 7 and column -30 to 0. With the anchor at (7, 7) the selection becomes the
  // whole last row.
  view->event(atCell(*view, TVU_EVENT_DRAG, 40, -30));
  view->event(atCell(*view, TVU_EVENT_RELEASE, 40, -30));
  EXPECT_EQ(d.selection, (CellRect{7, 0, 7, 7})) << "a selection dragged past the edge stays in the map";
}

TEST(TilemapInput, KeysChooseToolsAndKeepOrDropFloatingCells) {
  auto view = shownMap(8, 8);
  TilemapDoc& d = view->document;
  d.setCell(0, 0, 1, 1, 0);
  d.selectAll();
  d.lift();
  ASSERT_TRUE(d.floating);
  EXPECT_TRUE(view->keyDown(charKey('m')));
  EXPECT_EQ(d.tool, kToolSelect);
  EXPECT_TRUE(d.floating) << "m keeps the floating cells";
  // The capital letter has to work like the small one. Changing to a painting tool commits the
  // floating cells first, while the select tool above can go on with them.
  EXPECT_TRUE(view->keyDown(charKey('B')));
  EXPECT_EQ(d.tool, kToolPencil);
  EXPECT_FALSE(d.floating) << "b drops them first";

  // A false result means the view did not take the key. The tiles layer is active here, so the
  // name key has nothing to act on.
  EXPECT_FALSE(view->keyDown(charKey('n'))) << "names belong to the things layer";
  EXPECT_FALSE(view->keyDown(charKey('q')));
  EXPECT_TRUE(view->keyDown(charKey('t')));
  EXPECT_TRUE(d.paintTags);
  // Undo answers to Command, as the next test shows; z with Control is left unhandled.
  EXPECT_FALSE(view->keyDown(charKey('z', TVU_MOD_CONTROL)));
  EXPECT_FALSE(view->keyDown(keyEvent(TVU_KEY_LEFT))) << "arrows move only floating cells";
}

TEST(TilemapInput, UndoRedoKeysAndUndoDuringADragRollsTheDragBack) {
  auto view = shownMap(8, 8);
  TilemapDoc& d = view->document;
  view->event(atCell(*view, TVU_EVENT_PRESS, 0, 0));
  view->event(atCell(*view, TVU_EVENT_RELEASE, 0, 0));
  ASSERT_EQ(filledCells(d), (Cells{{0, 0}}));

  view->event(atCell(*view, TVU_EVENT_PRESS, 5, 5));
  view->event(atCell(*view, TVU_EVENT_DRAG, 5, 7));
  // Undo during a drag cancels only the unfinished gesture. The finished step at (0, 0) is
  // untouched and takes a second undo, further down, to remove.
  EXPECT_TRUE(view->keyDown(charKey('z', TVU_MOD_COMMAND)));
  EXPECT_FALSE(view->busy());
  EXPECT_EQ(filledCells(d), (Cells{{0, 0}})) << "the drag is rolled back, the step before stays";
  EXPECT_EQ(d.undoSteps.size(), 1u);
  // The button is still down when the undo happens, so a release arrives for a gesture that no
  // longer exists. It must be ignored, or it would add a second step.
  view->event(atCell(*view, TVU_EVENT_RELEASE, 5, 7));
  EXPECT_EQ(d.undoSteps.size(), 1u) << "the release after the undo records nothing";

  EXPECT_TRUE(view->keyDown(charKey('z', TVU_MOD_COMMAND)));
  EXPECT_TRUE(filledCells(d).empty());
  // With Shift held the key arrives as a capital Z, and the shortcut has to be recognised in that
  // form as redo.
  EXPECT_TRUE(view->keyDown(charKey('Z', TVU_MOD_COMMAND | TVU_MOD_SHIFT)));
  EXPECT_EQ(filledCells(d), (Cells{{0, 0}}));
}

TEST(TilemapInput, ArrowsMoveFloatingCellsOneStepEachAndDeleteClears) {
  auto view = shownMap(8, 8);
  TilemapDoc& d = view->document;
  d.setCell(2, 2, 1, 1, 0);
  d.selection = CellRect{2, 2, 2, 2};
  d.lift();
  // The count is taken after the lift, so the check below measures the two arrow presses alone,
  // whatever the preparation recorded.
  const size_t steps = d.undoSteps.size();
  EXPECT_TRUE(view->keyDown(keyEvent(TVU_KEY_DOWN)));
  EXPECT_TRUE(view->keyDown(keyEvent(TVU_KEY_RIGHT)));
  EXPECT_EQ(d.floatRow, 3);
  EXPECT_EQ(d.floatColumn, 3);
  EXPECT_EQ(d.undoSteps.size(), steps + 2);
  // Return drops the block where it floats. The tile first set at (2, 2) is therefore found at (3,
  // 3), one down and one right.
  EXPECT_TRUE(view->keyDown(keyEvent(TVU_KEY_RETURN)));
  EXPECT_FALSE(d.floating);
  EXPECT_EQ(d.cellAt(3, 3).tileX, 1);
  // The selection is set by hand so that the delete does not depend on what the drop leaves
  // selected. After deselect() the same key has nothing to clear and is reported as not handled.
  d.selection = CellRect{3, 3, 3, 3};
  EXPECT_TRUE(view->keyDown(keyEvent(TVU_KEY_BACKSPACE)));
  EXPECT_FALSE(d.cellAt(3, 3).filled);
  d.deselect();
  EXPECT_FALSE(view->keyDown(keyEvent(TVU_KEY_BACKSPACE)));
}

}  // namespace
}  // namespace tvu::pixel
