// The tilemap edit bracket: a gesture records each cell once, steps that only
// move the selection, anchored resizing with undo, and the undo budget.
#include <gtest/gtest.h>

#include "editor/pixel/tests/tilemap_test_support.h"
#include "editor/pixel/tilemap_doc.h"

namespace tvu::pixel {
namespace {

using testing::tile;

// A map whose every cell names its own place, with a thing on the given cells.
TilemapDoc numbered(int rows, int columns, const std::vector<CellPair>& thingCells) {
  // The tile's column comes before its row in setCell, so the cell at row 2, column 3 shows tile
  // (3, 2). After a resize the tile therefore still tells where its cell came from.
  TilemapDoc doc;
  doc.blank(rows, columns, 16);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) doc.setCell(r, c, c, r, 0);
  }
  for (const auto& [r, c] : thingCells) doc.putThing(r, c, TileThing{"t" + std::to_string(r) + "_" + std::to_string(c), {}, {}});
  return doc;
}

TEST(TilemapEdit, AGestureRecordsEachCellOnce) {
  TilemapDoc doc;
  doc.blank(4, 4, 16);
  // Written outside begin and end, this changes the map without adding an undo step, so the counts
  // below cover only the gesture.
  doc.setCell(1, 1, 9, 9, 0);
  const uint32_t generation = doc.generation;

  // The three writes fold into one record that holds the tile from before the gesture, (9, 9), and
  // the last one written, (3, 0). Undo and redo jump between those two and never show (1, 0) or
  // (2, 0).
  doc.begin();
  doc.setCell(1, 1, 1, 0, 0);
  doc.setCell(1, 1, 2, 0, 0);
  doc.setCell(1, 1, 3, 0, 0);
  EXPECT_FALSE(doc.undo());  // refused while the edit is open
  EXPECT_EQ(doc.cellAt(1, 1), tile(3, 0));
  doc.end();
  ASSERT_EQ(doc.undoSteps.size(), 1u);
  ASSERT_EQ(doc.undoSteps[0].ops.size(), 1u);
  ASSERT_EQ(doc.undoSteps[0].ops[0].cells.size(), 1u);
  EXPECT_EQ(doc.undoSteps[0].ops[0].cells[0].before, tile(9, 9));
  // The generation rises once for the gesture, not once for each write.
  EXPECT_EQ(doc.generation, generation + 1);

  // Ending on the first tile: nothing to record.
  doc.begin();
  // The cell goes from empty to (1, 1) and back to empty. Its record has equal ends and is
  // dropped, and with it the whole step.
  doc.setCell(2, 2, 1, 1, 0);
  doc.erase(2, 2);
  doc.end();
  EXPECT_EQ(doc.undoSteps.size(), 1u);

  ASSERT_TRUE(doc.undo());
  EXPECT_EQ(doc.cellAt(1, 1), tile(9, 9));
  ASSERT_TRUE(doc.redo());
  EXPECT_EQ(doc.cellAt(1, 1), tile(3, 0));
}

TEST(TilemapEdit, SelectionStepsAndCancel) {
  TilemapDoc doc;
  doc.blank(4, 4, 16);
  doc.putThing(0, 0, TileThing{"a", {}, {}});
  const uint32_t generation = doc.generation;

  // The selection is set directly on the field, so it is end that notices the difference from
  // begin. The step can be undone, but the generation stays, as nothing in the saved map changed.
  doc.begin();
  doc.selection = {1, 1, 2, 2};
  doc.end();
  ASSERT_EQ(doc.undoSteps.size(), 1u);
  EXPECT_EQ(doc.generation, generation);
  ASSERT_TRUE(doc.undo());
  EXPECT_TRUE(doc.selection.empty());

  // A change to the selected things alone makes no step. The count is 0 because the undo above
  // already took the earlier one away.
  doc.begin();
  doc.thingSelection = {{0, 0}};
  doc.end();
  EXPECT_EQ(doc.undoSteps.size(), 0u);

  doc.begin();
  doc.setCell(3, 3, 1, 1, 0);
  // A thing without a name stands for none, so this removes "a". Cancelling has to bring it back
  // along with the cell.
  doc.setThing(0, 0, TileThing{});
  doc.cancel();
  EXPECT_EQ(doc.cellAt(3, 3), kEmptyCell);
  ASSERT_NE(doc.thingAt(0, 0), nullptr);
  EXPECT_EQ(doc.undoSteps.size(), 0u);
}

TEST(TilemapEdit, ResizeAroundTheCentreUndoesWhole) {
  TilemapDoc doc = numbered(20, 20, {{0, 0}, {10, 10}, {19, 5}});
  const uint64_t before = doc.hash();
  // Anchor 4 is the centre: 20 down to 10 takes (20 - 10) / 2 = 5 from each side. Old cell (5, 5)
  // becomes (0, 0) and the thing at (10, 10) moves to (5, 5). The things at (0, 0) and (19, 5)
  // would land at (-5, -5) and (14, 0), outside the map, and are dropped.
  doc.resizeAnchored(10, 10, 16, 16, 4);
  EXPECT_EQ(doc.rows, 10);
  EXPECT_EQ(doc.columns, 10);
  EXPECT_EQ(doc.cellAt(0, 0), tile(5, 5));
  EXPECT_EQ(doc.cellAt(9, 9), tile(14, 14));
  ASSERT_EQ(doc.things.size(), 1u);
  EXPECT_EQ(doc.thingAt(5, 5)->name, "t10_10");
  // Shift, size and lost things share one step, so a single undo restores all three things.
  ASSERT_EQ(doc.undoSteps.size(), 1u);
  ASSERT_TRUE(doc.undo());
  EXPECT_EQ(doc.hash(), before);
  EXPECT_EQ(doc.things.size(), 3u);
}

TEST(TilemapEdit, GrowingFromTheBottomRightMovesEverything) {
  TilemapDoc doc = numbered(4, 4, {{0, 0}, {3, 2}});
  // Anchor 8 holds the bottom right corner, so the four new rows and columns appear above and to
  // the left. Each old place moves by (4, 4), as (3, 2) to (7, 6).
  doc.resizeAnchored(8, 8, 16, 16, 8);
  ASSERT_EQ(doc.undoSteps.size(), 1u);
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
      EXPECT_EQ(doc.cellAt(r, c), r >= 4 && c >= 4 ? tile(c - 4, r - 4) : kEmptyCell);
    }
  }
  ASSERT_EQ(doc.things.size(), 2u);
  EXPECT_EQ(doc.thingAt(4, 4)->name, "t0_0");
  EXPECT_EQ(doc.thingAt(7, 6)->name, "t3_2");
  ASSERT_TRUE(doc.undo());
  EXPECT_EQ(doc.hash(), numbered(4, 4, {{0, 0}, {3, 2}}).hash());
}

TEST(TilemapEdit, ResizeClampsAndSetsTheCellSize) {
  TilemapDoc doc;
  doc.blank(4, 4, 16);
  // Each value is clamped on its own: 0 rows become 1, 300 columns become 256 and a cell width of
  // 0 becomes 1.
  doc.resize(0, 300, 0, 16);
  EXPECT_EQ(doc.rows, 1);
  EXPECT_EQ(doc.columns, 256);
  EXPECT_EQ(doc.cellWidth, 1);
  EXPECT_EQ(doc.cellHeight, 16);
  EXPECT_EQ(doc.cells.size(), 256u);
}

TEST(TilemapEdit, ApplyRefusesWhatDoesNotFit) {
  TilemapDoc doc;
  doc.blank(2, 2, 16);
  TileOp outside;
  outside.type = TileOp::kCells;
  // The first change fits and the second lies on row 2 of a two-row map. The operation is refused
  // as a whole, so the first cell must stay empty too.
  outside.cells = {{0, 0, kEmptyCell, tile(1, 1)}, {2, 0, kEmptyCell, tile(1, 1)}};
  EXPECT_FALSE(doc.apply(outside));
  EXPECT_EQ(doc.cellAt(0, 0), kEmptyCell);
  TileOp resize;
  resize.type = TileOp::kResize;
  // An operation applies only to the state it was recorded from. This one claims 3 rows where the
  // map has 2.
  resize.fromRows = 3;
  resize.fromColumns = 2;
  resize.toRows = resize.toColumns = resize.toCellWidth = resize.toCellHeight = 4;
  EXPECT_FALSE(doc.apply(resize));
  TileOp name;
  name.type = TileOp::kTilesetName;
  name.fromName = "other";
  EXPECT_FALSE(doc.apply(name));
  TileOp kind;
  kind.type = TileOp::kKind;
  kind.kindIndex = 0;
  kind.fromKind = {"k", "s", 0, {}};
  EXPECT_FALSE(doc.apply(kind));  // no kind at 0 to replace
  TileOp prop;
  prop.type = TileOp::kProperty;
  prop.key = "hp";
  prop.has = true;
  prop.toJson = "3";
  EXPECT_FALSE(doc.apply(prop));  // no thing on the cell
}

TEST(TilemapEdit, KindsAndPropertiesUndo) {
  TilemapDoc doc;
  doc.blank(2, 2, 16);
  doc.putThing(1, 1, TileThing{"a", {TileProp::ofNumber("b", "1"), TileProp::ofNumber("d", "2")}, {}});
  doc.begin();
  // An empty old kind means an insertion at that index. pushKind also records itself in the open
  // step, as the undo below shows.
  doc.pushKind(0, TileKind{}, {"hero", "people", 1, {}});
  TileOp prop;
  prop.type = TileOp::kProperty;
  prop.row = prop.column = 1;
  prop.key = "c";
  prop.has = true;
  prop.toJson = "\"x\"";
  ASSERT_TRUE(doc.apply(prop));
  // apply changes the map but records nothing, so the operation is added to the open step by hand.
  // Without this line undo would take the kind back and leave property "c" behind.
  doc.step.ops.push_back(prop);
  doc.end();
  ASSERT_NE(doc.kindNamed("hero"), nullptr);
  ASSERT_EQ(doc.thingAt(1, 1)->props.size(), 3u);
  EXPECT_EQ(doc.thingAt(1, 1)->props[1].key, "c");  // placed by key order
  EXPECT_EQ(doc.thingAt(1, 1)->prop("c")->text, "x");
  ASSERT_TRUE(doc.undo());
  EXPECT_EQ(doc.kindNamed("hero"), nullptr);
  EXPECT_EQ(doc.thingAt(1, 1)->props.size(), 2u);
}

TEST(TilemapEdit, ThingWritesKeepTheListOrderedAndTheSelectionPruned) {
  TilemapDoc doc;
  doc.blank(4, 4, 16);
  // The things are added out of order on purpose. The list sorts by row and then column, giving
  // (0, 3), (2, 0), (2, 1).
  doc.putThing(2, 1, TileThing{"c", {}, {}});
  doc.putThing(0, 3, TileThing{"a", {}, {}});
  doc.putThing(2, 0, TileThing{"b", {}, {}});
  ASSERT_EQ(doc.things.size(), 3u);
  EXPECT_EQ(doc.things[0].thing.name, "a");
  EXPECT_EQ(doc.things[1].thing.name, "b");
  doc.thingSelection = {{0, 3}, {2, 0}, {2, 1}};

  doc.begin();
  doc.setThing(2, 0, TileThing{"x", {}, {}});
  doc.setThing(2, 0, TileThing{});  // one record for the cell: b to nothing
  doc.setThing(0, 3, TileThing{"a", {}, {}});  // unchanged
  doc.end();
  EXPECT_EQ(doc.thingAt(2, 0), nullptr);
  // Removing a thing also takes its cell out of the selection, and undo brings back both.
  EXPECT_EQ(doc.thingSelection, (std::vector<CellPair>{{0, 3}, {2, 1}}));
  ASSERT_EQ(doc.undoSteps.size(), 1u);
  ASSERT_EQ(doc.undoSteps[0].ops[0].thingChanges.size(), 1u);
  EXPECT_EQ(doc.undoSteps[0].ops[0].thingChanges[0].before.name, "b");
  ASSERT_TRUE(doc.undo());
  EXPECT_EQ(doc.thingAt(2, 0)->name, "b");
  EXPECT_EQ(doc.thingSelection.size(), 3u);
}

TEST(TilemapEdit, TheUndoBudgetDropsTheOldestSteps) {
  TilemapDoc doc;
  doc.blank(256, 256, 16);
  // Each full-map stroke records 65,536 cells; enough of them pass the budget.
  const size_t perStep = size_t{256} * 256 * sizeof(CellChange);
  // Whole division rounds down, so three more strokes pass the budget by more than two full steps,
  // and some old steps have to go.
  const int strokes = static_cast<int>(kTileUndoBudget / perStep) + 3;
  for (int i = 0; i < strokes; ++i) {
    // The tile alternates between strokes, because filling with the tile already there would
    // record nothing.
    doc.brush[0] = i % 2;
    doc.begin();
    doc.fillRect({0, 0, 255, 255});
    doc.end();
  }
  EXPECT_LE(doc.stepBytes(), kTileUndoBudget);
  EXPECT_LT(doc.undoSteps.size(), static_cast<size_t>(strokes));
  EXPECT_GT(doc.undoSteps.size(), 0u);
  ASSERT_TRUE(doc.undo());
  // The last stroke is number strokes - 1, so after one undo the map shows the tile of stroke
  // strokes - 2.
  EXPECT_EQ(doc.cellAt(0, 0), tile((strokes - 2) % 2, 0));
}

}  // namespace
}  // namespace tvu::pixel
