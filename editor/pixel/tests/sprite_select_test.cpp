// The sprite document's selection operations: pasting through the clipboard
// and committing or cancelling the paste, the files written while a paste
// floats, cut and copy, and the flips, turns, crop and trim.
#include <gtest/gtest.h>

#include "editor/pixel/tests/sprite_fixture.h"

namespace tvu::pixel {
namespace {

using namespace testing;

// A distinct opaque word per position.
uint32_t wordFor(int32_t x, int32_t y) { return static_cast<uint32_t>((x + 1) << 24 | (y + 1) << 16 | 0xFFu); }

// Fills the shared clipboard with position words, so a test can tell from a word which clipboard
// pixel it came from, whatever offset or clipping a paste applied.
void setClipboard(int32_t width, int32_t height) {
  Pixels pixels = makePixels(width, height, 0);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) (*pixels)[static_cast<size_t>(y) * width + x] = wordFor(x, y);
  }
  clipboard() = Clipboard{pixels, width, height};
}

// The clipboard lives outside the documents and outlasts a test, so it is emptied after each one.
// Otherwise a later test could paste or compare pixels it never put there.
class SpriteSelect : public ::testing::Test {
 protected:
  void TearDown() override { clipboard() = Clipboard{}; }
};

// A paste larger than the picture gets a negative origin: (16 - 20) / 2 = -2, so picture pixel (0,
// 0) takes clipboard word (2, 2) and (15, 15) takes (17, 17). The selection is clipped to the
// picture. With an odd gap, (8 - 3) / 2 = 2.5 becomes 2.
TEST_F(SpriteSelect, PasteIsCentredAndCommitWritesTheOverlap) {
  setClipboard(20, 20);
  SpriteDoc doc = blankDoc(16, 16);
  ASSERT_TRUE(doc.paste());
  EXPECT_EQ(doc.floating.x, -2);
  EXPECT_EQ(doc.floating.y, -2);
  EXPECT_EQ(doc.selection.box, (IRect{0, 0, 16, 16}));
  EXPECT_TRUE(drawnPoints(doc).empty());  // written only when committed
  doc.commitFloating();
  EXPECT_FALSE(doc.floating.pixels);
  EXPECT_EQ(wordAt(doc, 0, 0), wordFor(2, 2));
  EXPECT_EQ(wordAt(doc, 15, 15), wordFor(17, 17));

  setClipboard(3, 3);
  SpriteDoc small = blankDoc(8, 8);
  ASSERT_TRUE(small.paste());
  EXPECT_EQ(small.floating.x, 2);
  EXPECT_EQ(small.floating.y, 2);
  EXPECT_EQ(small.selection.box, (IRect{2, 2, 5, 5}));
}

// Committing copies words as they are. The half-transparent red and green replace the blue
// outright, alpha included, while a word of 0 counts as no pixel and lets the blue stay.
TEST_F(SpriteSelect, CommitReplacesWithoutBlendingAndSkipsClearWords) {
  SpriteDoc doc = blankDoc(4, 1);
  paintRect(doc, 0, 0, 4, 1, kBlue);
  clipboard() = Clipboard{std::make_shared<std::vector<uint32_t>>(std::vector<uint32_t>{0xFF000080u, 0, 0x00FF0080u, 0}), 4, 1};
  ASSERT_TRUE(doc.paste());
  doc.commitFloating();
  EXPECT_EQ(wordAt(doc, 0, 0), 0xFF000080u);
  EXPECT_EQ(wordAt(doc, 1, 0), kBlue);
  EXPECT_EQ(wordAt(doc, 2, 0), 0x00FF0080u);
  EXPECT_EQ(wordAt(doc, 3, 0), kBlue);
}

TEST_F(SpriteSelect, CancelRightAfterPasteRestoresPictureAndSelection) {
  setClipboard(2, 2);
  SpriteDoc doc = blankDoc(8, 8);
  paintRect(doc, 0, 0, 1, 1, kRed);
  // The old selection is kept apart from the spot where the paste lands, (3, 3) to (5, 5), so
  // restoring it cannot be mistaken for keeping the paste's own box.
  const Selection before = Selection::rect({5, 5, 7, 7}, 8, 8);
  doc.setSelection(before);
  ASSERT_TRUE(doc.paste());
  doc.cancelFloating();
  EXPECT_FALSE(doc.floating.pixels);
  EXPECT_EQ(doc.selection, before);
  EXPECT_EQ(drawnPoints(doc), (Points{{0, 0}}));
}

TEST_F(SpriteSelect, CutNeedsASelection) {
  setClipboard(1, 1);
  const Pixels held = clipboard().pixels;
  SpriteDoc doc = blankDoc(4, 4);
  paintRect(doc, 0, 0, 4, 4, kRed);
  const uint32_t generation = doc.generation;
  EXPECT_FALSE(doc.cut());
  // This compares the pointers, so even a fresh buffer with equal words would count as a touched
  // clipboard.
  EXPECT_EQ(clipboard().pixels, held);
  EXPECT_EQ(doc.generation, generation);
  EXPECT_EQ(drawnPoints(doc).size(), 16u);

  // Boxes exclude their right and bottom edges, so this one holds two pixels, (1, 1) and (2, 1).
  // The cut leaves 16 - 2 = 14 and drops the selection.
  doc.setSelection(Selection::rect({1, 1, 3, 2}, 4, 4));
  ASSERT_TRUE(doc.cut());
  EXPECT_EQ(clipboard().width, 2);
  EXPECT_EQ(*clipboard().pixels, (std::vector<uint32_t>{kRed, kRed}));
  EXPECT_EQ(drawnPoints(doc).size(), 14u);
  EXPECT_TRUE(doc.selection.empty());
}

// A copy of a floating paste is limited to the part inside the picture. The 20 by 20 paste sits at
// -2, so the clipboard shrinks to 16 by 16 and runs from word (2, 2) to word (17, 17).
TEST_F(SpriteSelect, CopyOfAPastePastTheEdgeTakesWhatIsShown) {
  setClipboard(20, 20);
  SpriteDoc doc = blankDoc(16, 16);
  ASSERT_TRUE(doc.paste());
  ASSERT_TRUE(doc.copy());
  ASSERT_EQ(clipboard().width, 16);
  EXPECT_EQ((*clipboard().pixels)[0], wordFor(2, 2));
  EXPECT_EQ((*clipboard().pixels)[16 * 16 - 1], wordFor(17, 17));
}

TEST_F(SpriteSelect, FilesSeeAFloatingPasteDroppedIn) {
  SpriteDoc doc = blankDoc(16, 16);
  paintRect(doc, 2, 2, 6, 6, kRed);
  doc.setSelection(Selection::rect({2, 2, 6, 6}, 16, 16));
  const uint32_t before = doc.generation;
  // Lifting takes the selected pixels out of the layer and floats them, which changes the
  // generation. The file must still contain them, or a save made at this moment would lose the
  // lifted part.
  doc.lift();
  ASSERT_TRUE(doc.floating.pixels);
  EXPECT_EQ(wordAt(doc, 3, 3), 0u);  // the hole is in the layer
  EXPECT_GT(doc.generation, before);  // the host saves at once
  const std::vector<uint8_t> lifted = doc.png();
  EXPECT_EQ(pngWords(lifted)[3 * 16 + 3], kRed);

  const uint32_t generation = doc.generation;
  // Moving the float is not yet a change to the document: the generation stays, and the file keeps
  // showing the pixels where they were lifted until the commit.
  doc.moveFloatingTo(9, 9);
  EXPECT_EQ(doc.generation, generation);
  EXPECT_EQ(doc.png(), lifted);
  // Writing the saved files back while the paste floats is no change.
  const std::string meta = doc.metaJson();
  // The host may hand back the very files it has just saved. Replacing with them succeeds without
  // ending the float or raising the generation, so a save cannot interrupt a move.
  EXPECT_TRUE(doc.replace(lifted.data(), lifted.size(), meta.data(), meta.size()));
  EXPECT_TRUE(doc.floating.pixels);
  EXPECT_EQ(doc.generation, generation);

  // The commit makes the move real. The 4 by 4 piece now covers 9 to 12 both ways, so (10, 10) is
  // red, and the place it was lifted from is clear.
  doc.commitFloating();
  const std::vector<uint32_t> committed = pngWords(doc.png());
  EXPECT_EQ(committed[3 * 16 + 3], 0u);
  EXPECT_EQ(committed[10 * 16 + 10], kRed);
}

TEST_F(SpriteSelect, SidecarLayersSeeAFloatingPasteDroppedIn) {
  SpriteDoc doc = blankDoc(2, 1);
  doc.addLayer();
  paintRect(doc, 0, 0, 1, 1, kRed);
  doc.setSelection(Selection::rect({0, 0, 1, 1}, 2, 1));
  doc.lift();
  // The sidecar holds a layer's words as eight hex digits each, here red and then clear. Without
  // the float dropped in, the first word would be clear too.
  EXPECT_NE(doc.metaJson().find("\"ff0000ff00000000\""), std::string::npos) << doc.metaJson();
}

// The flip mirrors within the selection's box, so x becomes 1 - x, and it writes selected pixels
// only. The shape is (0, 0), (0, 1) and (1, 1): the lower two swap, while (0, 0) has an unselected
// partner, so it is cleared and the partner keeps its word.
TEST_F(SpriteSelect, FlipOfAnLShapeClearsPixelsMirroredFromOutside) {
  SpriteDoc doc = blankDoc(4, 4);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 4; ++x) wordAt(doc, x, y) = wordFor(x, y);
  }
  Selection shape = Selection::rect({0, 0, 1, 2}, 4, 4);
  shape.add(Selection::rect({1, 1, 2, 2}, 4, 4));
  doc.setSelection(shape);
  doc.flipHorizontal();
  EXPECT_EQ(wordAt(doc, 0, 0), 0u);            // its mirror (1, 0) is not selected
  EXPECT_EQ(wordAt(doc, 1, 0), wordFor(1, 0));  // unselected: unchanged
  EXPECT_EQ(wordAt(doc, 0, 1), wordFor(1, 1));
  EXPECT_EQ(wordAt(doc, 1, 1), wordFor(0, 1));
  EXPECT_EQ(wordAt(doc, 2, 2), wordFor(2, 2));
}

TEST_F(SpriteSelect, QuarterTurnOfASelectedBox) {
  SpriteDoc doc = blankDoc(8, 8);
  for (int32_t y = 1; y < 3; ++y) {
    for (int32_t x = 1; x < 5; ++x) wordAt(doc, x, y) = wordFor(x, y);
  }
  doc.setSelection(Selection::rect({1, 1, 5, 3}, 8, 8));
  doc.rotate(1);
  // The 4 by 2 box becomes 2 by 4 around the same top-left corner, not the same centre.
  EXPECT_EQ(doc.selection.box, (IRect{1, 1, 3, 5}));
  Points expected;
  for (int32_t y = 1; y < 5; ++y) {
    for (int32_t x = 1; x < 3; ++x) expected.insert({x, y});
  }
  // Comparing the full set of points also shows that columns 3 and 4 of the old box were cleared.
  EXPECT_EQ(drawnPoints(doc), expected);
  // Clockwise: the box's bottom-left word comes to the top-left.
  EXPECT_EQ(wordAt(doc, 1, 1), wordFor(1, 2));
  EXPECT_EQ(wordAt(doc, 2, 1), wordFor(1, 1));
  EXPECT_EQ(wordAt(doc, 1, 4), wordFor(4, 2));
}

TEST_F(SpriteSelect, WholePictureTurns) {
  SpriteDoc doc = blankDoc(3, 5);
  for (int32_t y = 0; y < 5; ++y) {
    for (int32_t x = 0; x < 3; ++x) wordAt(doc, x, y) = wordFor(x, y);
  }
  const std::vector<uint32_t> start = *doc.image.layers[0].pixels;
  // Nothing is selected, so the picture itself turns and its sides swap. A word at (x, y) goes to
  // (4 - y, x), which brings (0, 4) to (0, 0).
  doc.rotate(1);
  ASSERT_EQ(doc.image.width, 5);
  ASSERT_EQ(doc.image.height, 3);
  EXPECT_EQ(wordAt(doc, 4, 0), wordFor(0, 0));  // the top-left goes to the top-right
  EXPECT_EQ(doc.image.composited(0, 0), wordFor(0, 4));
  for (int turn = 0; turn < 3; ++turn) doc.rotate(1);
  EXPECT_EQ(*doc.image.layers[0].pixels, start);

  const size_t steps = doc.undo.undoSteps.size();
  // Turns count modulo four, so 0 and 4 change nothing and must not leave an undo step that
  // appears to do nothing.
  doc.rotate(0);
  doc.rotate(4);
  EXPECT_EQ(doc.undo.undoSteps.size(), steps);

  doc.rotate(-1);
  EXPECT_EQ(wordAt(doc, 0, 2), wordFor(0, 0));  // anticlockwise: the top-left goes to the bottom-left
  doc.undoStep();
  EXPECT_EQ(doc.image.width, 3);
  EXPECT_EQ(*doc.image.layers[0].pixels, start);
}

TEST_F(SpriteSelect, WholePictureFlipsEveryLayerAndUndoes) {
  SpriteDoc doc = blankDoc(3, 2);
  doc.addLayer();
  wordAt(doc, 0, 0, 0) = kRed;
  wordAt(doc, 2, 1, 1) = kBlue;
  doc.flipHorizontal();
  EXPECT_EQ(drawnPoints(doc, 0), (Points{{2, 0}}));
  EXPECT_EQ(drawnPoints(doc, 1), (Points{{0, 1}}));
  doc.flipVertical();
  EXPECT_EQ(drawnPoints(doc, 0), (Points{{2, 1}}));
  // Each flip is one undo step however many layers it touched, so two steps bring both layers
  // back.
  doc.undoStep();
  doc.undoStep();
  EXPECT_EQ(drawnPoints(doc, 0), (Points{{0, 0}}));
  EXPECT_EQ(drawnPoints(doc, 1), (Points{{2, 1}}));
}

TEST_F(SpriteSelect, TrimKeepsWholeCells) {
  struct Case {
    const char* what;
    int32_t width;
    int32_t height;
    int32_t grid;
    IRect drawn;  // painted red
    IRect expected;
  };
  // With a grid, the content's box grows outwards to whole cells: x from 9 to 10 becomes 8 to 16,
  // and y from 3 to 4 becomes 0 to 8. A grid of 0 trims to the exact box, and an empty picture
  // keeps its size.
  const Case cases[] = {
      {"one pixel with grid 8", 24, 16, 8, {9, 3, 10, 4}, {8, 0, 16, 8}},
      {"no grid", 10, 10, 0, {2, 3, 5, 4}, {2, 3, 5, 4}},
      {"empty", 10, 10, 8, {}, {0, 0, 10, 10}},
      {"edge to edge", 10, 10, 0, {0, 0, 10, 10}, {0, 0, 10, 10}},
  };
  for (const Case& c : cases) {
    SpriteDoc doc = blankDoc(c.width, c.height);
    doc.gridSize = c.grid;
    paintRect(doc, c.drawn.x0, c.drawn.y0, c.drawn.x1, c.drawn.y1, kRed);
    const uint32_t generation = doc.generation;
    doc.trimToContent();
    const int32_t width = c.expected.x1 - c.expected.x0;
    const int32_t height = c.expected.y1 - c.expected.y0;
    EXPECT_EQ(doc.image.width, width) << c.what;
    EXPECT_EQ(doc.image.height, height) << c.what;
    // A trim that would remove nothing must leave the generation alone, so that it does not count
    // as an edit.
    if (width == c.width && height == c.height) {
      EXPECT_EQ(doc.generation, generation) << c.what;
      continue;
    }
    Points expected;
    for (int32_t y = c.drawn.y0; y < c.drawn.y1; ++y) {
      // Content moves by the corner that was cut away: (9, 3) less (8, 0) lands on (1, 3).
      for (int32_t x = c.drawn.x0; x < c.drawn.x1; ++x) expected.insert({x - c.expected.x0, y - c.expected.y0});
    }
    EXPECT_EQ(drawnPoints(doc), expected) << c.what;
  }
}

// Cropping uses the box around the selection, not its shape. The two single pixels span (2, 2) to
// (5, 6), giving 3 by 4, and the red pixel at (3, 3) survives at (1, 1) although it was never
// selected.
TEST_F(SpriteSelect, CropToTheSelectionBox) {
  SpriteDoc doc = blankDoc(8, 8);
  paintRect(doc, 3, 3, 4, 4, kRed);
  Selection shape = Selection::rect({2, 2, 3, 3}, 8, 8);
  shape.add(Selection::rect({4, 5, 5, 6}, 8, 8));
  doc.setSelection(shape);
  doc.cropToSelection();
  EXPECT_EQ(doc.image.width, 3);
  EXPECT_EQ(doc.image.height, 4);
  EXPECT_EQ(drawnPoints(doc), (Points{{1, 1}}));
  EXPECT_TRUE(doc.selection.empty());
  doc.undoStep();
  EXPECT_EQ(doc.image.width, 8);
  EXPECT_EQ(drawnPoints(doc), (Points{{3, 3}}));
}

}  // namespace
}  // namespace tvu::pixel
