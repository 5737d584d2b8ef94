// The tilemap view's arrangement and drawing: side panel widths, the picker's
// scale, tag chips, the tray's tool cells, the empty pane, the hover outline
// of a stamp, tag labels by cell size, tiles sorted for the renderer, and the
// status line's words.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/pixel/tests/tilemap_view_fixture.h"

namespace tvu::pixel {
namespace {

using testing::atCell;
using testing::layerCommands;
using testing::layerTexts;
using testing::mapText;
using testing::shownMap;
using testing::targetNamed;
using testing::targetsTagged;
using testing::tilemapView;

// The rectangle is stored as left, top, right, bottom.
float sideWidth(const TilemapView& view) { return view.sideRect[2] - view.sideRect[0]; }

// The match is on the whole string, not a part of it, so a longer text that contains the words
// does not count.
bool hasText(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(TilemapLayout, TheSidePanelWidensAt560Points) {
  // The last two arguments are the view's width and height. Testing 559 and 560 pins the threshold
  // exactly: 560 itself already gets the wide panel.
  EXPECT_EQ(sideWidth(*shownMap(4, 4, 64, 64, 559, 700)), 170);
  EXPECT_EQ(sideWidth(*shownMap(4, 4, 64, 64, 560, 700)), 220);
}

TEST(TilemapLayout, ThePickerTakesTheLargestWholeScaleThatFits) {
  struct Case {
    int width;
    float scale;
  };
  // At this width the panel is 220 points, and 12 points of margin on each side leave 196. Then
  // 196 / 128 gives scale 1, 196 / 40 gives 4 and 196 / 64 gives 3, all rounded down. A 300-pixel
  // tileset does not fit even at scale 1, so only then is a fraction, 196 / 300, used.
  for (const Case c : {Case{128, 1}, Case{40, 4}, Case{64, 3}, Case{300, 196.0f / 300}}) {
    auto view = shownMap(4, 4, c.width, 16, 900, 900);
    EXPECT_FLOAT_EQ(view->pickerScale, c.scale) << c.width;
    EXPECT_FLOAT_EQ(view->pickerRect[2] - view->pickerRect[0], c.scale * static_cast<float>(c.width));
    EXPECT_EQ(view->pickerRect[0], view->sideRect[0] + 12);
  }
  // By width alone this 16-pixel tileset could be drawn at scale 12, but it is 1600 pixels high in
  // a view of 700 points, so the height has to limit the scale as well.
  auto tall = shownMap(4, 4, 16, 1600, 900, 700);
  EXPECT_LT(tall->pickerRect[3], tall->sideRect[3]) << "a tall tileset is scaled down to the room";
}

TEST(TilemapLayout, TagChipsRunSixARowOnTheWidePanelAndNeverFewerThanFour) {
  auto view = shownMap(4, 4, 64, 64, 900, 900);
  // Chips come in tag order, so index 5 is the last of the first row and index 6 opens the second.
  // Chips start 30 points apart, and six of those, 180 points, fit in the panel's inner 196.
  const std::vector<const Target*> chips = targetsTagged(*view, tilemap::kTagChip);
  ASSERT_EQ(chips.size(), 16u);
  EXPECT_EQ(chips[5]->y0, chips[0]->y0);
  EXPECT_EQ(chips[6]->x0, chips[0]->x0);
  EXPECT_GT(chips[6]->y0, chips[0]->y0);
  EXPECT_EQ(chips[1]->x0 - chips[0]->x0, 30);

  auto narrow = tilemapView(400, 700, true);
  const std::string text = mapText(4, 4);
  ASSERT_TRUE(narrow->setTilemap(text.data(), static_cast<uint32_t>(text.size())));
  narrow->setTray(View::Tray{1, 300, 340, {1, 0}});  // the side panel in the tray
  narrow->buildFrame(1);
  const std::vector<const Target*> squeezed = targetsTagged(*narrow, tilemap::kTagChip);
  ASSERT_EQ(squeezed.size(), 16u);
  EXPECT_EQ(squeezed[3]->y0, squeezed[0]->y0);
  EXPECT_EQ(squeezed[4]->x0, squeezed[0]->x0) << "four to a row where three would fit";
}

TEST(TilemapLayout, TheTrayShowsFourToolColumnsOf88At400Points) {
  auto view = tilemapView(400, 700);
  const std::string text = mapText(4, 4);
  ASSERT_TRUE(view->setTilemap(text.data(), static_cast<uint32_t>(text.size())));
  // The tray starts at y 300 and its content at 340. The two values are checked separately below:
  // the canvas has to end at 300, and the first tool sits 12 points below 340, at 352.
  view->setTray(View::Tray{1, 300, 340, {0, 0}});
  view->buildFrame(1);
  EXPECT_TRUE(view->toolsInTray);
  const Target* pencil = targetNamed(*view, "tilemap.tool.Pencil");
  const Target* select = targetNamed(*view, "tilemap.tool.Select");
  const Target* rectangle = targetNamed(*view, "tilemap.tool.Rectangle");
  ASSERT_NE(pencil, nullptr);
  ASSERT_NE(select, nullptr);
  ASSERT_NE(rectangle, nullptr);
  EXPECT_EQ(pencil->x0, 12);
  EXPECT_EQ(pencil->y0, 352);
  // The width works out exactly: 400 less two margins of 12 is 376, which is four cells of 88 and
  // three gaps of 8. Cells therefore start 96 points apart, and the fourth column is at 12 + 3 *
  // 96 = 300.
  EXPECT_EQ(pencil->x1 - pencil->x0, 88);
  EXPECT_EQ(rectangle->x0, 12 + 3 * 96);
  EXPECT_EQ(select->y0, 352 + 72) << "the fifth cell starts the second row";
  EXPECT_EQ(view->canvasArea[3], 300);
  // A right edge of 0 is how an undrawn side panel shows up; code that uses sideRect has to expect
  // it in this layout.
  EXPECT_EQ(view->sideRect[2], 0) << "the side panel is on the other tab";
}

TEST(TilemapLayout, AnEmptyPaneShowsTheBarAndTheEmptyStateOnly) {
  auto view = tilemapView(800, 600);
  // The flag is set before the frame is built, because the targets and the layers checked below
  // come out of that build.
  view->emptyPane = 1;
  const TVUFrame* frame = view->buildFrame(1);
  ASSERT_NE(targetNamed(*view, "tilemap.new"), nullptr);
  EXPECT_EQ(targetNamed(*view, "tilemap.canvas"), nullptr);
  EXPECT_EQ(targetNamed(*view, "tilemap.tools"), nullptr);
  EXPECT_TRUE(targetsTagged(*view, tilemap::kTagChip).empty());
  const std::vector<std::string> state = layerTexts(*frame, tilemap::kLayerSide);
  EXPECT_TRUE(hasText(state, "No Tilemap"));
  EXPECT_TRUE(hasText(state, "New Tilemap\u2026"));
  // With no map open there is no tile size to report, so the bar must not contain that phrase
  // anywhere. This is a search within each text, unlike hasText.
  for (const std::string& t : layerTexts(*frame, kLayerBar)) EXPECT_EQ(t.find("px tiles"), std::string::npos) << t;
  EXPECT_TRUE(layerCommands(*frame, tilemap::kLayerMap).empty());
}

TEST(TilemapLayout, TheHoverOutlineCoversTheStampOnlyForThePencil) {
  auto view = shownMap(8, 8);
  view->zoom = 2;
  view->document.brush[2] = 3;
  view->document.brush[3] = 2;
  // Each call moves the pointer and builds a new frame, so the outline reflects the tool and the
  // tag mode set just before it. The outline is taken from the layer's last command. When the
  // layer is empty the lambda returns an empty list, so the comparison fails without back() being
  // called on an empty vector.
  const auto outline = [&view]() {
    view->event(atCell(*view, TVU_EVENT_MOVE, 2, 3));
    const TVUFrame* frame = view->buildFrame(2);
    const std::vector<TVUCommand> hover = layerCommands(*frame, kLayerHover);
    EXPECT_FALSE(hover.empty());
    return hover.empty() ? std::vector<float>{} : std::vector<float>{hover.back().x1 - hover.back().x0,
                                                                      hover.back().y1 - hover.back().y0};
  };
  // A 16-pixel cell at zoom 2 is 32 points, so a stamp of 3 x 2 tiles is outlined at 96 x 64. The
  // eraser, and the pencil while it paints tags, work on one cell and get 32 x 32.
  EXPECT_EQ(outline(), (std::vector<float>{96, 64}));
  view->setTool(kToolEraser);
  EXPECT_EQ(outline(), (std::vector<float>{32, 32}));
  view->setTool(kToolPencil);
  view->document.paintTags = true;
  EXPECT_EQ(outline(), (std::vector<float>{32, 32}));
}

TEST(TilemapLayout, TagsAreLabelledFromFifteenPointCells) {
  for (const float points : {15.0f, 14.0f}) {
    auto view = shownMap(4, 4);
    // Tile (-1, -1) stands for no tile, so the cell holds a tag alone. Tag 10 is labelled "A".
    view->document.setCell(1, 1, -1, -1, 10);
    view->document.showTags = true;
    // The zoom is derived from the wanted cell size: 15 / 16 gives cells of exactly 15 points, the
    // smallest that still get a label.
    view->zoom = points / 16;
    const TVUFrame* frame = view->buildFrame(2);
    EXPECT_EQ(hasText(layerTexts(*frame, tilemap::kLayerMarks), "A"), points >= 15) << points;
  }
}

TEST(TilemapLayout, TilesReachTheRendererSortedByTile) {
  auto view = shownMap(4, 4, 64, 64);
  TilemapDoc& d = view->document;
  // The tiles are set in the order 2, 1, 2 across the map, so drawing in plain map order would
  // fail the id check below.
  d.setCell(0, 0, 2, 0, 0);
  d.setCell(0, 3, 1, 0, 0);
  d.setCell(2, 1, 2, 0, 0);
  d.setCell(3, 3, 9, 9, 0);  // outside the tileset: skipped
  const TVUFrame* frame = view->buildFrame(2);
  std::vector<uint32_t> ids;
  std::vector<float> lefts;
  for (const TVUCommand& c : layerCommands(*frame, tilemap::kLayerMap)) {
    if (c.kind != TVU_CMD_PIXELS) continue;
    // For a pixels command, text_offset carries the picture's id: tile (1, 0) of the tileset is
    // 0x10001 and tile (2, 0) is 0x10002.
    ids.push_back(c.text_offset);
    lefts.push_back(c.x0);
  }
  EXPECT_EQ(ids, (std::vector<uint32_t>{0x10001, 0x10002, 0x10002}));
  const float cw = 16 * view->zoom;
  // Tile 1 comes first, from column 3. The two cells with tile 2 follow in map order: (0, 0) at
  // left 0, then (2, 1) at one cell width. The order among equals matters because it keeps the
  // output the same from frame to frame.
  EXPECT_EQ(lefts, (std::vector<float>{3 * cw, 0, cw})) << "row-major among equal tiles";
}

TEST(TilemapLayout, TheStatusLineNamesTheHoveredCell) {
  auto view = shownMap(8, 8);
  TilemapDoc& d = view->document;
  d.setCell(1, 2, 4, 0, 3);
  d.setCell(0, 0, -1, -1, 5);
  struct Case {
    int row, column;
    const char* text;
  };
  for (const Case c : {Case{1, 2, "column 2 \u00B7 row 1 \u00B7 tile (4, 0) \u00B7 tag 3"},
                       Case{0, 0, "column 0 \u00B7 row 0 \u00B7 no tile \u00B7 tag 5"},
                       Case{7, 7, "column 7 \u00B7 row 7 \u00B7 empty"}}) {
    // atCell takes the row first, while the status line names the column first; swapping them in a
    // new case is an easy mistake.
    view->event(atCell(*view, TVU_EVENT_MOVE, static_cast<float>(c.row), static_cast<float>(c.column)));
    EXPECT_EQ(view->statusText(), c.text);
    const TVUFrame* frame = view->buildFrame(2);
    EXPECT_TRUE(hasText(layerTexts(*frame, tilemap::kLayerStatus), c.text));
  }
}

TEST(TilemapLayout, ShowNamesIsDisabledOnTheTilesLayerOnly) {
  auto view = shownMap(4, 4);
  const Target* names = targetNamed(*view, "tilemap.showNames");
  ASSERT_NE(names, nullptr);
  EXPECT_NE(names->flags & kTargetDisabled, 0u);
  EXPECT_STREQ(view->targets.text(names->label), "Show Names (N)");
  const Target* things = targetNamed(*view, "tilemap.layer.things");
  ASSERT_NE(things, nullptr);
  view->activate(*things, 1);
  ASSERT_TRUE(view->document.thingsLayer);
  view->buildFrame(2);
  // The target is looked up again so that the flag read below comes from the frame built after the
  // layer change, not from the earlier one.
  names = targetNamed(*view, "tilemap.showNames");
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->flags & kTargetDisabled, 0u);
}

}  // namespace
}  // namespace tvu::pixel
