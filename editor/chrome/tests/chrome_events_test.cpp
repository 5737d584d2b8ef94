// Where the window root sends events: the pane that took a press keeps the
// gesture, panes learn that the pointer left them, Escape restores a maximised
// pane, Control taps, F10 and Alt+letter reach the controls and menus, key chords
// go through the command table, and the pointer around an open menu.
#include <algorithm>

#include "editor/window/command_table.h"
#include "editor/chrome/tests/bar_fixture.h"

namespace tvu::testing {
namespace {

// Every event a pane view received: "pane:kind@x,y" for pointer events, "pane:key" for keys.
std::vector<std::string> gReceived;

class RecordingView : public FakeView {
 public:
  bool event(const TVUEvent& e) override {
    if (e.kind == TVU_EVENT_KEY_DOWN || e.kind == TVU_EVENT_KEY_UP) {
      gReceived.push_back(std::to_string(paneId) + ":key" + std::to_string(e.key));
      return usesKeys;
    }
    gReceived.push_back(std::to_string(paneId) + ":" + std::to_string(e.kind) + "@" +
                        std::to_string(static_cast<int>(e.x)) + "," + std::to_string(static_cast<int>(e.y)));
    return true;
  }
  bool usesKeys = false;
};

class EventTest : public BarTest {
 protected:
  void SetUp() override {
    BarTest::SetUp();
    gReceived.clear();
    ChromeServices s = chromeServices();
    s.makeView = [](uint32_t) -> View* { return new RecordingView(); };
    setChromeServices(s);
  }
  // A code pane (id 1, focused) beside a console (id 2).
  Chrome& twoPanes(uint32_t platformKind = kPlatformMac) {
    Chrome& c = newChrome();
    tvu_chrome_set_platform(handle(c), platformKind);
    EXPECT_TRUE(setLayout(c, panesJson({{kPaneCode, {}}, {kPaneConsole, {}}})));
    laidOut(c);
    drain(c);
    return c;
  }
  static RecordingView& view(Chrome& c, uint32_t paneId) { return *static_cast<RecordingView*>(c.paneView(paneId)); }
  static bool pointer(Chrome& c, uint32_t kind, float x, float y, uint32_t modifiers = 0) {
    TVUEvent e{};
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.modifiers = modifiers;
    e.clicks = kind == TVU_EVENT_PRESS ? 1 : 0;
    return tvu_chrome_handle_event(handle(c), &e) != 0;
  }
  static bool key(Chrome& c, uint32_t kind, uint32_t code, uint32_t character = 0, uint32_t modifiers = 0) {
    TVUEvent e{};
    e.kind = kind;
    e.key = code;
    e.character = character;
    e.physical = character;
    e.modifiers = modifiers;
    return tvu_chrome_handle_event(handle(c), &e) != 0;
  }
  static bool tapControl(Chrome& c) {
    const bool down = key(c, TVU_EVENT_KEY_DOWN, TVU_KEY_CONTROL, 0, TVU_MOD_CONTROL);
    const bool up = key(c, TVU_EVENT_KEY_UP, TVU_KEY_CONTROL);
    return down && up;
  }
  // The middle of a slot's content, and the same point in the pane view's coordinates.
  static std::pair<float, float> middle(const Chrome& c, uint32_t slot) {
    const PaneSlot& s = c.slots[slot];
    return {(s.content[0] + s.content[2]) / 2, (s.content[1] + s.content[3]) / 2};
  }
  static std::string at(const Chrome& c, uint32_t slot, uint32_t kind, std::pair<float, float> p) {
    const PaneSlot& s = c.slots[slot];
    return std::to_string(s.id) + ":" + std::to_string(kind) + "@" + std::to_string(static_cast<int>(p.first - s.content[0])) +
           "," + std::to_string(static_cast<int>(p.second - s.content[1]));
  }
  static bool has(const std::vector<std::string>& actions, const std::string& one) {
    return std::find(actions.begin(), actions.end(), one) != actions.end();
  }
};

TEST_F(EventTest, ADragThatLeavesTheCodePaneStaysWithItUntilRelease) {
  Chrome& c = twoPanes();
  const auto a = middle(c, 0);
  const auto b = middle(c, 1);
  EXPECT_TRUE(pointer(c, TVU_EVENT_PRESS, a.first, a.second));
  EXPECT_TRUE(pointer(c, TVU_EVENT_DRAG, b.first, b.second));
  EXPECT_TRUE(pointer(c, TVU_EVENT_RELEASE, b.first, b.second));
  EXPECT_EQ(gReceived, (std::vector<std::string>{at(c, 0, TVU_EVENT_PRESS, a), at(c, 0, TVU_EVENT_DRAG, b),
                                                  at(c, 0, TVU_EVENT_RELEASE, b)}));
  EXPECT_EQ(c.pressSlot, -1);

  // The next gesture belongs to the pane it starts in, which takes the focus.
  gReceived.clear();
  pointer(c, TVU_EVENT_PRESS, b.first, b.second);
  pointer(c, TVU_EVENT_RELEASE, b.first, b.second);
  EXPECT_EQ(gReceived, (std::vector<std::string>{at(c, 1, TVU_EVENT_PRESS, b), at(c, 1, TVU_EVENT_RELEASE, b)}));
  EXPECT_EQ(c.layout_.focused, 2u);
}

TEST_F(EventTest, MovingIntoAnotherPaneSendsTheFirstAPointerLeftBeforeTheMove) {
  Chrome& c = twoPanes();
  const auto a = middle(c, 0);
  const auto b = middle(c, 1);
  pointer(c, TVU_EVENT_MOVE, a.first, a.second);
  pointer(c, TVU_EVENT_MOVE, a.first + 5, a.second);  // within the same pane: no pointer-left
  pointer(c, TVU_EVENT_MOVE, b.first, b.second);
  pointer(c, TVU_EVENT_MOVE, 300, 10);  // onto the toolbar
  const std::pair<float, float> a5{a.first + 5, a.second};
  EXPECT_EQ(gReceived, (std::vector<std::string>{at(c, 0, TVU_EVENT_MOVE, a), at(c, 0, TVU_EVENT_MOVE, a5),
                                                  at(c, 0, TVU_EVENT_EXIT, b), at(c, 1, TVU_EVENT_MOVE, b),
                                                  at(c, 1, TVU_EVENT_EXIT, {300, 10})}));
  EXPECT_EQ(c.hoverSlot, -1);
}

TEST_F(EventTest, EscapeRestoresAMaximisedPaneWhenItsViewIgnoresEscape) {
  Chrome& c = twoPanes();
  ASSERT_TRUE(tvu_chrome_perform(handle(c), "pane.maximize"));
  ASSERT_EQ(c.layout_.maximized, 1u);
  view(c, 1).usesKeys = true;  // a view that takes Escape keeps the maximised pane
  EXPECT_TRUE(key(c, TVU_EVENT_KEY_DOWN, TVU_KEY_ESCAPE));
  EXPECT_EQ(c.layout_.maximized, 1u);
  view(c, 1).usesKeys = false;
  EXPECT_TRUE(key(c, TVU_EVENT_KEY_DOWN, TVU_KEY_ESCAPE));
  EXPECT_EQ(c.layout_.maximized, 0u);
  EXPECT_EQ(gReceived, (std::vector<std::string>{"1:key7", "1:key7"}));
  EXPECT_FALSE(key(c, TVU_EVENT_KEY_DOWN, TVU_KEY_ESCAPE));  // nothing left to restore
}

TEST_F(EventTest, AControlTapOnWindowsMovesKeyboardFocusToTheControlsAndBack) {
  Chrome& c = twoPanes(kPlatformWindows);
  EXPECT_TRUE(tapControl(c));
  EXPECT_EQ(tvu_chrome_access_has_keyboard(handle(c)), 1);
  const int32_t focused = c.targets.find(tvu_chrome_access_focus(handle(c)));
  ASSERT_GE(focused, 0);
  EXPECT_EQ(c.targets.targets[focused].layer, kGroupToolbar);
  laidOut(c);
  EXPECT_FALSE(c.paneView(1)->focused);

  EXPECT_TRUE(tapControl(c));
  EXPECT_EQ(tvu_chrome_access_has_keyboard(handle(c)), 0);
  EXPECT_EQ(tvu_chrome_access_focus(handle(c)), 0u);
  EXPECT_TRUE(has(drain(c), std::to_string(kActionLeaveChrome)));

  // Control held for a chord is no tap: Ctrl+C goes to the code view as Copy.
  key(c, TVU_EVENT_KEY_DOWN, TVU_KEY_CONTROL, 0, TVU_MOD_CONTROL);
  view(c, 1).usesKeys = true;
  EXPECT_TRUE(key(c, TVU_EVENT_KEY_DOWN, TVU_KEY_CHARACTER, 'c', TVU_MOD_CONTROL));
  key(c, TVU_EVENT_KEY_UP, TVU_KEY_CONTROL);
  EXPECT_EQ(tvu_chrome_access_has_keyboard(handle(c)), 0);
  EXPECT_EQ(gReceived.back(), "1:key" + std::to_string(TVU_KEY_CHARACTER));

  // Nor is Control held over a wheel turn or a click in a pane (Ctrl+wheel zooms the tile map).
  for (const uint32_t kind : {TVU_EVENT_SCROLL, TVU_EVENT_MAGNIFY, TVU_EVENT_PRESS}) {
    key(c, TVU_EVENT_KEY_DOWN, TVU_KEY_CONTROL, 0, TVU_MOD_CONTROL);
    const auto [x, y] = middle(c, 1);
    pointer(c, kind, x, y, TVU_MOD_CONTROL);
    if (kind == TVU_EVENT_PRESS) pointer(c, TVU_EVENT_RELEASE, x, y, TVU_MOD_CONTROL);
    key(c, TVU_EVENT_KEY_UP, TVU_KEY_CONTROL);
    EXPECT_EQ(tvu_chrome_access_has_keyboard(handle(c)), 0) << kind;
  }

  // On the Mac the Control key is the panes' own.
  Chrome& mac = twoPanes(kPlatformMac);
  gReceived.clear();
  tapControl(mac);
  EXPECT_EQ(tvu_chrome_access_has_keyboard(handle(mac)), 0);
  EXPECT_EQ(gReceived.size(), 2u);
}

TEST_F(EventTest, AltWithALetterAndF10OpenBarMenusFromTheKeyboard) {
  Chrome& web = twoPanes(kPlatformWeb);
  EXPECT_TRUE(key(web, TVU_EVENT_KEY_DOWN, TVU_KEY_CHARACTER, 'f', TVU_MOD_OPTION));
  ASSERT_TRUE(web.menuOpen);
  EXPECT_EQ(web.barMenu, static_cast<int32_t>(find(web, "menu.File")->data[1]));
  EXPECT_GE(web.menuHighlight, 0);
  EXPECT_EQ(tvu_chrome_access_has_keyboard(handle(web)), 1);
  key(web, TVU_EVENT_KEY_DOWN, TVU_KEY_ESCAPE);
  EXPECT_FALSE(web.menuOpen);

  // After a Control tap the letter alone is enough; F10 opens the first menu.
  Chrome& win = twoPanes(kPlatformWindows);
  tapControl(win);
  EXPECT_TRUE(key(win, TVU_EVENT_KEY_DOWN, TVU_KEY_CHARACTER, 'v'));
  ASSERT_TRUE(win.menuOpen);
  EXPECT_EQ(win.barMenu, static_cast<int32_t>(find(win, "menu.View")->data[1]));
  EXPECT_EQ(win.keyboardNav, 0);
  key(win, TVU_EVENT_KEY_DOWN, TVU_KEY_ESCAPE);
  EXPECT_TRUE(key(win, TVU_EVENT_KEY_DOWN, TVU_KEY_F1 + 9));
  EXPECT_EQ(win.barMenu, 0);

  // The Mac's menus are the host's: Option+F is a typed character for the pane.
  Chrome& mac = twoPanes(kPlatformMac);
  gReceived.clear();
  key(mac, TVU_EVENT_KEY_DOWN, TVU_KEY_CHARACTER, 'f', TVU_MOD_OPTION);
  EXPECT_FALSE(mac.menuOpen);
  EXPECT_EQ(gReceived, (std::vector<std::string>{"1:key1"}));
}

TEST_F(EventTest, TheSplitButtonSplitsBelowWithOptionHeld) {
  for (const uint32_t modifiers : {0u, uint32_t{TVU_MOD_OPTION}}) {
    Chrome& c = newChrome();
    ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {}}})));
    laidOut(c);
    const Target* split = find(c, "pane.1.split");
    ASSERT_NE(split, nullptr);
    const float x = (split->x0 + split->x1) / 2;
    const float y = (split->y0 + split->y1) / 2;
    pointer(c, TVU_EVENT_PRESS, x, y, modifiers);
    pointer(c, TVU_EVENT_RELEASE, x, y, modifiers);
    ASSERT_EQ(c.layout_.paneCount(), 2u);
    EXPECT_EQ(c.layout_.root->direction, modifiers ? kSplitStacked : kSplitSideBySide);
  }
}

TEST_F(EventTest, KeyChordsGoThroughTheCommandTablePaneCommandsToTheViewFirst) {
  Chrome& c = twoPanes(kPlatformMac);
  EXPECT_TRUE(key(c, TVU_EVENT_KEY_DOWN, TVU_KEY_CHARACTER, 'r', TVU_MOD_COMMAND));
  EXPECT_TRUE(has(drain(c), std::to_string(kActionCommand) + ":run.run:"));
  EXPECT_TRUE(gReceived.empty());  // a window command never reaches the pane
  c.focusPane(1);                  // the run gave the game the keys; the code takes them back

  const std::string copy = std::to_string(kActionCommand) + ":edit.copy:";
  view(c, 1).usesKeys = true;
  EXPECT_TRUE(key(c, TVU_EVENT_KEY_DOWN, TVU_KEY_CHARACTER, 'c', TVU_MOD_COMMAND));
  EXPECT_FALSE(has(drain(c), copy));
  view(c, 1).usesKeys = false;
  EXPECT_TRUE(key(c, TVU_EVENT_KEY_DOWN, TVU_KEY_CHARACTER, 'c', TVU_MOD_COMMAND));
  EXPECT_TRUE(has(drain(c), copy));
  EXPECT_EQ(gReceived, (std::vector<std::string>{"1:key1", "1:key1"}));
}

TEST_F(EventTest, ThePointerAroundAnOpenMenu) {
  Chrome& c = twoPanes(kPlatformWindows);
  int32_t header = -1;
  for (int32_t m = 0; m < static_cast<int32_t>(c.menuAnchors.count / 2) && header < 0; ++m) {
    c.openBarMenu(m, false);
    for (uint32_t i = 0; i < c.menuRowList.count && header < 0; ++i) {
      if (c.menuRowList[i].kind == kRowHeader && c.menuRowList[i].depth == 0) header = static_cast<int32_t>(i);
    }
  }
  ASSERT_GE(header, 0);
  laidOut(c);
  auto centre = [&](const std::string& name) {
    const Target* t = find(c, name);
    EXPECT_NE(t, nullptr) << name;
    return t ? std::pair<float, float>{(t->x0 + t->x1) / 2, (t->y0 + t->y1) / 2} : std::pair<float, float>{};
  };
  // Hovering a submenu header opens its submenu; hovering another row of the menu closes it.
  const auto h = centre("menu.row." + std::to_string(header));
  pointer(c, TVU_EVENT_MOVE, h.first, h.second);
  EXPECT_EQ(c.subRow, header);
  EXPECT_EQ(c.menuHighlight, header);
  laidOut(c);
  int32_t other = -1;
  for (uint32_t i = 0; i < c.menuRowList.count && other < 0; ++i) {
    const ChromeMenuRow& r = c.menuRowList[i];
    if (r.depth == 0 && r.kind == kRowItem && static_cast<int32_t>(i) != header) other = static_cast<int32_t>(i);
  }
  ASSERT_GE(other, 0);
  const auto o = centre("menu.row." + std::to_string(other));
  pointer(c, TVU_EVENT_MOVE, o.first, o.second);
  EXPECT_EQ(c.subRow, -1);
  EXPECT_EQ(c.menuHighlight, other);

  // Moving onto another title opens its menu; a press on the box's padding keeps it.
  const int32_t before = c.barMenu;
  const std::string next = before == 0 ? "menu.Edit" : "menu.File";
  const auto t = centre(next);
  pointer(c, TVU_EVENT_MOVE, t.first, t.second);
  EXPECT_NE(c.barMenu, before);
  laidOut(c);
  pointer(c, TVU_EVENT_PRESS, c.menuBox[0] + 1, c.menuBox[1] + 1);
  EXPECT_TRUE(c.menuOpen);

  // A press anywhere else closes the menu and reaches nothing below it.
  const auto a = middle(c, 1);
  gReceived.clear();
  pointer(c, TVU_EVENT_PRESS, a.first, a.second);
  EXPECT_FALSE(c.menuOpen);
  EXPECT_TRUE(gReceived.empty());
}

TEST_F(EventTest, F6WalksTheGroupsOfControlsAndLeavesAfterTheLast) {
  Chrome& c = twoPanes(kPlatformMac);
  auto focusedGroup = [&]() -> int64_t {
    const int32_t i = c.targets.find(tvu_chrome_access_focus(handle(c)));
    return i < 0 ? int64_t{-1} : int64_t{c.targets.targets[i].layer};
  };
  const uint32_t f6 = TVU_KEY_F1 + 5;
  std::vector<int64_t> groups;
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(key(c, TVU_EVENT_KEY_DOWN, f6));
    groups.push_back(focusedGroup());
  }
  // After the pane bars, the divider between the panes (group 3).
  EXPECT_EQ(groups, (std::vector<int64_t>{kGroupToolbar, kGroupPaneBase, kGroupPaneBase + 1, 3, -1}));
  EXPECT_EQ(tvu_chrome_access_has_keyboard(handle(c)), 0);

  // Shift+F6 starts from the last group; Escape gives the focus back to the pane.
  EXPECT_TRUE(key(c, TVU_EVENT_KEY_DOWN, f6, 0, TVU_MOD_SHIFT));
  EXPECT_EQ(focusedGroup(), 3);
  drain(c);
  EXPECT_TRUE(key(c, TVU_EVENT_KEY_DOWN, TVU_KEY_ESCAPE));
  EXPECT_EQ(tvu_chrome_access_has_keyboard(handle(c)), 0);
  EXPECT_EQ(drain(c), std::vector<std::string>{std::to_string(kActionLeaveChrome)});
  EXPECT_TRUE(gReceived.empty());
}

}  // namespace
}  // namespace tvu::testing
