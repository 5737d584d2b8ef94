// The sprite view's side panel and animation strip: tabs and controls with and
// without clips, the layer list kept in sight of the active layer and scrolled
// by whole rows, the recent colours' room and the wells over the checkerboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editor/pixel/tests/sprite_view_fixture.h"

namespace tvu::pixel {
namespace {

using testing::layerCommands;
using testing::layerTexts;
using testing::spriteView;
using testing::targetNamed;
using testing::targetsTagged;

// Preferences are reached through free functions and not through a view, so a value set in one
// test would carry over into the next. Resetting before and after each test gives every layout
// below the same defaults.
class SpriteSideTest : public ::testing::Test {
 protected:
  void SetUp() override { prefs::reset(); }
  void TearDown() override { prefs::reset(); }
};

// A missing target answers false, so a true answer proves both that the control is placed and that
// it is off. A false answer alone doesn't prove the control is there.
bool disabled(const View& view, const char* name) {
  const Target* t = targetNamed(view, name);
  return t != nullptr && (t->flags & kTargetDisabled) != 0;
}

TEST_F(SpriteSideTest, WithoutClipsTheSheetTabIsChosenAndPlaybackIsOff) {
  auto view = spriteView(900, 600);
  const TVUFrame* frame = view->buildFrame(0);
  // With no clips the sheet's tab is the only tab, and it must already be selected; the add button
  // stays in reach, since it is the way to a first clip.
  const std::vector<const Target*> tabs = targetsTagged(*view, kTagSheetTab);
  ASSERT_EQ(tabs.size(), 1u);
  EXPECT_TRUE(tabs[0]->flags & kTargetSelected);
  EXPECT_TRUE(targetsTagged(*view, kTagClipTab).empty());
  EXPECT_NE(targetNamed(*view, "sprite.clip.add"), nullptr);
  EXPECT_TRUE(targetsTagged(*view, kTagFrame).empty());
  for (const char* name : {"sprite.onion", "sprite.fps", "sprite.play", "sprite.isolate"}) {
    EXPECT_TRUE(disabled(*view, name)) << name;
  }
  // A target's name, label and value are handles into the text store of the view's targets, so
  // they are read back through text().
  EXPECT_STREQ(view->targets.text(targetNamed(*view, "sprite.fps")->value), "12 fps");
  const std::vector<std::string> texts = layerTexts(*frame, kLayerFoot);
  for (const char* text : {"Sheet", "12 fps", "The whole sheet. Pick an animation, or + to make one from the grid's "
                                              "tiles."}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
  }
}

TEST_F(SpriteSideTest, PlayNeedsTwoFramesAndTheClipsTabIsChosen) {
  auto view = spriteView(900, 600);
  view->doc.blank(32, 8);
  view->doc.addClip("Walk");
  view->doc.addTiles({0});
  // The document is edited directly here, so relayout() is called after each change to rebuild the
  // targets that the checks look up.
  view->ensureLayout();
  view->relayout();
  // One frame is enough for onion skin and isolate to be offered, but playback needs a second one;
  // adding tile 1 below brings the clip to two frames and turns Play on.
  EXPECT_TRUE(disabled(*view, "sprite.play"));
  EXPECT_FALSE(disabled(*view, "sprite.onion"));
  EXPECT_FALSE(disabled(*view, "sprite.isolate"));
  const Target* tab = targetNamed(*view, "sprite.clip.0");
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(tab->flags & kTargetSelected);
  EXPECT_FALSE(targetNamed(*view, "sprite.clip.sheet")->flags & kTargetSelected);
  EXPECT_EQ(targetsTagged(*view, kTagFrame).size(), 1u);
  view->doc.addTiles({1});
  view->relayout();
  EXPECT_FALSE(disabled(*view, "sprite.play"));
  EXPECT_EQ(targetsTagged(*view, kTagFrame).size(), 2u);
  EXPECT_NE(targetNamed(*view, "sprite.frame.add"), nullptr);
  // Cells picked on the whole sheet offer to make an animation of them.
  view->doc.selectClip(-1);
  view->selectedCells = {2};
  view->relayout();
  EXPECT_NE(targetNamed(*view, "sprite.addTiles"), nullptr);
}

// The layer indices of the shown rows, top first.
std::vector<uint32_t> shownRows(const View& view) {
  std::vector<uint32_t> rows;
  // data[0] holds the tag kind that targetsTagged matches, and data[1] holds the layer's index for
  // a row.
  for (const Target* t : targetsTagged(view, kTagLayerRow)) rows.push_back(t->data[1]);
  return rows;
}

// Thirty layers with room for ten rows let layerFirst run from 0 to 20. Rows run from the top
// layer down, so layerFirst 0 begins with layer 29 and layerFirst 20 ends with layer 0.
TEST_F(SpriteSideTest, LayerListKeepsTheActiveLayerInSightAndScrollsByWholeRows) {
  // A height that leaves room for exactly ten rows.
  auto probe = spriteView(900, 2000);
  for (int i = 1; i < 30; ++i) probe->doc.addLayer();
  probe->ensureLayout();
  const float pitch = kit::sizes(kit::Density::Regular).rowHeight + 2;
  // Each row takes its height and a gap of 2. The last row needs no gap below it, so the closing +
  // 2 adds that gap back and n rows fit when the room is at least n times the pitch.
  const float rowsRoom = probe->sideArea[3] - 4 - (targetNamed(*probe, "sprite.layers")->y0 + 22 + 4) + 2;
  // Taking off the surplus over ten rows and adding half a pitch leaves room for 10.5 rows, so
  // rounding can't tip the count to nine or eleven. This counts on the list's room changing one
  // for one with the view's height.
  const float height = 2000 - (rowsRoom - 10 * pitch) + pitch / 2;
  auto view = spriteView(900, height);
  for (int i = 1; i < 30; ++i) view->doc.addLayer();
  view->doc.setActiveLayer(29);
  view->ensureLayout();
  ASSERT_EQ(view->layerRows, 10);
  EXPECT_EQ(shownRows(*view).front(), 29u);
  EXPECT_EQ(shownRows(*view).size(), 10u);

  // Layer 0 is row 29 from the top. The last row in sight is layerFirst + 9, so the least scroll
  // that shows it is 20.
  view->doc.setActiveLayer(0);
  view->relayout();
  EXPECT_EQ(view->layerFirst, 20);
  EXPECT_EQ(shownRows(*view).back(), 0u) << "the bottom layer is the last row shown";
  view->doc.setActiveLayer(29);
  view->relayout();
  EXPECT_EQ(view->layerFirst, 0);

  TVUEvent wheel{};
  wheel.kind = TVU_EVENT_SCROLL;
  wheel.x = (view->layerListArea[0] + view->layerListArea[2]) / 2;
  wheel.y = view->layerListArea[1] + 40;
  // A negative dy moves towards the lower layers. Half a row moves nothing yet and is kept in
  // wheelRest, though the event still counts as handled; the second half completes one whole row.
  wheel.dy = -pitch / 2;
  EXPECT_TRUE(view->scrollLayers(wheel));
  EXPECT_EQ(view->layerFirst, 0);
  EXPECT_FLOAT_EQ(view->wheelRest, -pitch / 2);
  EXPECT_TRUE(view->scrollLayers(wheel));
  EXPECT_EQ(view->layerFirst, 1);
  wheel.dy = -3 * pitch;
  view->scrollLayers(wheel);
  EXPECT_EQ(view->layerFirst, 4);
  // The scroll stops at 30 - 10 = 20. The rest is dropped at the end of the list, so turning the
  // wheel back doesn't first have to work off what was left over.
  wheel.dy = -100 * pitch;
  view->scrollLayers(wheel);
  EXPECT_EQ(view->layerFirst, 20);
  EXPECT_EQ(view->wheelRest, 0);
  // Over the canvas the event is refused, which leaves it to other handling.
  wheel.x = view->canvasArea[0] + 5;
  EXPECT_FALSE(view->scrollLayers(wheel));
}

TEST_F(SpriteSideTest, RecentColoursShareTheFirstRowWithTheClearSwatch) {
  auto view = spriteView(519, 600);  // the narrow panel: five swatch columns
  // Eight different opaque colours, 0x101010FF to 0x808080FF, are more than the row can hold. The
  // clear swatch takes one of the five columns, so four recent ones are shown.
  for (uint32_t i = 0; i < 8; ++i) view->doc.trackRecent(0x10101000u * (i + 1) | 0xFF);
  view->ensureLayout();
  const std::vector<const Target*> recent = targetsTagged(*view, kTagRecent);
  ASSERT_EQ(recent.size(), 4u);
  EXPECT_STREQ(view->targets.text(recent[0]->name), "sprite.recent.0");
  const Target* clear = targetNamed(*view, "sprite.swatch.clear");
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(recent[0]->y0, clear->y0);
  const Target* first = targetNamed(*view, "sprite.swatch.0");
  ASSERT_NE(first, nullptr);
  EXPECT_GT(first->y0, clear->y0);
  EXPECT_EQ(first->x0, clear->x0);
}

// The filled rectangles (not outlines) drawn from a target's top-left corner, in the side layer.
size_t rectsOver(const TVUFrame& frame, const Target& t) {
  size_t n = 0;
  for (const TVUCommand& c : layerCommands(frame, kLayerSide)) {
    const bool outline = (c.flags & 0x10) != 0;
    // The height must match exactly, but the right edge may fall short, so a well narrower than
    // its target is still counted.
    if (c.kind == TVU_CMD_RECT && !outline && c.x0 == t.x0 && c.y0 == t.y0 && c.y1 == t.y1 && c.x1 <= t.x1) ++n;
  }
  return n;
}

// The colour's low byte is its alpha. At 0xFF the well hides what lies below it and one rectangle
// is enough; at 0x80 the ground must be drawn first.
TEST_F(SpriteSideTest, APartlyClearColourShowsTheCheckerboardThroughItsWell) {
  auto view = spriteView(900, 600);
  view->doc.colour = 0x336699FFu;
  const TVUFrame* frame = view->buildFrame(0);
  const size_t opaque = rectsOver(*frame, *targetNamed(*view, "sprite.color"));
  view->doc.colour = 0x33669980u;
  frame = view->buildFrame(0);
  const size_t clear = rectsOver(*frame, *targetNamed(*view, "sprite.color"));
  EXPECT_EQ(opaque, 1u);   // the well alone
  EXPECT_EQ(clear, 2u);    // the checker's ground, then the well over it
}

}  // namespace
}  // namespace tvu::pixel
