// Dividers: where they lie and how they are named, dragging within each side's
// minimum and the ratio's range, snapping, the double click and the keyboard;
// docking: arming, starting by movement or long press, the zones and their
// chips, swapping and docking along an edge, and what changes nothing.
#include <algorithm>
#include <cmath>

#include "editor/chrome/tests/bar_fixture.h"

namespace tvu::testing {
namespace {

// The tree as text: leaves by pane id, splits as (a|b) side by side and (a/b) stacked.
std::string shape(const LayoutNode* n) {
  // A missing node is written as "-", so a broken tree shows up in the compared text instead of
  // crashing the test. Pane 1 above pane 3, with pane 2 to their right, reads ((1/3)|2).
  if (!n) return "-";
  if (n->isLeaf()) return std::to_string(n->pane.id);
  return "(" + shape(n->a) + (n->direction == kSplitSideBySide ? "|" : "/") + shape(n->b) + ")";
}

// Drives dividers with the events a host would send and reads the result from the layout's ratio.
// The helpers lay the window out around a drag, since a divider's line is known only after layout.
class DividerTest : public BarTest {
 protected:
  static bool pointer(Chrome& c, uint32_t kind, float x, float y, uint32_t clicks = 0,
                      uint32_t pointerKind = TVU_POINTER_MOUSE) {
    TVUEvent e{};
    e.kind = kind;
    e.x = x;
    e.y = y;
    // A press has at least one click even if the caller gives none; other kinds of event carry
    // zero.
    e.clicks = kind == TVU_EVENT_PRESS ? std::max(clicks, 1u) : 0;
    e.pointer = pointerKind;
    return tvu_chrome_handle_event(handle(c), &e) != 0;
  }
  static void key(Chrome& c, uint32_t code) {
    TVUEvent e{};
    e.kind = TVU_EVENT_KEY_DOWN;
    e.key = code;
    tvu_chrome_handle_event(handle(c), &e);
  }
  // Drags divider `i` from its line to `x` (side by side) and lets go.
  static void dragDivider(Chrome& c, uint32_t i, float x) {
    laidOut(c);
    const float from = c.dividers[i].line[0];
    // Halfway along the line, clear of both of its ends.
    const float y = (c.dividers[i].line[1] + c.dividers[i].line[3]) / 2;
    ASSERT_TRUE(pointer(c, TVU_EVENT_PRESS, from, y));
    // The new ratio comes from the position of x over the window's width less the one point line:
    // in a window 1001 wide, 650 gives 650 / 1000 = 0.65.
    ASSERT_TRUE(pointer(c, TVU_EVENT_DRAG, x, y));
    ASSERT_TRUE(pointer(c, TVU_EVENT_RELEASE, x, y));
    laidOut(c);
  }
  Chrome& twoFiles(float width, double ratio) {
    Chrome& c = newChrome(width, 600);
    const std::string json = "{\"version\":1,\"focused\":1,\"root\":{\"split\":\"h\",\"ratio\":" + std::to_string(ratio) +
                             ",\"a\":{\"id\":1,\"pane\":\"files\"},\"b\":{\"id\":2,\"pane\":\"files\"}}}";
    EXPECT_TRUE(setLayout(c, json));
    laidOut(c);
    drain(c);
    return c;
  }
};

TEST_F(DividerTest, TheCodePresetsDividersLieBetweenItsPanesAndReadAsSliders) {
  Chrome& c = newChrome(1280, 800);
  // No layout is given here, so the window shows the arrangement it starts with.
  laidOut(c);
  ASSERT_EQ(c.dividers.count, 3u);
  std::vector<std::vector<float>> lines;
  for (uint32_t i = 0; i < 3; ++i) lines.push_back({c.dividers[i].line, c.dividers[i].line + 4});
  // The first two lines run from the toolbar's lower edge at 44 down to 800. The third lies across
  // the right column only, starting where the second line ends at 856.
  EXPECT_EQ(lines[0], (std::vector<float>{217, 44, 218, 800}));
  EXPECT_EQ(lines[1], (std::vector<float>{855, 44, 856, 800}));
  EXPECT_EQ(lines[2], (std::vector<float>{856, 437, 1280, 438}));
  // The line is one point wide, but it can be grabbed 4 points to either side: 217 - 4 = 213 and
  // 218 + 4 = 222.
  EXPECT_EQ(c.dividers[0].grab[0], 213);
  EXPECT_EQ(c.dividers[0].grab[2], 222);
  const std::string first = "divider." + std::to_string(c.slots[0].id) + ".0";
  EXPECT_EQ(label(c, first), "Divider Between Files and Code");
  EXPECT_EQ(value(c, first), "17 %");
  const Target* t = find(c, first);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->role, uint32_t{kRoleSlider});
  EXPECT_EQ(t->actions, uint32_t{kActionIncrement | kActionDecrement});
  EXPECT_EQ(t->range[2], 17);

  // The hovered divider shows the resize cursor and hides the panes' hover.
  EXPECT_TRUE(pointer(c, TVU_EVENT_MOVE, 216, 300));
  EXPECT_EQ(c.dividerHover, 0);
  EXPECT_EQ(c.cursor, uint32_t{TVU_CURSOR_RESIZE_LEFT_RIGHT});
  EXPECT_TRUE(pointer(c, TVU_EVENT_MOVE, 900, 440));
  EXPECT_EQ(c.cursor, uint32_t{TVU_CURSOR_RESIZE_UP_DOWN});
}

TEST_F(DividerTest, DraggingKeepsEachSidesMinimumAndTheRatiosRange) {
  struct Case {
    float width;
    float to;
    double ratio;
  } cases[] = {
      {1001, 950, 0.8},   // the right pane keeps 200
      {1001, 10, 0.2},    // the left pane keeps 200
      {1001, 650, 0.65},  // free
      {5001, 4990, 0.95}, // 4990 / 5000 is past the range
      {5001, 5, 0.05},
  };
  for (const Case& k : cases) {
    Chrome& c = twoFiles(k.width, 0.5);
    dragDivider(c, 0, k.to);
    EXPECT_NEAR(c.layout_.root->ratio, k.ratio, 1e-9) << k.width << " to " << k.to;
    // The whole queue is compared, so a drag has to store the layout exactly once, not on each
    // movement.
    EXPECT_EQ(drain(c), std::vector<std::string>{"2"}) << "the release stores the layout";
  }
}

TEST_F(DividerTest, ARatioSnapsToTheMiddleAndToTheSavedWorkspacesRatio) {
  Chrome& c = newChrome(1280, 800);
  laidOut(c);
  const double saved = c.layout_.root->ratio;
  // Makes sure that divider 0 belongs to the root split, with one pane alone on its left; the
  // ratio checks below would otherwise read the wrong split. Comparing three characters relies on
  // a pane id of one digit.
  ASSERT_EQ(shape(c.layout_.root).substr(0, 3), "(" + std::to_string(c.slots[0].id) + "|");
  // The window's 1280 points less the one point line.
  const float extent = 1279;
  // The middle is at 639.5. Five points away still snaps to exactly 0.5, while seven points away,
  // at 646.5, the ratio stays where the pointer put it.
  dragDivider(c, 0, 0.5f * extent + 5);
  EXPECT_EQ(c.layout_.root->ratio, 0.5);
  dragDivider(c, 0, 0.5f * extent + 7);
  EXPECT_GT(c.layout_.root->ratio, 0.5);
  // The ratio the workspace started with attracts the divider in the same way: 5 points off snaps
  // back to it exactly, 8 points off does not.
  dragDivider(c, 0, static_cast<float>(saved * extent) - 5);
  EXPECT_EQ(c.layout_.root->ratio, saved);
  dragDivider(c, 0, static_cast<float>(saved * extent) + 8);
  EXPECT_NE(c.layout_.root->ratio, saved);
}

TEST_F(DividerTest, ADoubleClickSharesEquallyAndStoresTheLayout) {
  Chrome& c = twoFiles(1001, 0.3);
  const float x = c.dividers[0].line[0];
  // The second click of a double click acts on the press itself. No drag is left armed, so a
  // movement before the release cannot pull the divider off the middle again.
  EXPECT_TRUE(pointer(c, TVU_EVENT_PRESS, x + 3, 300, 2));
  EXPECT_EQ(c.layout_.root->ratio, 0.5);
  EXPECT_EQ(c.dividerDrag, -1);
  EXPECT_EQ(drain(c), std::vector<std::string>{"2"});
}

TEST_F(DividerTest, ArrowKeysMoveAFocusedDividerWithinTheRange) {
  Chrome& c = twoFiles(1001, 0.9);
  const Target* t = find(c, "divider.1.0");
  ASSERT_NE(t, nullptr);
  // Focus is given by hand: focusId names the slider, and chromeKeys sends keys to the window's
  // own targets instead of the focused pane.
  c.focusId = t->id;
  c.chromeKeys = 1;
  key(c, TVU_KEY_RIGHT);
  // One key press moves the ratio by 0.02.
  EXPECT_NEAR(c.layout_.root->ratio, 0.92, 1e-9);
  key(c, TVU_KEY_RIGHT);
  key(c, TVU_KEY_DOWN);
  key(c, TVU_KEY_RIGHT);
  // Two more presses to the right would reach 0.96, so the ratio is held at the range's end, 0.95.
  // The next step back starts from there and gives 0.93.
  EXPECT_EQ(c.layout_.root->ratio, 0.95);
  key(c, TVU_KEY_LEFT);
  EXPECT_NEAR(c.layout_.root->ratio, 0.93, 1e-9);
  EXPECT_EQ(c.layout_.focused, 1u) << "the slider's index names no slot to focus";
  // Assistive software increments the same slider.
  laidOut(c);
  EXPECT_TRUE(tvu_chrome_access_do(handle(c), t->id, kActionDecrement));
  EXPECT_NEAR(c.layout_.root->ratio, 0.91, 1e-9);
  // F6 reaches the dividers among the window's own stops.
  c.focusId = 0;
  c.chromeKeys = 0;
  EXPECT_EQ(tvu_chrome_access_cycle(handle(c), 1), 1);
  // F1 + 5 is the key code of F6. The dividers' stop is the slot count plus 1, here 3, and the
  // limit of eight presses ends the loop if that stop is not reached.
  for (int i = 0; i < 8 && c.chromeStop != static_cast<int32_t>(c.slots.count) + 1; ++i) key(c, TVU_KEY_F1 + 5);
  EXPECT_EQ(c.focusId, targetId("divider.1.0"));
}

// A dock test starts with the tree ((1|2)|3). dropAt() carries out a whole drag and returns the
// chip's text, and shape() then shows where the panes ended up.
class DockTest : public DividerTest {
 protected:
  // Code (1), console (2) and files (3) side by side; the bars' empty middles are free to grab.
  Chrome& threePanes() {
    Chrome& c = newChrome(1280, 800);
    EXPECT_TRUE(setLayout(c, panesJson({{kPaneCode, {}}, {kPaneConsole, {}}, {kPaneFiles, {}}})));
    laidOut(c);
    drain(c);
    return c;
  }
  // The middle of the whole pane, from the bar's left and top to the content's right and bottom.
  static float midX(const PaneSlot& s) { return (s.bar[0] + s.content[2]) / 2; }
  static float midY(const PaneSlot& s) { return (s.bar[1] + s.content[3]) / 2; }
  // A free point of slot i's bar.
  static std::pair<float, float> barPoint(Chrome& c, uint32_t i) {
    const PaneSlot& s = c.slots[i];
    for (float x = s.bar[0] + 1; x < s.bar[2]; x += 2) {
      const float y = (s.bar[1] + s.bar[3]) / 2;
      // A point is free if nothing is hit there or if the target has no part of its own. Starting
      // on a button would mix its click into the drag.
      if (c.targets.hitAt(x, y, 0, 0) < 0 || c.targets.targets[c.targets.hitAt(x, y, 0, 0)].data[0] == kPartNone) {
        return {x, y};
      }
    }
    ADD_FAILURE() << "no free point on the bar";
    return {0, 0};
  }
  // Presses slot i's bar, drags to (x, y) and reports the chip there before letting go.
  static std::string dropAt(Chrome& c, uint32_t i, float x, float y, bool release = true) {
    const auto [bx, by] = barPoint(c, i);
    EXPECT_TRUE(pointer(c, TVU_EVENT_PRESS, bx, by));
    // The first 10 points in both directions get the drag started; the second event then takes it
    // to the place under test.
    pointer(c, TVU_EVENT_DRAG, bx + 10, by + 10);
    pointer(c, TVU_EVENT_DRAG, x, y);
    char chip[96];
    // Read before the release, because the release ends the drag and the chip with it. With
    // release set to false the drag is left under way for the caller to finish or cancel.
    c.dockChipText(chip, sizeof chip);
    if (release) pointer(c, TVU_EVENT_RELEASE, x, y);
    laidOut(c);
    return chip;
  }
};

TEST_F(DockTest, DropsSwapDockBesideOrAlongAnEdgeByZone) {
  {
    Chrome& c = threePanes();
    // A drop on a pane's middle exchanges the two leaves and leaves the splits alone: ((1|2)|3)
    // becomes ((3|2)|1).
    EXPECT_EQ(dropAt(c, 2, midX(c.slots[0]), midY(c.slots[0])), "Swap with Code");
    EXPECT_EQ(shape(c.layout_.root), "((3|2)|1)");
    const std::vector<std::string> actions = drain(c);
    EXPECT_NE(std::find(actions.begin(), actions.end(), "2"), actions.end()) << "the layout is stored";
  }
  {
    Chrome& c = threePanes();
    // Ten points from the edge of the panes' area, the edge wins over the code pane lying there.
    // Files leaves the tree, and a new root puts it beside all the rest with 0.3 of the width.
    EXPECT_EQ(dropAt(c, 2, c.panesArea[0] + 10, 400), "Dock Along the Left");
    EXPECT_EQ(shape(c.layout_.root), "(3|(1|2))");
    EXPECT_NEAR(c.layout_.root->ratio, 0.3, 1e-9);
  }
  {
    Chrome& c = threePanes();
    const PaneSlot& code = c.slots[0];
    // A fifth of the way into the pane is inside its left zone. Files leaves its place, and the
    // code's leaf becomes a split with files on the left.
    const float x = code.bar[0] + 0.2f * (code.content[2] - code.bar[0]);
    EXPECT_EQ(dropAt(c, 2, x, midY(code)), "Dock Left of Code");
    EXPECT_EQ(shape(c.layout_.root), "((3|1)|2)");
  }
  {
    Chrome& c = threePanes();
    const PaneSlot& code = c.slots[0];
    // Forty points above the pane's bottom is the pane's lower zone and no longer the window's
    // edge, so the code alone is split.
    EXPECT_EQ(dropAt(c, 2, midX(code), code.content[3] - 40), "Dock Below Code");
    EXPECT_EQ(shape(c.layout_.root), "((1/3)|2)");
  }
}

// The targeted pane's bar is drawn again as a drag comes over it, and only that one.
TEST_F(DockTest, ThePaneBarKeyFollowsTheDragThatTargetsIt) {
  Chrome& c = threePanes();
  // The keys with no drag under way; the checks below compare against them.
  const uint64_t code = c.paneBarKey(0);
  const uint64_t console = c.paneBarKey(1);
  // A drag under way from the files pane, over the code pane.
  c.dockSlot = 2;
  c.dockStarted = 1;
  c.dockTarget = c.slots[0].id;
  EXPECT_NE(c.paneBarKey(0), code);
  EXPECT_EQ(c.paneBarKey(1), console);
  c.dockTarget = c.slots[1].id;  // the drag moved on to the console
  // The key returns to its exact earlier value, so the bar is drawn again without the mark of the
  // drag.
  EXPECT_EQ(c.paneBarKey(0), code);
  EXPECT_NE(c.paneBarKey(1), console);
  c.cancelDock();
}

TEST_F(DockTest, DropsOnItselfOutsideOrCancelledChangeNothing) {
  Chrome& c = threePanes();
  const std::string before = shape(c.layout_.root);
  EXPECT_EQ(dropAt(c, 1, midX(c.slots[1]), midY(c.slots[1])), "");
  // The toolbar ends at 44, so y 20 is outside the panes' area and no zone applies.
  EXPECT_EQ(dropAt(c, 1, 600, 20), "") << "the toolbar";
  EXPECT_EQ(shape(c.layout_.root), before);
  EXPECT_EQ(drain(c), std::vector<std::string>{});

  EXPECT_EQ(dropAt(c, 1, midX(c.slots[0]), midY(c.slots[0]), false), "Swap with Code");
  auto dockLayers = [&] {
    const TVUFrame* f = tvu_chrome_top_frame(handle(c));
    uint32_t n = 0;
    // Counts the overlay layers with id 1002 in a newly fetched top frame; no frame counts as
    // none.
    for (uint32_t i = 0; f && i < f->layer_count; ++i) n += f->layers[i].id == 1002u ? 1 : 0;
    return n;
  };
  EXPECT_EQ(dockLayers(), 1u) << "the preview is drawn into the overlay";
  TVUEvent cancel{};
  // Leaving the window with the drag drops it, although the pointer was over a valid target a
  // moment before.
  cancel.kind = TVU_EVENT_DRAG_OUT;
  cancel.x = 300;
  cancel.y = 300;
  tvu_chrome_handle_event(handle(c), &cancel);
  EXPECT_EQ(c.dockSlot, -1);
  EXPECT_EQ(dockLayers(), 0u);
  // The release that follows a cancelled drag must not dock anything, even over a pane.
  pointer(c, TVU_EVENT_RELEASE, midX(c.slots[0]), midY(c.slots[0]));
  EXPECT_EQ(shape(c.layout_.root), before);

  // Escape ends a started drag the same way.
  dropAt(c, 1, midX(c.slots[0]), midY(c.slots[0]), false);
  key(c, TVU_KEY_ESCAPE);
  EXPECT_EQ(c.dockSlot, -1);
}

TEST_F(DockTest, ABarPressWithoutMovementStaysAClick) {
  Chrome& c = threePanes();
  const Target* kind = nullptr;
  for (uint32_t i = 0; i < c.targets.count; ++i) {
    const Target& t = c.targets.targets[i];
    // Finds the kind button on the second slot's bar by its group and part, so the test does not
    // depend on where the button lies.
    if (t.layer == kGroupPaneBase + 1 && t.data[0] == kPartKind) kind = &t;
  }
  ASSERT_NE(kind, nullptr);
  const float x = (kind->x0 + kind->x1) / 2, y = (kind->y0 + kind->y1) / 2;
  const std::string before = shape(c.layout_.root);
  EXPECT_TRUE(pointer(c, TVU_EVENT_PRESS, x, y));
  // The press arms docking for slot 1 even on a button. Moving by 2 points does not start the
  // drag, and so the release still counts as a click on the button.
  EXPECT_EQ(c.dockSlot, 1);
  pointer(c, TVU_EVENT_DRAG, x + 2, y + 2);
  EXPECT_EQ(c.dockStarted, 0);
  pointer(c, TVU_EVENT_RELEASE, x + 2, y + 2);
  EXPECT_EQ(shape(c.layout_.root), before);
  EXPECT_TRUE(c.picker.open) << "the kind button took its click";
}

TEST_F(DockTest, TouchStartsByLongPressAndOnePaneNeverDrags) {
  Chrome& c = threePanes();
  const auto [bx, by] = barPoint(c, 2);
  pointer(c, TVU_EVENT_PRESS, bx, by, 1, TVU_POINTER_TOUCH);
  // A movement this long would start a drag with the mouse.
  pointer(c, TVU_EVENT_DRAG, bx - 300, by + 100, 0, TVU_POINTER_TOUCH);
  EXPECT_EQ(c.dockStarted, 0) << "a touch moving from the bar does not drag the pane";
  pointer(c, TVU_EVENT_RELEASE, bx - 300, by + 100, 0, TVU_POINTER_TOUCH);

  EXPECT_TRUE(pointer(c, TVU_EVENT_UNSENT_POINTER, bx, by, 0, TVU_POINTER_TOUCH));  // a long press
  EXPECT_EQ(c.dockStarted, 1);
  // After the long press the finger's movement drives the drag, and the drop swaps just as it does
  // with a mouse.
  EXPECT_TRUE(pointer(c, TVU_EVENT_DRAG, midX(c.slots[0]), midY(c.slots[0]), 0, TVU_POINTER_TOUCH));
  EXPECT_TRUE(pointer(c, TVU_EVENT_RELEASE, midX(c.slots[0]), midY(c.slots[0]), 0, TVU_POINTER_TOUCH));
  laidOut(c);
  EXPECT_EQ(shape(c.layout_.root), "((3|2)|1)");

  Chrome& one = newChrome(1280, 800);
  ASSERT_TRUE(setLayout(one, panesJson({{kPaneCode, {}}})));
  laidOut(one);
  const auto [ox, oy] = barPoint(one, 0);
  pointer(one, TVU_EVENT_PRESS, ox, oy);
  pointer(one, TVU_EVENT_DRAG, ox + 200, oy + 200);
  EXPECT_EQ(one.dockStarted, 0);
  // The event may be handled or not; what matters is that no drag starts from it, as a single pane
  // has nowhere to dock.
  EXPECT_FALSE(pointer(one, TVU_EVENT_UNSENT_POINTER, ox, oy, 0, TVU_POINTER_TOUCH) && one.dockStarted);
}

}  // namespace
}  // namespace tvu::testing
