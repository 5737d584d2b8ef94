// The tiles layer's tools: flood fill in tile and tag modes, tags, the
// repeating stamp, clamped rectangles, lifting and dropping cells in one
// gesture, the tile clipboard, and what a save sees while cells float.
#include <gtest/gtest.h>

#include "editor/pixel/tests/tilemap_test_support.h"
#include "editor/pixel/tilemap_doc.h"

namespace tvu::pixel {
namespace {

using testing::tile;

TileCell tagOnly(int tag) { return {-1, -1, static_cast<uint8_t>(tag), 1}; }

// A 3 x 4 map split by a wall of tile (9, 9) in column 2, with a tag-only cell at (0, 0).
TilemapDoc walled() {
  TilemapDoc doc;
  doc.blank(3, 4, 16);
  for (int r = 0; r < 3; ++r) doc.setCell(r, 2, 9, 9, 0);
  doc.setTag(0, 0, 4);
  return doc;
}

TEST(TilemapCells, TileModeBucket) {
  TilemapDoc doc = walled();
  doc.brush[0] = 1;
  doc.brush[1] = 0;
  doc.begin();
  doc.bucket(2, 1);
  doc.end();
  EXPECT_EQ(doc.cellAt(0, 0), tile(1, 0, 4));  // the tag stays
  EXPECT_EQ(doc.cellAt(2, 1), tile(1, 0));
  EXPECT_EQ(doc.cellAt(1, 2), tile(9, 9));
  EXPECT_EQ(doc.cellAt(1, 3), kEmptyCell);  // beyond the wall
  ASSERT_EQ(doc.undoSteps.size(), 1u);
  EXPECT_EQ(doc.undoSteps[0].ops[0].cells.size(), 6u);

  // From a cell that already shows the brush's tile: nothing.
  const uint64_t before = doc.hash();
  doc.bucket(0, 1);
  EXPECT_EQ(doc.hash(), before);
}

TEST(TilemapCells, TagModeBucket) {
  TilemapDoc doc = walled();
  doc.setCell(1, 0, 9, 9, 0);
  doc.paintTags = true;
  doc.tagBrush = 6;
  const uint64_t before = doc.hash();
  doc.bucket(0, 1);  // an empty start cell
  EXPECT_EQ(doc.hash(), before);
  doc.bucket(0, 2);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(doc.cellAt(r, 2), tile(9, 9, 6));
  EXPECT_EQ(doc.cellAt(1, 0), tile(9, 9));  // not connected through other tiles
  EXPECT_EQ(doc.cellAt(0, 1), kEmptyCell);
}

TEST(TilemapCells, TagsStampsAndRectangles) {
  TilemapDoc doc;
  doc.blank(8, 8, 16);
  doc.setTag(0, 0, 5);
  EXPECT_EQ(doc.cellAt(0, 0), tagOnly(5));
  doc.setCell(0, 1, 2, 3, 5);
  doc.setTag(0, 0, 0);
  doc.setTag(0, 1, 0);
  EXPECT_EQ(doc.cellAt(0, 0), kEmptyCell);
  EXPECT_EQ(doc.cellAt(0, 1), tile(2, 3));
  doc.setTag(7, 7, 0);
  EXPECT_EQ(doc.cellAt(7, 7), kEmptyCell);

  doc.brush[0] = 10;
  doc.brush[1] = 20;
  doc.brush[2] = doc.brush[3] = 2;
  doc.setTag(4, 4, 3);
  doc.stamp(4, 4, 5, 5);
  EXPECT_EQ(doc.cellAt(4, 4), tile(11, 21, 3));  // bottom-right tile, tag kept

  doc.fillRect({6, 6, 10, 10});
  EXPECT_EQ(doc.cellAt(6, 6), tile(10, 20));
  EXPECT_EQ(doc.cellAt(7, 6), tile(10, 21));
  EXPECT_EQ(doc.cellAt(7, 7), tile(11, 21));
  EXPECT_EQ(doc.cellAt(5, 5), kEmptyCell);

  doc.pick(4, 4);
  EXPECT_EQ(doc.brush[0], 11);
  EXPECT_EQ(doc.brush[2], 1);
  EXPECT_EQ(doc.tagBrush, 3);
  EXPECT_EQ(doc.tool, kToolPencil);
}

TEST(TilemapCells, LiftMoveDropIsOneGesture) {
  TilemapDoc doc;
  doc.blank(6, 6, 16);
  doc.setCell(1, 1, 1, 1, 0);
  doc.setCell(2, 2, 2, 2, 0);
  doc.selection = {1, 1, 2, 2};
  const uint64_t before = doc.hash();

  doc.begin();
  doc.lift();
  EXPECT_EQ(doc.cellAt(1, 1), kEmptyCell);
  EXPECT_EQ(doc.hash(), before);  // a save meanwhile sees the cells in place
  doc.moveFloating(3, 4);
  EXPECT_NE(doc.json().find("\"c\" : 5,\n      \"r\" : 4"), std::string::npos);
  doc.dropFloating();
  doc.end();
  EXPECT_EQ(doc.cellAt(3, 4), tile(1, 1));
  EXPECT_EQ(doc.cellAt(4, 5), tile(2, 2));
  EXPECT_EQ((doc.selection), (CellRect{3, 4, 4, 5}));
  ASSERT_EQ(doc.undoSteps.size(), 1u);
  ASSERT_TRUE(doc.undo());
  EXPECT_EQ(doc.hash(), before);
  EXPECT_EQ(doc.cellAt(1, 1), tile(1, 1));
  EXPECT_EQ((doc.selection), (CellRect{1, 1, 2, 2}));
  EXPECT_FALSE(doc.floating);
}

TEST(TilemapCells, Clipboard) {
  TilemapDoc doc;
  doc.blank(6, 6, 16);
  doc.setCell(0, 0, 1, 1, 0);
  doc.setCell(1, 1, 2, 2, 0);
  doc.selection = {0, 0, 1, 1};
  ASSERT_TRUE(doc.copy());

  doc.deselect();
  ASSERT_TRUE(doc.paste());
  EXPECT_TRUE(doc.floating);
  EXPECT_EQ(doc.floatRow, 0);
  doc.dropFloating();

  doc.selection = {3, 2, 3, 2};
  ASSERT_TRUE(doc.paste());
  EXPECT_EQ(doc.floatRow, 3);
  EXPECT_EQ(doc.floatColumn, 2);
  EXPECT_EQ((doc.selection), (CellRect{3, 2, 4, 3}));
  doc.dropFloating();
  EXPECT_EQ(doc.cellAt(4, 3), tile(2, 2));

  // Cutting floating cells leaves the map as it stood.
  doc.selection = {0, 0, 1, 1};
  doc.lift();
  const std::vector<TileCell> lifted = doc.cells;
  ASSERT_TRUE(doc.cut());
  EXPECT_EQ(doc.cells, lifted);
  EXPECT_FALSE(doc.floating);
  EXPECT_EQ(tileClipboard().cells[3], tile(2, 2));

  doc.deselect();
  EXPECT_FALSE(doc.copy());
}

TEST(TilemapCells, SelectAllRecordsWithoutASave) {
  TilemapDoc doc;
  doc.blank(3, 3, 16);
  const uint32_t generation = doc.generation;
  doc.selectAll();
  EXPECT_EQ((doc.selection), (CellRect{0, 0, 2, 2}));
  EXPECT_EQ(doc.generation, generation);
  ASSERT_TRUE(doc.undo());
  EXPECT_TRUE(doc.selection.empty());
}

}  // namespace
}  // namespace tvu::pixel
