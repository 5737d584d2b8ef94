// The rows of the four menu bars and the four popups. Menus that several
// platforms share are written once as a run of rows and placed into each table.
#include <array>
#include <string_view>

#include "editor/window/command_rows.h"
#include "editor/window/menu_tables.h"

namespace tvu {
namespace {

// The row makers keep the texts as pointers, so they are meant for string literals. Rows without a
// text hold "" and not null, because describeMenuRow reads the first character.
constexpr MenuRow top(const char* title, char letter = 0) { return {kMenuTop, static_cast<uint8_t>(letter), title}; }
constexpr MenuRow item(const char* command) { return {kMenuItem, 0, command}; }
constexpr MenuRow submenu(const char* title) { return {kMenuSubmenu, 0, title}; }
constexpr MenuRow end() { return {kMenuSubmenuEnd, 0, ""}; }
constexpr MenuRow separator() { return {kMenuSeparator, 0, ""}; }
constexpr MenuRow recent(const char* title) { return {kMenuRecent, 0, title}; }

// clang-format off
#define TVU_EDIT_MENU \
  item("edit.undo"), item("edit.redo"), separator(), item("edit.cut"), item("edit.copy"), item("edit.paste"), \
  item("edit.delete"), item("edit.select-all"), separator(), item("edit.find"), item("edit.find-in-project"), \
  separator(), item("edit.jump-to-definition"), item("edit.jump-to-symbol"), separator(), \
  item("edit.show-completions"), item("edit.show-parameters"), item("edit.show-picker")

// The View menu of the iPad and the web; the Mac and Windows add full screen.
#define TVU_VIEW_MENU \
  submenu("Workspaces"), item("workspace.code"), item("workspace.pixel-art"), item("workspace.sound"), \
  item("workspace.debug"), separator(), item("workspace.update"), item("workspace.reset"), end(), separator(), \
  item("pane.change-view"), item("pane.split-right"), item("pane.split-below"), item("pane.maximize"), \
  item("pane.close"), item("pane.focus-next"), separator(), item("view.show-files"), item("view.show-console"), \
  separator(), item("view.text-bigger"), item("view.text-smaller")
// The shared runs are macros because they must expand to plain comma-separated rows inside a
// table's braces. None ends in a comma, so the table writes it.
#define TVU_VIEW_MENU_DESKTOP TVU_VIEW_MENU, separator(), item("view.full-screen")

// Ends in a separator, so whatever uses it must go on with at least one more row.
#define TVU_RUN_MENU_START item("run.run"), item("run.stop"), item("run.pause"), item("run.restart"), separator()
#define TVU_TIME_ITEMS item("time.previous-change"), item("time.next-change")
// Differs from the touch version only by the game window item and the separator after it.
#define TVU_RUN_MENU_DESKTOP TVU_RUN_MENU_START, item("run.open-game-window"), separator(), TVU_TIME_ITEMS
#define TVU_RUN_MENU_TOUCH TVU_RUN_MENU_START, TVU_TIME_ITEMS

// Ends in an item, so Windows and the web can add a separator and their own rows after it.
#define TVU_HELP_ITEMS item("help.tavlo-help"), item("help.reference"), item("help.whats-new"), separator(), \
  item("help.read-me")
// clang-format on

constexpr MenuRow kMac[] = {
    top("Tavlo"), item("app.about"), item("app.check-updates"), separator(), item("app.settings"), separator(),
    item("app.hide"), item("app.quit"),
    top("File"), item("file.new-project"), item("file.open"), item("file.open-folder"), recent("Open Recent"),
    separator(), item("window.close"), item("file.save"), item("file.save-as"), item("file.convert"),
    item("file.show-in-finder"), separator(), item("file.new-asset"), item("file.import"), separator(),
    item("file.export"), item("file.export-sprite"), item("file.publish"), item("file.share"),
    item("file.project-settings"), separator(), item("app.home"),
    top("Edit"), TVU_EDIT_MENU,
    top("View"), TVU_VIEW_MENU_DESKTOP,
    top("Run"), TVU_RUN_MENU_DESKTOP,
    top("Help"), TVU_HELP_ITEMS,
};

// There is no application menu here, so Settings closes Edit, Quit closes File, and the update
// check and About close Help. This is the only table with an Export submenu; its heading
// disappears when none of its three items is shown. The access letters differ from one another
// within the bar.
constexpr MenuRow kWindows[] = {
    top("File", 'F'), item("file.new-project"), item("file.open"), recent("Open Recent"), item("app.home"), separator(),
    item("window.close"), item("file.save"), item("file.save-as"), item("file.convert"), item("file.show-in-finder"),
    separator(), item("file.new-asset"), item("file.import"), separator(), submenu("Export"),
    item("file.export-web"), item("file.export-windows"), item("file.export-sprite"), end(), item("file.publish"),
    item("file.share"), item("file.project-settings"), separator(), item("app.quit"),
    top("Edit", 'E'), TVU_EDIT_MENU, separator(), item("app.settings"),
    top("View", 'V'), TVU_VIEW_MENU_DESKTOP,
    top("Run", 'R'), TVU_RUN_MENU_DESKTOP,
    top("Help", 'H'), TVU_HELP_ITEMS, separator(), item("app.check-updates"), item("app.about"),
};

// Top menus carry no access letter, so it stays 0. Unlike the Mac's File menu this one has no
// folder, recent, save-as or convert rows.
constexpr MenuRow kIpad[] = {
    top("Tavlo"), item("app.about"), separator(), item("app.settings"),
    top("File"), item("file.new-project"), item("file.open"), separator(), item("window.close"), item("file.save"),
    item("file.show-in-finder"), separator(), item("file.new-asset"), item("file.import"), separator(),
    item("file.export"), item("file.export-sprite"), item("file.publish"), item("file.share"),
    item("file.project-settings"), separator(), item("app.home"),
    top("Edit"), TVU_EDIT_MENU,
    top("View"), TVU_VIEW_MENU,
    top("Run"), TVU_RUN_MENU_TOUCH,
    top("Help"), TVU_HELP_ITEMS,
};

// Carries the same five access letters as Windows. Its File menu has no recent row and adds the
// download and install items.
constexpr MenuRow kWeb[] = {
    top("File", 'F'), item("file.new-project"), item("app.home"), separator(), item("file.save"),
    item("file.download"), item("file.open"), separator(), item("file.new-asset"), item("file.import"),
    item("file.export-sprite"), item("file.publish"), item("file.share"), separator(),
    item("file.project-settings"), item("app.install"),
    top("Edit", 'E'), TVU_EDIT_MENU,
    top("View", 'V'), TVU_VIEW_MENU,
    top("Run", 'R'), TVU_RUN_MENU_TOUCH,
    top("Help", 'H'), TVU_HELP_ITEMS, separator(), item("app.about"),
};

// The popups have no top menu, so every row resolves to depth 0 and menuRowPath gives "" for them.
// Their items must also be placed in that popup by the command rows, or popupInfo reports them
// hidden.
constexpr MenuRow kMorePopup[] = {
    item("edit.jump-to-symbol"), item("file.asset-packs"), item("file.mechanics"), item("run.open-game-window"),
    separator(), item("pane.change-view"), item("pane.split-right-with"), separator(), item("file.share"),
    item("file.publish"), item("file.project-settings"), item("app.show-tips"), separator(), item("app.settings"),
};
constexpr MenuRow kPanePopup[] = {
    item("pane.split-right"), item("pane.split-below"), item("pane.split-right-with"), separator(),
    item("pane.change-view"), item("pane.make-main"), item("pane.move-to"), separator(), item("pane.maximize"),
    item("pane.close"),
};
constexpr MenuRow kWorkspacePopup[] = {
    item("workspace.code"), item("workspace.pixel-art"), item("workspace.sound"), item("workspace.debug"),
    separator(), item("workspace.update"), item("workspace.reset"), item("workspace.save-new"),
};
// The two separators around the convert item rely on the resolution. If only that item is hidden,
// the first separator goes and the second remains between the other two.
constexpr MenuRow kTitlePopup[] = {
    item("file.show-in-finder"), separator(), item("file.convert"), separator(), item("file.project-settings"),
};

// Keeps just the first column of the command rows. A name's position in the array is the command
// index that resolveMenu passes on, so both must follow the same row order.
#define TVU_COMMAND_NAME(name, handler, scope, title, availability, keys, placement) name,
constexpr const char* kCommandNames[] = {TVU_COMMAND_ROWS(TVU_COMMAND_NAME)};
#undef TVU_COMMAND_NAME

// The command index of every item, resolved while compiling.
template <size_t N>
constexpr std::array<int16_t, N> commandIndexes(const MenuRow (&rows)[N]) {
  std::array<int16_t, N> out{};
  for (size_t i = 0; i < N; ++i) {
    // Set before the search, because the zero that the array starts with would name the first
    // command. An id found nowhere compiles all the same, keeps -1 and leaves its row hidden.
    out[i] = -1;
    if (rows[i].kind != kMenuItem) continue;
    // The search runs to the end, so a name listed twice would give its last index. All of this
    // happens while compiling; at run time only the finished numbers are read.
    for (size_t c = 0; c < std::size(kCommandNames); ++c)
      if (std::string_view(kCommandNames[c]) == rows[i].text) out[i] = static_cast<int16_t>(c);
  }
  return out;
}

// Named constants at namespace scope, since the tables below keep pointers into these arrays and
// need them for the whole run. Each array must be paired with the rows it was made from.
constexpr auto kMacCommands = commandIndexes(kMac);
constexpr auto kWindowsCommands = commandIndexes(kWindows);
constexpr auto kIpadCommands = commandIndexes(kIpad);
constexpr auto kWebCommands = commandIndexes(kWeb);
constexpr auto kMoreCommands = commandIndexes(kMorePopup);
constexpr auto kPaneCommands = commandIndexes(kPanePopup);
constexpr auto kWorkspaceCommands = commandIndexes(kWorkspacePopup);
constexpr auto kTitleCommands = commandIndexes(kTitlePopup);

// A longer bar would be refused whole by resolveMenu, whose result arrays hold 256 rows, so it
// fails the build instead. The popups are not asserted; the longest has 14 rows.
static_assert(std::size(kMac) <= kMenuRowsMax && std::size(kWindows) <= kMenuRowsMax &&
              std::size(kIpad) <= kMenuRowsMax && std::size(kWeb) <= kMenuRowsMax);

template <size_t N>
constexpr MenuTable table(const MenuRow (&rows)[N], const std::array<int16_t, N>& commands) {
  // Copies no rows; both pointers refer to the arrays passed in, and the count comes from their
  // common length N.
  return {rows, commands.data(), static_cast<uint32_t>(N)};
}

// The position is the platform number: 0 Mac, 1 Windows, 2 iPad, 3 web. The same number later
// picks the command's label and keys, so the order cannot change on its own.
constexpr MenuTable kMenuTables[] = {table(kMac, kMacCommands), table(kWindows, kWindowsCommands),
                                     table(kIpad, kIpadCommands), table(kWeb, kWebCommands)};
// The position is the popup number and must match the place names below: 0 more, 1 pane, 2
// workspace, 3 title.
constexpr MenuTable kPopupTables[] = {table(kMorePopup, kMoreCommands), table(kPanePopup, kPaneCommands),
                                      table(kWorkspacePopup, kWorkspaceCommands), table(kTitlePopup, kTitleCommands)};
// More than labels: popupInfo passes these to commandPlacedIn as the place to test, so a changed
// text here needs the same change in the commands' placements.
constexpr const char* kPopupPlaces[kPopupCount] = {"⋯", "pane ⋯", "workspace menu", "title menu"};

}  // namespace

// Out of range gives null rows, null commands and count 0, so callers must test the count before
// reading a row.
MenuTable menuTable(uint32_t platform) { return platform < std::size(kMenuTables) ? kMenuTables[platform] : MenuTable{}; }
MenuTable popupTable(uint32_t popup) { return popup < kPopupCount ? kPopupTables[popup] : MenuTable{}; }

// Hands out the unresolved rows, hidden ones included, so an index into them is the row number
// menuInfo expects. The array is static and is not the caller's to free.
const MenuRow* menuEntries(uint32_t platform, uint32_t* count) {
  const MenuTable t = menuTable(platform);
  if (count) *count = t.count;
  return t.rows;
}

const MenuRow* popupEntries(uint32_t popup, uint32_t* count) {
  const MenuTable t = popupTable(popup);
  if (count) *count = t.count;
  return t.rows;
}

// The text for a number out of range is not null, so resolveMenu would still apply its placement
// test. popupInfo has by then already turned such a number away, because its table is empty.
const char* popupPlace(uint32_t popup) { return popup < kPopupCount ? kPopupPlaces[popup] : ""; }

}  // namespace tvu
