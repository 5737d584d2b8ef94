// The window root's pane slots: the preset at creation, views kept, parked and
// brought back as the layout changes, the parking limit, and the device class.
#include "editor/chrome/tests/chrome_fixture.h"

namespace tvu::testing {
namespace {

std::vector<uint32_t> kindsOf(const Chrome& c) {
  std::vector<uint32_t> kinds;
  for (uint32_t i = 0; i < c.slots.count; ++i) kinds.push_back(c.slots[i].kind);
  return kinds;
}

TEST_F(ChromeTest, CreationGivesTheCodePresetWithPlaceholdersAndOnePanesChangedAction) {
  ChromeServices none = chromeServices();
  none.makeView = nullptr;
  setChromeServices(none);
  TVUChrome* h = tvu_chrome_create(nullptr);
  chromes.push_back(h);
  Chrome& c = *reinterpret_cast<Chrome*>(h);
  EXPECT_EQ(kindsOf(c), (std::vector<uint32_t>{kPaneFiles, kPaneCode, kPanePreview, kPaneConsole}));
  for (uint32_t i = 0; i < c.slots.count; ++i) {
    EXPECT_EQ(c.slots[i].viewKind, -1);
    EXPECT_EQ(c.slots[i].view->kind, 208u + c.slots[i].kind);
    EXPECT_EQ(c.slots[i].handle->view, c.slots[i].view);
  }
  EXPECT_EQ(drain(c), (std::vector<std::string>{"4"}));
  EXPECT_STREQ(c.title, "Untitled");
  EXPECT_STREQ(c.accessName(), "Project Window");
}

TEST_F(ChromeTest, ADocumentViewIsParkedAndComesBackForItsFile) {
  Chrome& c = newChrome();
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"enemy"}}})));
  View* code = c.slots[0].view;
  ASSERT_EQ(c.slots[0].viewKind, 1);
  const uint32_t parkedBefore = c.parked.count;  // the preset's main script

  // Changing the pane to a sprite parks the code view; changing it back returns it.
  c.layout_.setKind(1, kPaneSprite);
  c.layoutChanged(true);
  EXPECT_EQ(c.slots[0].viewKind, 7);
  ASSERT_EQ(c.parked.count, parkedBefore + 1);
  EXPECT_EQ(c.parked[c.parked.count - 1].view, code);
  EXPECT_EQ(fake(c.slots[0].view).file, "");  // "enemy" is no picture: the sprite view has no file
  EXPECT_TRUE(c.slots[0].view->emptyPane);
  c.layout_.setKind(1, kPaneCode);
  c.layoutChanged(true);
  EXPECT_EQ(c.slots[0].view, code);
  EXPECT_EQ(c.parked.count, parkedBefore);

  // A closed pane's module opened in another pane brings the same view there.
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"main"}}, {kPaneCode, {"enemy"}}})));
  View* enemy = c.slots[1].view;
  ASSERT_TRUE(c.layout_.close(2));
  c.layoutChanged(true);
  ASSERT_TRUE(c.layout_.addTab(1, "enemy"));
  c.layoutChanged(true);
  EXPECT_EQ(c.slots[0].view, enemy);
}

TEST_F(ChromeTest, TwoNamesSharingAKeyNeverSwapEditors) {
  ASSERT_EQ(fileKey("m41073"), fileKey("m78672"));  // the 32-bit keys collide
  Chrome& c = newChrome();
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"m41073"}}})));
  View* first = c.slots[0].view;
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"m78672"}}})));
  EXPECT_NE(c.slots[0].view, first);
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"m41073"}}})));
  EXPECT_EQ(c.slots[0].view, first);
}

TEST_F(ChromeTest, WithTwentyFiveParkedTheEarliestGoesAndATablessCodeViewIsNeverParked) {
  Chrome& c = newChrome();
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {}}})));
  const uint32_t before = c.parked.count;
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneConsole, {}}})));
  EXPECT_EQ(c.parked.count, before);  // the code pane showed no tab

  std::vector<View*> views;
  for (int i = 0; i < 25; ++i) {
    ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"m" + std::to_string(i)}}})));
    views.push_back(c.slots[0].view);
  }
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneConsole, {}}})));
  ASSERT_EQ(c.parked.count, 24u);
  EXPECT_EQ(c.parked[0].view, views[1]);   // m0 (and the preset's script before it) went
  EXPECT_EQ(c.parked[23].view, views[24]);  // the others keep their order
  EXPECT_EQ(FakeView::alive, 24);
}

TEST_F(ChromeTest, AnEvictedCodeViewHandsItsEditsToTheGameFirst) {
  Chrome& c = newChrome();
  TVUGame* g = newGame();
  setText(g, "m0.py", "x = 1\n");
  tvu_chrome_set_game(handle(c), g);
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"m0"}}})));
  fake(c.slots[0].view).text = "x = 2\n";  // typed, not yet saved by the host
  for (int i = 1; i < 25; ++i) ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"m" + std::to_string(i)}}})));
  drain(c);
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneConsole, {}}})));
  uint32_t length = 0;
  const uint8_t* bytes = tvu_game_file(g, "m0.py", &length);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), length), "x = 2\n");
  const std::vector<std::string> actions = drain(c);
  EXPECT_NE(std::find(actions.begin(), actions.end(), "11"), actions.end());
}

TEST_F(ChromeTest, TheDeviceClassFollowsTheIpadsShapeAndStaysDesktopOnAMac) {
  struct Case {
    uint32_t platform;
    float w, h;
    uint32_t device;
  } cases[] = {{kPlatformIpad, 1024, 768, kDeviceTabletLandscape},
               {kPlatformIpad, 768, 1024, kDeviceTabletPortrait},
               {kPlatformMac, 768, 1024, kDeviceDesktop},
               {kPlatformMac, 1024, 768, kDeviceDesktop}};
  for (const Case& k : cases) {
    Chrome& c = newChrome(k.w, k.h);
    tvu_chrome_set_platform(handle(c), k.platform);
    EXPECT_EQ(c.workspaces.device, k.device) << k.platform << " " << k.w << "x" << k.h;
  }
}

TEST_F(ChromeTest, AKeyboardLeavesTheViewsAtLeastTwoHundredPoints) {
  Chrome& c = newChrome(1000, 800);
  c.keyboardHeight = 700;
  c.keyboardShown = 1;
  c.applySize();
  EXPECT_EQ(c.height, 200);
  c.setChromeSize(1000, 150);
  EXPECT_EQ(c.height, 150);
}

TEST_F(ChromeTest, SettingsReachEverySlotView) {
  Chrome& c = newChrome();
  tvu_chrome_set_touch(handle(c), 1);
  tvu_chrome_set_platform(handle(c), kPlatformWindows);
  for (uint32_t i = 0; i < c.slots.count; ++i) {
    EXPECT_TRUE(c.slots[i].view->touch);
    EXPECT_EQ(c.slots[i].view->hostPlatform, kPlatformWindows);
    EXPECT_EQ(c.slots[i].view->project, &c.session);
    EXPECT_EQ(c.slots[i].view->paneId, c.slots[i].id);
  }
  // A view kind from the host replaces the kind's views.
  tvu_chrome_set_pane_view_kind(handle(c), kPaneFiles, 70);
  EXPECT_EQ(c.slots[0].viewKind, 70);
  tvu_chrome_set_pane_view_kind(handle(c), 17, 1);  // out of range: nothing
}

}  // namespace
}  // namespace tvu::testing
