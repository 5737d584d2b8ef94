// Tiled undo: which edits become steps, what a step holds, the tiles at the
// picture's edges, cancelling, the redo list and the byte budget.
#include "editor/pixel/pixel_undo.h"

#include <gtest/gtest.h>

#include "editor/pixel/tests/sprite_fixture.h"

namespace tvu::pixel {
namespace {

using testing::kRed;
using testing::kSide;

class PixelUndo : public ::testing::Test {
 protected:
  void SetUp() override { image.reset(kSide, kSide, makePixels(kSide, kSide, 0x102030FFu), "base"); }

  uint32_t uid() const { return image.layers[0].uid; }
  uint32_t& word(int32_t x, int32_t y) { return (*image.layers[0].pixels)[static_cast<size_t>(y) * kSide + x]; }
  void draw(int32_t x, int32_t y, uint32_t colour) {
    undo.save(image, uid(), x, y);
    word(x, y) = colour;
  }
  bool end() { return undo.end(image, selection, floating); }
  void begin() { undo.begin(image, selection, floating); }

  Image image;
  Undo undo;
  Selection selection;
  Floating floating;
};

TEST_F(PixelUndo, OnlyRealChangesBecomeSteps) {
  begin();
  const uint32_t old = word(3, 3);
  draw(3, 3, kRed);
  draw(3, 3, old);
  EXPECT_FALSE(end());
  EXPECT_TRUE(undo.undoSteps.empty());

  begin();
  for (int32_t x : {2, 18}) {
    for (int32_t y : {2, 18}) draw(x, y, kRed);
  }
  draw(2, 2, 0x00FF00FFu);  // a tile is saved once per edit
  ASSERT_TRUE(end());
  ASSERT_EQ(undo.undoSteps.size(), 1u);
  const UndoStep& stroke = undo.undoSteps[0];
  ASSERT_EQ(stroke.ops.size(), 1u);
  EXPECT_EQ(stroke.ops[0].kind, kOpTiles);
  ASSERT_EQ(stroke.ops[0].tiles.size(), 4u);
  // Edge tiles of a 20 x 20 picture: 16 x 16, 4 x 16, 16 x 4 and 4 x 4 words.
  EXPECT_EQ(stroke.ops[0].tiles[0].after.size(), 256u);
  EXPECT_EQ(stroke.ops[0].tiles[1].after.size(), 64u);  // x 2, y 18: 16 wide, 4 high
  EXPECT_EQ(stroke.ops[0].tiles[2].after.size(), 64u);
  EXPECT_EQ(stroke.ops[0].tiles[3].after.size(), 16u);

  EXPECT_TRUE(undo.undo(image, selection, floating));
  EXPECT_EQ(word(2, 2), 0x102030FFu);
  EXPECT_EQ(word(18, 18), 0x102030FFu);
  EXPECT_TRUE(undo.redo(image, selection, floating));
  EXPECT_EQ(word(2, 2), 0x00FF00FFu);
  EXPECT_EQ(word(18, 2), kRed);
}

TEST_F(PixelUndo, SelectionOnlyStepsAndTheRedoList) {
  begin();
  selection = Selection::rect({1, 1, 4, 4}, kSide, kSide);
  ASSERT_TRUE(end());
  EXPECT_TRUE(undo.undoSteps.back().ops.empty());
  EXPECT_TRUE(undo.undo(image, selection, floating));
  EXPECT_TRUE(selection.empty());
  EXPECT_EQ(undo.redoSteps.size(), 1u);

  begin();
  EXPECT_FALSE(undo.undo(image, selection, floating));  // not while an edit is open
  EXPECT_FALSE(undo.redo(image, selection, floating));
  draw(0, 0, kRed);
  ASSERT_TRUE(end());
  EXPECT_TRUE(undo.redoSteps.empty());
}

TEST_F(PixelUndo, CancelPutsWordsBackAndMovesVersions) {
  const std::vector<uint32_t> before = *image.layers[0].pixels;
  const uint32_t version = image.layers[0].version;
  selection = Selection::rect({0, 0, 2, 2}, kSide, kSide);
  begin();
  draw(5, 5, kRed);
  draw(17, 19, kRed);
  selection = Selection{};
  undo.cancel(image, selection, floating);
  EXPECT_EQ(*image.layers[0].pixels, before);
  EXPECT_EQ(image.layers[0].version, version + 2);  // two tiles put back
  EXPECT_FALSE(selection.empty());
  EXPECT_FALSE(undo.open);
  EXPECT_FALSE(end());

  // A cancelled edit that changed layers as a whole brings the old list back.
  begin();
  undo.layersChanged = true;
  Layer extra;
  extra.uid = 7;
  extra.pixels = makePixels(kSide, kSide, kRed);
  image.layers.push_back(extra);
  undo.cancel(image, selection, floating);
  ASSERT_EQ(image.layers.size(), 1u);
  EXPECT_GT(image.layers[0].version, version + 2);
}

TEST_F(PixelUndo, LayerEditsRecordTheDiffAndTheBudgetDropsOldSteps) {
  begin();
  undo.layersChanged = true;
  Layer extra;
  extra.uid = 7;
  extra.pixels = makePixels(kSide, kSide, kRed);
  image.layers.push_back(extra);
  ASSERT_TRUE(end());
  ASSERT_EQ(undo.undoSteps.back().ops.size(), 1u);
  EXPECT_EQ(undo.undoSteps.back().ops[0].kind, kOpAddLayer);
  EXPECT_TRUE(undo.undo(image, selection, floating));
  EXPECT_EQ(image.layers.size(), 1u);
  EXPECT_TRUE(undo.redo(image, selection, floating));
  EXPECT_EQ(image.layers.size(), 2u);

  undo.clear();
  undo.byteBudget = 3 * 256 * sizeof(uint32_t);  // a step of one whole tile holds 2 x 256 words
  for (uint32_t colour : {1u, 2u, 3u}) {
    begin();
    draw(0, 0, colour << 8 | 0xFFu);
    ASSERT_TRUE(end());
  }
  ASSERT_EQ(undo.undoSteps.size(), 1u);
  EXPECT_EQ(undo.undoSteps[0].ops[0].tiles[0].after[0], 0x3FFu);
  undo.byteBudget = 1;
  begin();
  draw(0, 0, kRed);
  ASSERT_TRUE(end());
  EXPECT_EQ(undo.undoSteps.size(), 1u);  // the newest step always stays
  EXPECT_GT(undo.bytes(), undo.byteBudget);
}

}  // namespace
}  // namespace tvu::pixel
