// The menu tables: what each platform shows, menu paths, the comparison with a
// built menu bar, and the lint of every table against the command table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/window/command_table.h"
#include "editor/window/menu_tables.h"
#include "editor/window/menus.h"

namespace tvu {
namespace {

// The rows of a table as "id" for items and "-" for separators, each followed
// by "!" when hidden, between the rows from `first` (a command id) to `last`.
std::string shownRows(uint32_t platform, int popup, const char* first, const char* last) {
  uint32_t count = 0;
  // A negative popup number selects the platform's menu bar. Popup tables are shared by the
  // platforms, so there the platform matters only when a row is resolved below.
  const MenuRow* rows = popup < 0 ? menuEntries(platform, &count) : popupEntries(static_cast<uint32_t>(popup), &count);
  std::string out;
  bool inside = false;
  for (uint32_t i = 0; i < count; ++i) {
    // An item's text is its command id, so the range opens at the first row whose text equals
    // first.
    if (!inside && std::string(rows[i].text) == first) inside = true;
    if (!inside) continue;
    MenuInfo info;
    // Rows are resolved by their index in the raw table, so hidden ones still come back and can be
    // marked.
    const bool ok = popup < 0 ? menuInfo(platform, i, &info) : popupInfo(static_cast<uint32_t>(popup), platform, i, &info);
    EXPECT_TRUE(ok);
    out += (out.empty() ? "" : " ") + std::string(info.kind == kMenuSeparator ? "-" : rows[i].text) + (info.shown ? "" : "!");
    // The closing row is added before the loop ends, so both ends of the range are included.
    if (std::string(rows[i].text) == last) break;
  }
  return out;
}

// The host's rows for a platform's menu bar, built from the resolved rows as a host would.
std::vector<TVUMenuBuilt> builtRows(uint32_t platform) {
  uint32_t count = 0;
  menuEntries(platform, &count);
  std::vector<TVUMenuBuilt> out;
  for (uint32_t i = 0; i < count; ++i) {
    MenuInfo info;
    EXPECT_TRUE(menuInfo(platform, i, &info));
    // A built menu bar has no row for hidden entries, for the end of a submenu or for the list of
    // recent files, so the comparison must not expect them.
    if (!info.shown || info.kind == kMenuSubmenuEnd || info.kind == kMenuRecent) continue;
    // An empty id, as on separators and titles, is passed as null.
    out.push_back(TVUMenuBuilt{info.kind, info.depth, info.id[0] ? info.id : nullptr, info.title});
  }
  return out;
}

// Runs the comparison and returns its report as a string, with the number of differences handed
// back through the pointer. The characters are copied before the array is destroyed, and an array
// that never received any has null data, which becomes an empty string.
std::string check(uint32_t platform, const std::vector<TVUMenuBuilt>& rows, uint32_t* differences) {
  Array<char> report;
  report.init(nullptr);
  *differences = menuCheck(platform, rows.data(), static_cast<uint32_t>(rows.size()), &report);
  std::string text(report.data ? report.data : "", report.count);
  report.destroy();
  return text;
}

TEST(Menus, TableSizes) {
  // Raw table sizes, hidden rows included. A row added to or taken from a table has to be matched
  // here.
  const uint32_t expected[] = {90, 90, 78, 74};
  for (uint32_t platform = 0; platform < kPlatformCount; ++platform) {
    uint32_t count = 0;
    EXPECT_NE(menuEntries(platform, &count), nullptr);
    EXPECT_EQ(count, expected[platform]);
  }
  // Starting from 7 shows that a refused lookup sets the count to 0 rather than leaving it alone.
  uint32_t count = 7;
  EXPECT_EQ(menuEntries(4, &count), nullptr);
  EXPECT_EQ(count, 0u);
  const uint32_t popupSizes[] = {14, 10, 8, 5};
  for (uint32_t popup = 0; popup < kPopupCount; ++popup) {
    popupEntries(popup, &count);
    EXPECT_EQ(count, popupSizes[popup]);
  }
  EXPECT_EQ(popupEntries(4, &count), nullptr);
  // This place name is also the text that the lint messages use for popup 1.
  EXPECT_STREQ(popupPlace(1), "pane ⋯");
  EXPECT_STREQ(popupPlace(4), "");
}

TEST(Menus, TheTablesLintClean) {
  Array<char> report;
  report.init(nullptr);
  // On failure the report itself is printed, so the offending rows are named.
  EXPECT_EQ(menusLint(&report), 0u) << std::string(report.data ? report.data : "", report.count);
  report.destroy();
  // The report is optional; the problems are counted either way.
  EXPECT_EQ(menusLint(nullptr), 0u);
}

TEST(Menus, ItemsSeparatorsAndSubmenusResolvePerPlatform) {
  EXPECT_EQ(shownRows(kPlatformMac, -1, "app.about", "app.quit"),
            "app.about app.check-updates! - app.settings - app.hide app.quit");
  // A separator with only hidden rows after it is hidden too, so no stray line ends the menu.
  EXPECT_EQ(shownRows(kPlatformMac, -1, "run.run", "time.next-change"),
            "run.run run.stop run.pause run.restart - run.open-game-window -! time.previous-change! time.next-change!");
  // The game window command has no exclamation mark here because the iPad table has no such row at
  // all, which differs from a row that is present but hidden.
  EXPECT_EQ(shownRows(kPlatformIpad, -1, "run.run", "time.next-change"),
            "run.run run.stop run.pause run.restart -! time.previous-change! time.next-change!");
  // Publish is flagged off everywhere; the web's Install is shown.
  EXPECT_EQ(shownRows(kPlatformWeb, -1, "file.export-sprite", "app.install"),
            "file.export-sprite file.publish! file.share - file.project-settings app.install");
  // The Windows Help menu: check-updates is conditional there, so About follows the separator alone.
  EXPECT_EQ(shownRows(kPlatformWindows, -1, "help.read-me", "app.about"), "help.read-me - app.check-updates app.about");

  uint32_t count = 0;
  const MenuRow* rows = menuEntries(kPlatformMac, &count);
  for (uint32_t i = 0; i < count; ++i) {
    // The position of the submenu is searched for, so rows added above it don't disturb the
    // checks. Each submenu found must be Workspaces, which means the Mac bar has no other.
    if (rows[i].kind != kMenuSubmenu) continue;
    MenuInfo info;
    ASSERT_TRUE(menuInfo(kPlatformMac, i, &info));
    EXPECT_STREQ(info.title, "Workspaces");
    EXPECT_EQ(info.shown, 1);
    ASSERT_TRUE(menuInfo(kPlatformMac, i + 1, &info));
    EXPECT_EQ(info.depth, 1);
    EXPECT_STREQ(info.id, "workspace.code");
    EXPECT_STREQ(info.keys, "cmd+1");
    // The submenu starts at i and ends at i + 8, which leaves seven rows inside it. The end marker
    // is already back at depth 0.
    ASSERT_TRUE(menuInfo(kPlatformMac, i + 8, &info));
    EXPECT_EQ(info.kind, kMenuSubmenuEnd);
    EXPECT_EQ(info.depth, 0);
  }
  MenuInfo info;
  // count is the first index past the table.
  EXPECT_FALSE(menuInfo(kPlatformMac, count, &info));
  EXPECT_FALSE(menuInfo(4, 0, &info));
  EXPECT_FALSE(menuInfo(kPlatformMac, 0, nullptr));
}

TEST(Menus, WindowsLabelsAndLetters) {
  MenuInfo info;
  ASSERT_TRUE(menuInfo(kPlatformWindows, 0, &info));
  EXPECT_EQ(info.letter, 'F');
  EXPECT_STREQ(info.title, "File");
  // A menu title runs no command, so its index is -1.
  EXPECT_EQ(info.command, -1);
  // menuFind gives a row index in that platform's table, or -1, so it is checked before the cast
  // to unsigned.
  const int exportWeb = menuFind(kPlatformWindows, "file.export-web");
  ASSERT_GE(exportWeb, 0);
  ASSERT_TRUE(menuInfo(kPlatformWindows, static_cast<uint32_t>(exportWeb), &info));
  // Inside the Export submenu, at depth 1, the title is shortened to what follows the submenu's
  // own name.
  EXPECT_STREQ(info.title, "For the Web…");
  EXPECT_STREQ(info.keys, "ctrl+shift+E");
  EXPECT_EQ(info.depth, 1);
  EXPECT_EQ(menuFind(kPlatformMac, "app.install"), -1);
  EXPECT_EQ(menuFind(kPlatformMac, nullptr), -1);
  // A command missing from the platform, a null id and an unknown platform give the same -1.
  EXPECT_EQ(menuFind(4, "edit.undo"), -1);
}

TEST(Menus, PopupsShowWhatThePlatformPlacesThere) {
  // Everything after the last separator is hidden on the Mac, so the separator goes as well. On
  // the web, app.settings is shown and the same separator stays.
  EXPECT_EQ(shownRows(kPlatformMac, 0, "edit.jump-to-symbol", "app.settings"),
            "edit.jump-to-symbol file.asset-packs file.mechanics run.open-game-window - pane.change-view "
            "pane.split-right-with - file.share! file.publish! file.project-settings! app.show-tips -! app.settings!");
  EXPECT_EQ(shownRows(kPlatformWeb, 0, "file.share", "app.settings"),
            "file.share! file.publish! file.project-settings app.show-tips - app.settings");
  // With each of these rows hidden, both separators between them are hidden too.
  EXPECT_EQ(shownRows(kPlatformWeb, 3, "file.show-in-finder", "file.project-settings"),
            "file.show-in-finder! -! file.convert! -! file.project-settings!");
  EXPECT_EQ(shownRows(kPlatformMac, 2, "workspace.reset", "workspace.save-new"), "workspace.reset workspace.save-new!");
  MenuInfo info;
  // popupInfo takes the popup first and the platform second; each is checked against its own
  // range.
  EXPECT_FALSE(popupInfo(4, kPlatformMac, 0, &info));
  EXPECT_FALSE(popupInfo(0, 4, 0, &info));
}

TEST(Menus, MenuPaths) {
  // A path names titles from the top of the bar down, joined by the › sign.
  EXPECT_TRUE(menuPathExists(kPlatformMac, "View › Workspaces"));
  EXPECT_TRUE(menuPathExists(kPlatformMac, "Tavlo"));
  // Each step must equal a whole title, in the same case: neither the shortened Workspace nor the
  // lower-case view is found.
  EXPECT_FALSE(menuPathExists(kPlatformMac, "View › Workspace"));
  EXPECT_FALSE(menuPathExists(kPlatformMac, "view"));
  // Export is a submenu of File on Windows only, and the Tavlo menu exists on the Mac but not on
  // Windows, so a path has to be checked per platform.
  EXPECT_FALSE(menuPathExists(kPlatformMac, "File › Export"));
  EXPECT_TRUE(menuPathExists(kPlatformWindows, "File › Export"));
  EXPECT_FALSE(menuPathExists(kPlatformWindows, "Tavlo"));
  EXPECT_FALSE(menuPathExists(kPlatformMac, nullptr));
  EXPECT_FALSE(menuPathExists(4, "File"));
}

TEST(Menus, CheckReportsEachDifferenceOnce) {
  for (uint32_t platform = 0; platform < kPlatformCount; ++platform) {
    // The 9 must be overwritten with 0, which shows that the count is set and not added to.
    uint32_t differences = 9;
    EXPECT_EQ(check(platform, builtRows(platform), &differences), "");
    EXPECT_EQ(differences, 0u) << platformName(platform);
  }
  std::vector<TVUMenuBuilt> rows = builtRows(kPlatformMac);
  uint32_t differences = 0;

  // Without its last row the built bar ends early, and the table's remaining row is reported as
  // missing.
  std::vector<TVUMenuBuilt> shorter(rows.begin(), rows.end() - 1);
  EXPECT_EQ(check(kPlatformMac, shorter, &differences), "missing: help.read-me\n");
  EXPECT_EQ(differences, 1u);

  std::vector<TVUMenuBuilt> longer = rows;
  longer.push_back(TVUMenuBuilt{kMenuItem, 0, "edit.extra", nullptr});
  // A built row with neither id nor title can only be reported as a question mark.
  longer.push_back(TVUMenuBuilt{kMenuItem, 0, nullptr, nullptr});
  EXPECT_EQ(check(kPlatformMac, longer, &differences), "extra: edit.extra\nextra: ?\n");
  EXPECT_EQ(differences, 2u);

  std::vector<TVUMenuBuilt> swapped = rows;
  for (TVUMenuBuilt& row : swapped)
    if (row.id && std::string(row.id) == "file.save") row = TVUMenuBuilt{kMenuSeparator, 0, nullptr, nullptr};
  // Rows are compared by position, so one replaced row makes one difference. The built side prints
  // nothing because the separator has no name.
  EXPECT_EQ(check(kPlatformMac, swapped, &differences), "expected file.save, built \n");

  // Only the first separator is left out. Each later row then moves up one place and is compared
  // with its neighbour, so the report has more lines after the first.
  std::vector<TVUMenuBuilt> noSeparator;
  bool dropped = false;
  for (const TVUMenuBuilt& row : rows) {
    if (!dropped && row.kind == kMenuSeparator) {
      dropped = true;
      continue;
    }
    noSeparator.push_back(row);
  }
  const std::string report = check(kPlatformMac, noSeparator, &differences);
  // Searching backwards from position 0 tests for a prefix, so just the first line of the report
  // is pinned down.
  EXPECT_EQ(report.rfind("expected a separator, built app.settings\n", 0), 0u) << report;
  // An unknown platform has nothing to compare with: no report and no differences.
  EXPECT_EQ(check(4, rows, &differences), "");
  EXPECT_EQ(differences, 0u);
  // Null rows count as an empty bar whatever the count says, so each expected row is missing. The
  // null report shows that counting works without one.
  EXPECT_EQ(menuCheck(kPlatformMac, nullptr, 3, nullptr), static_cast<uint32_t>(rows.size()));
}

TEST(Menus, TitlesForTheLocalisationTables) {
  std::vector<std::string> seen;
  // The strings arrive one at a time through a plain function pointer. A lambda can serve only if
  // it captures nothing, so the vector travels in the user pointer.
  menusL10n([](const L10nString& s, void* user) { static_cast<std::vector<std::string>*>(user)->push_back(s.key); },
            &seen);
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[0], "Tavlo");
  EXPECT_EQ(seen[2], "Open Recent");
  EXPECT_EQ(seen[5], "Workspaces");
  EXPECT_EQ(seen.back(), "Help");
}

}  // namespace
}  // namespace tvu

namespace tvu {
namespace {

// A table of rows with their command indexes looked up as the real tables have them.
struct TableFixture {
  explicit TableFixture(std::vector<MenuRow> from) : rows(std::move(from)) {
    // The loop reads the member rows, since the parameter has been moved from by then. One index
    // is pushed per row, which keeps the two vectors parallel; rows that are not items get -1.
    for (const MenuRow& row : rows)
      commands.push_back(static_cast<int16_t>(row.kind == kMenuItem ? commandFind(row.text) : -1));
  }
  // The table points into the two vectors and owns nothing, so the fixture must outlive it.
  MenuTable table() const { return {rows.data(), commands.data(), static_cast<uint32_t>(rows.size())}; }
  std::vector<MenuRow> rows;
  std::vector<int16_t> commands;
};

// A letter of 0 means the menu has none, as on the Mac.
MenuRow top(const char* title, char letter = 0) { return {kMenuTop, static_cast<uint8_t>(letter), title}; }
MenuRow item(const char* id) { return {kMenuItem, 0, id}; }

TEST(MenusLint, ReportsEachKindOfProblem) {
  uint32_t count = 0;
  const MenuRow* mac = menuEntries(kPlatformMac, &count);
  // The real Mac bar with Save moved to Edit, Close twice, Install and an unknown command added.
  std::vector<MenuRow> rows;
  for (uint32_t i = 0; i < count; ++i) {
    // Save is dropped from its own place here and put back after Undo below, which should yield
    // two messages: one for the menu it is in and one for the menu it has left.
    if (std::string(mac[i].text) == "file.save") continue;
    rows.push_back(mac[i]);
    if (std::string(mac[i].text) == "edit.undo") rows.push_back(item("file.save"));
    if (std::string(mac[i].text) == "window.close") rows.push_back(item("window.close"));
  }
  // Help is the last menu of the bar, so rows added at the end fall under it.
  rows.push_back(item("app.install"));
  rows.push_back(item("help.nothing"));
  const TableFixture bar(rows);
  // Edit reuses File's F, which isn't in its own title either, and View has an X. The File menu
  // holds a single command, so others that belong there, such as file.open, are reported too.
  const TableFixture windowsLetters({top("File", 'F'), item("file.new-project"), top("Edit", 'F'), top("View", 'X')});
  // The other platforms keep their real tables, so what is reported stems from the broken ones.
  MenuTable bars[kPlatformCount] = {bar.table(), menuTable(1), menuTable(2), menuTable(3)};
  bars[kPlatformWindows] = windowsLetters.table();
  // Popup 1 gets a command that doesn't belong there, app.about, and lacks one that does,
  // pane.split-below.
  const TableFixture panePopup({item("pane.split-right"), item("app.about")});
  const MenuTable popups[kPopupCount] = {popupTable(0), panePopup.table(), popupTable(2), popupTable(3)};

  Array<char> report;
  report.init(nullptr);
  lintMenuTables(bars, popups, &report);
  const std::string text(report.data, report.count);
  report.destroy();
  // Each line is searched for rather than the whole report compared, because the broken tables
  // cause further messages as well.
  for (const char* line : {
           "Mac: file.save is in Edit, its place doesn't say so\n",
           "Mac: file.save says File, but isn't in it\n",
           "Mac: window.close twice\n",
           "Mac: app.install is in Help but isn't there\n",
           "Mac: no command help.nothing\n",
           "Windows: Edit's letter is another menu's\n",
           "Windows: Edit's letter isn't in its title\n",
           "Windows: View's letter isn't in its title\n",
           "Windows: file.open says File, but isn't in it\n",
           "Mac: pane.split-below says pane ⋯, but isn't in it\n",
           "Mac: app.about is in pane ⋯, its place doesn't say so\n",
       })
    EXPECT_NE(text.find(line), std::string::npos) << line << "in:\n" << text;
  // The real iPad bar stays clean; only the broken popup speaks of the iPad.
  size_t lineStart = 0;
  // Walks the report line by line. The step moves lineStart past the line break before looking for
  // the next one, and the order of those two assignments matters.
  for (size_t end = text.find('\n'); end != std::string::npos; lineStart = end + 1, end = text.find('\n', lineStart)) {
    const std::string line = text.substr(lineStart, end - lineStart);
    // A popup table is checked for each platform, so the broken pane popup may be reported for the
    // iPad too.
    if (line.rfind("iPad: ", 0) == 0) {
      EXPECT_NE(line.find("pane ⋯"), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace tvu
