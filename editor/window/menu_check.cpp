// The comparison of a menu bar that a host built with the expected one, and
// the check of every menu table against the command table.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "editor/window/command_table.h"
#include "editor/window/menu_tables.h"

namespace tvu {
namespace {

// Checks menus in two ways and hands each finding to a Report, whose count is the result.
// menuCheck resolves one platform's table and walks its shown rows in step with the rows a host
// built. The lint functions look at the tables themselves: whether items have a command, and
// whether the places stored with a command agree with the menus that hold it, asked from both
// sides. Without an output array the findings are counted but not written.
constexpr uint32_t kReportLineBytes = 512;
constexpr uint32_t kExpectedTextBytes = 256;  // 255 bytes of an expected row's text
constexpr uint32_t kLettersRemembered = 15;

// One report line, cut to 511 bytes, and a line feed; counts even without a builder.
class Report {
 public:
  explicit Report(Array<char>* out) : out_(out) {}
  __attribute__((format(printf, 2, 3))) void line(const char* format, ...) {
    count_ += 1;
    if (!out_) return;
    char text[kReportLineBytes];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    out_->append(text, static_cast<uint32_t>(std::strlen(text)));
    out_->push('\n');
    terminate();
  }
  uint32_t count() const { return count_; }

 private:
  // Puts a NUL behind the counted bytes, so the text can be read as a C string while the next
  // append writes over it. It runs only after a line, so an array stays untouched when there is
  // nothing to report.
  void terminate() {
    out_->reserve(uint64_t{out_->count} + 1);
    out_->data[out_->count] = '\0';
  }
  Array<char>* out_;
  uint32_t count_ = 0;
};

const char* builtText(const TVUMenuBuilt& row) { return row.id ? row.id : row.title ? row.title : ""; }

// Whether the table has an item of the command whose menu path is `path` (any path when null).
bool hasItemIn(const MenuTable& t, int command, const char* path) {
  for (uint32_t i = 0; i < t.count; ++i) {
    if (t.rows[i].kind != kMenuItem || t.commands[i] != command) continue;
    if (!path) return true;
    char own[kMenuPathBytes];
    menuRowPath(t, i, own);
    if (std::strcmp(own, path) == 0) return true;
  }
  return false;
}

void lintMenuBar(const MenuTable& t, uint32_t platform, Report& report) {
  const char* name = platformName(platform);
  char letters[kLettersRemembered];
  uint32_t letterCount = 0;
  for (uint32_t i = 0; i < t.count; ++i) {
    const MenuRow& row = t.rows[i];
    if (row.kind == kMenuTop && row.letter) {
      // strchr tells upper and lower case apart, so the letter 'f' isn't found in "File".
      if (!std::strchr(row.text, row.letter)) report.line("%s: %s's letter isn't in its title%s", name, row.text, "");
      // The search is bounded by letterCount because the rest of letters is uninitialized. A
      // repeated letter is reported and not stored again.
      if (std::memchr(letters, row.letter, letterCount))
        report.line("%s: %s's letter is another menu's%s", name, row.text, "");
      else if (letterCount < kLettersRemembered)
        letters[letterCount++] = static_cast<char>(row.letter);
      continue;
    }
    if (row.kind != kMenuItem) continue;
    const int command = t.commands[i];
    // A negative number can't index the command table, so the row is reported and left before the
    // cast below.
    if (command < 0) {
      report.line("%s: no command %s%s", name, row.text, "");
      continue;
    }
    const uint32_t index = static_cast<uint32_t>(command);
    char path[kMenuPathBytes];
    menuRowPath(t, i, path);
    const uint8_t stored = commandAt(index).platforms[platform].availability;
    // One complaint at most for each row: the place is compared only when the command is available
    // on the platform.
    if (stored != kAvailable && stored != kAvailableConditional)
      report.line("%s: %s is in %s but isn't there", name, row.text, path);
    else if (!commandPlacedIn(index, platform, path))
      report.line("%s: %s is in %s, its place doesn't say so", name, row.text, path);
    // Compares with earlier rows, so the later one is reported. Three rows of one command give 1 +
    // 2 = 3 lines.
    for (uint32_t k = 0; k < i; ++k)
      if (t.rows[k].kind == kMenuItem && t.commands[k] == command) report.line("%s: %s twice%s", name, row.text, "");
  }
  // The opposite direction: each place a command names on this platform is looked up in the table,
  // which finds commands that have no row where they claim to be.
  for (uint32_t index = 0; index < commandCount(); ++index) {
    if (!commandHere(index, platform)) continue;
    std::string_view rest = commandAt(index).platforms[platform].placement;
    while (!rest.empty()) {
      // "File; Edit" is cut at 4, which gives "File", and the rest starts at 6. At the last place
      // find returns npos, and substr then takes everything left.
      const size_t cut = rest.find("; ");
      const std::string_view place = rest.substr(0, cut);
      char text[kMenuPathBytes];
      // A string_view has no NUL of its own, so the place is copied for the calls below, which
      // take C strings.
      std::snprintf(text, sizeof text, "%.*s", static_cast<int>(place.size()), place.data());
      if (menuPathIn(t, text) && !hasItemIn(t, static_cast<int>(index), text))
        report.line("%s: %s says %s, but isn't in it", name, commandAt(index).name, text);
      if (cut == std::string_view::npos) break;
      rest = rest.substr(cut + 2);
    }
  }
}

void lintPopup(const MenuTable& t, uint32_t popup, Report& report) {
  const char* place = popupPlace(popup);
  // Only these two popups hold commands that every platform places there alike.
  const bool placedAlike = popup == 1 || popup == 2;
  for (uint32_t index = 0; index < commandCount(); ++index) {
    // A popup has one table for all platforms, so this is asked once for a command, under any
    // path, while the place is asked for each platform.
    const bool held = hasItemIn(t, static_cast<int>(index), nullptr);
    for (uint32_t platform = 0; platform < kPlatformCount; ++platform) {
      const bool placed = commandPlacedIn(index, platform, place);
      if (placed && !held)
        report.line("%s: %s says %s, but isn't in it", platformName(platform), commandAt(index).name, place);
      if (held && !placed && placedAlike && commandHere(index, platform))
        report.line("%s: %s is in %s, its place doesn't say so", platformName(platform), commandAt(index).name, place);
    }
  }
  for (uint32_t i = 0; i < t.count; ++i)
    if (t.rows[i].kind == kMenuItem && t.commands[i] < 0) report.line("%s: no command %s%s", place, t.rows[i].text, "");
}

}  // namespace

uint32_t menuCheck(uint32_t platform, const TVUMenuBuilt* built, uint32_t builtCount, Array<char>* out) {
  const MenuTable t = menuTable(platform);
  MenuResolution r;
  // 0 is also the answer when the table is empty or can't be resolved, not just when the rows
  // match.
  if (t.count == 0 || !resolveMenu(t, platform, nullptr, r)) return 0;
  // A null array counts as no rows, so every row expected below is reported as missing.
  if (!built) builtCount = 0;
  Report report(out);
  uint32_t p = 0;
  for (uint32_t i = 0; i < t.count; ++i) {
    const uint8_t kind = t.rows[i].kind;
    // Rows skipped here use up no entry of built. If a host lists them, its later entries are
    // compared with the wrong rows.
    if (!r.shown[i] || kind == kMenuSubmenuEnd || kind == kMenuRecent) continue;
    MenuInfo info;
    describeMenuRow(t, r, platform, i, &info);
    char expected[kExpectedTextBytes];
    std::snprintf(expected, sizeof expected, "%s", info.id[0] ? info.id : info.title);
    if (p < builtCount) {
      // Rows are paired by position and never realigned. Expected A, B, C against built A, C gives
      // "expected B, built C" and then "missing: C".
      const TVUMenuBuilt& row = built[p++];
      const char* text = builtText(row);
      // A separator's text is ignored, but its kind and depth still count. Rows that differ in
      // depth alone are reported with the same text on both sides.
      const bool differ = row.kind != kind || row.depth != info.depth ||
                          (kind != kMenuSeparator && std::strcmp(text, expected) != 0);
      if (differ) report.line("expected %s, built %s%s", kind == kMenuSeparator ? "a separator" : expected, text, "");
    } else {
      report.line("missing: %s%s%s", expected, "", "");
    }
  }
  // Whatever the host built beyond the expected rows; p stands just after the last entry that was
  // compared.
  for (; p < builtCount; ++p) {
    const TVUMenuBuilt& row = built[p];
    report.line("extra: %s%s%s", row.id ? row.id : row.title ? row.title : "?", "", "");
  }
  return report.count();
}

// The array index is taken as the platform or popup number, and the reference types fix both
// lengths at compile time. One Report runs through both loops, so the result is the sum of bar and
// popup findings.
uint32_t lintMenuTables(const MenuTable (&bars)[kPlatformCount], const MenuTable (&popups)[kPopupCount],
                        Array<char>* out) {
  Report report(out);
  for (uint32_t platform = 0; platform < kPlatformCount; ++platform) lintMenuBar(bars[platform], platform, report);
  for (uint32_t popup = 0; popup < kPopupCount; ++popup) lintPopup(popups[popup], popup, report);
  return report.count();
}

uint32_t menusLint(Array<char>* out) {
  const MenuTable bars[kPlatformCount] = {menuTable(0), menuTable(1), menuTable(2), menuTable(3)};
  const MenuTable popups[kPopupCount] = {popupTable(0), popupTable(1), popupTable(2), popupTable(3)};
  return lintMenuTables(bars, popups, out);
}

}  // namespace tvu
