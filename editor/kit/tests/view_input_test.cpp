// The View's input: mouse presses and hovering, touch taps and pans, keyboard
// focus and keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/kit/tests/view_test_view.h"

namespace tvu {
namespace {

using testing::TestView;

// Only a press carries a click count. Tests of the mouse leave the time at 0, while touch tests
// pass times because momentum depends on them.
TVUEvent pointerEvent(uint32_t kind, float x, float y, uint32_t pointer = TVU_POINTER_MOUSE, double time = 0) {
  TVUEvent ev{};
  ev.kind = kind;
  ev.x = x;
  ev.y = y;
  ev.pointer = pointer;
  ev.time = time;
  ev.clicks = kind == TVU_EVENT_PRESS ? 1 : 0;
  return ev;
}

TVUEvent keyEvent(uint32_t key, uint32_t modifiers = 0) {
  TVUEvent ev{};
  ev.kind = TVU_EVENT_KEY_DOWN;
  ev.key = key;
  ev.modifiers = modifiers;
  return ev;
}

using Activations = std::vector<std::pair<uint32_t, uint32_t>>;

TEST(ViewInput, MousePressReleaseHoverAndCursor) {
  TestView v;
  v.buildFrame(1);
  const uint32_t run = v.target("toolbar.run").id;

  // The run button covers x 10 to 90 and y 5 to 35, so both this point and the release at 52, 21
  // are inside it.
  EXPECT_TRUE(v.handleEvent(pointerEvent(TVU_EVENT_PRESS, 50, 20)));
  EXPECT_TRUE(v.stateOf(v.target("toolbar.run")).pressed);
  EXPECT_TRUE(v.handleEvent(pointerEvent(TVU_EVENT_RELEASE, 52, 21)));
  EXPECT_EQ(v.activations, (Activations{{run, 1}}));
  EXPECT_EQ(v.hoveredId, run);

  v.handleEvent(pointerEvent(TVU_EVENT_PRESS, 50, 20));  // released elsewhere
  // x 300 lies in the name field. Leaving the pressed button takes its pressed look away, and the
  // release there activates neither target.
  v.handleEvent(pointerEvent(TVU_EVENT_DRAG, 300, 20));
  EXPECT_FALSE(v.stateOf(v.target("toolbar.run")).pressed);
  v.handleEvent(pointerEvent(TVU_EVENT_RELEASE, 300, 20));
  v.handleEvent(pointerEvent(TVU_EVENT_PRESS, 50, 20));  // dragged out of the view
  // The point is still inside the button, so it is the kind of event that drops the press. The
  // release after it finds nothing pressed and is not handled.
  EXPECT_TRUE(v.handleEvent(pointerEvent(TVU_EVENT_DRAG_OUT, 50, 20)));
  EXPECT_EQ(v.pressedId, 0u);
  EXPECT_FALSE(v.handleEvent(pointerEvent(TVU_EVENT_RELEASE, 50, 20)));
  // The disabled button takes the press, so it counts as handled, but nothing becomes pressed and
  // the release goes unhandled.
  EXPECT_TRUE(v.handleEvent(pointerEvent(TVU_EVENT_PRESS, 140, 20)));  // disabled: swallowed
  EXPECT_EQ(v.pressedId, 0u);
  EXPECT_FALSE(v.handleEvent(pointerEvent(TVU_EVENT_RELEASE, 140, 20)));
  EXPECT_EQ(v.activations.size(), 1u);

  struct Hover {
    float x, y;
    uint32_t cursor;
    bool hit;
  };
  // The points are, in order, in the name field, on the run button, in the gap between the buttons
  // from 90 to 100, and on row 1. In the gap only the toolbar group lies under the pointer, and as
  // it has no actions it is not a hit.
  const Hover hovers[] = {{300, 20, TVU_CURSOR_TEXT, true},
                          {50, 20, TVU_CURSOR_POINTING_HAND, true},
                          {95, 20, TVU_CURSOR_ARROW, false},
                          {50, 100, TVU_CURSOR_POINTING_HAND, true}};
  for (const Hover& h : hovers) {
    EXPECT_EQ(v.handleEvent(pointerEvent(TVU_EVENT_MOVE, h.x, h.y)), h.hit) << h.x;
    EXPECT_EQ(v.buildFrame(2)->cursor, h.cursor) << h.x;
  }
  EXPECT_EQ(v.hoveredId, v.target("list.row.1").id);
  // The pointer rests at y 100. Scrolled by 40 it is over content y 140, inside row 2 (120 to
  // 160), and the hover follows without a move event.
  v.setScroll(40);  // the content moves under the resting pointer
  EXPECT_EQ(v.hoveredId, v.target("list.row.2").id);
  v.handleEvent(pointerEvent(TVU_EVENT_EXIT, 0, 0));
  EXPECT_EQ(v.hoveredId, 0u);
  EXPECT_EQ(v.buildFrame(3)->cursor, uint32_t{TVU_CURSOR_ARROW});
}

TEST(ViewInput, TouchTapsWaitForTheRelease) {
  struct Tap {
    const char* what;
    float dragX, dragY;  // 0: no drag
    float releaseX, releaseY;
    bool taps;
  };
  // Every press is at 50, 100 in row 1, which covers 80 to 120. The drag to 55, 105 is about 7
  // points long and the release at 57, 106 about 9 away. The two last releases stand on either
  // side of 130, the row's bottom widened by 10.
  const Tap taps[] = {
      {"still", 0, 0, 52, 102, true},
      {"moved under 10", 55, 105, 57, 106, true},
      {"outside the circle, inside the widened row", 0, 0, 50, 129, true},
      {"beyond the widened row", 0, 0, 50, 131, false},
  };
  for (const Tap& t : taps) {
    TestView v;
    v.buildFrame(1);
    EXPECT_TRUE(v.handleEvent(pointerEvent(TVU_EVENT_PRESS, 50, 100, TVU_POINTER_TOUCH, 1.0)));
    // The row already looks pressed, but nothing is activated until the finger lifts, since the
    // touch may still turn into a pan.
    EXPECT_TRUE(v.activations.empty()) << t.what;
    EXPECT_TRUE(v.stateOf(v.target("list.row.1")).pressed) << t.what;
    if (t.dragX) {
      EXPECT_TRUE(v.handleEvent(pointerEvent(TVU_EVENT_DRAG, t.dragX, t.dragY, TVU_POINTER_TOUCH, 1.05)));
    }
    EXPECT_TRUE(v.handleEvent(pointerEvent(TVU_EVENT_RELEASE, t.releaseX, t.releaseY, TVU_POINTER_TOUCH, 1.1)));
    const Activations expected = t.taps ? Activations{{v.target("list.row.1").id, 1}} : Activations{};
    EXPECT_EQ(v.activations, expected) << t.what;
    EXPECT_EQ(v.hoveredId, 0u) << t.what;  // a finger hovers nothing
    EXPECT_EQ(v.scrollY, 0) << t.what;
  }
}

TEST(ViewInput, UnsentPointerKindCancelsAHeldTapUnlessItIsHeldThrough) {
  for (const uint8_t hold : {0, 1}) {
    TestView v;
    v.buildFrame(1);
    const TVUEvent press = pointerEvent(TVU_EVENT_PRESS, 50, 100, TVU_POINTER_TOUCH, 1.0);
    v.handleEvent(press);
    const float rect[4] = {0, 80, 400, 120};
    // Handling the press has already set up a tap of its own. It is cleared so that deferTap() can
    // start one with the hold value under test.
    v.tapPending = 0;
    EXPECT_TRUE(v.deferTap(press, rect, hold));
    // Without hold the event cancels the tap and is not handled; with hold it is handled and the
    // later release still activates the row.
    EXPECT_EQ(v.handleEvent(pointerEvent(TVU_EVENT_UNSENT_POINTER, 50, 100, TVU_POINTER_TOUCH, 1.05)), hold == 1);
    v.handleEvent(pointerEvent(TVU_EVENT_RELEASE, 50, 100, TVU_POINTER_TOUCH, 1.1));
    EXPECT_EQ(v.activations.size(), hold ? 1u : 0u) << int{hold};
  }
}

TEST(ViewInput, GeometricReadingOrder) {
  // The window root reads by rows: top to bottom, then left to right within
  // 12 points of a row's first centre; leading targets still come first.
  TestView v;
  v.geometricOrder = 1;
  v.lay = [](TestView& t) {
    // The first row starts with a, whose centre is at 15. b at 26 is 11 away and joins that row,
    // where it comes first because its left edge is 100 against 200. c has its centre at 65 and
    // starts a new row.
    t.fixed(-1, kRoleButton, "b", "B", 100, 12, 150, 40, kActionPress);  // centre 26: same row as a
    t.fixed(-1, kRoleButton, "c", "C", 0, 50, 50, 80, kActionPress);
    t.fixed(-1, kRoleButton, "a", "A", 200, 0, 250, 30, kActionPress);   // centre 15
    const int32_t lead = t.fixed(-1, kRoleButton, "lead", "Lead", 0, 200, 50, 230, kActionPress);
    t.targets.targets[lead].leading = 1;
  };
  v.buildFrame(1);
  Array<int32_t> order;
  // This array needs explicit init and destroy calls. It receives indices into the targets, so the
  // names are copied out before it is destroyed.
  order.init(nullptr);
  v.readingOrder(&order);
  std::vector<std::string> names;
  for (uint32_t i = 0; i < order.count; ++i) names.push_back(v.targets.text(v.targets.targets[order[i]].name));
  order.destroy();
  EXPECT_EQ(names, (std::vector<std::string>{"lead", "b", "a", "c"}));
}

TEST(ViewInput, TouchPanScrollsWithMomentumAndAPressCatchesIt) {
  TestView v;
  v.buildFrame(1);
  v.handleEvent(pointerEvent(TVU_EVENT_PRESS, 50, 200, TVU_POINTER_TOUCH, 1.0));
  // The whole 50 points since the press are scrolled at once, and the row under the finger is
  // released because the touch is now a pan.
  v.handleEvent(pointerEvent(TVU_EVENT_DRAG, 50, 150, TVU_POINTER_TOUCH, 1.01));  // 50 up: a pan
  EXPECT_EQ(v.scrollY, 50);
  EXPECT_EQ(v.pressedId, 0u);
  v.handleEvent(pointerEvent(TVU_EVENT_DRAG, 50, 120, TVU_POINTER_TOUCH, 1.02));
  EXPECT_EQ(v.scrollY, 80);
  // The release moved 20 points further than the last drag, and that distance is scrolled too.
  v.handleEvent(pointerEvent(TVU_EVENT_RELEASE, 50, 100, TVU_POINTER_TOUCH, 1.03));
  EXPECT_EQ(v.scrollY, 100);
  EXPECT_TRUE(v.activations.empty());
  ASSERT_TRUE(v.scrolling());  // the release velocity carries on
  EXPECT_TRUE(v.needsFrame());
  // Momentum advances when a frame is built: 0.02 after the release the list has already moved
  // beyond 100.
  v.buildFrame(1.05);
  const float moved = v.scrollY;
  EXPECT_GT(moved, 100);

  // A press on the moving list only stops it.
  EXPECT_TRUE(v.handleEvent(pointerEvent(TVU_EVENT_PRESS, 50, 100, TVU_POINTER_TOUCH, 1.06)));
  EXPECT_FALSE(v.scrolling());
  EXPECT_EQ(v.pressedId, 0u);
  v.handleEvent(pointerEvent(TVU_EVENT_RELEASE, 50, 100, TVU_POINTER_TOUCH, 1.1));
  v.buildFrame(1.2);
  EXPECT_EQ(v.scrollY, moved);
  EXPECT_TRUE(v.activations.empty());
}

TEST(ViewInput, KeyboardFocusAndKeys) {
  TestView v;
  v.buildFrame(1);
  const uint32_t run = v.target("toolbar.run").id;
  const uint32_t last = v.target("list.row.19").id;

  // With no focus there is nothing for Escape to clear or for Return to activate, so both are left
  // unhandled.
  EXPECT_FALSE(v.handleEvent(keyEvent(TVU_KEY_ESCAPE)));
  EXPECT_FALSE(v.handleEvent(keyEvent(TVU_KEY_RETURN)));
  EXPECT_TRUE(v.handleEvent(keyEvent(TVU_KEY_TAB)));
  EXPECT_EQ(v.focusId, run);
  EXPECT_TRUE(v.handleEvent(keyEvent(TVU_KEY_TAB)));
  EXPECT_EQ(v.focusId, v.target("toolbar.name").id);  // the disabled button is skipped
  // The first step goes back from the field to the run button, the second passes the start and
  // lands on the last row.
  EXPECT_TRUE(v.handleEvent(keyEvent(TVU_KEY_TAB, TVU_MOD_SHIFT)));
  EXPECT_TRUE(v.handleEvent(keyEvent(TVU_KEY_TAB, TVU_MOD_SHIFT)));
  EXPECT_EQ(v.focusId, last);  // wrapped backwards
  // Row 19 ends at 840. Leaving 8 points below it would need a scroll of 548, but the limit is 840
  // - 300 = 540.
  EXPECT_EQ(v.scrollY, 540);   // as far as the content goes
  EXPECT_TRUE(v.handleEvent(keyEvent(TVU_KEY_TAB)));
  EXPECT_EQ(v.focusId, run);  // and forwards

  v.focusId = 0;
  v.setScroll(0);
  // With nothing focused, going backwards starts from the end.
  EXPECT_TRUE(v.handleEvent(keyEvent(TVU_KEY_TAB, TVU_MOD_SHIFT)));
  EXPECT_EQ(v.focusId, last);
  v.focusId = v.target("list.row.8").id;
  v.setScroll(0);
  v.handleEvent(keyEvent(TVU_KEY_TAB));
  EXPECT_EQ(v.focusId, v.target("list.row.9").id);
  // Row 9 ends at 40 + 10 * 40 = 440, which gives a scroll of 148.
  EXPECT_EQ(v.scrollY, 440 + 8 - 300);  // its bottom 8 points inside the view
  // Row 8 is in view at this scroll; this step only moves the focus back, so that the next one
  // goes to row 7.
  v.handleEvent(keyEvent(TVU_KEY_TAB, TVU_MOD_SHIFT));
  v.setScroll(400);
  v.handleEvent(keyEvent(TVU_KEY_TAB, TVU_MOD_SHIFT));
  EXPECT_EQ(v.scrollY, 320 - 8);  // row 7 above the fold: its top 8 points inside

  v.focusId = run;
  EXPECT_TRUE(v.handleEvent(keyEvent(TVU_KEY_RETURN)));
  EXPECT_TRUE(v.handleEvent(keyEvent(TVU_KEY_SPACE)));
  EXPECT_EQ(v.activations, (Activations{{run, 1}, {run, 1}}));
  v.focusId = v.target("toolbar.stop").id;
  // Focus was put on the disabled button directly, as Tab would skip it. The key is still
  // consumed, so the count of activations stays at 2.
  EXPECT_TRUE(v.handleEvent(keyEvent(TVU_KEY_RETURN)));  // answered, not activated
  EXPECT_EQ(v.activations.size(), 2u);
  EXPECT_FALSE(v.handleEvent(keyEvent(TVU_KEY_LEFT)));
  // Unlike at the start there is a focus to clear, so Escape is handled this time.
  EXPECT_TRUE(v.handleEvent(keyEvent(TVU_KEY_ESCAPE)));
  EXPECT_EQ(v.focusId, 0u);
}

}  // namespace
}  // namespace tvu
