// The drawing tools: the tool table, pixel-perfect pencil corners, the shape
// rules with their live preview, the eyedropper, the magic wand, selecting
// and moving, cancelling, and the colour words.
#include "editor/pixel/sprite_stroke.h"

#include <gtest/gtest.h>

#include "editor/pixel/tests/sprite_fixture.h"

namespace tvu::pixel {
namespace {

using namespace testing;

TEST(SpriteTools, TableByKeyAndValue) {
  struct Case {
    unsigned key;
    Tool tool;
    bool found;
  };
  // The row with 'b' + 256 has the same low byte as 'b', so it would match if the key were cut
  // down to a char. Keys without a tool answer the pencil with found set to false.
  const Case cases[] = {
      {'b', Tool::kPencil, true}, {'B', Tool::kPencil, true},      {'1', Tool::kPencil, false},
      {'t', Tool::kTileSelect, true}, {'m', Tool::kSelect, true}, {'o', Tool::kCircle, true},
      {'b' + 256, Tool::kPencil, false},
  };
  for (const Case& c : cases) {
    // Starting from the opposite of the expected answer proves that toolForKey writes found in
    // both cases and doesn't leave it as it was.
    bool found = !c.found;
    EXPECT_EQ(toolForKey(c.key, &found), c.tool) << c.key;
    EXPECT_EQ(found, c.found) << c.key;
  }
  EXPECT_STREQ(toolName(Tool::kMagicWand), "Magic Wand");
  EXPECT_EQ(toolKey(Tool::kEyedropper), 'I');
  // A value outside the tool table gets an empty name and a NUL key.
  EXPECT_STREQ(toolName(static_cast<Tool>(11)), "");
  EXPECT_EQ(toolKey(static_cast<Tool>(11)), '\0');
  EXPECT_TRUE(keepsFloating(Tool::kMove));
  EXPECT_FALSE(keepsFloating(Tool::kPencil));
}

// A point is a corner when it shares a side with both the point before and the point after it
// while those two touch diagonally. In the stair, (1,0) goes when (1,1) arrives and (2,1) goes
// when (2,2) arrives, while (1,1) stays because (0,0) already meets it diagonally.
TEST(SpriteTools, PixelPerfectTakesCornersAway) {
  struct Case {
    bool pixelPerfect;
    std::vector<std::pair<int32_t, int32_t>> path;
    Points expected;
  };
  const Case cases[] = {
      {true, {{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}}},
      {false, {{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}},
      {true, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      // A stair of corners stays one pixel wide.
      {true, {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}}, {{0, 0}, {1, 1}, {2, 2}}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh document, so the single undo step counted at the end can only come
    // from this gesture.
    SpriteDoc doc = blankDoc(8, 8);
    doc.pixelPerfect = c.pixelPerfect;
    Stroke stroke;
    stroke.down(doc, Tool::kPencil, SelectMode::kReplace, c.path[0].first, c.path[0].second);
    for (size_t i = 1; i < c.path.size(); ++i) stroke.drag(doc, c.path[i].first, c.path[i].second);
    stroke.up(doc);
    EXPECT_EQ(drawnPoints(doc), c.expected);
    EXPECT_EQ(doc.undo.undoSteps.size(), 1u);  // the gesture is one step
  }
}

// The picture is blue beforehand, so putting a corner back must restore the word that was there
// and not simply clear the pixel. Cancelling then restores the rest and leaves no undo step.
TEST(SpriteTools, CornerTakenAwayGoesBackToTheOldWord) {
  SpriteDoc doc = blankDoc(4, 4);
  paintRect(doc, 0, 0, 4, 4, kBlue);
  Stroke stroke;
  stroke.down(doc, Tool::kPencil, SelectMode::kReplace, 0, 0);
  stroke.drag(doc, 1, 0);
  stroke.drag(doc, 1, 1);
  EXPECT_EQ(wordAt(doc, 1, 0), kBlue);
  EXPECT_EQ(wordAt(doc, 1, 1), doc.colour);
  stroke.cancel(doc);
  EXPECT_EQ(wordAt(doc, 0, 0), kBlue);
  EXPECT_TRUE(doc.undo.undoSteps.empty());
}

// Runs one whole gesture on an empty 16 by 16 picture and answers the pixels left drawn. Several
// drags show whether an earlier preview is taken away before the next one is drawn.
Points shapeOf(Tool tool, int32_t x0, int32_t y0, const std::vector<std::pair<int32_t, int32_t>>& drags) {
  SpriteDoc doc = blankDoc(16, 16);
  Stroke stroke;
  stroke.down(doc, tool, SelectMode::kReplace, x0, y0);
  for (const auto& [x, y] : drags) stroke.drag(doc, x, y);
  stroke.up(doc);
  return drawnPoints(doc);
}

TEST(SpriteTools, ShapesFollowTheirRules) {
  // Circle (0,0)-(10,4): radius 5 about (5,2), reaching above and below the box.
  const Points circle = shapeOf(Tool::kCircle, 0, 0, {{10, 4}});
  for (const auto& point : {std::pair{10, 2}, {0, 2}, {5, 7}, {9, 5}, {1, 5}}) {
    EXPECT_TRUE(circle.contains(point)) << point.first << "," << point.second;
  }
  EXPECT_FALSE(circle.contains({5, 2}));
  for (const auto& [x, y] : circle) {
    // The squared distance from the centre must lie between 4 * 4 and 6 * 6, so each drawn pixel
    // is within one of the radius 5. With the hollow centre checked above, this tells an outline
    // from a disc.
    const int32_t d2 = (x - 5) * (x - 5) + (y - 2) * (y - 2);
    EXPECT_TRUE(d2 >= 16 && d2 <= 36) << x << "," << y;
  }

  // A drag of one pixel gives a radius of 0, which leaves the press pixel alone.
  EXPECT_EQ(shapeOf(Tool::kCircle, 3, 3, {{4, 4}}), (Points{{3, 3}}));
  // Dragged away and back onto the press pixel: the preview went with it.
  EXPECT_EQ(shapeOf(Tool::kRectangle, 2, 2, {{6, 5}, {2, 2}}), (Points{{2, 2}}));
  // Dragging left puts the press at the right-hand corner, so the corners have to be ordered
  // first: x runs 1 to 3 and y 3 to 4. Two rows have no inside, so the outline is all six pixels.
  EXPECT_EQ(shapeOf(Tool::kRectangle, 3, 3, {{1, 4}}),
            (Points{{1, 3}, {2, 3}, {3, 3}, {1, 4}, {2, 4}, {3, 4}}));
  // Only the line to the last point remains. It rises one for every two across, and the halves go
  // up: x 1 gives y 1 and x 3 gives y 2.
  EXPECT_EQ(shapeOf(Tool::kLine, 0, 0, {{9, 9}, {4, 2}}), (Points{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}));
  // Eraser lines paint the second colour (transparent) from the last point.
  SpriteDoc doc = blankDoc(8, 1);
  paintRect(doc, 0, 0, 8, 1, kRed);
  Stroke eraser;
  eraser.down(doc, Tool::kEraser, SelectMode::kReplace, 1, 0);
  // The drag jumps from 1 to 4, and the pixels between are erased too, leaving 0 and 5 to 7.
  eraser.drag(doc, 4, 0);
  eraser.up(doc);
  EXPECT_EQ(drawnPoints(doc), (Points{{0, 0}, {5, 0}, {6, 0}, {7, 0}}));
}

TEST(SpriteTools, EyedropperTakesVisibleColours) {
  SpriteDoc doc = blankDoc(4, 1);
  wordAt(doc, 1, 0) = 0xFF000080u;
  // The word was written straight into the layer, so the image and the document have to be told
  // before the composite can show it.
  doc.image.touch(doc.image.bounds());
  doc.changed();
  doc.colour = kBlue;
  Stroke stroke;
  stroke.down(doc, Tool::kEyedropper, SelectMode::kReplace, 0, 0);
  // A fully transparent pixel offers no colour, so the one in use stays.
  EXPECT_EQ(doc.colour, kBlue);
  stroke.drag(doc, 1, 0);
  EXPECT_EQ(doc.colour, 0xFE000080u);  // as composited over nothing, alpha kept
  stroke.up(doc);
  EXPECT_FALSE(stroke.active);
}

TEST(SpriteTools, WandSelectsTheFourConnectedAreaOfTheActiveLayer) {
  SpriteDoc doc = blankDoc(4, 4);
  // A diagonal of red splits the transparent area into two triangles.
  for (int32_t i = 0; i < 4; ++i) wordAt(doc, i, 3 - i) = kRed;
  doc.addLayer();  // the wand looks at the active layer only
  paintRect(doc, 0, 0, 4, 4, kBlue);
  doc.setActiveLayer(0);

  const Selection region = wandRegion(doc, 0, 0);
  EXPECT_EQ(region.box, (IRect{0, 0, 3, 3}));
  int32_t count = 0;
  // Mask bytes are 0 or 1, so their sum is the number of selected pixels: 3 + 2 + 1 = 6.
  for (uint8_t byte : *region.mask) count += byte;
  EXPECT_EQ(count, 6);
  EXPECT_TRUE(wandRegion(doc, 4, 0).empty());

  Stroke stroke;
  // The wand does its work at the press and leaves no stroke active, so no up() follows.
  stroke.down(doc, Tool::kMagicWand, SelectMode::kReplace, 3, 3);
  EXPECT_FALSE(stroke.active);
  EXPECT_EQ(doc.selection.box, (IRect{1, 1, 4, 4}));
  stroke.down(doc, Tool::kMagicWand, SelectMode::kAdd, 0, 0);
  EXPECT_EQ(doc.selection.box, (IRect{0, 0, 4, 4}));
  // Pixel (0,3) is red, and its red neighbour touches it only at a corner, so the region is that
  // one pixel. It wasn't selected, so the two triangles and their box stay as they were.
  stroke.down(doc, Tool::kMagicWand, SelectMode::kSubtract, 0, 3);
  EXPECT_FALSE(doc.selection.isRect());
  EXPECT_EQ(doc.selection.box, (IRect{0, 0, 4, 4}));
}

TEST(SpriteTools, SelectClicksDragsAndMoves) {
  SpriteDoc doc = blankDoc(8, 8);
  paintRect(doc, 1, 1, 3, 3, kRed);
  doc.setSelection(Selection::rect({1, 1, 3, 3}, 8, 8));

  Stroke stroke;
  // Boxes exclude their right and bottom edges, so a click outside the selection picks one pixel,
  // 6 to 7 each way.
  stroke.down(doc, Tool::kSelect, SelectMode::kReplace, 6, 6);
  stroke.up(doc);
  EXPECT_EQ(doc.selection.box, (IRect{6, 6, 7, 7}));

  // A drag past the picture's edges is clamped into it.
  stroke.down(doc, Tool::kSelect, SelectMode::kReplace, 5, 5);
  stroke.drag(doc, -3, 20);
  stroke.up(doc);
  EXPECT_EQ(doc.selection.box, (IRect{0, 5, 6, 8}));

  doc.setSelection(Selection::rect({1, 1, 3, 3}, 8, 8));
  // A press inside the selection lifts its pixels into the floating paste and moves them. Going
  // from (2,2) to (5,4) adds (3,2) to the paste's place, (1,1) becoming (4,3).
  stroke.down(doc, Tool::kSelect, SelectMode::kReplace, 2, 2);
  EXPECT_TRUE(stroke.moving);
  ASSERT_TRUE(doc.floating.pixels);
  stroke.drag(doc, 5, 4);
  EXPECT_EQ(doc.floating.x, 4);
  EXPECT_EQ(doc.floating.y, 3);
  stroke.cancel(doc);
  EXPECT_EQ(doc.floating.x, 1);
  EXPECT_EQ(doc.floating.y, 1);
  // The paste is still floating after the cancel, and the move tool takes hold of it even from a
  // press outside it. The distance (3,3) brings it from (1,1) to (4,4).
  stroke.down(doc, Tool::kMove, SelectMode::kReplace, 0, 0);
  stroke.drag(doc, 3, 3);
  stroke.up(doc);
  EXPECT_TRUE(doc.floating.pixels);  // a move leaves the paste floating
  doc.commitFloating();
  EXPECT_EQ(drawnPoints(doc), (Points{{4, 4}, {5, 4}, {4, 5}, {5, 5}}));
}

TEST(SpriteTools, CancelledAddDragRestoresTheSelection) {
  SpriteDoc doc = blankDoc(8, 8);
  const Selection before = Selection::rect({0, 0, 2, 2}, 8, 8);
  doc.setSelection(before);
  Stroke stroke;
  stroke.down(doc, Tool::kSelect, SelectMode::kAdd, 4, 4);
  stroke.drag(doc, 6, 6);
  EXPECT_EQ(doc.selection.box, (IRect{0, 0, 7, 7}));
  // Were each drag added to the last result, the box would stay at 7. Starting over from the
  // selection at the press lets it shrink to 6.
  stroke.drag(doc, 5, 5);  // re-derived from the selection at the press
  EXPECT_EQ(doc.selection.box, (IRect{0, 0, 6, 6}));
  stroke.cancel(doc);
  EXPECT_EQ(doc.selection, before);

  // The dragged square covers the whole 2 by 2 selection; with nothing left, the mask is let go as
  // well.
  stroke.down(doc, Tool::kSelect, SelectMode::kSubtract, 0, 0);
  stroke.drag(doc, 1, 1);
  stroke.up(doc);
  EXPECT_TRUE(doc.selection.empty());
  EXPECT_FALSE(doc.selection.mask);
}

// The low byte is the alpha. Full alpha is left out of the words, zero alpha reads as "Clear"
// whatever the other bytes hold, and anything between, even 01, is written as eight digits.
TEST(SpriteTools, ColourWords) {
  EXPECT_EQ(hexWords(0xFF000080u), "#FF000080");
  EXPECT_EQ(hexWords(0x00FF00FFu), "#00FF00");
  EXPECT_EQ(hexWords(0x12345600u), "Clear");
  EXPECT_EQ(hexWords(0xABCDEF01u), "#ABCDEF01");
}

}  // namespace
}  // namespace tvu::pixel
