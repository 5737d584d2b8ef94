// The sprite view's frame: its arrangement on desktop and touch screens, the
// no-file state, the canvas layers, the status line and the pictures it hands out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editor/pixel/palette_words.h"
#include "editor/pixel/tests/sprite_fixture.h"
#include "editor/pixel/tests/sprite_view_fixture.h"

namespace tvu::pixel {
namespace {

using testing::kRed;
using testing::layerCommands;
using testing::layerTexts;
using testing::spriteView;
using testing::targetNamed;
using testing::targetsTagged;

// The preferences are shared by all views in the process, and the grid test below switches one
// off. Resetting on both sides keeps that from changing the layers and sizes other tests measure.
class SpriteViewTest : public ::testing::Test {
 protected:
  void SetUp() override { prefs::reset(); }
  void TearDown() override { prefs::reset(); }
};

// The number of tool columns: distinct left edges of the placed tools.
size_t toolColumns(const View& view) {
  // Tools in one column are placed at exactly the same left edge, so comparing floats for equality
  // is enough here.
  std::vector<float> lefts;
  for (const Target* t : targetsTagged(view, kTagTool)) {
    if (std::find(lefts.begin(), lefts.end(), t->x0) == lefts.end()) lefts.push_back(t->x0);
  }
  return lefts.size();
}

// 478 is the least height that holds all tools in one column, and 477 is one too few. The count of
// 11 on both sides shows that the second column takes the overflow without losing a tool.
TEST_F(SpriteViewTest, ToolStripTakesASecondColumnOnlyWhenOneDoesNotFit) {
  struct Case {
    float height;
    size_t columns;
  };
  for (const Case& c : {Case{478, 1}, Case{477, 2}, Case{800, 1}}) {
    auto view = spriteView(800, c.height);
    view->ensureLayout();
    EXPECT_EQ(toolColumns(*view), c.columns) << c.height;
    EXPECT_EQ(targetsTagged(*view, kTagTool).size(), 11u) << c.height;
  }
  // Too short for every tool: the last ones are left out.
  auto tiny = spriteView(800, 200);
  tiny->ensureLayout();
  EXPECT_LT(targetsTagged(*tiny, kTagTool).size(), 11u);
  const Target* pencil = targetNamed(*tiny, "sprite.tool.Pencil");
  ASSERT_NE(pencil, nullptr);
  EXPECT_EQ(pencil->flags & kTargetSelected, uint32_t{kTargetSelected});
}

// The limit of 520 is the same for both densities, but the widths differ: 176 or 150 with a mouse,
// 236 or 196 with touch. The canvas must end exactly where the panel begins.
TEST_F(SpriteViewTest, SidePanelNarrowsBelowTheWidthOf520) {
  struct Case {
    float width;
    bool touch;
    float side;
  };
  for (const Case& c : {Case{520, false, 176}, Case{519, false, 150}, Case{700, true, 236}, Case{519, true, 196}}) {
    auto view = spriteView(c.width, 600, c.touch);
    view->ensureLayout();
    EXPECT_EQ(view->sideArea[2] - view->sideArea[0], c.side) << c.width << (c.touch ? " touch" : "");
    const Target* canvas = targetNamed(*view, "sprite.canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->x1, view->sideArea[0]);
  }
}

// The capsule's buttons at touch density for a canvas `canvasWidth` wide.
std::vector<std::string> capsuleButtons(float canvasWidth, float* capsuleWidth) {
  // The view's width that gives the canvas width (the side panel narrows below 520).
  float width = 700;
  auto view = spriteView(width, 600, true);
  // Each pass corrects the view's width by what the canvas lacks or has too much. When a
  // correction crosses below 520, the side panel gives up 40 points and the canvas comes out 40
  // too wide, which the next pass takes off again. The check after the loop makes sure that this
  // has settled.
  for (int tries = 0; tries < 3; ++tries) {
    view->ensureLayout();
    width += canvasWidth - (view->canvasArea[2] - view->canvasArea[0]);
    view = spriteView(width, 600, true);
  }
  view->ensureLayout();
  EXPECT_EQ(view->canvasArea[2] - view->canvasArea[0], canvasWidth);
  *capsuleWidth = view->capsuleArea[2] - view->capsuleArea[0];
  std::vector<std::string> names;
  // Names are tried in a fixed order, so the result can be compared with a list as it stands.
  for (const char* name : {"sprite.undo", "sprite.redo", "sprite.cut", "sprite.copy", "sprite.paste"}) {
    if (targetNamed(*view, name) != nullptr) names.push_back(name);
  }
  return names;
}

TEST_F(SpriteViewTest, EditCapsuleNarrowsAndVanishesWithTheCanvas) {
  float width = 0;
  // The capsule wants 16 points more than its own width. All five buttons take 232, so they need
  // 248; undo and redo alone take 92, so at 107, one short of 108, nothing is shown and the area
  // is empty.
  EXPECT_EQ(capsuleButtons(248, &width).size(), 5u);
  EXPECT_EQ(width, 232);
  EXPECT_EQ(capsuleButtons(247, &width), (std::vector<std::string>{"sprite.undo", "sprite.redo"}));
  EXPECT_EQ(width, 92);
  EXPECT_TRUE(capsuleButtons(107, &width).empty());
  EXPECT_EQ(width, 0);
  // Nothing to undo and no selection: the buttons are disabled.
  auto view = spriteView(900, 600, true);
  view->ensureLayout();
  // Buttons that can't act are still placed, only disabled, so the capsule keeps its shape as the
  // selection comes and goes.
  EXPECT_TRUE(targetNamed(*view, "sprite.undo")->flags & kTargetDisabled);
  EXPECT_TRUE(targetNamed(*view, "sprite.cut")->flags & kTargetDisabled);
  auto desktop = spriteView(900, 600);
  desktop->ensureLayout();
  EXPECT_EQ(targetNamed(*desktop, "sprite.edit"), nullptr);
}

TEST_F(SpriteViewTest, TheTrayShowsOnePanelUnderTheCanvasByItsTab) {
  auto view = spriteView(400, 700, true);
  // The zeroed tray begins with words[0] at 0, the tools' tab. The canvas reaches down to top, and
  // the panel begins at bottom, 50 points lower.
  View::Tray tray{};
  tray.shown = 1;
  tray.top = 420;
  tray.bottom = 470;  // where the tray's panel begins
  view->setTray(tray);
  view->ensureLayout();
  EXPECT_EQ(view->canvasArea[1], view->barHeight);
  EXPECT_EQ(view->canvasArea[3], 420);
  EXPECT_EQ(view->canvasArea[2], 400);
  // Tab 0: the tools, four columns of 88-point cells across 376 points.
  EXPECT_TRUE(view->trayTools);
  const std::vector<const Target*> tools = targetsTagged(*view, kTagTool);
  ASSERT_EQ(tools.size(), 11u);
  // A margin of 12 on both sides leaves 376 of the 400 points. Four cells of 88 take 352, and the
  // other 24 make three gaps of 8. The first row starts 12 below the panel's top, at 482, and the
  // fifth tool opens the next row 72 further down.
  EXPECT_EQ(tools[0]->x0, 12);
  EXPECT_EQ(tools[0]->y0, 482);
  EXPECT_EQ(tools[0]->x1 - tools[0]->x0, 88);
  EXPECT_EQ(tools[4]->y0, 482 + 72);
  EXPECT_TRUE(targetsTagged(*view, kTagColour).empty());
  EXPECT_TRUE(targetsTagged(*view, kTagSheetTab).empty());

  struct Case {
    uint32_t tab;
    uint32_t present;
    uint32_t absent;
  };
  for (const Case& c : {Case{1, kTagColour, kTagLayerRow}, Case{2, kTagLayerRow, kTagColour},
                        Case{3, kTagSheetTab, kTagTool}}) {
    // The tab travels in the tray's first word, so the tray has to be set again before the layout
    // can follow it. Each case names one kind of target that must appear and one from another tab
    // that must not.
    tray.words[0] = c.tab;
    view->setTray(tray);
    view->ensureLayout();
    EXPECT_FALSE(targetsTagged(*view, c.present).empty()) << c.tab;
    EXPECT_TRUE(targetsTagged(*view, c.absent).empty()) << c.tab;
    EXPECT_FALSE(view->trayTools);
  }
}

TEST_F(SpriteViewTest, WithoutAFileOnlyTheBarAndTheEmptyStateShow) {
  auto view = spriteView(800, 600);
  view->emptyPane = 1;
  // emptyPane is written directly here, so the layout has to be marked as stale for the next frame
  // to arrange the view anew.
  view->markLayout();
  const TVUFrame* frame = view->buildFrame(0);
  const std::vector<std::string> bar = layerTexts(*frame, kLayerBar);
  EXPECT_NE(std::find(bar.begin(), bar.end(), "Sprite"), bar.end());
  EXPECT_EQ(bar.size(), 1u) << "no note in the no-file state";
  const std::vector<std::string> empty = layerTexts(*frame, kLayerSide);
  for (const char* text : {"No Image", "Draw a sprite, a tileset or a background.", "New Image\u2026"}) {
    EXPECT_NE(std::find(empty.begin(), empty.end(), text), empty.end()) << text;
  }
  EXPECT_NE(targetNamed(*view, "sprite.new"), nullptr);
  for (uint32_t tag : {kTagTool, kTagColour, kTagLayerRow, kTagSheetTab, kTagCanvas}) {
    EXPECT_TRUE(targetsTagged(*view, tag).empty()) << tag;
  }
  EXPECT_FALSE(testing::hasLayer(*frame, kLayerFoot));

  view->emptyPane = 0;
  view->markLayout();
  frame = view->buildFrame(0);
  const std::vector<std::string> withNote = layerTexts(*frame, kLayerBar);
  // The note is put together after the frame is built, because the frame settles the zoom that the
  // note shows.
  const std::string note = "16 \u00D7 16 \u00B7 " + zoomWords(view->zoom);
  EXPECT_NE(std::find(withNote.begin(), withNote.end(), note), withNote.end()) << note;
  EXPECT_EQ(targetsTagged(*view, kTagTool).size(), 11u);
}

// A 32 × 16 picture of four 8 × 8 cells in two rows: a clip "Walk" of cells 0, 1, 2.
void walkClip(SpriteView& view) {
  view.doc.blank(32, 16);
  view.doc.addClip("Walk");
  view.doc.addTiles({0, 1, 2});
  view.doc.selectFrame(0);
}

TEST_F(SpriteViewTest, AnotherFrameOfTheSameWidthKeepsTheZoomTheSheetFitsAgain) {
  auto view = spriteView(800, 600);
  walkClip(*view);
  view->buildFrame(0);
  const float fitted = view->zoom;
  // Stepping away from the fitted zoom is what makes the next check tell: had the two been equal,
  // a kept zoom and a fresh fit would look the same. The assertion guards against a step that does
  // nothing.
  view->zoomStep(-1, 300, 300);
  const float chosen = view->zoom;
  ASSERT_NE(chosen, fitted);
  view->pan[0] = 40;
  view->doc.selectFrame(1);
  view->buildFrame(0);
  EXPECT_EQ(view->zoom, chosen);
  // The zoom is kept but the pan is not. Cell 1 starts at x 8 in the sheet, which is where the
  // fitted rectangle moves to.
  EXPECT_EQ(view->pan[0], 0);
  EXPECT_EQ(view->fitRect[0], 8);
  view->doc.selectClip(-1);
  view->buildFrame(0);
  // Leaving the clip for the whole sheet fits again and drops the hand-picked zoom; a fitRect of
  // no width means that no single cell is framed.
  EXPECT_EQ(view->zoom, view->fitScale());
  EXPECT_EQ(view->fitRect[2], 0);
}

// The picture ids of the pixels commands of the picture layer.
std::vector<uint32_t> picturesDrawn(const TVUFrame& frame) {
  std::vector<uint32_t> ids;
  for (const TVUCommand& c : layerCommands(frame, kLayerPicture)) {
    // A pixels command carries the id of its picture in text_offset. The ids stay in drawing
    // order, so the main picture comes out ahead of its onion skins.
    if (c.kind == TVU_CMD_PIXELS) ids.push_back(c.text_offset);
  }
  return ids;
}

TEST_F(SpriteViewTest, OnionSkinsShowTheNeighbouringFramesWithinTheClip) {
  auto view = spriteView(800, 600);
  walkClip(*view);
  view->doc.onionSkin = true;
  // Frame 0 has no frame before it and the skins don't wrap round to the last one, so only cell 1
  // is added. Frame 1 shows both neighbours.
  EXPECT_EQ(picturesDrawn(*view->buildFrame(0)), (std::vector<uint32_t>{kPictureMain, kPictureCellBase + 1}));
  view->doc.selectFrame(1);
  EXPECT_EQ(picturesDrawn(*view->buildFrame(0)),
            (std::vector<uint32_t>{kPictureMain, kPictureCellBase + 0, kPictureCellBase + 2}));
  for (const TVUCommand& c : layerCommands(*view->buildFrame(0), kLayerPicture)) {
    if (c.kind == TVU_CMD_PIXELS && c.text_offset != kPictureMain) {
      // 0.3 of 255 is 76.5, which rounds up to 77, or 0x4D.
      EXPECT_EQ(c.color, 0xFFFFFF4Du);  // 0.3 × 255
    }
  }
  // The new clip has a single frame, cell 3. Cell 2 lies beside it in the sheet but belongs to
  // "Walk", so no skin is drawn.
  view->doc.addClip("Idle");
  view->doc.addTiles({3});
  EXPECT_EQ(picturesDrawn(*view->buildFrame(0)), std::vector<uint32_t>{kPictureMain});
}

TEST_F(SpriteViewTest, TheFramesOutsideTheCurrentOneAreDimmedOrHidden) {
  auto view = spriteView(800, 600);
  walkClip(*view);
  // Every call builds a new frame, so a change to isolate shows up without further steps. The low
  // byte of the colour is its alpha.
  auto masks = [&] {
    std::vector<uint32_t> alphas;
    for (const TVUCommand& c : layerCommands(*view->buildFrame(0), kLayerPicture)) {
      if (c.kind == TVU_CMD_RECT) alphas.push_back(c.color & 0xFF);
    }
    return alphas;
  };
  // Four rectangles surround the current frame, and their number stays four even though frame 0
  // sits in the sheet's corner. Alpha 0xA0 lets the other frames show through dimmed, while 0xFF
  // covers them.
  EXPECT_EQ(masks(), std::vector<uint32_t>(4, 0xA0));
  view->isolate = true;
  EXPECT_EQ(masks(), std::vector<uint32_t>(4, 0xFF));
}

struct GridLine {
  float width;
  uint32_t colour;
};

std::vector<GridLine> gridLines(SpriteView& view) {
  std::vector<GridLine> lines;
  for (const TVUCommand& c : layerCommands(*view.buildFrame(0), kLayerGrids)) {
    // A line command keeps its thickness in radius.
    if (c.kind == TVU_CMD_LINE) lines.push_back({c.radius, c.color});
  }
  return lines;
}

TEST_F(SpriteViewTest, SpriteGridColoursAndMajorLines) {
  // The pixel grid is switched off so that its lines aren't counted among those of the sprite
  // grid.
  prefs::set(prefs::kRowPixelGrid, 0);
  auto view = spriteView(800, 600);
  view->doc.blank(64, 16);
  view->doc.gridEnabled = true;
  view->doc.gridSize = 8;
  view->doc.gridColor = "mauve";
  std::vector<GridLine> lines = gridLines(*view);
  // 64 / 8 = 8 columns have 9 edges, and 16 / 8 = 2 rows have 3. The name "mauve" isn't one the
  // grid knows, so the lines fall back to white.
  ASSERT_EQ(lines.size(), 9u + 3u);  // columns 0..8, rows 0..2
  for (const GridLine& l : lines) EXPECT_EQ(l.colour, 0xFFFFFF66u);
  view->doc.gridColor = "red";
  view->doc.gridSubdivisions = 4;
  lines = gridLines(*view);
  for (size_t i = 0; i <= 8; ++i) {
    const bool major = i % 4 == 0;
    EXPECT_EQ(lines[i].width, major ? 2 : 1) << i;
    EXPECT_EQ(lines[i].colour, major ? 0xFF3333CCu : 0xFF333366u) << i;
  }
  EXPECT_EQ(lines[9].width, 2);  // row 0 is major too
}

TEST_F(SpriteViewTest, FloatingPasteDrawsFadedAndItsGenerationFollowsItsBuffer) {
  auto view = spriteView(800, 600);
  // The paste is 4 by 4 and lies at (2,2), so its left edge is drawn two zoomed pixels from the
  // picture's origin.
  view->doc.floating = Floating{makePixels(4, 4, kRed), 4, 4, 2, 2};
  const TVUFrame* frame = view->buildFrame(0);
  bool drawn = false;
  for (const TVUCommand& c : layerCommands(*frame, kLayerPicture)) {
    if (c.kind == TVU_CMD_PIXELS && c.text_offset == kPictureFloating) {
      drawn = true;
      EXPECT_EQ(c.color, 0xFFFFFFD9u);
      EXPECT_EQ(c.x0, view->origin[0] + 2 * view->zoom);
    }
  }
  EXPECT_TRUE(drawn);
  const uint32_t first = view->pixels(kPictureFloating)->generation;
  view->doc.floating.x = 6;
  // Moving the paste leaves its pixels alone, so the picture needn't be handed over again. A new
  // buffer raises the generation by one even when its contents are equal, so it is the buffer that
  // counts and not the colours.
  EXPECT_EQ(view->pixels(kPictureFloating)->generation, first);
  view->doc.floating.pixels = makePixels(4, 4, kRed);
  EXPECT_EQ(view->pixels(kPictureFloating)->generation, first + 1);
  view->doc.floating = Floating{};
  EXPECT_EQ(view->pixels(kPictureFloating), nullptr);
}

TEST_F(SpriteViewTest, StatusLineTellsHoverSelectionFrameAndCells) {
  auto view = spriteView(900, 600);
  view->hovering = true;
  view->hoverPixel[0] = 3;
  view->hoverPixel[1] = 5;
  EXPECT_EQ(view->statusLeft(), "x 3 \u00B7 y 5");
  // The box excludes its far edges, so 2, 3 to 6, 8 reads as 4 by 5 at 2, 3. Four spaces part it
  // from the hovered pixel, and without hovering they go too.
  view->doc.setSelection(Selection::rect({2, 3, 6, 8}, 16, 16));
  EXPECT_EQ(view->statusLeft(), "x 3 \u00B7 y 5    2, 3 \u00B7 4 \u00D7 5");
  view->hovering = false;
  EXPECT_EQ(view->statusLeft(), "2, 3 \u00B7 4 \u00D7 5");

  view->doc.blank(48, 16);
  view->doc.addClip("Walk");
  EXPECT_EQ(view->statusRight(), "No frames \u00B7 Walk");
  view->doc.addTiles({0, 1, 2, 3, 4, 5});
  view->doc.selectFrame(1);
  // Frames are counted from 1 for the reader, so index 1 is "Frame 2", while a single tile keeps
  // its number in the sheet, counted from 0.
  EXPECT_EQ(view->statusRight(), "Frame 2 of 6 \u00B7 Walk");

  view->selectedCells = {5};
  EXPECT_EQ(view->statusCells(), "Tile 5");
  view->selectedCells = {1, 2, 3};
  EXPECT_EQ(view->statusCells(), "3 tiles selected");
  const std::vector<std::string> drawn = layerTexts(*view->buildFrame(0), kLayerStatus);
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "3 tiles selected"), drawn.end());
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Frame 2 of 6 \u00B7 Walk"), drawn.end());
}

TEST_F(SpriteViewTest, StatusLineDropsTheSelectionThenEverythingWhenTooNarrow) {
  const std::string whole = "x 3 \u00B7 y 5    2, 3 \u00B7 4 \u00D7 5";
  const std::string hover = "x 3 \u00B7 y 5";
  // Three stages are told apart: 2 for the whole line, 1 for the hovered pixel alone and 0 for
  // neither. Starting at 2 lets the first width show anything; from there the stage may only fall.
  int last = 2;
  bool seen[3] = {};
  for (float width = 640; width >= 200; width -= 8) {
    auto view = spriteView(width, 600);
    view->doc.blank(48, 16);
    view->doc.addClip("Walk");
    view->doc.addTiles({0, 1, 2, 3, 4, 5});
    view->doc.setSelection(Selection::rect({2, 3, 6, 8}, 48, 16));
    view->hovering = true;
    view->hoverPixel[0] = 3;
    view->hoverPixel[1] = 5;
    const std::vector<std::string> texts = layerTexts(*view->buildFrame(0), kLayerStatus);
    const bool hasWhole = std::find(texts.begin(), texts.end(), whole) != texts.end();
    const bool hasHover = std::find(texts.begin(), texts.end(), hover) != texts.end();
    // The texts are compared as whole strings, so the hover words inside the full line don't count
    // as the shorter form.
    const int shown = hasWhole ? 2 : hasHover ? 1 : 0;
    EXPECT_LE(shown, last) << "a narrower canvas never shows more, at " << width;
    last = shown;
    seen[shown] = true;
  }
  // Each stage must turn up at some width, so a line that drops straight from everything to
  // nothing fails too.
  EXPECT_TRUE(seen[2] && seen[1] && seen[0]);
}

TEST_F(SpriteViewTest, PicturesCarryTheirGenerations) {
  auto view = spriteView(800, 600);
  view->doc.blank(16, 16);
  view->doc.gridSize = 8;
  const TVUPixels* main = view->pixels(kPictureMain);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->generation, view->doc.image.generation);
  EXPECT_EQ(main->width, 16u);

  Layer& layer = view->doc.image.layers[0];
  // A layer's picture is found by its uid and not by its place in the stack.
  const uint32_t id = kPictureLayerBase + layer.uid;
  EXPECT_EQ(view->pixels(id)->generation, layer.version);
  view->stroke.active = true;
  // While a stroke runs, the layer's picture keeps the generation it last handed out, although the
  // version moves on. It catches up on the first request after the stroke ends.
  layer.version += 3;
  EXPECT_EQ(view->pixels(id)->generation, layer.version - 3) << "kept while a stroke runs";
  view->stroke.active = false;
  EXPECT_EQ(view->pixels(id)->generation, layer.version);

  // The cells' revisions are brought up to date by changed(). With a grid size of 8 the 16 by 16
  // picture has four cells, 0 to 3, which is why the id for cell 4 is unknown below.
  view->doc.changed();
  ASSERT_GE(view->doc.cellRevs.size(), 4u);
  // A number set by hand shows that the cell's generation is its own revision and not that of the
  // image.
  view->doc.cellRevs[3] = 7;
  const TVUPixels* cell = view->pixels(kPictureCellBase + 3);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->generation, 7u);
  EXPECT_EQ(cell->width, 8u);

  for (uint32_t unknown : {0u, 4u, kPictureLayerBase + 999, kPictureCellBase + 4}) {
    EXPECT_EQ(view->pixels(unknown), nullptr) << unknown;
  }
}

TEST_F(SpriteViewTest, CellPicturesFollowTheCompositeAndTheirRevision) {
  auto view = spriteView(800, 600);
  view->doc.blank(16, 8);
  view->doc.gridSize = 8;
  // This paints a single pixel, (8,0). Cell 1 covers x 8 to 15, so the pixel is the first word of
  // the cell's own buffer and its neighbour stays clear.
  testing::paintRect(view->doc, 8, 0, 9, 1, kRed);
  uint32_t generation = 0;
  const std::vector<uint32_t>* cell = view->tilePixels(1, &generation);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ((*cell)[0], kRed);
  EXPECT_EQ((*cell)[1], 0u);
  // The 16 by 8 picture holds two cells, so index 2 is one past the end. Without a grid size there
  // are no cells at all, and even index 0 answers null.
  EXPECT_EQ(view->tilePixels(2, &generation), nullptr);
  view->doc.gridSize = 0;
  EXPECT_EQ(view->tilePixels(0, &generation), nullptr);
}

}  // namespace
}  // namespace tvu::pixel
