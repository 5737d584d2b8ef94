// The pixel pane: fitting, zoom steps and gestures, the point under the
// pointer, panning with fingers, the pixel grid's thresholds, the hover outline
// and the checkerboard's size bound.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/pixel/pixel_pane.h"
#include "editor/prefs/prefs.h"

namespace tvu::pixel {
namespace {

// The smallest pane: a canvas area and a picture, nothing drawn of its own.
class Pane : public PixelPane {
 public:
  // The constructor sets the width and height of canvasArea and leaves its left and top alone. The
  // numbers below take both as 0: a 400 x 300 pane has its centre at (200, 150).
  Pane(float areaWidth, float areaHeight, int32_t pictureW, int32_t pictureH) {
    init(7, nullptr);
    setSize(areaWidth, areaHeight);
    canvasArea[2] = areaWidth;
    canvasArea[3] = areaHeight;
    pictureWidth = pictureW;
    pictureHeight = pictureH;
  }
  void build(double) override {}
};

// Several tests switch on a preference (snap zoom, pencil-only drawing, the grid's setting).
// Resetting before and after keeps such a value from changing the outcome of whichever test runs
// next.
class PixelPaneTest : public ::testing::Test {
 protected:
  void SetUp() override { prefs::reset(); }
  void TearDown() override { prefs::reset(); }
};

// The event starts zeroed, so dx, dy, modifiers, phase and pointer are 0 until a test sets them. A
// scroll without a modifier is therefore a plain pan.
TVUEvent eventAt(uint32_t kind, float x, float y) {
  TVUEvent ev{};
  ev.kind = kind;
  ev.x = x;
  ev.y = y;
  return ev;
}

TEST_F(PixelPaneTest, FitsTheLargestLevelWithinMostOfTheArea) {
  struct Case {
    float areaW, areaH;
    int32_t w, h;
    float zoom;
  };
  // The tighter side decides: 300 / 16 = 18.75 beats 400 / 16 = 25. 85 % of that is 15.9, and 12
  // is the largest level that fits. When even the smallest level is too large, that level is still
  // the answer, and a missing area or picture gives 1 instead of a division by zero.
  const Case cases[] = {
      {400, 300, 16, 16, 12},        // 0.85 × 18.75 = 15.9
      {100, 100, 1000, 1000, 0.125f},  // 0.085 is below every level
      {0, 300, 16, 16, 1},           // no area
      {400, 300, 0, 16, 1},          // no picture
  };
  for (const Case& c : cases) {
    Pane pane(c.areaW, c.areaH, c.w, c.h);
    EXPECT_EQ(pane.fitScale(), c.zoom) << c.areaW << "x" << c.areaH << " " << c.w << "x" << c.h;
  }
  // The fit rectangle, not the picture, decides when it is set.
  Pane frame(400, 300, 64, 64);
  // By the picture's own 64 pixels the limit would be 0.85 × 300 / 64 = 3.98, so a 12 can come
  // from the 16 x 16 rectangle alone.
  frame.fitRect[2] = frame.fitRect[3] = 16;
  EXPECT_EQ(frame.fitScale(), 12);
}

TEST_F(PixelPaneTest, PlacingCentresOnWholePointsAndFitsFirst) {
  Pane pane(400, 300, 16, 16);
  pane.placeCanvas();
  // Nobody set a zoom here, so placeCanvas has to choose the fit before it can centre. At 12 the
  // picture is 16 × 12 = 192 points on a side, which puts its origin 96 points left of and above
  // the centre.
  EXPECT_EQ(pane.zoom, 12);
  EXPECT_EQ(pane.origin[0], 200 - 96);
  EXPECT_EQ(pane.origin[1], 150 - 96);
  pane.pan[0] = 0.5f;
  pane.placeCanvas();
  EXPECT_EQ(pane.origin[0], 104);  // floor(104.5)
}

TEST_F(PixelPaneTest, StepsAlongTheTableAndStopsAtItsEnds) {
  struct Case {
    float from;
    int32_t steps;
    float to;
  };
  // A zoom that is not itself a level, such as 3.5 after a pinch, still moves in the direction
  // asked: up to 4, down to 2. Steps past either end are dropped, so 30 steps up from 1 stop at
  // 64.
  const Case cases[] = {{64, 1, 64}, {0.125f, -1, 0.125f}, {3.5f, 1, 4}, {3.5f, -1, 2}, {1, 30, 64}, {12, -2, 8}};
  for (const Case& c : cases) {
    Pane pane(400, 300, 16, 16);
    pane.zoom = c.from;
    pane.zoomStep(c.steps, 200, 150);
    EXPECT_EQ(pane.zoom, c.to) << c.from << " by " << c.steps;
  }
}

TEST_F(PixelPaneTest, ZoomingKeepsThePixelUnderThePointer) {
  Pane pane(400, 300, 64, 64);
  pane.zoom = 4;
  pane.placeCanvas();
  int32_t column = 0;
  int32_t row = 0;
  // At zoom 4 the picture is 256 points wide and its origin is (72, 22). The pointer is then over
  // column floor(78.5 / 4) = 19 and row floor(68.5 / 4) = 17.
  ASSERT_TRUE(pane.toPixel(150.5f, 90.5f, &column, &row));
  // The zooms follow one another on the same pane without a reset, so each starts from the pan the
  // last one left and a drift would add up. The list goes in and out again and ends on 5.
  for (float z : {8.0f, 24.0f, 2.0f, 5.0f}) {
    pane.zoomTo(z, 150.5f, 90.5f);
    int32_t c = 0;
    int32_t r = 0;
    EXPECT_TRUE(pane.toPixel(150.5f, 90.5f, &c, &r));
    EXPECT_EQ(c, column) << z;
    EXPECT_EQ(r, row) << z;
  }
  // Factors of 0 or less are ignored.
  pane.zoomTo(0, 10, 10);
  pane.zoomTo(-2, 10, 10);
  // 5 is what the loop above ended on, so neither call changed it.
  EXPECT_EQ(pane.zoom, 5);
}

TEST_F(PixelPaneTest, PointsLeftOrAboveThePictureGiveNegativePixels) {
  Pane pane(400, 300, 16, 16);
  pane.zoom = 4;
  pane.placeCanvas();
  int32_t column = 0;
  int32_t row = 0;
  // toPixel fills in column and row even when it returns false, so a caller can go on with a point
  // outside the picture. Here -1 / 4 = -0.25 floors to -1; cut toward 0 it would look like the
  // first column.
  EXPECT_FALSE(pane.toPixel(pane.origin[0] - 1, pane.origin[1] + 2, &column, &row));
  EXPECT_EQ(column, -1);  // floor, not truncation toward 0
  EXPECT_EQ(row, 0);
  // The row is -9 / 4 = -2.25, floored to -3, while the column 5 / 4 stays inside at 1. One side
  // outside is enough for false.
  EXPECT_FALSE(pane.toPixel(pane.origin[0] + 5, pane.origin[1] - 9, &column, &row));
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, -3);
  // 64 points at zoom 4 is column 16, one past the last column 15: the right edge no longer
  // belongs to the picture.
  EXPECT_FALSE(pane.toPixel(pane.origin[0] + 64, pane.origin[1], &column, &row));
  EXPECT_EQ(column, 16);
}

TEST_F(PixelPaneTest, SnapZoomGathersPinchesIntoWholeSteps) {
  prefs::set(prefs::kRowPixelSnapZoom, 1);
  Pane pane(400, 300, 16, 16);
  pane.zoom = 4;
  TVUEvent pinch = eventAt(TVU_EVENT_MAGNIFY, 200, 150);
  pinch.dx = 0.1f;
  // The pinch counts as handled although the zoom stays put. Its logarithm, ln 1.1 = 0.0953, is
  // below the 0.18 that one step costs and waits in the accumulator.
  EXPECT_TRUE(pane.navigate(pinch));
  EXPECT_EQ(pane.zoom, 4);
  EXPECT_NEAR(pane.zoomAccumulator, std::log(1.1f), 1e-5);
  // Together the two pinches reach 0.1906, which pays for one step from 4 to 5. The rest, 0.0106,
  // is kept for the next pinch, so slow pinches add up to the same zoom as fast ones.
  EXPECT_TRUE(pane.navigate(pinch));
  EXPECT_EQ(pane.zoom, 5);
  EXPECT_NEAR(pane.zoomAccumulator, 2 * std::log(1.1f) - 0.18f, 1e-5);
  EXPECT_NEAR(pane.zoomAccumulator, 0.0106f, 1e-3);
}

TEST_F(PixelPaneTest, CommandScrollZoomsContinuouslyAroundThePointer) {
  Pane pane(400, 300, 64, 64);
  pane.zoom = 4;
  pane.placeCanvas();
  int32_t column = 0;
  int32_t row = 0;
  // With the origin at (72, 22) this point is 12.5 pixels across and 20.5 down. Being in the
  // middle of a pixel, it has room for the origin's rounding to whole points after the zoom.
  pane.toPixel(122, 104, &column, &row);
  TVUEvent scroll = eventAt(TVU_EVENT_SCROLL, 122, 104);
  scroll.modifiers = TVU_MOD_COMMAND;
  scroll.dy = 10;
  EXPECT_TRUE(pane.navigate(scroll));
  // The factor is exp(dy / 100), so 10 points of scrolling give 4 × 1.105 = 4.42, a zoom between
  // levels. Snap zoom is off after the reset, hence the empty accumulator below.
  EXPECT_NEAR(pane.zoom, 4 * std::exp(0.1f), 1e-4);
  EXPECT_EQ(pane.zoomAccumulator, 0);
  int32_t c = 0;
  int32_t r = 0;
  pane.toPixel(122, 104, &c, &r);
  EXPECT_EQ(c, column);
  EXPECT_EQ(r, row);
  // At the largest zoom the scroll is still reported as handled, though nothing is left to change.
  pane.zoom = 64;
  EXPECT_TRUE(pane.navigate(scroll));
  EXPECT_EQ(pane.zoom, 64);
}

TEST_F(PixelPaneTest, ScrollOutsideTheCanvasIsNotHandledButPinchesAre) {
  Pane pane(400, 300, 16, 16);
  pane.canvasArea[1] = 40;  // a bar above the canvas
  pane.zoom = 4;
  TVUEvent scroll = eventAt(TVU_EVENT_SCROLL, 200, 20);
  scroll.dx = 30;
  scroll.phase = TVU_PHASE_BEGAN;
  // y 20 is above the canvas, which begins at 40. False leaves the event to someone else, and both
  // pan and zoom must be untouched, with the command key as well as without.
  EXPECT_FALSE(pane.navigate(scroll));
  EXPECT_EQ(pane.pan[0], 0);
  scroll.modifiers = TVU_MOD_COMMAND;
  scroll.dy = 50;
  EXPECT_FALSE(pane.navigate(scroll));
  EXPECT_EQ(pane.zoom, 4);
  // A pinch outside still zooms, around the area's centre.
  TVUEvent pinch = eventAt(TVU_EVENT_MAGNIFY, 200, 20);
  pinch.dx = 1;
  EXPECT_TRUE(pane.navigate(pinch));
  // A pinch multiplies the zoom by 1 + dx, so dx 1 doubles 4 to 8.
  EXPECT_NEAR(pane.zoom, 8, 1e-4);
  // A press is no navigation gesture, so navigate declines it even inside the canvas.
  EXPECT_FALSE(pane.navigate(eventAt(TVU_EVENT_PRESS, 200, 200)));
  // A plain scroll inside pans.
  TVUEvent inside = eventAt(TVU_EVENT_SCROLL, 200, 200);
  inside.dx = 30;
  inside.phase = TVU_PHASE_BEGAN;
  EXPECT_TRUE(pane.navigate(inside));
  EXPECT_NE(pane.pan[0], 0);
}

TEST_F(PixelPaneTest, FingerPanMovesThePanAndAStillTouchSendsOnlyTheEnd) {
  Pane pane(400, 300, 16, 16);
  TVUEvent press = eventAt(TVU_EVENT_PRESS, 100, 100);
  pane.fingerPanStart(press);
  EXPECT_TRUE(pane.fingerPanning);
  EXPECT_TRUE(pane.fingerPan(eventAt(TVU_EVENT_RELEASE, 100, 100)));
  EXPECT_FALSE(pane.fingerPanning);
  // Nothing was tracked: no began or changed event reached the scroller.
  EXPECT_EQ(pane.paneScroller.sampleCount, 0u);
  EXPECT_EQ(pane.pan[0], 0);
  EXPECT_EQ(pane.pan[1], 0);

  Pane moved(400, 300, 16, 16);
  moved.fingerPanStart(press);
  // The start alone sends the scroller nothing; the first drag does, and leaves the phase at
  // changed. From the press at (100, 100) the finger has moved by (30, -10), which is the pan
  // expected after the release.
  moved.fingerPan(eventAt(TVU_EVENT_DRAG, 130, 90));
  EXPECT_GT(moved.paneScroller.sampleCount, 0u);
  EXPECT_EQ(moved.fingerPhase, TVU_PHASE_CHANGED);
  moved.fingerPan(eventAt(TVU_EVENT_RELEASE, 130, 90));
  EXPECT_FLOAT_EQ(moved.pan[0], 30);
  EXPECT_FLOAT_EQ(moved.pan[1], -10);
  EXPECT_FALSE(moved.fingerPanning);
}

TEST_F(PixelPaneTest, AFingerPansOnceAPenIsSeenOrWhenOnlyThePencilDraws) {
  const auto pressWith = [](uint32_t pointer) {
    TVUEvent e = eventAt(TVU_EVENT_PRESS, 100, 100);
    e.pointer = pointer;
    return e;
  };
  // The order of these presses matters. One pane sees them all, and the pen press in the middle is
  // what turns the later touch from drawing into panning.
  Pane pane(400, 300, 16, 16);
  EXPECT_FALSE(pane.fingerPanPress(pressWith(TVU_POINTER_TOUCH))) << "no pen yet: the finger draws";
  EXPECT_FALSE(pane.fingerPanPress(pressWith(TVU_POINTER_MOUSE)));
  EXPECT_FALSE(pane.fingerPanPress(pressWith(TVU_POINTER_PEN))) << "the pen draws";
  EXPECT_FALSE(pane.fingerPanning);
  EXPECT_TRUE(pane.fingerPanPress(pressWith(TVU_POINTER_TOUCH)));
  EXPECT_TRUE(pane.fingerPanning);
  EXPECT_FALSE(pane.fingerPanPress(pressWith(TVU_POINTER_MOUSE))) << "a mouse never pans";

  // This pane has seen no pen, so the preference alone makes the finger pan.
  Pane pencilOnly(400, 300, 16, 16);
  prefs::set(prefs::find("pencilOnlyDrawing"), 1);
  EXPECT_TRUE(pencilOnly.fingerPans(pressWith(TVU_POINTER_TOUCH)));
  EXPECT_FALSE(pencilOnly.fingerPans(pressWith(TVU_POINTER_PEN)));
}

TEST_F(PixelPaneTest, TrayCellsFillRowsAcrossTheViewAndStopAboveItsFoot) {
  struct Case {
    float width;
    uint32_t mostColumns;
    uint32_t columns;
    float cellWidth;
  };
  // Margins of 12 leave 396 of 420 points. A column takes at least 72 and a gap of 8, so 404 / 80
  // gives 5, and (396 - 4 × 8) / 5 = 72.8 is cut to 72. At 200 points the division gives 2, raised
  // to 3, and the cells shrink to 160 / 3 = 53. At 1400 the shares of 145 and 117 are held at 112.
  const Case cases[] = {
      {420, 11, 5, 72},    // (396 + 8) / 80 columns share what the gaps leave
      {200, 11, 3, 53},    // never fewer than three
      {1400, 9, 9, 112},   // the view's own most, each cell at its widest
      {1400, 11, 11, 112},
  };
  for (const Case& c : cases) {
    Pane pane(c.width, 820, 16, 16);
    const TrayGrid grid = pane.trayGrid(350, c.mostColumns);
    EXPECT_EQ(grid.columns, c.columns) << c.width;
    EXPECT_EQ(grid.cellWidth, c.cellWidth) << c.width;
  }
  Pane pane(420, 820, 16, 16);
  const TrayGrid grid = pane.trayGrid(350, 11);
  // Left, top, right and bottom. The first row begins 12 below the 350 passed in, and rows are 72
  // apart: 64 for the cell, 8 for the gap.
  float cell[4];
  ASSERT_TRUE(pane.trayCell(grid, 6, cell));
  EXPECT_EQ(cell[0], 12 + 80) << "the seventh cell stands second in the second row";
  EXPECT_EQ(cell[1], 362 + 72);
  EXPECT_EQ(cell[2] - cell[0], 72);
  EXPECT_EQ(cell[3] - cell[1], 64);
  EXPECT_TRUE(pane.trayCell(grid, 29, cell)) << "the sixth row ends at 786, above the foot at 816";
  // Cell 30 would open a seventh row from 794 to 858, past the foot at 816. The false is how a
  // caller learns where to stop.
  EXPECT_FALSE(pane.trayCell(grid, 30, cell));
}

TEST_F(PixelPaneTest, HoverTracksPixelsInsideTheCanvasOnly) {
  Pane pane(400, 300, 16, 16);
  pane.zoom = 4;
  pane.placeCanvas();
  // Placing may ask for a redraw itself, so the flag is cleared to show what hoverAt alone does.
  pane.dirty = 0;
  pane.hoverAt(pane.origin[0] + 13, pane.origin[1] + 21);
  EXPECT_TRUE(pane.hovering);
  EXPECT_EQ(pane.hoverPixel[0], 3);
  EXPECT_EQ(pane.hoverPixel[1], 5);
  EXPECT_EQ(pane.dirty, 1);
  pane.dirty = 0;
  // (14, 22) and (13, 21) both divide down to pixel (3, 5). Without a new pixel no frame is asked
  // for, which keeps a moving mouse from redrawing all the time.
  pane.hoverAt(pane.origin[0] + 14, pane.origin[1] + 22);  // the same pixel
  EXPECT_EQ(pane.dirty, 0);
  pane.hoverAt(pane.origin[0] - 2, pane.origin[1]);
  EXPECT_FALSE(pane.hovering);
  // Leaving asks for one more frame, since the old outline has to go.
  EXPECT_EQ(pane.dirty, 1);
}

// The commands of a layer in the last built frame; -1 when it is not there.
int32_t layerCount(const TVUFrame& frame, uint32_t id) {
  // A layer that is present but empty gives 0, which the hover test tells apart from -1.
  for (uint32_t i = 0; i < frame.layer_count; ++i) {
    if (frame.layers[i].id == id) return static_cast<int32_t>(frame.layers[i].command_count);
  }
  return -1;
}

// Draws the grid and the hover outline into a frame.
class GridPane : public Pane {
 public:
  using Pane::Pane;
  // The canvas is placed first because that may still choose the zoom handed to the grid. The grid
  // goes into layer 3, the id its test counts.
  void build(double) override {
    placeCanvas();
    bool fresh = false;
    CommandBuffer& cb = retained(3, frameCounter, 0, nullptr, &fresh);
    drawPixelGrid(cb, zoom, pictureWidth, pictureHeight);
    drawHover(1, 1);
  }
};

TEST_F(PixelPaneTest, PixelGridShowsFromTheChosenZoom) {
  struct Case {
    int32_t setting;
    float zoom;
    bool drawn;
  };
  // Setting 1 draws at 4 but not at 3, and setting 3 at 16 but not at 12. Setting 0 keeps the grid
  // off even at 64.
  const Case cases[] = {{1, 4, true}, {1, 3, false}, {3, 12, false}, {3, 16, true}, {0, 64, false}, {2, 8, true}};
  for (const Case& c : cases) {
    prefs::set(prefs::kRowPixelGrid, c.setting);
    GridPane pane(400, 300, 4, 2);
    pane.zoom = c.zoom;
    const TVUFrame* frame = pane.buildFrame(0);
    // 5 vertical and 3 horizontal lines for a 4 × 2 picture.
    EXPECT_EQ(layerCount(*frame, 3), c.drawn ? 8 : 0) << c.setting << " at " << c.zoom;
  }
}

TEST_F(PixelPaneTest, HoverOutlineOnlyFromZoomTwoAndNotAfterTouch) {
  struct Case {
    float zoom;
    uint8_t pointer;
    int32_t commands;
  };
  // At zoom 1 the hover layer is there with no commands; after a touch it is missing altogether.
  const Case cases[] = {{2, TVU_POINTER_MOUSE, 2}, {1, TVU_POINTER_MOUSE, 0}, {8, TVU_POINTER_TOUCH, -1},
                        {8, TVU_POINTER_PEN, 2}};
  for (const Case& c : cases) {
    GridPane pane(400, 300, 16, 16);
    pane.zoom = c.zoom;
    pane.placeCanvas();
    pane.hoverAt(pane.origin[0] + 1, pane.origin[1] + 1);
    // The pointer kind is set after hoverAt, so the pane is hovering in all four cases and the
    // outline is decided while drawing.
    pane.pointerKind = c.pointer;
    const TVUFrame* frame = pane.buildFrame(0);
    EXPECT_EQ(layerCount(*frame, kLayerHover), c.commands) << c.zoom << " pointer " << int{c.pointer};
  }
}

TEST_F(PixelPaneTest, CheckerboardAlternatesAndStaysWithinItsBound) {
  Pane small(400, 300, 16, 16);
  small.zoom = 8;
  const TVUPixels* p = small.checkerPixels();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(small.checkerCell, 4);  // max(0.5 × 8, 4)
  // 16 pixels at zoom 8 are 128 points, or 32 cells of 4. Word 33 is therefore the second cell of
  // the second row, diagonal to word 0 and of the same colour.
  EXPECT_EQ(p->width, 32u);
  EXPECT_NE(p->rgba[0], p->rgba[1]);
  EXPECT_EQ(p->rgba[0], p->rgba[33]);
  const uint32_t generation = p->generation;
  small.ensureChecker();
  EXPECT_EQ(small.checkerGeneration, generation);  // nothing changed: not rebuilt
  small.zoom = 16;
  small.ensureChecker();
  EXPECT_EQ(small.checkerGeneration, generation + 1);

  Pane large(400, 300, 4096, 4096);
  // Cells of half the zoom would be 32 points, and 4096 × 64 = 262144 points would need 8192 of
  // them a side. To stay within 2048 the cells must grow to at least 128 points.
  large.zoom = 64;
  large.ensureChecker();
  EXPECT_LE(large.checkerWidth, 2048);
  EXPECT_LE(large.checkerHeight, 2048);
  // The bound may not be met by covering less: cells times their size must still span the
  // picture's full width.
  EXPECT_GE(large.checkerCell * large.checkerWidth, 64.0f * 4096);
}

}  // namespace
}  // namespace tvu::pixel
