// The sprite document's drawing primitives: grid cells, confinement to the
// frame and the selection, mirror drawing, the exact-word flood fill, the
// recent colours and the raw write outside an edit.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/pixel/tests/sprite_fixture.h"

namespace tvu::pixel {
namespace {

using namespace testing;

TEST(SpriteDraw, TileRectsFollowTheGrid) {
  struct Case {
    int32_t grid;
    int32_t cell;
    IRect expected;
  };
  const Case cases[] = {
      {8, 5, {16, 8, 24, 16}},  // three columns on 24 x 16
      {8, 0, {0, 0, 8, 8}},
      {0, 5, {5, 0, 6, 1}},  // single pixels
      {1, 30, {6, 1, 7, 2}},
  };
  for (const Case& c : cases) {
    SpriteDoc doc = blankDoc(24, 16);
    doc.gridSize = c.grid;
    EXPECT_EQ(doc.tileRect(c.cell), c.expected) << "grid " << c.grid << " cell " << c.cell;
  }
}

TEST(SpriteDraw, CurrentFrameConfinesPutAndFill) {
  SpriteDoc doc = blankDoc(24, 16);
  doc.clips.push_back(Clip{1, "walk", 12, {3}});
  doc.currentClip = 0;
  doc.currentFrame = 0;
  ASSERT_EQ(doc.frameRect(), (IRect{0, 8, 8, 16}));

  doc.beginEdit();
  doc.put(10, 10, kRed);  // outside cell 3
  doc.put(0, 0, kRed);
  EXPECT_TRUE(drawnPoints(doc).empty());
  doc.put(2, 9, kRed);
  EXPECT_EQ(drawnPoints(doc), (Points{{2, 9}}));
  doc.cancelEdit();

  // The same transparent word runs on outside the cell; the fill stops at its edges.
  doc.fill(1, 12, kBlue);
  const Points drawn = drawnPoints(doc);
  EXPECT_EQ(drawn.size(), 64u);
  EXPECT_TRUE(drawn.contains({0, 8}) && drawn.contains({7, 15}));
  EXPECT_FALSE(drawn.contains({8, 8}) || drawn.contains({0, 7}));
}

TEST(SpriteDraw, MirroredPutsHonourTheSelection) {
  SpriteDoc doc = blankDoc(8, 8);
  doc.symmetry = 3;
  doc.put(0, 0, kRed);
  EXPECT_EQ(drawnPoints(doc), (Points{{0, 0}, {7, 0}, {0, 7}, {7, 7}}));

  SpriteDoc held = blankDoc(8, 8);
  held.symmetry = 3;
  held.setSelection(Selection::rect({0, 0, 1, 1}, 8, 8));
  held.put(0, 0, kRed);
  EXPECT_EQ(drawnPoints(held), (Points{{0, 0}}));

  SpriteDoc locked = blankDoc(8, 8);
  locked.image.layers[0].locked = true;
  locked.put(3, 3, kRed);
  EXPECT_TRUE(drawnPoints(locked).empty());
}

TEST(SpriteDraw, FillSpreadsOverTheExactWordOnly) {
  SpriteDoc doc = blankDoc(6, 3);
  // A transparent word carrying colour bytes walls off the right side, and a
  // red column the bottom-left corner; corners do not connect.
  for (int32_t y = 0; y < 3; ++y) wordAt(doc, 3, y) = 0x11223300u;
  wordAt(doc, 1, 2) = kRed;
  wordAt(doc, 0, 1) = kRed;
  doc.fill(0, 0, kBlue);
  Points blue;
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 6; ++x) {
      if (wordAt(doc, x, y) == kBlue) blue.insert({x, y});
    }
  }
  EXPECT_EQ(blue, (Points{{0, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 1}, {2, 2}}));
  EXPECT_EQ(doc.recentColours, std::vector<uint32_t>{kBlue});
  ASSERT_EQ(doc.undo.undoSteps.size(), 1u);
  doc.undoStep();
  EXPECT_EQ(wordAt(doc, 0, 0), 0u);
  EXPECT_EQ(doc.image.composited(2, 2), 0u);
}

TEST(SpriteDraw, FillWithTheColourAlreadyThereDoesNothing) {
  SpriteDoc doc = blankDoc(4, 4);
  paintRect(doc, 0, 0, 4, 4, kRed);
  const uint32_t generation = doc.generation;
  doc.fill(1, 1, kRed);
  EXPECT_TRUE(doc.recentColours.empty());
  EXPECT_TRUE(doc.undo.undoSteps.empty());
  EXPECT_FALSE(doc.undo.open);
  EXPECT_EQ(doc.generation, generation);
}

TEST(SpriteDraw, RecentColoursKeepSixteenMostRecentFirst) {
  SpriteDoc doc;
  for (uint32_t i = 1; i <= 17; ++i) doc.trackRecent(i << 8 | 0xFFu);
  ASSERT_EQ(doc.recentColours.size(), 16u);
  EXPECT_EQ(doc.recentColours.front(), 17u << 8 | 0xFFu);
  EXPECT_EQ(doc.recentColours.back(), 2u << 8 | 0xFFu);  // the first one dropped

  doc.trackRecent(5u << 8 | 0xFFu);
  EXPECT_EQ(doc.recentColours.size(), 16u);
  EXPECT_EQ(doc.recentColours.front(), 5u << 8 | 0xFFu);
  EXPECT_EQ(std::count(doc.recentColours.begin(), doc.recentColours.end(), 5u << 8 | 0xFFu), 1);
  doc.trackRecent(0);
  EXPECT_EQ(doc.recentColours.front(), 5u << 8 | 0xFFu);
}

TEST(SpriteDraw, WriteOutsideAnEditRecordsNothing) {
  SpriteDoc doc = blankDoc(4, 4);
  const uint32_t version = doc.image.layers[0].version;
  doc.write(1, 2, kGreen);
  doc.write(9, 9, kGreen);  // outside: ignored
  doc.changed();
  EXPECT_EQ(drawnPoints(doc), (Points{{1, 2}}));
  EXPECT_GT(doc.image.layers[0].version, version);
  EXPECT_EQ(doc.image.composited(1, 2), kGreen);
  doc.beginEdit();
  doc.endEdit();
  EXPECT_TRUE(doc.undo.undoSteps.empty());
}

}  // namespace
}  // namespace tvu::pixel
