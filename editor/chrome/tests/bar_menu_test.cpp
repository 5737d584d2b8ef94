// The window's own bar menus and popups: which rows they hold, where they sit,
// their keys, choosing rows, the native path that hands rows to the host on the
// Mac, and the open menu as assistive software sees it.
#include "editor/window/command_table.h"
#include "editor/chrome/tests/bar_fixture.h"

namespace tvu::testing {
namespace {

// Drives the window's menus through presses, key events and direct calls, then reads the state
// they leave in Chrome. Bar menus, pane popups and the More menu all fill menuRowList, one flat
// list in which a submenu's rows follow their header at a greater depth. On Windows and the web
// the window shows that list itself, while on the Mac menuRows hands it to the host, which answers
// with a row number and the menu's serial. Targets come from the last layout, so tests lay the
// window out again before looking for a row or box.
class MenuTest : public BarTest {
 protected:
  // Each call makes a new window, so a test can hold two side by side. The platform is set before
  // the layout that the test reads.
  Chrome& windowOn(uint32_t platformKind, float w = 1280, float h = 800) {
    Chrome& c = newChrome(w, h);
    tvu_chrome_set_platform(handle(c), platformKind);
    laidOut(c);
    return c;
  }
  // Sends a bare key press through the C interface, with no modifiers and no character.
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
        // Separators are tested first, as they too can have a command of -1.
        out.push_back("-");
      } else if (r.command >= 0) {
        out.push_back(commandAt(static_cast<uint32_t>(r.command)).name);
      } else {
        out.push_back("[" + std::string(r.title) + "]");
      }
    }
    return out;
  }
  // Finds the first row with exactly this title, submenu rows included, or -1 when there is none.
  static int32_t rowTitled(const Chrome& c, const std::string& title) {
    for (uint32_t i = 0; i < c.menuRowList.count; ++i) {
      if (title == c.menuRowList[i].title) return static_cast<int32_t>(i);
    }
    return -1;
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
  // The row left out sits between this separator and About, so the separator now comes second to
  // last.
  EXPECT_EQ(help[help.size() - 2], "-");
  EXPECT_EQ(help.back(), "app.about");
  w.canCheckUpdates = 1;
  ASSERT_TRUE(press(w, "menu.Help"));  // pressing the open menu's title closes it
  EXPECT_FALSE(w.menuOpen);
  // The rows are built when the menu opens, so the changed flag needs a fresh opening to show.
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
  // The box overlaps the toolbar by 2.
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
  // Makes sure the box would really cross the limit of 596, which is the width of 600 less a
  // margin of 4. Otherwise the next check would prove nothing.
  ASSERT_GT(500 + W, 596);
  // The box is pushed left until it fits: a width of 220 would move its left edge from 500 to 376.
  EXPECT_FLOAT_EQ(b->x0, 600 - 4 - W);
}

TEST_F(MenuTest, LeftAndRightWalkTheBarMenusWrapping) {
  Chrome& c = windowOn(kPlatformWindows);
  // Each bar title takes two entries in menuAnchors.
  const int32_t count = static_cast<int32_t>(c.menuAnchors.count / 2);
  // With only two menus, wrapping left and stepping right would land on the same one.
  ASSERT_GT(count, 2);
  c.openBarMenu(0, false);
  ASSERT_TRUE(c.menuOpen);
  // Opened with false, as by the pointer, the menu starts with no row highlighted.
  EXPECT_EQ(c.menuHighlight, -1);
  key(c, TVU_KEY_LEFT);
  EXPECT_EQ(c.barMenu, count - 1);
  ASSERT_GE(c.menuHighlight, 0);  // opened as from the keyboard
  const ChromeMenuRow& first = c.menuRowList[static_cast<uint32_t>(c.menuHighlight)];
  EXPECT_TRUE(first.enabled);
  EXPECT_NE(first.kind, kRowSeparator);
  // The next key is Right, which is expected to walk to the next menu only from a row that has no
  // submenu of its own.
  ASSERT_FALSE(rowOpensMenu(first));
  // From the last menu, Right wraps to menu 0.
  key(c, TVU_KEY_RIGHT);
  EXPECT_EQ(c.barMenu, 0);
  ASSERT_GE(c.menuHighlight, 0);
  key(c, TVU_KEY_ESCAPE);
  EXPECT_FALSE(c.menuOpen);
  EXPECT_EQ(c.barMenu, -1);
  // Closing also empties the row list, so rows read before this point are gone.
  EXPECT_EQ(c.menuRowList.count, 0u);
}

TEST_F(MenuTest, UpAndDownSkipSeparatorsAndStayInsideASubmenu) {
  Chrome& c = windowOn(kPlatformWindows);
  // The first bar menu with a submenu.
  int32_t header = -1;
  // Looks for a header instead of naming a menu, so the test does not depend on which menu has
  // one. Finding it ends both loops and leaves that menu open.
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
  // Submenu rows are stored right after their header, so the first one is the next index.
  ASSERT_EQ(firstSub, header + 1);
  int32_t lastSub = firstSub;
  // The submenu ends at the first row back at depth 0. The last row in it that is enabled and no
  // separator is where Up should wrap to.
  for (uint32_t i = static_cast<uint32_t>(header) + 1; i < c.menuRowList.count && c.menuRowList[i].depth > 0; ++i) {
    if (c.menuRowList[i].enabled && c.menuRowList[i].kind != kRowSeparator) lastSub = static_cast<int32_t>(i);
  }
  // Up from the first row wraps to the last, and Down then wraps back, without leaving the
  // submenu.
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
  // One press per row in the list is enough to wrap at least once, because the submenu rows are
  // counted but are not visited at this level.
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
  // The box is moved by hand after opening, and the layout below then has to place the submenu
  // beside it.
  c.menuBox[0] = 1280 - 200;  // the main box near the right edge
  c.menuBox[1] = 100;
  laidOut(c);
  const Target* main = find(c, "menu.open");
  const Target* sub = find(c, "menu.sub");
  ASSERT_NE(main, nullptr);
  ASSERT_NE(sub, nullptr);
  // The submenu overlaps the main box by 4: with the main box starting at 1060, the submenu ends
  // at 1064.
  EXPECT_FLOAT_EQ(sub->x1, main->x0 + 4);
}

TEST_F(MenuTest, ChoosingARowPerformsItsCommand) {
  Chrome& c = windowOn(kPlatformWindows);
  ASSERT_TRUE(press(c, "menu.View"));
  int32_t split = -1;
  // Finds the row by its command name, so the test holds when rows are added or moved.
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

// The host's recent projects, as the filler gives them: each title with whether it can open.
struct RecentsGiven {
  std::vector<std::pair<std::string, bool>> projects;
  int fills = 0;
};

// The context is the RecentsGiven handed over with the filler. It has to outlive the window's use
// of the filler, and the test can change its projects between openings.
void fillRecents(TVUChrome* chrome, void* context) {
  auto& given = *static_cast<RecentsGiven*>(context);
  ++given.fills;
  for (const auto& [title, here] : given.projects) tvu_chrome_add_recent(chrome, title.c_str(), here ? 1 : 0);
}

TEST_F(MenuTest, OpenRecentIsFilledByTheHostEachTimeAndChoosingARowTellsTheHost) {
  Chrome& c = windowOn(kPlatformWindows);
  ASSERT_TRUE(press(c, "menu.File"));
  int32_t recent = rowTitled(c, "Open Recent");
  ASSERT_GE(recent, 0);
  EXPECT_FALSE(c.menuRowList[static_cast<uint32_t>(recent)].enabled) << "no host fills it";
  // Closed first, because pressing File on an open File menu would only close it.
  c.closeMenu();

  RecentsGiven given{{{"Game", true}, {"Gone", false}}, 0};
  tvu_chrome_set_recents_filler(handle(c), &fillRecents, &given);
  tvu_chrome_add_recent(handle(c), "Stray", 1);  // outside a filling: no row
  ASSERT_TRUE(press(c, "menu.File"));
  EXPECT_EQ(given.fills, 1);
  recent = rowTitled(c, "Open Recent");
  ASSERT_GE(recent, 0);
  // Returns a copy of the row, so a title taken from it must be used within the same expression.
  // The window is captured by reference, so the helper also reads the rows of later openings.
  const auto at = [&c](int32_t row) { return c.menuRowList[static_cast<uint32_t>(row)]; };
  EXPECT_EQ(at(recent).kind, kRowHeader);
  std::vector<std::string> inside;
  std::vector<bool> enabled;
  // Collects rows until the depth drops back to 0, which marks the end of the submenu.
  for (int32_t row = recent + 1; row < static_cast<int32_t>(c.menuRowList.count) && at(row).depth > 0; ++row) {
    inside.push_back(at(row).kind == kRowSeparator ? "-" : at(row).title);
    enabled.push_back(at(row).enabled != 0);
  }
  EXPECT_EQ(inside, (std::vector<std::string>{"Game", "Gone", "-", "Clear Menu"}));
  // A project given as not here gets a row that is shown but disabled, and the separator counts as
  // disabled too.
  EXPECT_EQ(enabled, (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(rowTitled(c, "Stray"), -1);

  // The header's choice opens the submenu. The row two below it is Gone, which is disabled, so
  // choosing it leaves the menu open; the row one below is Game.
  c.chooseRow(recent);
  c.chooseRow(recent + 2);
  EXPECT_TRUE(c.menuOpen) << "a missing project cannot be chosen";
  c.chooseRow(recent + 1);
  EXPECT_FALSE(c.menuOpen);
  TVUChromeAction action{};
  ASSERT_NE(tvu_chrome_next_action(handle(c), &action), 0);
  EXPECT_EQ(action.kind, 1u);
  EXPECT_STREQ(action.name, "file.open-recent");
  // The text is the project's position in the list the host gave: Game is number 0.
  EXPECT_STREQ(action.text, "0");

  // The next opening asks again: with nothing left, Clear Menu has nothing to clear.
  ASSERT_TRUE(press(c, "menu.File"));
  c.chooseRow(rowTitled(c, "Open Recent"));
  c.chooseRow(rowTitled(c, "Clear Menu"));
  ASSERT_NE(tvu_chrome_next_action(handle(c), &action), 0);
  EXPECT_STREQ(action.name, "file.clear-recents");
  given.projects.clear();
  c.closeMenu();
  ASSERT_TRUE(press(c, "menu.File"));
  // The filler has run once for each of the three openings since it was set.
  EXPECT_EQ(given.fills, 3);
  const int32_t clear = rowTitled(c, "Clear Menu");
  ASSERT_GE(clear, 0);
  EXPECT_FALSE(at(clear).enabled);
  EXPECT_EQ(at(clear - 1).kind, kRowHeader) << "no separator under an empty list";
}

TEST_F(MenuTest, OnTheMacRowsGoToTheHostAsOneFlatList) {
  Chrome& c = windowOn(kPlatformMac);
  ASSERT_TRUE(setLayout(c, stackedJson(kPaneCode, 1)));
  laidOut(c);
  // These rows are put in the list by hand, and showRows then opens whatever the list holds.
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
  // The id is the row's position in the flat list, so the host's answer leads straight back to the
  // row.
  EXPECT_EQ(c.menuRows[3].id, 3u);
  // Row 3 carries the split command, which takes the window from one pane to two.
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
    // The count stays at 2 from the split above, so neither answer ran the command.
    EXPECT_EQ(c.layout_.paneCount(), 2u);
  }
}

TEST_F(MenuTest, LongTextsAreCutOnAWholeCharacter) {
  Chrome& c = newChrome();
  Array<ChromeMenuRow> rows;
  rows.init(c.allocator);
  // The title can hold kMenuTitleBytes - 1 bytes before its terminator, so these letters leave
  // room for one more. The next character needs two and is dropped whole, not cut in half.
  std::string title(kMenuTitleBytes - 2, 'a');
  title += "\xC3\xA9\xC3\xA9";  // é é: the first one crosses the end
  addMenuRow(rows, kRowItem, 0, -1, kRowNothing, 0, title.c_str(), "Ctrl+\xE2\x87\xA7", true, false);
  ASSERT_EQ(rows.count, 1u);
  EXPECT_EQ(std::string(rows[0].title), std::string(kMenuTitleBytes - 2, 'a'));
  EXPECT_STREQ(rows[0].keys, "Ctrl+\xE2\x87\xA7");
  // The list was made by the test and not by the window, so the test has to free it.
  rows.destroy();
}

TEST_F(MenuTest, TheTitleMenuOfAProjectNeverSavedOffersSavingFirst) {
  Chrome& c = windowOn(kPlatformMac);
  c.projectKind = 0;
  c.openProjectMenu(40, 50, false);
  ASSERT_TRUE(c.menuOpen);
  ASSERT_TRUE(c.menuHosted);
  // The first row has no command, so the helper gives its title in brackets.
  EXPECT_EQ(rows(c), (std::vector<std::string>{"[Not saved yet]", "file.save", "file.convert", "-",
                                               "file.project-settings"}));
  // The rows keep their commands but carry titles suited to a project with no place yet.
  EXPECT_STREQ(c.menuRowList[1].title, "Save\u2026");
  EXPECT_STREQ(c.menuRowList[2].title, "Save as Folder\u2026");
  ASSERT_EQ(c.menuRows.count, 5u);
  EXPECT_EQ(c.menuRows[0].flags, 0);  // the place is shown, not chosen
  EXPECT_EQ(c.menuPoint[0], 40);

  // A saved project shows its place and where it lies.
  std::snprintf(c.place, sizeof c.place, "%s", "~/Games/Hop");
  c.projectKind = 1;
  // Opened over the menu still showing: the old rows must be replaced, not added to.
  c.openProjectMenu(40, 50, false);
  EXPECT_EQ(rows(c), (std::vector<std::string>{"[~/Games/Hop]", "file.show-in-finder", "-", "file.convert", "-",
                                               "file.project-settings"}));
  EXPECT_STREQ(c.menuRowList[3].title, "Convert to Folder");
}

TEST_F(MenuTest, ThePaneMenuMovesThePaneBesideEveryOtherPane) {
  Chrome& one = windowOn(kPlatformWindows);
  ASSERT_TRUE(setLayout(one, panesJson({{kPaneCode, {}}})));
  laidOut(one);
  ASSERT_TRUE(press(one, "pane.1.more"));
  ASSERT_TRUE(one.menuOpen);
  EXPECT_FALSE(one.menuHosted);
  EXPECT_EQ(one.menuSource, 1u);
  // With no other pane the header is still there but has no rows of its own, so the row after it
  // is back at depth 0.
  const int32_t alone = rowTitled(one, "Move To");
  ASSERT_GE(alone, 0);
  EXPECT_EQ(one.menuRowList[static_cast<uint32_t>(alone)].kind, kRowHeader);
  ASSERT_LT(static_cast<uint32_t>(alone) + 1, one.menuRowList.count);
  EXPECT_EQ(one.menuRowList[static_cast<uint32_t>(alone) + 1].depth, 0);

  Chrome& c = windowOn(kPlatformWindows);
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {}}, {kPaneConsole, {}}, {kPaneFiles, {}}})));
  laidOut(c);
  c.openPopup(1, 1, 100, 100, false);
  const int32_t header = rowTitled(c, "Move To");
  ASSERT_GE(header, 0);
  std::vector<std::string> moves;
  for (uint32_t i = static_cast<uint32_t>(header) + 1; i < c.menuRowList.count && c.menuRowList[i].depth == 1; ++i) {
    moves.push_back(c.menuRowList[i].kind == kRowSeparator ? "-" : c.menuRowList[i].title);
  }
  // Each other pane gives five rows in layout order, with a separator between the groups and none
  // before the first. The pane itself is not in its own list.
  EXPECT_EQ(moves, (std::vector<std::string>{"Left of Console", "Right of Console", "Above Console", "Below Console",
                                             "Swap with Console", "-", "Left of Files", "Right of Files",
                                             "Above Files", "Below Files", "Swap with Files"}));
}

TEST_F(MenuTest, SwapWithConsoleExchangesThePanesAndTheWorkspaceKeepsIt) {
  Chrome& c = windowOn(kPlatformWindows);
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {}}, {kPaneConsole, {}}})));
  laidOut(c);
  // Empties the waiting actions, so the layout change found below can only come from the swap.
  drain(c);
  ASSERT_TRUE(press(c, "pane.1.more"));
  laidOut(c);
  EXPECT_TRUE(find(c, "pane.1.more")->flags & kTargetMenuOpen);
  const int32_t header = rowTitled(c, "Move To");
  ASSERT_GE(header, 0);
  ASSERT_TRUE(press(c, "menu.row." + std::to_string(header)));  // opens the submenu
  EXPECT_EQ(c.subRow, header);
  laidOut(c);
  const int32_t swap = rowTitled(c, "Swap with Console");
  ASSERT_TRUE(press(c, "menu.row." + std::to_string(swap)));
  EXPECT_FALSE(c.menuOpen);
  EXPECT_EQ(c.layout_.paneAt(0)->kind, kPaneConsole);
  EXPECT_EQ(c.layout_.paneAt(1)->kind, kPaneCode);
  const std::vector<std::string> actions = drain(c);
  EXPECT_NE(std::find(actions.begin(), actions.end(), std::to_string(kActionLayoutChanged)), actions.end());
  // Leaving the workspace and coming back shows that the swapped layout was stored with it, not
  // just displayed.
  ASSERT_TRUE(tvu_chrome_perform(handle(c), "workspace.sound"));
  ASSERT_TRUE(tvu_chrome_perform(handle(c), "workspace.code"));
  EXPECT_EQ(c.layout_.paneAt(0)->kind, kPaneConsole);
}

TEST_F(MenuTest, OnTheMacThePaneMenuGoesToTheHostAndItsAnswerIsCarriedOut) {
  Chrome& c = windowOn(kPlatformMac);
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {}}, {kPaneConsole, {}}})));
  laidOut(c);
  c.openPopup(1, 1, 100, 100, false);
  ASSERT_TRUE(c.menuHosted);
  // Equal counts mean that an index found in menuRowList can be used as the host's answer.
  ASSERT_EQ(c.menuRows.count, c.menuRowList.count);
  const int32_t header = rowTitled(c, "Move To");
  ASSERT_GE(header, 0);
  EXPECT_EQ(c.menuRows[static_cast<uint32_t>(header)].flags, 9);
  EXPECT_EQ(c.menuRows[static_cast<uint32_t>(header) + 1].depth, 1);
  const int32_t below = rowTitled(c, "Below Console");
  ASSERT_GT(below, header);
  tvu_chrome_menu_select(handle(c), c.menuSerial, static_cast<uint32_t>(below));
  EXPECT_FALSE(c.menuOpen);
  // Moving Code below Console turns the root into a stacked split with Console as its first pane.
  EXPECT_EQ(c.layout_.root->direction, kSplitStacked);
  EXPECT_EQ(c.layout_.paneAt(0)->kind, kPaneConsole);
}

TEST_F(MenuTest, TheWindowsMoreMenuIsTheWindowsOwnAndACancelClosesIt) {
  Chrome& c = windowOn(kPlatformWindows);
  ASSERT_TRUE(press(c, "chrome.more"));
  ASSERT_TRUE(c.menuOpen);
  EXPECT_FALSE(c.menuHosted);
  EXPECT_EQ(c.menuSource, 0u);
  // The box is 220 wide and ends where the button ends: a button ending at 1270 puts its left edge
  // at 1050.
  EXPECT_FLOAT_EQ(c.menuBox[0], find(c, "chrome.more")->x1 - 220);
  const std::vector<std::string> more = rows(c);
  EXPECT_NE(std::find(more.begin(), more.end(), "pane.change-view"), more.end());
  // A separator at either end would have nothing to separate.
  EXPECT_NE(more.front(), "-");
  EXPECT_NE(more.back(), "-");
  // A cancel with serial 0 closes a menu that the window shows itself.
  tvu_chrome_menu_select(handle(c), 0, UINT32_MAX);
  EXPECT_FALSE(c.menuOpen);
}

TEST_F(MenuTest, AssistiveSoftwareSeesTheOpenMenusCurrentRowAsFocused) {
  Chrome& c = windowOn(kPlatformWindows);
  c.openBarMenu(0, true);
  ASSERT_GE(c.menuHighlight, 0);
  key(c, TVU_KEY_DOWN);
  auto focusedNodes = [&] {
    // The nodes are rebuilt on each call, so the answer follows the latest highlight. The loop
    // stops at the first index with no node.
    tvu_chrome_access_build(handle(c));
    std::vector<uint32_t> ids;
    TVUAccessNode node{};
    for (uint32_t i = 0; tvu_chrome_access_node(handle(c), i, &node); ++i) {
      if (node.state & TVU_ACCESS_FOCUSED) ids.push_back(node.id);
    }
    return ids;
  };
  const uint32_t row = targetId(("menu.row." + std::to_string(c.menuHighlight)).c_str());
  // The comparison with a one-element list also proves that no second node claims the focus.
  EXPECT_EQ(focusedNodes(), std::vector<uint32_t>{row});
  EXPECT_EQ(tvu_chrome_access_focus(handle(c)), row);

  // The hovered row is the current one.
  int32_t other = -1;
  // Picks an item other than the highlighted one, so that hovering it has to move the focus.
  for (uint32_t i = 0; i < c.menuRowList.count && other < 0; ++i) {
    if (static_cast<int32_t>(i) != c.menuHighlight && c.menuRowList[i].kind == kRowItem) other = static_cast<int32_t>(i);
  }
  ASSERT_GE(other, 0);
  laidOut(c);
  const Target* t = find(c, "menu.row." + std::to_string(other));
  ASSERT_NE(t, nullptr);
  TVUEvent move{};
  move.kind = TVU_EVENT_MOVE;
  move.x = (t->x0 + t->x1) / 2;
  move.y = (t->y0 + t->y1) / 2;
  tvu_chrome_handle_event(handle(c), &move);
  const uint32_t hovered = targetId(("menu.row." + std::to_string(other)).c_str());
  EXPECT_EQ(focusedNodes(), std::vector<uint32_t>{hovered});
  EXPECT_EQ(tvu_chrome_access_focus(handle(c)), hovered);

  key(c, TVU_KEY_ESCAPE);
  // With the menu closed no row is current, and the focus falls back to 0.
  EXPECT_EQ(tvu_chrome_access_focus(handle(c)), 0u);
}

TEST_F(MenuTest, TheUsedInCodeListEndsLongLinesOnWholeCharactersAndOpensTheLine) {
  Chrome& c = windowOn(kPlatformWindows);
  TVUGame* g = newGame();
  setText(g, "main.py", "def update():\n    pass\n");
  setText(g, "hero.png", "png");
  std::string line = "sprite('hero')  # ";
  // Adds 120 bytes of two-byte characters, to make the line too long for a menu title.
  for (int i = 0; i < 60; ++i) line += "\xC3\xA9";  // é, two bytes each
  setText(g, "enemy.py", "x = 1\n" + line + "\n");
  tvu_chrome_set_game(handle(c), g);
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"main"}}, {kPaneSprite, {"hero.png"}}})));
  laidOut(c);
  const uint32_t sprite = c.slots[1].id;
  c.openUsedInCode(sprite, 10, 10, false);
  ASSERT_TRUE(c.menuOpen);
  EXPECT_EQ(c.menuSource, kMenuSourceUsed);
  ASSERT_EQ(c.menuRowList.count, 1u);
  const std::string title = c.menuRowList[0].title;
  EXPECT_EQ(title.rfind("enemy, line 2   sprite('hero')", 0), 0u) << title;
  EXPECT_LE(title.size(), kMenuTitleBytes - 1);
  // Together these bounds allow a length of kMenuTitleBytes - 1 or - 2. The cut may waste one byte
  // to avoid splitting a character, but not more.
  EXPECT_GT(title.size(), kMenuTitleBytes - 3);
  EXPECT_TRUE(title.ends_with("\xC3\xA9")) << title;

  c.chooseRow(0);
  EXPECT_FALSE(c.menuOpen);
  bool opened = false;
  // Searches all slots, because the test does not fix which pane opens the file.
  for (uint32_t i = 0; i < c.slots.count; ++i) {
    for (const std::string& o : fake(c.slots[i].view).opened) opened |= o == "enemy.py@line:1";
  }
  EXPECT_TRUE(opened);

  Chrome& empty = windowOn(kPlatformWindows);
  ASSERT_TRUE(setLayout(empty, panesJson({{kPaneCode, {"main"}}})));
  empty.openUsedInCode(empty.slots[0].id, 10, 10, false);
  EXPECT_FALSE(empty.menuOpen);  // nothing uses a code pane's asset
}

TEST_F(MenuTest, MoveToOpensThePaneMenuWithItsSubmenuFromTheKeyboard) {
  Chrome& c = windowOn(kPlatformWindows);
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {}}, {kPaneConsole, {}}})));
  laidOut(c);
  ASSERT_TRUE(tvu_chrome_perform(handle(c), "pane.move-to"));
  ASSERT_TRUE(c.menuOpen);
  EXPECT_EQ(c.menuSource, 1u);
  EXPECT_EQ(c.menuPane, 1u);
  const int32_t header = rowTitled(c, "Move To");
  EXPECT_EQ(c.subRow, header);
  EXPECT_EQ(c.menuHighlight, header);
  // The submenu opens with its first row highlighted, ready for the arrow keys.
  EXPECT_EQ(c.subHighlight, header + 1);
  EXPECT_FLOAT_EQ(c.menuBox[0], c.slots[0].bar[0]);
  // The rows run Left, Right, Above and Below, so three steps down from the first reach Below
  // Console.
  for (int i = 0; i < 3; ++i) key(c, TVU_KEY_DOWN);
  EXPECT_STREQ(c.menuRowList[static_cast<uint32_t>(c.subHighlight)].title, "Below Console");
  key(c, TVU_KEY_RETURN);
  EXPECT_FALSE(c.menuOpen);
  EXPECT_EQ(c.layout_.root->direction, kSplitStacked);
  EXPECT_EQ(c.layout_.paneAt(0)->kind, kPaneConsole);
  EXPECT_EQ(c.layout_.paneCount(), 2u);

  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {}}})));
  // With a single pane there is nothing to move beside, so the command reports false and opens no
  // menu.
  EXPECT_FALSE(tvu_chrome_perform(handle(c), "pane.move-to"));
  EXPECT_FALSE(c.menuOpen);
}

TEST_F(MenuTest, ACollapsedMenuBarIsReachedThroughMore) {
  Chrome& c = windowOn(kPlatformWindows, 520, 700);
  ASSERT_TRUE(c.toolbar.menuCollapsed);
  ASSERT_TRUE(press(c, "chrome.more"));
  ASSERT_TRUE(c.menuOpen);
  ASSERT_GT(c.menuRowList.count, 1u);
  // Copied and not referenced, because choosing the row replaces the list it came from.
  const ChromeMenuRow first = c.menuRowList[0];
  EXPECT_STREQ(first.title, "File");
  EXPECT_EQ(first.action, kRowBarMenu);
  EXPECT_TRUE(rowOpensMenu(first));
  laidOut(c);
  // Choosing the row swaps the More menu for bar menu 0, so a menu stays open but its source
  // changes.
  ASSERT_TRUE(press(c, "menu.row.0"));
  EXPECT_TRUE(c.menuOpen);
  EXPECT_EQ(c.menuSource, kMenuSourceBar);
  EXPECT_EQ(c.barMenu, 0);
}

}  // namespace
}  // namespace tvu::testing
