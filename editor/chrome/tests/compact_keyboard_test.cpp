// The compact arrangement (its thresholds, tabs, tray heights, handle drags and
// taps, the preview above a running game's code) with the window's own
// keyboard stops, and the on-screen keyboard: the room left, folding, the
// focused-only mode and the live peek of the game.
#include <cmath>

#include "editor/chrome/tests/bar_fixture.h"

namespace tvu::testing {
namespace {

// Tests here build one window through tablet(), which settles layout and empties the action queue,
// and then read the window's own rectangles and fields. A rectangle holds left, top, right and
// bottom in that order, so [3] - [1] is a height. Any change of size, mode or keyboard needs
// laidOut() before its rectangles are read again.
class CompactTest : public BarTest {
 protected:
  // An iPad window used by touch, 800 x 1000, holding the panes given.
  Chrome& tablet(const std::vector<std::pair<uint32_t, std::vector<std::string>>>& panes, float h = 1000) {
    Chrome& c = newChrome(800, h);
    // Platform and touch are set before the layout is given, so the first laidOut() already
    // arranges the window as a touched tablet.
    tvu_chrome_set_platform(handle(c), kPlatformIpad);
    tvu_chrome_set_touch(handle(c), 1);
    EXPECT_TRUE(setLayout(c, panesJson(panes)));
    laidOut(c);
    // Throws away the actions that the setup itself queued.
    drain(c);
    return c;
  }
  static bool pointer(Chrome& c, uint32_t kind, float x, float y) {
    TVUEvent e{};
    e.kind = kind;
    e.x = x;
    e.y = y;
    // A press counts as one click; drags and releases carry zero. The result is whether the window
    // handled the event.
    e.clicks = kind == TVU_EVENT_PRESS ? 1 : 0;
    e.pointer = TVU_POINTER_TOUCH;
    return tvu_chrome_handle_event(handle(c), &e) != 0;
  }
  static float trayHeight(Chrome& c) { return c.trayRect[3] - c.trayRect[1]; }
};

TEST_F(CompactTest, AWebWindowTurnsCompactBelow900AndBackFrom924) {
  Chrome& c = newChrome(1000, 800);
  tvu_chrome_set_platform(handle(c), kPlatformWeb);
  // One window walks through the widths in this order, because the outcome depends on the state
  // before it. 910 stays wide when coming from 1000, yet 920 stays compact when coming from 899.
  // Between 900 and 924 the window keeps whatever arrangement it had, so a resize around one width
  // does not flip it back and forth.
  const std::pair<float, bool> steps[] = {{1000, false}, {910, false}, {899, true}, {920, true}, {924, false}};
  for (const auto& [w, compact] : steps) {
    tvu_chrome_set_size(handle(c), w, 800);
    laidOut(c);
    EXPECT_EQ(c.compact != 0, compact) << w;
  }
}

TEST_F(CompactTest, TabsNameEachPaneAndNumberRepeatedKinds) {
  Chrome& c = tablet({{kPaneSprite, {}}, {kPaneCode, {}}, {kPaneSprite, {}}});
  ASSERT_TRUE(c.compact);
  EXPECT_EQ(label(c, "compact.tab.1"), "Sprite");
  EXPECT_EQ(label(c, "compact.tab.2"), "Code");
  EXPECT_EQ(label(c, "compact.tab.3"), "Sprite 2");
  // The checked flag marks the chosen pane's tab; the other tabs carry the toggle flag alone.
  EXPECT_EQ(find(c, "compact.tab.1")->flags, uint32_t{kTargetChecked | kTargetTogglePresses});
  EXPECT_EQ(find(c, "compact.tab.2")->flags, uint32_t{kTargetTogglePresses});
  // Only the chosen pane is placed, below the strip.
  EXPECT_TRUE(c.slots[0].placed);
  EXPECT_FALSE(c.slots[1].placed);
  // The pane's bar starts exactly where the tab strip ends, with no gap.
  EXPECT_EQ(c.slots[0].bar[1], c.tabsRect[3]);

  EXPECT_TRUE(press(c, "compact.tab.2"));
  laidOut(c);
  // compactPane and the layout's focus hold pane ids, while slots are counted from 0: pane 2 is
  // slots[1]. Pressing a tab has to move both the shown pane and the focus, or keys would go to a
  // pane that is not placed.
  EXPECT_EQ(c.compactPane, 2u);
  EXPECT_EQ(c.layout_.focused, 2u);
  EXPECT_TRUE(c.slots[1].placed);
  EXPECT_FALSE(c.slots[0].placed);

  // A layout holds at most 16 panes, and each of them gets its tab.
  Chrome& many = newChrome(800, 1000);
  tvu_chrome_set_platform(handle(many), kPlatformIpad);
  // Seventeen panes are refused as a whole rather than cut down to sixteen; the next call then
  // succeeds on the same window.
  EXPECT_FALSE(setLayout(many, stackedJson(kPaneFiles, 17)));
  ASSERT_TRUE(setLayout(many, stackedJson(kPaneFiles, 16)));
  laidOut(many);
  ASSERT_EQ(many.slots.count, 16u);
  EXPECT_EQ(label(many, "compact.tab.16"), "Files 16");
}

TEST_F(CompactTest, TheTrayTakesItsModesHeightOrWhatRoomIsLeft) {
  Chrome& c = tablet({{kPaneSprite, {"hero.png"}}});
  EXPECT_EQ(c.trayMode, 1u);
  // In a window 1000 high, mode 1 puts the tray from 640 to 1000, flush with the bottom edge.
  EXPECT_EQ(trayHeight(c), 360);
  EXPECT_EQ(c.trayRect[3], 1000);
  EXPECT_EQ(c.slots[0].view->tray.shown, 1);
  // The view gets the tray's top in its own coordinates, so the top of the pane's content is
  // subtracted from the window position.
  EXPECT_EQ(c.slots[0].view->tray.top, c.trayRect[1] - c.slots[0].content[1]);

  TVUChromeTray t{};
  ASSERT_EQ(tvu_chrome_tray(handle(c), &t), 1);
  EXPECT_EQ(t.pane, 1u);
  EXPECT_EQ(t.size, 1u);
  // The tray's first 50 points belong to the handle row, and the host is given what lies below it:
  // y is 640 + 50 = 690 and the height 360 - 50 = 310.
  EXPECT_EQ(t.y, c.trayRect[1] + 50);
  EXPECT_EQ(t.height, 310);
  EXPECT_STREQ(t.title, "Tools");

  tvu_chrome_set_size(handle(c), 800, 300);
  laidOut(c);
  // At a window height of 300 the tray shrinks to its handle row. It still exists for the host, so
  // the call returns 1, but the area below the row is 50 - 50 = 0 high.
  EXPECT_EQ(trayHeight(c), 50) << "less room than 50 is left";
  ASSERT_EQ(tvu_chrome_tray(handle(c), &t), 1);
  EXPECT_EQ(t.height, 0);
}

TEST_F(CompactTest, DraggingTheHandleChoosesAModeAndATapSwitchesIt) {
  Chrome& c = tablet({{kPaneSprite, {"hero.png"}}});
  const Target* handleTarget = find(c, "tray.handle");
  ASSERT_NE(handleTarget, nullptr);
  EXPECT_EQ(label(c, "tray.handle"), "Full Tray");
  // Left of the tools, on the handle row itself.
  const float x = c.trayRect[0] + 4, y = c.trayRect[1] + 5;
  // Presses at the handle, moves 3 points, which is too little to count as a drag, then moves to
  // the target and lets go. The layout runs before the release as well as after it, so the release
  // meets a tray already at its dragged height.
  auto drag = [&](float to) {
    pointer(c, TVU_EVENT_PRESS, x, y);
    pointer(c, TVU_EVENT_DRAG, x, y - 3);
    EXPECT_EQ(c.trayUserHeight, 0) << "under 6 points nothing moves";
    pointer(c, TVU_EVENT_DRAG, x, to);
    laidOut(c);
    pointer(c, TVU_EVENT_RELEASE, x, to);
    laidOut(c);
  };
  // The tray's top goes from 640 up to 440, which makes it 360 + 200 = 560 high, and the release
  // settles on mode 2.
  drag(y - 200);
  EXPECT_EQ(c.trayMode, 2u) << "dragged by a finger";
  EXPECT_EQ(trayHeight(c), 560);
  // The handle moved with the tray, so its position is read again: 440 + 5 = 445. The old y would
  // now lie inside the tray's content.
  const float y2 = c.trayRect[1] + 5;
  pointer(c, TVU_EVENT_PRESS, x, y2);
  pointer(c, TVU_EVENT_DRAG, x, y2 + 100);
  laidOut(c);
  EXPECT_EQ(trayHeight(c), 460) << "the tray follows the handle";
  // 260 points down from a height of 560 leaves 300. Letting go there picks the closed mode, and
  // the tray drops to its 50 point handle row instead of staying at 300.
  pointer(c, TVU_EVENT_DRAG, x, y2 + 260);
  pointer(c, TVU_EVENT_RELEASE, x, y2 + 260);
  laidOut(c);
  EXPECT_EQ(c.trayMode, 0u) << "released at 300";
  EXPECT_EQ(trayHeight(c), 50);

  // A press and release at one point with no drag between them is a tap. The top is read afresh
  // because the closed tray now starts at 950.
  pointer(c, TVU_EVENT_PRESS, x, c.trayRect[1] + 5);
  pointer(c, TVU_EVENT_RELEASE, x, c.trayRect[1] + 5);
  laidOut(c);
  EXPECT_EQ(c.trayMode, 1u) << "a finger's tap on the handle";
  // Closes the tray again, so that the taps below start from mode 0.
  EXPECT_TRUE(press(c, "tray.more"));
  laidOut(c);
  // Taps: 0 -> 1 -> 2 -> 1.
  const uint32_t taps[] = {1, 2, 1};
  // Once open, the tray alternates between modes 1 and 2 on taps; tapping the handle does not lead
  // back to 0. Closing takes the close button or a drag down.
  for (uint32_t want : taps) {
    EXPECT_TRUE(press(c, "tray.handle"));
    laidOut(c);
    EXPECT_EQ(c.trayMode, want);
  }
  // A tool is chosen and opens a closed tray; the close button closes it.
  EXPECT_TRUE(press(c, "tray.more"));
  laidOut(c);
  EXPECT_EQ(c.trayMode, 0u);
  // A tool pressed while the tray is closed does two things at once: it selects the tool and opens
  // the tray in mode 1. The view learns of the choice through the first of its tray words.
  EXPECT_TRUE(press(c, "tray.tool.2"));
  laidOut(c);
  EXPECT_EQ(c.trayMode, 1u);
  EXPECT_EQ(c.trayTool, 2u);
  EXPECT_EQ(c.slots[0].view->tray.words[0], 2u);
}

TEST_F(CompactTest, TheCodeTrayHidesForTheKeyboardAndTheRunningGameShowsAbove) {
  Chrome& c = tablet({{kPaneCode, {}}, {kPanePreview, {}}});
  TVUChromeTray t{};
  EXPECT_EQ(tvu_chrome_tray(handle(c), &t), 1);
  tvu_chrome_set_keyboard(handle(c), 1, 300);
  laidOut(c);
  EXPECT_EQ(tvu_chrome_tray(handle(c), &t), 0);
  // t still holds what the earlier, successful call wrote, so a pane of 0 shows that a call
  // returning 0 also clears the result.
  EXPECT_EQ(t.pane, 0u);
  EXPECT_EQ(find(c, "tray.handle"), nullptr);
  tvu_chrome_set_keyboard(handle(c), 0, 0);
  laidOut(c);

  // The run state is set directly on the session, so no real game is needed for this layout.
  c.session.runState = kRunRunning;
  laidOut(c);
  const PaneSlot& preview = c.slots[1];
  const PaneSlot& code = c.slots[0];
  ASSERT_TRUE(preview.placed);
  const float strip = c.tabsRect[3];
  EXPECT_EQ(preview.bar[1], strip);
  // The preview takes 0.4 of the room between the tab strip and the tray, rounded to whole points:
  // a room of 500 would give it 200. One point is left for the line before the code's bar begins.
  EXPECT_EQ(preview.content[3], strip + std::round(0.4f * (c.trayRect[1] - strip)));
  EXPECT_EQ(code.bar[1], preview.content[3] + 1);
}

TEST_F(CompactTest, AModalOfThePanesViewHidesTheTrayFromTheNextFrame) {
  Chrome& c = tablet({{kPaneSprite, {"hero.png"}}});
  // A frame here is the window's own frame followed by fetching the top frame, in the order a host
  // would call them.
  auto frame = [&] {
    tvu_chrome_frame(handle(c), 0);
    tvu_chrome_top_frame(handle(c));
  };
  frame();
  // The starting point has to be a window at rest; otherwise the frame wanted further down could
  // not be put down to the menu.
  EXPECT_FALSE(c.wantsFrame());
  View& pane = *c.slots[0].view;
  // The menu is added straight to the pane view's targets and then flagged as modal, using the
  // index that add() returns.
  const int32_t menu = pane.targets.add(-1, kRoleMenu, "menu", "Menu", 10, 10, 200, 200, 0);
  pane.targets.targets[menu].flags |= kTargetModal;
  // Nothing laid the window out since the menu opened; its own frames notice.
  EXPECT_TRUE(c.wantsFrame());
  frame();
  frame();
  TVUChromeTray t{};
  EXPECT_EQ(c.trayIsHidden, 1);
  EXPECT_EQ(find(c, "tray.handle"), nullptr);
  EXPECT_EQ(tvu_chrome_tray(handle(c), &t), 0);
  // Once the tray is hidden the window is at rest again. A window that kept asking for frames
  // while the menu stayed open would redraw without end.
  EXPECT_FALSE(c.wantsFrame());

  pane.targets.clear();
  // With the modal target gone, the stored trayIsHidden no longer matches the view, and that
  // difference is enough to ask for a frame.
  EXPECT_TRUE(c.wantsFrame());
  frame();
  frame();
  EXPECT_EQ(c.trayIsHidden, 0);
  EXPECT_NE(find(c, "tray.handle"), nullptr);
  EXPECT_EQ(tvu_chrome_tray(handle(c), &t), 1);
}

TEST_F(CompactTest, CyclingStartsAtTheToolbarAndStopsAtTheLastStop) {
  Chrome& c = tablet({{kPaneSprite, {"hero.png"}}});
  // cycle(0) enters the window's stops at the first one, and cycle(1) goes forward.
  EXPECT_TRUE(c.cycle(0));
  EXPECT_EQ(c.chromeStop, 0);
  const Target* first = &c.targets.targets[c.targets.find(c.focusId)];
  EXPECT_EQ(first->layer, uint32_t{kGroupToolbar});
  // Walks forward until the last stop is reached or cycle() refuses. The last index is the slot
  // count plus 2, so with one pane it is 3. The second condition keeps the loop from running on if
  // a stop cannot be entered.
  while (c.chromeStop < static_cast<int32_t>(c.slots.count) + 2 && c.cycle(1)) {
  }
  ASSERT_EQ(c.chromeStop, static_cast<int32_t>(c.slots.count) + 2) << "the compact tabs and tray";
  const uint32_t focus = c.focusId;
  // At the last stop cycle() returns false and leaves the focus where it is instead of wrapping
  // round to the toolbar.
  EXPECT_FALSE(c.cycle(1));
  EXPECT_EQ(c.focusId, focus);
  EXPECT_EQ(tvu_chrome_access_cycle(handle(c), 1), 0);
  EXPECT_EQ(c.chromeKeys, 0) << "the call hands focus back to the panes";
}

class KeyboardTest : public BarTest {
 protected:
  // Code (1) above preview (2) above console (3), focused pane given.
  Chrome& stacked(uint32_t focused) {
    Chrome& c = newChrome(1280, 800);
    // The outer split puts the code above a second split, which holds the preview above the
    // console. Folding therefore has to work through a nested split, not just between two
    // siblings.
    const std::string json = "{\"version\":1,\"focused\":" + std::to_string(focused) +
                             ",\"root\":{\"split\":\"v\",\"ratio\":0.5,\"a\":{\"id\":1,\"pane\":\"code\",\"main\":true},"
                             "\"b\":{\"split\":\"v\",\"ratio\":0.5,\"a\":{\"id\":2,\"pane\":\"preview\"},"
                             "\"b\":{\"id\":3,\"pane\":\"console\"}}}}";
    EXPECT_TRUE(setLayout(c, json));
    laidOut(c);
    return c;
  }
};

TEST_F(KeyboardTest, TheViewsKeepTheRoomAboveTheKeyboard) {
  // Each row is window height, keyboard height and expected room. 800 - 700 would leave 100, so
  // the room is held at 200; a window of 150 cannot give 200 and keeps its 150; 800 - 300 leaves a
  // plain 500.
  const float cases[][3] = {{800, 700, 200}, {150, 700, 150}, {800, 300, 500}};
  for (const auto& k : cases) {
    Chrome& c = newChrome(1280, k[0]);
    tvu_chrome_set_keyboard(handle(c), 1, k[1]);
    EXPECT_EQ(c.height, k[2]) << k[0];
    EXPECT_EQ(c.top->height, k[2]);
    tvu_chrome_set_keyboard(handle(c), 0, k[1]);
    EXPECT_EQ(c.keyboardShown, 0);
  }
}

TEST_F(KeyboardTest, FoldModeKeepsTheTypedPaneOpenAndFoldsTheRest) {
  Chrome& c = stacked(1);
  tvu_chrome_set_keyboard(handle(c), 1, 300);
  laidOut(c);
  ASSERT_EQ(c.height, 500);
  const PaneSlot &code = c.slots[0], &preview = c.slots[1], &console = c.slots[2];
  EXPECT_FALSE(code.folded);
  EXPECT_TRUE(preview.folded);
  EXPECT_TRUE(console.folded);
  // Reading upwards from 500 with 32 point bars and one point lines: the console's bar is 468 to
  // 500, the preview's 435 to 467, and the code's content ends at 434.
  EXPECT_EQ(console.bar[3], 500);
  EXPECT_EQ(console.bar[3] - console.bar[1], 32);
  EXPECT_EQ(preview.bar[3] + 1, console.bar[1]);
  EXPECT_EQ(code.content[3] + 1, preview.bar[1]);
  EXPECT_EQ(preview.content[3] - preview.content[1], 0);
  // The dividers stay in the list while panes are folded, but they are fixed, because dragging one
  // would change a ratio that the folded layout is not using.
  ASSERT_EQ(c.dividers.count, 2u);
  for (uint32_t i = 0; i < 2; ++i) EXPECT_TRUE(c.dividers[i].fixed) << i;
  EXPECT_EQ(find(c, "divider.1.1"), nullptr) << "fixed dividers are not sliders";

  // Hiding the keyboard restores the split.
  tvu_chrome_set_keyboard(handle(c), 0, 300);
  laidOut(c);
  EXPECT_EQ(c.height, 800);
  EXPECT_FALSE(c.slots[1].folded);
  EXPECT_FALSE(c.dividers[0].fixed);
}

TEST_F(KeyboardTest, AFocusedPaneBelowFoldsThePanesAboveToTheTop) {
  Chrome& c = stacked(3);
  tvu_chrome_set_keyboard(handle(c), 1, 300);
  laidOut(c);
  EXPECT_TRUE(c.slots[0].folded);
  EXPECT_TRUE(c.slots[1].folded);
  EXPECT_FALSE(c.slots[2].folded);
  // The folded bars now stack downwards from the top of the panes' area, one point apart, and the
  // focused console gets everything from there to the keyboard at 500.
  EXPECT_EQ(c.slots[0].bar[1], c.panesArea[1]);
  EXPECT_EQ(c.slots[1].bar[1], c.slots[0].bar[3] + 1);
  EXPECT_EQ(c.slots[2].bar[1], c.slots[1].bar[3] + 1);
  EXPECT_EQ(c.slots[2].content[3], 500);
}

TEST_F(KeyboardTest, ASideBySideSplitKeepsItsRatioAndFocusedModePlacesOnePane) {
  Chrome& c = newChrome(1280, 800);
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {}}, {kPaneFiles, {}}})));
  laidOut(c);
  // The line's position is kept from before the keyboard appears. The keyboard takes height and
  // not width, so side by side panes have no reason to fold and their divider stays where it was
  // and can still be dragged.
  const float line = c.dividers[0].line[0];
  tvu_chrome_set_keyboard(handle(c), 1, 300);
  laidOut(c);
  ASSERT_EQ(c.dividers.count, 1u);
  EXPECT_EQ(c.dividers[0].line[0], line);
  EXPECT_FALSE(c.dividers[0].fixed);
  EXPECT_NE(find(c, "divider.1.0"), nullptr);

  // Value 1 of this setting selects the focused-only mode. It is set before the next window is
  // built and laid out.
  prefs::set(prefs::kRowTouchKeyboardLayout, 1);
  Chrome& f = stacked(2);
  tvu_chrome_set_keyboard(handle(f), 1, 300);
  laidOut(f);
  EXPECT_FALSE(f.slots[0].placed);
  EXPECT_TRUE(f.slots[1].placed);
  EXPECT_FALSE(f.slots[2].placed);
  EXPECT_EQ(f.slots[1].content[3], 500);
  EXPECT_EQ(f.dividers.count, 0u);
}

// A code view whose caret lies on a chosen line.
class CaretView : public FakeView {
 public:
  // A negative caretY means the view offers no text input at all, which is how a test gets a pane
  // without a caret.
  const TVUTextInput* textInput() override { return caretY < 0 ? nullptr : &input; }
  // Shared by all views of this class and copied into input when a view is made. Setting it later
  // does not reach a view that already exists.
  static inline float caretY = -1;
  TVUTextInput input{};
};

class PeekTest : public KeyboardTest {
 protected:
  void SetUp() override {
    KeyboardTest::SetUp();
    // The static outlives a test, so a caret line left by an earlier one has to be cleared here.
    CaretView::caretY = -1;
    ChromeServices s = chromeServices();
    // The function captures nothing, so the static is how the caret's line reaches the views it
    // makes. Every pane kind gets a CaretView.
    s.makeView = [](uint32_t) -> View* {
      auto* v = new CaretView();
      v->input.focused = 1;
      v->input.caret_y = CaretView::caretY;
      v->input.caret_height = 16;
      return v;
    };
    setChromeServices(s);
    prefs::set(prefs::kRowTouchKeyboardLayout, 2);
  }
  // Code 600 x 500 points above a folded preview and console, with a running game.
  Chrome& peeking(TVUGame*& g) {
    Chrome& c = newChrome(600, 44 + 32 + 500 + 1 + 32 + 1 + 32 + 300);
    const std::string json =
        "{\"version\":1,\"focused\":1,\"root\":{\"split\":\"v\",\"ratio\":0.5,\"a\":{\"id\":1,\"pane\":\"code\","
        "\"main\":true},\"b\":{\"split\":\"v\",\"ratio\":0.5,\"a\":{\"id\":2,\"pane\":\"preview\"},"
        "\"b\":{\"id\":3,\"pane\":\"console\"}}}}";
    EXPECT_TRUE(setLayout(c, json));
    g = newGame();
    setText(g, "main.py", "x = 1\n");
    // The game is attached but not started; each test runs it when it wants the peek.
    tvu_chrome_set_game(handle(c), g);
    tvu_chrome_set_keyboard(handle(c), 1, 300);
    laidOut(c);
    return c;
  }
};

TEST_F(PeekTest, ARunningGameIsPeekedAtHalfScaleInTheCodesCorner) {
  TVUGame* g = nullptr;
  Chrome& c = peeking(g);
  const PaneSlot& code = c.slots[0];
  ASSERT_EQ(code.content[2] - code.content[0], 600);
  ASSERT_EQ(code.content[3] - code.content[1], 500);
  EXPECT_EQ(c.peekPane, 0u) << "no peek while stopped";

  tvu_game_run(g);
  ASSERT_EQ(tvu_game_state(g), 1);
  laidOut(c);
  EXPECT_EQ(c.peekPane, 2u);
  // At half scale a picture of 320 x 180 becomes the 160 x 90 checked below. It sits 12 points in
  // from the code's right and bottom edges.
  EXPECT_EQ(c.peekScale, 0.5f);
  EXPECT_EQ(c.peek[2] - c.peek[0], 160);
  EXPECT_EQ(c.peek[3] - c.peek[1], 90);
  EXPECT_EQ(c.peek[2], code.content[2] - 12);
  EXPECT_EQ(c.peek[3], code.content[3] - 12);
  EXPECT_TRUE(c.peekLive());
  EXPECT_TRUE(tvu_chrome_needs_frame(handle(c)));
  const TVUFrame* top = tvu_chrome_top_frame(handle(c));
  ASSERT_NE(top, nullptr);
  EXPECT_NE(top->game_handle, 0u);
  EXPECT_EQ(top->game_x, c.peek[0]);
  EXPECT_EQ(top->game_w, 160);
  EXPECT_EQ(top->game_layer, top->layer_count) << "the picture goes above the peek's frame";

  // Pressing the peek focuses the preview.
  EXPECT_TRUE(press(c, "chrome.peek"));
  EXPECT_EQ(c.layout_.focused, 2u);
  // The folding follows the focus, so the code must be focused again before the peek can return to
  // its corner.
  c.layout_.setFocused(1);
  laidOut(c);

  // Its own window, or a stop, or the keyboard gone: no peek.
  tvu_game_set_windowed(g, 1);
  laidOut(c);
  EXPECT_EQ(c.peekPane, 0u);
  tvu_game_set_windowed(g, 0);
  laidOut(c);
  // The peek is seen to come back before the next condition is tried, so its next disappearance is
  // due to that condition alone.
  EXPECT_EQ(c.peekPane, 2u);
  tvu_chrome_set_keyboard(handle(c), 0, 300);
  laidOut(c);
  EXPECT_EQ(c.peekPane, 0u);
  EXPECT_EQ(find(c, "chrome.peek"), nullptr);
  tvu_chrome_set_keyboard(handle(c), 1, 300);
  tvu_game_stop(g);
  laidOut(c);
  EXPECT_EQ(c.peekPane, 0u);
}

TEST_F(PeekTest, ACaretOnTheLastLineMovesThePeekToTheTop) {
  // This has to come before peeking(), which makes the views that copy it. The caret covers 480 to
  // 496 of the code's 500 points, while a peek in the bottom corner would cover 398 to 488 and
  // hide it.
  CaretView::caretY = 500 - 20;  // the code view's last visible line
  TVUGame* g = nullptr;
  Chrome& c = peeking(g);
  tvu_game_run(g);
  laidOut(c);
  ASSERT_EQ(c.peekPane, 2u);
  EXPECT_EQ(c.peek[1], c.slots[0].content[1] + 12);
  EXPECT_EQ(c.peek[3] - c.peek[1], 90);
}

TEST_F(PeekTest, ThePeekFollowsTheCaretAndTheGameFromFrameToFrame) {
  TVUGame* g = nullptr;
  Chrome& c = peeking(g);
  tvu_game_run(g);
  laidOut(c);
  ASSERT_EQ(c.peekPane, 2u);
  EXPECT_EQ(c.peek[3], c.slots[0].content[3] - 12) << "no caret: the bottom corner";

  // The game moves on with the window's frames while its preview is folded away.
  tvu_chrome_frame(handle(c), 10.0);
  // Counted after a first frame, so that the half second up to the next one is what moves the game
  // on.
  const int before = tvu_game_frame_number(g);
  tvu_chrome_frame(handle(c), 10.5);
  EXPECT_GT(tvu_game_frame_number(g), before);

  // Typing down to the last visible line: the next frame moves the peek, and the one after its target.
  CaretView::caretY = 500 - 20;
  // The view already exists and has its own copy of the caret, so that copy is changed along with
  // the static.
  static_cast<CaretView&>(*c.slots[0].view).input.caret_y = CaretView::caretY;
  tvu_chrome_frame(handle(c), 11.0);
  EXPECT_EQ(c.peek[1], c.slots[0].content[1] + 12);
  // The press target is built a frame later than the rectangle it follows, hence a second frame.
  // It carries the same time, so no time has to pass for the target to catch up.
  tvu_chrome_frame(handle(c), 11.0);
  const Target* target = find(c, "chrome.peek");
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->y0, c.peek[1]);
}

}  // namespace
}  // namespace tvu::testing
