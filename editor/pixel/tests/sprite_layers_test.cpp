// The sprite document's layer stack, the reference picture drawn over, the
// grid size, clips with playback, and resizing by canvas or by scale with
// clip frames following their cells.
#include <gtest/gtest.h>

#include "editor/pixel/tests/sprite_fixture.h"

namespace tvu::pixel {
namespace {

using namespace testing;

// Exercises SpriteDoc directly, with no view or events, and compares its layers, clips, grid,
// pixels and undo list after each operation. The helpers build documents through the document's
// own calls, so some tests take the current number of undo steps as a baseline and do not expect
// zero. Layer structure and resizing can be undone, while layer attributes and clip edits take
// effect without a step. Layers are listed from the bottom up, and refused operations must leave
// the counters and the undo list alone.
std::vector<std::string> namesOf(const SpriteDoc& doc) {
  std::vector<std::string> names;
  for (const Layer& layer : doc.image.layers) names.push_back(layer.name);
  return names;
}

// Builds a 4 x 4 document with the given layer names, bottom first, and at least one name. The
// blank document already has a layer, which takes the first name. A new layer goes in above the
// active one and becomes active, so layer i is the top one when it is renamed.
SpriteDoc layeredDoc(const std::vector<std::string>& names, int32_t active) {
  SpriteDoc doc = blankDoc(4, 4);
  doc.image.layers[0].name = names[0];
  for (size_t i = 1; i < names.size(); ++i) {
    doc.addLayer();
    doc.renameLayer(static_cast<int32_t>(i), names[i]);
  }
  doc.setActiveLayer(active);
  return doc;
}

TEST(SpriteLayers, MovingKeepsTheActiveLayer) {
  SpriteDoc doc = layeredDoc({"A", "B"}, 1);
  // The active mark follows the layer and not the position: B was active at 1 and is still active
  // at 0.
  doc.moveLayer(1, 0);
  EXPECT_EQ(namesOf(doc), (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(doc.image.active, 0);

  SpriteDoc other = layeredDoc({"A", "B"}, 1);
  // The second argument is a gap between layers, counted before the layer is taken out. With two
  // layers the gaps are 0, 1 and 2, so moving layer 0 to gap 2 puts it on top.
  other.moveLayer(0, 2);
  EXPECT_EQ(namesOf(other), (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(other.image.active, 0);  // B shifted down under A
  other.undoStep();
  EXPECT_EQ(namesOf(other), (std::vector<std::string>{"A", "B"}));

  // None of the next three moves may record a step: gap 3 is past the top, layer -1 does not
  // exist, and moving layer 1 to gap 1 leaves it where it is.
  const size_t steps = other.undo.undoSteps.size();
  other.moveLayer(0, 3);
  other.moveLayer(-1, 0);
  other.moveLayer(1, 1);
  EXPECT_EQ(other.undo.undoSteps.size(), steps);
}

TEST(SpriteLayers, AddAboveTheActiveAndDelete) {
  SpriteDoc doc = layeredDoc({"A", "B", "C"}, 1);
  // B at index 1 is active, so the new layer lands at 2 and pushes C up to 3. It comes with its
  // own 4 x 4 = 16 words.
  doc.addLayer();
  EXPECT_EQ(namesOf(doc), (std::vector<std::string>{"A", "B", "Layer 4", "C"}));
  EXPECT_EQ(doc.image.active, 2);
  EXPECT_EQ(doc.image.layers[2].pixels->size(), 16u);

  doc.setActiveLayer(3);
  doc.deleteLayer();  // the top: the new top becomes active
  EXPECT_EQ(doc.image.active, 2);
  doc.undoStep();
  EXPECT_EQ(namesOf(doc).back(), "C");

  // The last remaining layer cannot be deleted, so a document keeps at least one.
  SpriteDoc single = blankDoc(2, 2);
  single.deleteLayer();
  EXPECT_EQ(single.image.layers.size(), 1u);
}

TEST(SpriteLayers, AddingStopsAtTheLayerBudget) {
  SpriteDoc doc = blankDoc(1024, 1024);
  // Layers without pixels still count: the budget is of layers x size.
  while (doc.image.layers.size() < 63) {
    // These layers are pushed straight into the image, without pixels and without the checks in
    // addLayer(). Each still takes a fresh uid so that no two layers share one.
    Layer layer;
    layer.uid = static_cast<uint32_t>(doc.image.nextUid++);
    doc.image.layers.push_back(layer);
  }
  // The 64th layer at 1024 x 1024 is accepted and the 65th is refused. The unchanged generation
  // shows the refusal leaves no trace.
  doc.addLayer();
  ASSERT_EQ(doc.image.layers.size(), 64u);
  const uint32_t generation = doc.generation;
  doc.addLayer();
  EXPECT_EQ(doc.image.layers.size(), 64u);
  EXPECT_EQ(doc.generation, generation);
  EXPECT_TRUE(doc.resize(1024, 1000, 0, 0));  // shrinking stays allowed
  // With the blank document's own layer this makes 65 layers. They are held at 512 x 512, but at
  // 1024 x 1024 they would pass the budget, so the resize is refused and the old size stays.
  SpriteDoc small = blankDoc(512, 512);
  for (int i = 0; i < 64; ++i) {
    Layer layer;
    layer.uid = static_cast<uint32_t>(small.image.nextUid++);
    small.image.layers.push_back(layer);
  }
  EXPECT_FALSE(small.resize(1024, 1024, 0, 4));
  EXPECT_EQ(small.image.width, 512);

  // Uids stay within the range the views number layer pictures by.
  SpriteDoc numbered = layeredDoc({"A", "B"}, 1);
  // Both adding and flattening need a new uid, and here the next one is already out of range. Both
  // are refused, so the count stays at two and neither grows to three nor shrinks to one.
  numbered.image.nextUid = static_cast<int32_t>(kMaxLayerUid) + 1;
  numbered.addLayer();
  numbered.flatten();
  EXPECT_EQ(numbered.image.layers.size(), 2u);
}

TEST(SpriteLayers, AttributesAreAppliedNotUndone) {
  SpriteDoc doc = layeredDoc({"A", "B"}, 1);
  const size_t steps = doc.undo.undoSteps.size();
  const uint32_t settings = doc.settingsGeneration;
  doc.toggleVisible(0);
  doc.toggleLocked(1);
  doc.setOpacity(1, 1.7f);  // clamped to 1: no change
  doc.setOpacity(0, 0.25f);
  doc.renameLayer(0, "");
  doc.renameLayer(0, "Sky");
  EXPECT_FALSE(doc.image.layers[0].visible);
  EXPECT_TRUE(doc.image.layers[1].locked);
  EXPECT_EQ(doc.image.layers[1].opacity, 1.0f);
  EXPECT_EQ(doc.image.layers[0].opacity, 0.25f);
  EXPECT_EQ(doc.image.layers[0].name, "Sky");
  // Six calls after the baseline give four changes: visible, locked, opacity 0.25 and the name
  // Sky. Opacity 1.7 is clamped to the value already set, and the empty name is ignored, so
  // neither counts.
  EXPECT_EQ(doc.settingsGeneration, settings + 4);
  EXPECT_EQ(doc.undo.undoSteps.size(), steps);
}

TEST(SpriteLayers, MergeDownPaintsAHiddenLayerByItsWordsAlone) {
  SpriteDoc doc = layeredDoc({"A", "B"}, 1);
  wordAt(doc, 0, 0, 0) = 0x000000FFu;
  // Colour words hold alpha in the lowest byte, so 0x80 is an alpha of 128 out of 255.
  wordAt(doc, 0, 0, 1) = 0xFF000080u;
  wordAt(doc, 1, 0, 1) = kGreen;
  doc.setOpacity(1, 0.5f);
  doc.toggleVisible(1);
  doc.mergeDown();
  ASSERT_EQ(doc.image.layers.size(), 1u);
  EXPECT_EQ(doc.image.active, 0);
  EXPECT_EQ(doc.image.layers[0].name, "A");
  // Only the word's own alpha, 128 / 255, goes into the blend. The layer's opacity of 0.5 is left
  // out because the layer is hidden, and the opaque green pixel likewise arrives at full strength.
  EXPECT_EQ(wordAt(doc, 0, 0), over(0xFF000080u, 128.0f / 255.0f, 0x000000FFu));
  EXPECT_EQ(wordAt(doc, 1, 0), kGreen);
  doc.undoStep();
  EXPECT_EQ(doc.image.layers.size(), 2u);
  EXPECT_EQ(wordAt(doc, 0, 0, 0), 0x000000FFu);
}

TEST(SpriteLayers, FlattenBakesOpacity) {
  SpriteDoc doc = layeredDoc({"A", "B", "C"}, 2);
  wordAt(doc, 0, 0, 2) = kRed;
  wordAt(doc, 1, 0, 1) = kBlue;
  doc.toggleVisible(1);
  doc.setOpacity(2, 0.5f);
  doc.flatten();
  ASSERT_EQ(doc.image.layers.size(), 1u);
  EXPECT_EQ(doc.image.layers[0].name, "Background");
  // Half opacity gives 255 * 0.5 = 127.5, stored as 127, which is 0x7F. Unlike merging down,
  // flattening drops what a hidden layer holds, so the blue pixel does not appear.
  EXPECT_EQ(wordAt(doc, 0, 0), 0xFF00007Fu);
  EXPECT_EQ(wordAt(doc, 1, 0), 0u);  // hidden layers are left out
  doc.undoStep();
  EXPECT_EQ(namesOf(doc), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(wordAt(doc, 0, 0, 2), kRed);
}

TEST(SpriteLayers, GridSizeIsBounded) {
  struct Case {
    int32_t asked;
    int32_t expected;
  };
  // The size is held between 2 and, for this 16 x 32 picture, 32. So 1 is raised to 2 and 100 is
  // lowered to 32, while 3 shows that a size need not be a power of two.
  for (const Case c : {Case{1, 2}, Case{2, 2}, Case{3, 3}, Case{100, 32}, Case{16, 16}}) {
    SpriteDoc doc = blankDoc(16, 32);
    doc.setGridSize(c.asked);
    EXPECT_EQ(doc.gridSize, c.expected) << c.asked;
  }
}

TEST(SpriteReference, DrawingOverAPlaceholder) {
  // Drawing over a reference starts from a single layer, so a document with two is refused.
  SpriteDoc two = layeredDoc({"A", "B"}, 0);
  EXPECT_FALSE(two.startDrawing(16, 16));

  // At cells of 16 x 16 this picture has two cells, left and right, which is why the undrawn count
  // starts at 2.
  SpriteDoc doc = blankDoc(32, 16);
  paintRect(doc, 0, 0, 32, 16, kBlue);  // the placeholder
  const uint32_t settings = doc.settingsGeneration;
  ASSERT_TRUE(doc.startDrawing(16, 16));
  EXPECT_FALSE(doc.startDrawing(16, 16));
  EXPECT_EQ(doc.referenceIndex(), 0);
  EXPECT_EQ(doc.image.active, 1);
  EXPECT_EQ(doc.image.layers[1].name, "Drawing");
  EXPECT_EQ(doc.image.layers[0].name, "Reference");
  EXPECT_TRUE(doc.image.layers[0].locked);
  EXPECT_GT(doc.settingsGeneration, settings);
  EXPECT_EQ(doc.undrawnCells(), 2);

  // The painted area lies wholly inside the left cell, so only the right one still counts as
  // undrawn.
  paintRect(doc, 3, 3, 5, 5, kRed);
  EXPECT_EQ(doc.undrawnCells(), 1);
  // The result is chosen cell by cell. Once a cell has been drawn in, it shows the drawing alone,
  // even where that is empty, and an untouched cell shows the placeholder. Index 3 * 32 + 3 is
  // pixel (3, 3), and index 20 is in the first row of the right cell.
  const std::vector<uint32_t> game = doc.gameComposite();
  EXPECT_EQ(game[0], 0u);             // the drawing's own empty pixel, left cell
  EXPECT_EQ(game[3 * 32 + 3], kRed);
  EXPECT_EQ(game[20], kBlue);          // the placeholder as stored, right cell
  EXPECT_EQ(pngWords(doc.png()), game);
  // The layer number written here is not the index, since the reference sits at index 0 while the
  // text says 1.
  EXPECT_NE(doc.metaJson().find("\"reference\":{\"cell\":[16,16],\"layer\":1}"), std::string::npos);

  doc.undoStep();  // the stroke-free paint left no step: this undoes startDrawing
  EXPECT_EQ(doc.image.layers.size(), 1u);
  EXPECT_EQ(doc.referenceIndex(), -1);
  EXPECT_EQ(doc.undrawnCells(), 0);
  doc.redoStep();
  EXPECT_EQ(doc.referenceIndex(), 0);
  // Removing the reference leaves the drawing as the one layer. The active index drops from 1 to 0
  // with it, and a reference layer of 0 means there is none.
  ASSERT_TRUE(doc.removeReference());
  EXPECT_EQ(doc.image.layers.size(), 1u);
  EXPECT_EQ(doc.image.active, 0);
  EXPECT_EQ(doc.referenceLayer, 0u);
  EXPECT_FALSE(doc.removeReference());
}

// The grid is set before the tiles are added because it decides how many cells exist, and so which
// numbers are accepted. The new clip becomes the current one, so the speed and the frames go to
// it.
SpriteDoc clipDoc(int32_t width, int32_t height, int32_t grid, std::vector<int32_t> frames, int32_t fps = 10) {
  SpriteDoc doc = blankDoc(width, height);
  doc.gridSize = grid;
  doc.addClip("walk");
  doc.setFps(fps);
  doc.addTiles(frames);
  return doc;
}

TEST(SpriteClips, FramesAndCells) {
  // 32 / 8 = 4 columns and 16 / 8 = 2 rows give cells 0 to 7. The last frame added becomes the
  // current one.
  SpriteDoc doc = clipDoc(32, 16, 8, {0, 9, 7, -1});  // 8 cells: 9 and -1 are skipped
  EXPECT_EQ(doc.currentClip, 0);
  EXPECT_EQ(doc.clips[0].frames, (std::vector<int32_t>{0, 7}));
  EXPECT_EQ(doc.currentFrame, 1);
  doc.addNextTile();  // after 7 comes 0 again
  EXPECT_EQ(doc.clips[0].frames, (std::vector<int32_t>{0, 7, 0}));
  doc.moveFrame(0, 2);
  EXPECT_EQ(doc.clips[0].frames, (std::vector<int32_t>{7, 0, 0}));
  EXPECT_EQ(doc.currentFrame, 2);
  // The current frame was the last one. Removing it moves the mark back to index 1, so it stays
  // inside the list.
  doc.removeFrame(2);
  EXPECT_EQ(doc.currentFrame, 1);
  doc.addClip("jump");
  EXPECT_EQ(doc.clips[1].fps, 10);  // the current clip's speed
  EXPECT_EQ(doc.currentClip, 1);
  doc.renameClip(1, "hop");
  EXPECT_EQ(doc.clips[1].name, "hop");
  doc.deleteClip(1);
  EXPECT_EQ(doc.currentClip, 0);
  doc.deleteClip(0);
  EXPECT_EQ(doc.currentClip, -1);
  EXPECT_TRUE(doc.undo.undoSteps.empty());  // clip changes are not undo steps
}

TEST(SpriteClips, PlaybackKeepsItsRhythmAndSkipsAfterAPause) {
  SpriteDoc doc = clipDoc(32, 8, 8, {0, 1, 2, 3});
  // Adding tiles left the last frame current, so the first is chosen to give playback a known
  // start.
  doc.selectFrame(0);
  doc.setPlaying(true, 100.0);
  ASSERT_TRUE(doc.playing);
  // At 10 frames a second a frame lasts 0.1 s. Half of that has passed, so the frame does not
  // change.
  EXPECT_FALSE(doc.tick(100.05));
  EXPECT_TRUE(doc.tick(100.3));  // three frame times: three frames, clock on the beat
  EXPECT_EQ(doc.currentFrame, 3);
  EXPECT_DOUBLE_EQ(doc.playClock, 100.3);
  // After a long gap playback does not try to catch up. It takes one step, from frame 3 round to
  // 0, and restarts its clock at the time given.
  EXPECT_TRUE(doc.tick(101.3));  // ten frame times: one frame, clock to now
  EXPECT_EQ(doc.currentFrame, 0);
  EXPECT_DOUBLE_EQ(doc.playClock, 101.3);

  // A clip with one frame has nothing to play, so playing stays false.
  SpriteDoc one = clipDoc(8, 8, 8, {0});
  one.setPlaying(true, 0.0);
  EXPECT_FALSE(one.playing);
}

TEST(SpriteResize, CanvasAndScale) {
  // The scale field picks the mode, 0 for canvas and 1 for scaling. The anchor counts 0 to 8 row
  // by row from the top left and matters for the canvas mode.
  struct Case {
    const char* what;
    int32_t width, height, grid;
    std::vector<int32_t> frames;
    int32_t newWidth, newHeight;
    uint8_t scale, anchor;
    int32_t expectedGrid;
    std::vector<int32_t> expectedFrames;
  };
  // Frames follow the place their cell moves to. In the third case cell 1 starts at x = 8, which
  // doubles to 16, column 2 of the new four. In the last case the old pixels shift by (8, 8), so
  // cell 0 lands at column 1, row 1 of three columns, which is 4. In the fourth case cell 1 is cut
  // away and its frame goes with it.
  const Case cases[] = {
      {"scale keeps cells", 16, 16, 16, {0}, 32, 32, 1, 0, 32, {0}},
      {"scale across", 16, 16, 16, {0}, 32, 16, 1, 0, 16, {0}},
      {"scale to the nearest cell", 16, 16, 8, {0, 1, 2, 3}, 32, 16, 1, 0, 8, {0, 2, 4, 6}},
      {"canvas cut at the left", 32, 16, 16, {0, 1}, 16, 16, 0, 3, 16, {0}},
      {"canvas grown at the bottom right", 16, 16, 8, {0, 3}, 24, 24, 0, 8, 8, {4, 8}},
  };
  for (const Case& c : cases) {
    SpriteDoc doc = clipDoc(c.width, c.height, c.grid, c.frames);
    ASSERT_TRUE(doc.resize(c.newWidth, c.newHeight, c.scale, c.anchor)) << c.what;
    EXPECT_EQ(doc.image.width, c.newWidth) << c.what;
    EXPECT_EQ(doc.gridSize, c.expectedGrid) << c.what;
    EXPECT_EQ(doc.clips[0].frames, c.expectedFrames) << c.what;
    // One undo has to restore size, grid and frames together. Otherwise the frames would point at
    // cells of a layout that no longer exists.
    doc.undoStep();
    EXPECT_EQ(doc.image.width, c.width) << c.what;
    EXPECT_EQ(doc.image.height, c.height) << c.what;
    EXPECT_EQ(doc.gridSize, c.grid) << c.what;
    EXPECT_EQ(doc.clips[0].frames, c.frames) << c.what;
  }
}

TEST(SpriteResize, CanvasKeepsPixelsByAnchor) {
  // Each pair is an anchor and the first old pixel that survives on both axes. Cutting 8 to 4 from
  // the centre drops (8 - 4) / 2 = 2 at the start, and the bottom right anchor drops 4.
  for (const auto& [anchor, from] : {std::pair{4, 2}, {8, 4}, {0, 0}}) {
    SpriteDoc doc = blankDoc(8, 8);
    for (int32_t y = 0; y < 8; ++y) {
      // Each pixel stores its own x and y in its top two bytes, so a word read later tells where
      // it came from. After the undo, 0x070700FF is the pixel from (7, 7).
      for (int32_t x = 0; x < 8; ++x) wordAt(doc, x, y) = static_cast<uint32_t>(x << 24 | y << 16 | 0xFF);
    }
    doc.addLayer();
    ASSERT_TRUE(doc.resize(4, 4, 0, static_cast<uint8_t>(anchor)));
    EXPECT_EQ(doc.image.layers.size(), 2u);
    EXPECT_EQ(wordAt(doc, 0, 0, 0), static_cast<uint32_t>(from << 24 | from << 16 | 0xFF)) << anchor;
    EXPECT_EQ(wordAt(doc, 3, 3, 0), static_cast<uint32_t>((from + 3) << 24 | (from + 3) << 16 | 0xFF)) << anchor;
    doc.undoStep();
    EXPECT_EQ(wordAt(doc, 7, 7, 0), 0x0707'00FFu);
    EXPECT_EQ(doc.image.layers.size(), 2u);
  }
  SpriteDoc doc = blankDoc(2, 2);
  wordAt(doc, 1, 0) = kRed;
  // Width doubles and height triples, so the one red pixel at (1, 0) becomes a block with x from 2
  // to 3 and y from 0 to 2.
  ASSERT_TRUE(doc.resize(4, 6, 1, 0));  // nearest neighbour
  EXPECT_EQ(drawnPoints(doc), (Points{{2, 0}, {3, 0}, {2, 1}, {3, 1}, {2, 2}, {3, 2}}));
}

TEST(SpriteResize, RefusedSizes) {
  SpriteDoc doc = blankDoc(8, 8);
  // The reasons in order: no width, too wide, the same size as now, a mode that does not exist,
  // and an anchor past 8. None of them may leave an undo step.
  EXPECT_FALSE(doc.resize(0, 10, 0, 0));
  EXPECT_FALSE(doc.resize(2000, 10, 0, 0));
  EXPECT_FALSE(doc.resize(8, 8, 0, 0));
  EXPECT_FALSE(doc.resize(10, 10, 2, 0));
  EXPECT_FALSE(doc.resize(10, 10, 0, 9));
  EXPECT_TRUE(doc.undo.undoSteps.empty());
  int32_t dx = 0;
  int32_t dy = 0;
  // The offset is where the old picture's corner lands in the new one. Going from 8 to 3 wide at
  // the right gives 3 - 8 = -5, and from 8 to 13 high in the middle gives (13 - 8) / 2 = 2,
  // rounded down.
  anchorOffset(5, 8, 8, 3, 13, &dx, &dy);  // right, middle row
  EXPECT_EQ(dx, -5);
  EXPECT_EQ(dy, 2);
}

}  // namespace
}  // namespace tvu::pixel
