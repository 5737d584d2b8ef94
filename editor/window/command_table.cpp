// The command table, built at compile time from the one list of rows: the Mac
// record is written there, the iPad record equals it, the Windows and web
// records rewrite its keys chord by chord, and only the records that differ
// from that rule are written out below. Also the table's lookups and flags.
#include "editor/window/command_table.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "editor/window/account.h"
#include "editor/window/command_rows.h"

namespace tvu {
namespace {

// A derived key text: the longest Mac text rewritten, with room to spare.
constexpr uint32_t kDerivedKeyBytes = 48;
// "cmd." or "cmd.<name>.<platform>" keys.
constexpr int kCommandKeyBytes = 96;

// One row of the list as written for the Mac. Its fields stand in the column order of
// TVU_COMMAND_ROWS, and the last three columns fold into the platform record.
struct MacRow {
  const char* name;
  uint8_t handler;
  uint8_t scope;
  const char* title;
  CommandPlatform mac;
};

// The record's title is null because the row's common title already is the Mac one. The
// availability column uses the kAvailable* numbers, so a 3 there means absent.
#define TVU_MAC_ROW(name, handler, scope, title, availability, keys, placement) \
  MacRow{name, handler, scope, title, CommandPlatform{availability, nullptr, keys, placement}},
// The array takes its length from the expansion, so adding a row to the list is enough to grow
// everything sized by kRowCount.
constexpr MacRow kMacRows[] = {TVU_COMMAND_ROWS(TVU_MAC_ROW)};
#undef TVU_MAC_ROW
constexpr uint32_t kRowCount = sizeof kMacRows / sizeof kMacRows[0];

// The whole record of a platform where it does not follow the rule.
struct Exception {
  // Must match a row's name exactly; exceptionsNameRows stops the build otherwise.
  const char* name;
  uint32_t platform;
  CommandPlatform record;
};

// Keys and placement are empty strings, not null, because commandPlacedIn builds a string_view
// from the placement.
constexpr CommandPlatform absent() { return {kAvailableAbsent, nullptr, "", ""}; }
// A null title leaves the common title in force; a given one is looked up under its own platform
// key by commandLabel.
constexpr CommandPlatform shown(const char* keys, const char* placement, const char* title = nullptr) {
  return {kAvailable, title, keys, placement};
}

// Each record replaces the derived one whole, so a field that stays the same has to be written
// again: workspace.code on the web changes only its keys to alt+1 but repeats its placement. If a
// name and platform appeared twice, the later entry would win.
constexpr Exception kExceptions[] = {
    {"app.about", kPlatformWindows, shown("", "Help")},
    {"app.about", kPlatformWeb, shown("", "Help")},
    {"app.settings", kPlatformWindows, shown("ctrl+,", "Edit; ⋯")},
    {"app.settings", kPlatformWeb, shown("", "⋯")},
    {"app.check-updates", kPlatformWindows, shown("", "Help")},
    {"app.check-updates", kPlatformIpad, absent()},
    {"app.check-updates", kPlatformWeb, absent()},
    {"app.install", kPlatformWeb, shown("", "File")},
    {"app.home", kPlatformWindows, shown("alt+Home", "File; toolbar")},
    {"app.home", kPlatformWeb, shown("", "File; toolbar")},
    {"app.hide", kPlatformWindows, absent()},
    {"app.hide", kPlatformIpad, absent()},
    {"app.hide", kPlatformWeb, absent()},
    {"app.quit", kPlatformWindows, shown("ctrl+Q", "File", "Exit")},
    {"app.quit", kPlatformIpad, absent()},
    {"app.quit", kPlatformWeb, absent()},
    {"file.new-project", kPlatformWeb, shown("", "File")},
    {"file.open", kPlatformWeb, shown("", "File", "Open a .tavlo File…")},
    {"file.open-folder", kPlatformWindows, {kAvailableConditional, nullptr, "", "File"}},
    {"file.open-folder", kPlatformIpad, absent()},
    {"file.open-folder", kPlatformWeb, absent()},
    {"window.close", kPlatformWeb, absent()},
    {"file.save", kPlatformWeb, shown("mod+S", "File", "Save…")},
    {"file.save-as", kPlatformIpad, absent()},
    {"file.save-as", kPlatformWeb, absent()},
    {"file.convert", kPlatformIpad, absent()},
    {"file.convert", kPlatformWeb, absent()},
    {"file.show-in-finder", kPlatformWindows, shown("ctrl+alt+R", "File; title menu", "Show in File Manager")},
    {"file.show-in-finder", kPlatformIpad, shown("opt+cmd+R", "File; title menu", "Show in Files")},
    {"file.show-in-finder", kPlatformWeb, absent()},
    {"file.download", kPlatformWeb, shown("", "File")},
    {"file.new-asset", kPlatformWeb, shown("", "File; pane bar")},
    {"file.export", kPlatformWindows, absent()},
    {"file.export", kPlatformWeb, absent()},
    {"file.export-web", kPlatformWindows, shown("ctrl+shift+E", "File › Export", "For the Web…")},
    {"file.export-windows", kPlatformWindows, shown("", "File › Export", "For Windows…")},
    {"file.export-sprite", kPlatformWindows, shown("ctrl+alt+E", "File › Export", "Sprite…")},
    {"file.export-sprite", kPlatformWeb, shown("", "File")},
    {"file.publish", kPlatformWeb, shown("", "File; toolbar")},
    {"file.project-settings", kPlatformWeb, shown("", "File; ⋯")},
    {"edit.redo", kPlatformWindows, shown("ctrl+Y", "Edit")},
    {"edit.show-completions", kPlatformWeb, shown("", "Edit")},
    {"workspace.code", kPlatformWeb, shown("alt+1", "View › Workspaces; toolbar; workspace menu")},
    {"workspace.pixel-art", kPlatformWeb, shown("alt+2", "View › Workspaces; toolbar; workspace menu")},
    {"workspace.sound", kPlatformWeb, shown("alt+3", "View › Workspaces; toolbar; workspace menu")},
    {"workspace.debug", kPlatformWeb, shown("alt+4", "View › Workspaces; toolbar; workspace menu; pane bar")},
    {"pane.focus-next", kPlatformWeb, shown("", "View")},
    {"view.show-files", kPlatformWeb, shown("", "View")},
    {"view.text-bigger", kPlatformWeb, shown("", "View")},
    {"view.text-smaller", kPlatformWeb, shown("", "View")},
    {"view.full-screen", kPlatformWindows, shown("F11", "View")},
    {"view.full-screen", kPlatformIpad, absent()},
    {"view.full-screen", kPlatformWeb, absent()},
    {"run.run", kPlatformWeb, shown("mod+Return", "Run; toolbar")},
    {"run.restart", kPlatformWeb, shown("mod+alt+Return", "Run; pane bar")},
    {"run.open-game-window", kPlatformIpad, absent()},
    {"run.open-game-window", kPlatformWeb, absent()},
    {"help.tavlo-help", kPlatformWindows, shown("F1", "Help")},
};

// Binds a text to a row by name. Rows without an entry here get kCommonNote.
struct Note {
  const char* name;
  const char* note;
};

// Why a command sits where it does, for the rows whose places differ by platform.
constexpr const char* kCommonNote = "The same places everywhere; the keys follow each platform's modifiers.";
constexpr Note kNotes[] = {
    {"app.about", "In the application menu on the Mac and iPad; Windows and the web have none, so it goes to Help."},
    {"app.settings", "Windows keeps settings under Edit; the web reaches them from the ⋯ menu."},
    {"app.check-updates", "The shell shows it only when it can update itself; the iPad and the web update elsewhere."},
    {"app.install", "Only the web build can be installed from inside the editor."},
    {"app.home", "Windows reserves shift+ctrl+1 for little, so Home takes alt+Home there."},
    {"app.hide", "Hiding an application is a Mac habit."},
    {"app.quit", "Windows calls it Exit under File, with the desktop's ctrl+Q (the Linux shell reads this record); the iPad and the web have no quit."},
    {"file.open-folder", "Folder projects open from the shell where it can show a folder dialog."},
    {"file.show-in-finder", "Each platform names its own file browser."},
    {"file.export", "Windows and the web list the export targets themselves."},
    {"file.export-web", "The Windows File menu has an Export submenu in place of one Export item."},
    {"file.export-windows", "The Windows File menu has an Export submenu in place of one Export item."},
    {"file.save", "The web saves by download."},
    {"edit.redo", "Windows users expect ctrl+Y."},
    {"view.full-screen", "F11 on Windows; the iPad and the web are full screen already."},
    {"run.run", "The web keeps the browser's own ctrl+R."},
    {"help.tavlo-help", "F1 is help on Windows."},
};

// Compares contents, since equal string literals need not share an address, and works in constant
// expressions, where std::strcmp does not. Neither argument may be null.
constexpr bool same(const char* a, const char* b) { return std::string_view(a) == std::string_view(b); }

// A linear search by name, giving the index shared by kMacRows, kWindowsKeys, kWebKeys and kRows.
// With a repeated name the first row would be found.
constexpr int macIndex(const char* name) {
  for (uint32_t i = 0; i < kRowCount; ++i)
    if (same(kMacRows[i].name, name)) return static_cast<int>(i);
  return -1;
}

// Guards the unchecked index in buildRows: a misspelt name would give -1 there. The Mac is refused
// as an exception because its record belongs in the row list itself.
constexpr bool exceptionsNameRows() {
  for (const Exception& each : kExceptions)
    if (macIndex(each.name) < 0 || each.platform == kPlatformMac || each.platform >= kPlatformCount) return false;
  for (const Note& each : kNotes)
    if (macIndex(each.name) < 0) return false;
  return true;
}
static_assert(exceptionsNameRows(), "every exception and note names a row, on a platform other than the Mac");

struct KeyText {
  char text[kDerivedKeyBytes];
};

// A Mac key text with its modifiers written as on Windows or the web: cmd is
// ctrl (mod), opt and ctrl-with-cmd are alt, and shift moves behind them.
constexpr KeyText rewriteKeys(std::string_view mac, uint32_t platform) {
  // Zero-filled, so the text ends with a NUL as long as it leaves at least one byte unused.
  KeyText out{};
  uint32_t n = 0;
  auto put = [&](std::string_view part) {
    // There is no bounds check at run time because this is evaluated at compile time, where a
    // write past the array is an error that stops the build.
    for (char c : part) out.text[n++] = c;
  };
  bool firstAlternative = true;
  while (!mac.empty()) {
    // The separator is a comma with a space. The comma key in cmd+, has no space after it and so
    // stays part of its alternative.
    const size_t comma = mac.find(", ");
    std::string_view alternative = mac.substr(0, comma);
    mac = comma == std::string_view::npos ? std::string_view() : mac.substr(comma + 2);
    bool cmd = false, ctrl = false, opt = false, shift = false;
    // The search starts at 1 so that a plus sign opening the remaining text counts as the key. For
    // shift+cmd+S it strips shift, then cmd, and leaves S.
    for (size_t plus = alternative.find('+', 1); plus != std::string_view::npos; plus = alternative.find('+', 1)) {
      const std::string_view name = alternative.substr(0, plus);
      cmd = cmd || name == "cmd";
      ctrl = ctrl || name == "ctrl";
      opt = opt || name == "opt";
      shift = shift || name == "shift";
      alternative = alternative.substr(plus + 1);
    }
    if (!firstAlternative) put(", ");
    firstAlternative = false;
    if (platform == kPlatformWindows) {
      // Cmd and ctrl both become ctrl here, so ctrl+Tab stays ctrl+Tab and cmd+R turns into
      // ctrl+R.
      if (cmd || ctrl) put("ctrl+");
    } else {
      if (cmd) put("mod+");
      // The web's modifier list in key_chords.cpp has no ctrl, so a text with this prefix would
      // not parse. The two Mac rows with ctrl but no cmd, edit.show-completions and
      // pane.focus-next, therefore have web exceptions that clear their keys.
      if (ctrl && !cmd) put("ctrl+");
    }
    // Ctrl together with cmd would otherwise collapse into one modifier and could clash with the
    // plain cmd chord. Alt keeps them apart: ctrl+cmd+V becomes ctrl+alt+V on Windows and
    // mod+alt+V on the web.
    if (opt || (ctrl && cmd)) put("alt+");
    if (shift) put("shift+");
    put(alternative);
  }
  return out;
}

// The platform is a template argument, and the result has one text per row at the row's own index,
// so buildRows can pair them without a search.
template <uint32_t Platform>
constexpr std::array<KeyText, kRowCount> rewriteAll() {
  std::array<KeyText, kRowCount> out{};
  for (uint32_t i = 0; i < kRowCount; ++i) out[i] = rewriteKeys(kMacRows[i].mac.keys, Platform);
  return out;
}
// The command records hold only pointers to their key texts, so the rewritten texts need storage
// of their own that lasts as long as kRows. Both arrays must be defined before it.
constexpr std::array<KeyText, kRowCount> kWindowsKeys = rewriteAll<kPlatformWindows>();
constexpr std::array<KeyText, kRowCount> kWebKeys = rewriteAll<kPlatformWeb>();

// Works in layers: the Mac record goes to all four platforms, with rewritten keys for Windows and
// the web, and the exceptions then overwrite single records. The exceptions have to come last or
// the derived records would wipe them out.
constexpr std::array<CommandRow, kRowCount> buildRows() {
  std::array<CommandRow, kRowCount> rows{};
  for (uint32_t i = 0; i < kRowCount; ++i) {
    const MacRow& mac = kMacRows[i];
    CommandRow& row = rows[i];
    row.name = mac.name;
    row.handler = mac.handler;
    row.scope = mac.scope;
    row.title = mac.title;
    row.note = kCommonNote;
    for (const Note& each : kNotes)
      if (same(each.name, mac.name)) row.note = each.note;
    row.platforms[kPlatformMac] = mac.mac;
    // The iPad shares the Mac's key text pointer too; no rewriting is needed, since both use the
    // same modifier names.
    row.platforms[kPlatformIpad] = mac.mac;
    // Availability carries over with the placement, so a command marked 3 on the Mac, such as
    // file.unpack, is absent on every platform unless an exception says otherwise, as the web's
    // does for app.install.
    row.platforms[kPlatformWindows] = {mac.mac.availability, nullptr, kWindowsKeys[i].text, mac.mac.placement};
    row.platforms[kPlatformWeb] = {mac.mac.availability, nullptr, kWebKeys[i].text, mac.mac.placement};
  }
  // The cast is sound because exceptionsNameRows has already proved that macIndex finds each name.
  for (const Exception& each : kExceptions) rows[static_cast<uint32_t>(macIndex(each.name))].platforms[each.platform] = each.record;
  return rows;
}
constexpr std::array<CommandRow, kRowCount> kRows = buildRows();

// For the checks below. An unknown name would index out of range, which a constant expression
// rejects at compile time.
constexpr const char* keysOf(const char* name, uint32_t platform) {
  return kRows[static_cast<uint32_t>(macIndex(name))].platforms[platform].keys;
}
// Shift, written first on the Mac, moves behind ctrl.
static_assert(same(keysOf("file.save-as", kPlatformWindows), "ctrl+shift+S"));
// This record comes from the exception list, so the check covers the overwrite as well as the
// text.
static_assert(same(keysOf("file.show-in-finder", kPlatformWindows), "ctrl+alt+R"));
// Ctrl without cmd gains no alt.
static_assert(same(keysOf("pane.focus-next", kPlatformWindows), "ctrl+Tab"));
static_assert(same(keysOf("edit.find-in-project", kPlatformWeb), "mod+shift+F"));
static_assert(same(keysOf("pane.change-view", kPlatformWeb), "mod+alt+V"));
// Both alternatives are rewritten and the separator between them is kept.
static_assert(same(keysOf("run.run", kPlatformWindows), "ctrl+R, ctrl+Return"));

// Indexed by platform number, like kPlatformKeys below: 0 Mac, 1 Windows, 2 iPad, 3 web. The two
// lists have to keep the same order.
constexpr const char* kPlatformNames[kPlatformCount] = {"Mac", "Windows", "iPad", "Web"};
// These become the last part of the text keys, as in cmd.app.quit.windows, so changing one changes
// the key under which a translation is looked up.
constexpr const char* kPlatformKeys[kPlatformCount] = {"mac", "windows", "ipad", "web"};

}  // namespace

uint32_t commandCount() { return kRowCount; }

// The reference points into constant data and stays valid for the whole run.
const CommandRow& commandAt(uint32_t index) { return kRows[index < kRowCount ? index : 0]; }

// The result indexes the other functions here; test it for -1 before casting it to unsigned.
int commandFind(const char* name) {
  if (!name) return -1;
  for (uint32_t i = 0; i < kRowCount; ++i)
    if (std::strcmp(kRows[i].name, name) == 0) return static_cast<int>(i);
  return -1;
}

const char* commandTitle(uint32_t index) {
  if (index >= kRowCount) return "";
  char key[kCommandKeyBytes];
  // The key has to be built exactly as in commandsL10n, for example cmd.file.save, or the lookup
  // would ask for a text that was never listed.
  std::snprintf(key, sizeof key, "cmd.%s", kRows[index].name);
  // tavlo-texts: from the command table, listed at run time
  return l10nLookup(l10nHash(key), kRows[index].title);
}

const char* commandLabel(uint32_t index, uint32_t platform) {
  if (index >= kRowCount || platform >= kPlatformCount) return "";
  // Only a platform with its own title gets a longer key. File.save on the web looks up
  // cmd.file.save.web with Save…, while on the Mac it falls through to commandTitle.
  const char* override = kRows[index].platforms[platform].title;
  if (!override) return commandTitle(index);
  char key[kCommandKeyBytes];
  std::snprintf(key, sizeof key, "cmd.%s.%s", kRows[index].name, kPlatformKeys[platform]);
  // tavlo-texts: from the command table, listed at run time
  return l10nLookup(l10nHash(key), override);
}

// Reports every text that commandTitle and commandLabel can ask for: one per row, and one more for
// each platform title. It ignores availability and flags, so hidden commands are listed too.
void commandsL10n(L10nStringCallback callback, void* user) {
  for (const CommandRow& row : kRows) {
    // The buffer is rewritten for each key of the row, so a pointer into it is good only until the
    // callback returns.
    char key[kCommandKeyBytes];
    std::snprintf(key, sizeof key, "cmd.%s", row.name);
    callback(L10nString{key, row.title}, user);
    for (uint32_t platform = 0; platform < kPlatformCount; ++platform) {
      const char* override = row.platforms[platform].title;
      if (!override) continue;
      std::snprintf(key, sizeof key, "cmd.%s.%s", row.name, kPlatformKeys[platform]);
      callback(L10nString{key, override}, user);
    }
  }
}

const char* commandFlag(const char* name) {
  if (!name) return nullptr;
  // Publish and share depend on the same answer in opposite ways, so exactly one of them is hidden
  // at a time. With visible() false, publish carries the flag and share does not.
  if (std::strcmp(name, "file.publish") == 0) return account::visible() ? nullptr : "account";
  if (std::strcmp(name, "file.share") == 0) return account::visible() ? "account" : nullptr;
  // These two carry their flag unconditionally, so commandAvailability reports them absent on
  // every platform whatever their rows say.
  if (std::strcmp(name, "time.previous-change") == 0 || std::strcmp(name, "time.next-change") == 0)
    return "debugger_values";
  return nullptr;
}

const char* shareCommand() { return commandFlag("file.share") ? "file.publish" : "file.share"; }

// A flag overrides the table: file.publish is written as available on the Mac but answers
// kAvailableAbsent while accounts are off. An index or platform out of range answers 0, the same
// value as kAvailableNone.
uint8_t commandAvailability(uint32_t index, uint32_t platform) {
  if (index >= kRowCount || platform >= kPlatformCount) return 0;
  if (commandFlag(kRows[index].name)) return kAvailableAbsent;
  return kRows[index].platforms[platform].availability;
}

// A conditional command does not count, so app.check-updates is not here on the Mac although its
// record has a placement.
bool commandHere(uint32_t index, uint32_t platform) { return commandAvailability(index, platform) == kAvailable; }

// Looks at the record alone, not at availability or flags, so a caller that builds a menu has to
// ask commandHere as well.
bool commandPlacedIn(uint32_t index, uint32_t platform, const char* place) {
  if (index >= kRowCount || platform >= kPlatformCount || !place) return false;
  std::string_view rest = kRows[index].platforms[platform].placement;
  const std::string_view wanted = place;
  while (!rest.empty()) {
    const size_t cut = rest.find("; ");
    // Compares whole places, not parts of them: a command placed in "pane ⋯" is not found under
    // "⋯". Without a separator left, cut is npos and substr yields the rest of the text.
    if (rest.substr(0, cut) == wanted) return true;
    if (cut == std::string_view::npos) break;
    rest = rest.substr(cut + 2);
  }
  return false;
}

const char* platformName(uint32_t platform) { return platform < kPlatformCount ? kPlatformNames[platform] : ""; }
const char* platformKey(uint32_t platform) { return platform < kPlatformCount ? kPlatformKeys[platform] : ""; }

}  // namespace tvu
