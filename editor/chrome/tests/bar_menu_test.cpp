// The window's own bar menus: which rows they hold, where they sit, their keys,
// and the native path that hands rows to the host on the Mac.
#include "editor/chrome/model/command_table.h"
#include "editor/chrome/tests/bar_fixture.h"

namespace tvu::testing {
namespace {

class MenuTest : public BarTest {
 protected:
  Chrome& windowOn(uint32_t platformKind, float w = 1280, float h = 800) {
    Chrome& c = newChrome(w, h);
    tvu_chrome_set_platform(handle(c), platformKind);
    laidOut(c);
    return c;
  }
  static void key(Chrome& c, uint32_t code) {
    TVUEvent e{};
    e.kind = TVU_EVENT_KEY_DOWN;
    e.key = code;
    tvu_chrome_handle_event(handle(c), &e);
  }
  // The open menu's rows: a command row by its command, else "-" or "[title]".
  static std::vector<std::string> rows(const Chrome& c) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < c.menuRowList.count; ++i) {
      const ChromeMenuRow& r = c.menuRowList[i];
      if (r.kind == kRowSeparator) {
        out.push_back("-");
      } else if (r.command >= 0) {
        out.push_back(commandAt(static_cast<uint32_t>(r.command)).name);
      } else {
        out.push_back("[" + std::string(r.title) + "]");
      }
    }
    return out;
  }
  static int32_t menuIndex(Chrome& c, const char* title) {
    const Target* t = find(c, std::string("menu.") + title);
    return t ? static_cast<int32_t>(t->data[1]) : -1;
  }
};

TEST_F(MenuTest, HostFeaturesLeaveRowsOut) {
  Chrome& w = windowOn(kPlatformWindows);
  w.canCheckUpdates = 0;
  ASSERT_TRUE(press(w, "menu.Help"));
  ASSERT_TRUE(w.menuOpen);
  EXPECT_FALSE(w.menuHosted);
  std::vector<std::string> help = rows(w);
  ASSERT_GE(help.size(), 2u);
  EXPECT_EQ(std::find(help.begin(), help.end(), "app.check-updates"), help.end());
  EXPECT_EQ(help[help.size() - 2], "-");
  EXPECT_EQ(help.back(), "app.about");
  w.canCheckUpdates = 1;
  ASSERT_TRUE(press(w, "menu.Help"));  // pressing the open menu's title closes it
  EXPECT_FALSE(w.menuOpen);
  ASSERT_TRUE(press(w, "menu.Help"));
  help = rows(w);
  ASSERT_GE(help.size(), 2u);
  EXPECT_EQ(help[help.size() - 2], "app.check-updates");

  Chrome& web = windowOn(kPlatformWeb);
  web.canInstall = 0;
  ASSERT_TRUE(press(web, "menu.File"));
  ASSERT_FALSE(rows(web).empty());
  EXPECT_EQ(rows(web).back(), "file.project-settings");
}

TEST_F(MenuTest, ABarMenuOpensUnderItsTitleAndStaysInsideANarrowWindow) {
  Chrome& c = windowOn(kPlatformWindows);
  ASSERT_TRUE(press(c, "menu.File"));
  laidOut(c);
  const Target* box = find(c, "menu.open");
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(box->x0, find(c, "menu.File")->x0);
  EXPECT_FLOAT_EQ(box->y0, c.toolbarHeight - 2);
  EXPECT_EQ(label(c, "menu.open"), "Menu");
  ASSERT_NE(find(c, "menu.row.0"), nullptr);
  EXPECT_EQ(label(c, "menu.row.0"), c.menuRowList[0].title);

  Chrome& narrow = windowOn(kPlatformWindows, 600, 800);
  narrow.openBarMenu(0, false);
  ASSERT_TRUE(narrow.menuOpen);
  narrow.menuBox[0] = 500;  // an anchor near the right edge
  laidOut(narrow);
  const Target* b = find(narrow, "menu.open");
  ASSERT_NE(b, nullptr);
  const float W = b->x1 - b->x0;
  ASSERT_GT(500 + W, 596);
  EXPECT_FLOAT_EQ(b->x0, 600 - 4 - W);
}

TEST_F(MenuTest, LeftAndRightWalkTheBarMenusWrapping) {
  Chrome& c = windowOn(kPlatformWindows);
  const int32_t count = static_cast<int32_t>(c.menuAnchors.count / 2);
  ASSERT_GT(count, 2);
  c.openBarMenu(0, false);
  ASSERT_TRUE(c.menuOpen);
  EXPECT_EQ(c.menuHighlight, -1);
  key(c, TVU_KEY_LEFT);
  EXPECT_EQ(c.barMenu, count - 1);
  ASSERT_GE(c.menuHighlight, 0);  // opened as from the keyboard
  const ChromeMenuRow& first = c.menuRowList[static_cast<uint32_t>(c.menuHighlight)];
  EXPECT_TRUE(first.enabled);
  EXPECT_NE(first.kind, kRowSeparator);
  ASSERT_FALSE(rowOpensMenu(first));
  key(c, TVU_KEY_RIGHT);
  EXPECT_EQ(c.barMenu, 0);
  ASSERT_GE(c.menuHighlight, 0);
  key(c, TVU_KEY_ESCAPE);
  EXPECT_FALSE(c.menuOpen);
  EXPECT_EQ(c.barMenu, -1);
  EXPECT_EQ(c.menuRowList.count, 0u);
}

TEST_F(MenuTest, UpAndDownSkipSeparatorsAndStayInsideASubmenu) {
  Chrome& c = windowOn(kPlatformWindows);
  // The first bar menu with a submenu.
  int32_t header = -1;
  for (int32_t m = 0; m < static_cast<int32_t>(c.menuAnchors.count / 2) && header < 0; ++m) {
    c.openBarMenu(m, true);
    for (uint32_t i = 0; i < c.menuRowList.count && header < 0; ++i) {
      if (c.menuRowList[i].kind == kRowHeader) header = static_cast<int32_t>(i);
    }
  }
  ASSERT_GE(header, 0);
  c.chooseRow(header);
  ASSERT_EQ(c.subRow, header);
  const int32_t firstSub = c.subHighlight;
  ASSERT_EQ(firstSub, header + 1);
  int32_t lastSub = firstSub;
  for (uint32_t i = static_cast<uint32_t>(header) + 1; i < c.menuRowList.count && c.menuRowList[i].depth > 0; ++i) {
    if (c.menuRowList[i].enabled && c.menuRowList[i].kind != kRowSeparator) lastSub = static_cast<int32_t>(i);
  }
  key(c, TVU_KEY_UP);
  EXPECT_EQ(c.subHighlight, lastSub);
  key(c, TVU_KEY_DOWN);
  EXPECT_EQ(c.subHighlight, firstSub);
  laidOut(c);
  ASSERT_NE(find(c, "menu.sub"), nullptr);
  EXPECT_NE(find(c, "menu.row." + std::to_string(firstSub)), nullptr);
  key(c, TVU_KEY_ESCAPE);  // closes the submenu only
  EXPECT_TRUE(c.menuOpen);
  EXPECT_EQ(c.subRow, -1);

  // In the main level a separator is never highlighted.
  c.menuHighlight = -1;
  for (uint32_t n = 0; n < c.menuRowList.count; ++n) {
    key(c, TVU_KEY_DOWN);
    ASSERT_GE(c.menuHighlight, 0);
    const ChromeMenuRow& r = c.menuRowList[static_cast<uint32_t>(c.menuHighlight)];
    EXPECT_NE(r.kind, kRowSeparator);
    EXPECT_EQ(r.depth, 0);
  }
}

TEST_F(MenuTest, ASubmenuWithoutRoomOnTheRightOpensToTheLeft) {
  Chrome& c = windowOn(kPlatformWindows, 1280, 800);
  int32_t header = -1;
  for (int32_t m = 0; m < static_cast<int32_t>(c.menuAnchors.count / 2) && header < 0; ++m) {
    c.openBarMenu(m, true);
    for (uint32_t i = 0; i < c.menuRowList.count && header < 0; ++i) {
      if (c.menuRowList[i].kind == kRowHeader) header = static_cast<int32_t>(i);
    }
  }
  ASSERT_GE(header, 0);
  c.chooseRow(header);
  c.menuBox[0] = 1280 - 200;  // the main box near the right edge
  c.menuBox[1] = 100;
  laidOut(c);
  const Target* main = find(c, "menu.open");
  const Target* sub = find(c, "menu.sub");
  ASSERT_NE(main, nullptr);
  ASSERT_NE(sub, nullptr);
  EXPECT_FLOAT_EQ(sub->x1, main->x0 + 4);
}

TEST_F(MenuTest, ChoosingARowPerformsItsCommand) {
  Chrome& c = windowOn(kPlatformWindows);
  ASSERT_TRUE(press(c, "menu.View"));
  int32_t split = -1;
  for (uint32_t i = 0; i < c.menuRowList.count; ++i) {
    const ChromeMenuRow& r = c.menuRowList[i];
    if (r.command >= 0 && std::string(commandAt(static_cast<uint32_t>(r.command)).name) == "pane.split-right") {
      split = static_cast<int32_t>(i);
    }
  }
  ASSERT_GE(split, 0);
  laidOut(c);
  const uint32_t before = c.layout_.paneCount();
  ASSERT_TRUE(press(c, "menu.row." + std::to_string(split)));
  EXPECT_FALSE(c.menuOpen);
  EXPECT_EQ(c.layout_.paneCount(), before + 1);
}

TEST_F(MenuTest, OnTheMacRowsGoToTheHostAsOneFlatList) {
  Chrome& c = windowOn(kPlatformMac);
  ASSERT_TRUE(setLayout(c, stackedJson(kPaneCode, 1)));
  laidOut(c);
  addMenuRow(c.menuRowList, kRowHeader, 0, -1, kRowNothing, 0, "Move To", nullptr, true, false);
  addMenuRow(c.menuRowList, kRowItem, 1, -1, kRowNothing, 0, "Left of Console", nullptr, true, false);
  addMenuRow(c.menuRowList, kRowSeparator, 0, -1, kRowNothing, 0, nullptr, nullptr, false, false);
  c.commandRow(c.menuRowList, 0, commandFind("pane.split-right"), nullptr);
  c.showRows(10, 20, false);
  ASSERT_TRUE(c.menuHosted);
  ASSERT_EQ(c.menuRows.count, 4u);
  EXPECT_EQ(c.menuRows[0].flags, 9);
  EXPECT_EQ(c.menuRows[1].depth, 1);
  EXPECT_EQ(c.menuRows[2].flags, 4);
  EXPECT_EQ(c.menuRows[3].id, 3u);
  c.menuChosen(3);
  EXPECT_FALSE(c.menuOpen);
  EXPECT_EQ(c.layout_.paneCount(), 2u);
  // An answer past the rows only closes, as does the host's cancel (-1) on the menu's serial.
  for (const uint32_t answer : {7u, UINT32_MAX}) {
    c.commandRow(c.menuRowList, 0, commandFind("pane.split-right"), nullptr);
    c.showRows(10, 20, false);
    ASSERT_TRUE(c.menuOpen);
    tvu_chrome_menu_select(handle(c), c.menuSerial + 1, answer);  // a stale serial: ignored
    EXPECT_TRUE(c.menuOpen);
    tvu_chrome_menu_select(handle(c), c.menuSerial, answer);
    EXPECT_FALSE(c.menuOpen) << answer;
    EXPECT_EQ(c.layout_.paneCount(), 2u);
  }
}

TEST_F(MenuTest, LongTextsAreCutOnAWholeCharacter) {
  Chrome& c = newChrome();
  Array<ChromeMenuRow> rows;
  rows.init(c.allocator);
  std::string title(kMenuTitleBytes - 2, 'a');
  title += "\xC3\xA9\xC3\xA9";  // é é: the first one crosses the end
  addMenuRow(rows, kRowItem, 0, -1, kRowNothing, 0, title.c_str(), "Ctrl+\xE2\x87\xA7", true, false);
  ASSERT_EQ(rows.count, 1u);
  EXPECT_EQ(std::string(rows[0].title), std::string(kMenuTitleBytes - 2, 'a'));
  EXPECT_STREQ(rows[0].keys, "Ctrl+\xE2\x87\xA7");
  rows.destroy();
}

}  // namespace
}  // namespace tvu::testing
