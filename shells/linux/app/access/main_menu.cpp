// The main menu built from the core's menu table, the key equivalents of its
// chords, and the check that reads the built bar back and asks the core to
// compare it with the table.
#include <cctype>
#include <charconv>
#include <cstring>
#include <vector>

#include "editor/capi/tvu_commands.h"
#include "script/values/utf8_form.h"
#include "shells/linux/app/access/menu_model.h"

namespace tavlo_app {
namespace {

// The check's report fits in this many bytes.
constexpr uint32_t kReportBytes = 8192;
// Function keys count up from the one before F1.
constexpr uint32_t kBeforeF1 = 0xF703;

struct KeyName {
  const char* name;
  uint32_t character;
};

// Names are matched exactly, capitals included; a name not found here goes on to the function key
// and plain character steps.
constexpr KeyName kKeyNames[] = {
    {"Return", 0x000D}, {"Tab", 0x0009},   {"Escape", 0x001B}, {"Space", 0x0020},
    {"Delete", 0x0008}, {"Left", 0xF702},  {"Right", 0xF703},  {"Up", 0xF700},
    {"Down", 0xF701},   {"Home", 0xF729},  {"End", 0xF72B},
};

std::string utf8Of(uint32_t character) {
  std::string out;
  tavlo_script::append_utf8(out, character);
  return out;
}

// An unknown word adds no modifier and is otherwise ignored.
uint32_t modifierOf(std::string_view word) {
  if (word == "cmd") return kMenuCommand;
  if (word == "ctrl") return kMenuControl;
  if (word == "opt" || word == "alt") return kMenuOption;
  if (word == "shift") return kMenuShift;
  return 0;
}

// Surrogates (0xD800 to 0xDFFF) and values above 0x10FFFF are not characters and have no valid
// UTF-8 form.
bool scalar(uint64_t value) { return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF); }

}  // namespace

// Splits a chord at its plus signs: the words before them are modifiers and what remains is the
// key. "cmd+shift+S" gives command and shift with the key "s".
KeyEquivalent keyEquivalent(std::string_view chord) {
  // Only the first of several chords is used. The space is part of the search, so a chord on the
  // comma key, such as "cmd+,", is not cut.
  const size_t alternative = chord.find(", ");
  if (alternative != std::string_view::npos) chord = chord.substr(0, alternative);
  KeyEquivalent out;
  if (chord.empty()) return out;
  std::string_view key = chord;
  for (size_t plus = key.find('+'); plus != std::string_view::npos; plus = key.find('+')) {
    out.modifiers |= modifierOf(key.substr(0, plus));
    key.remove_prefix(plus + 1);
  }
  for (const KeyName& k : kKeyNames) {
    if (key == k.name) {
      out.key = utf8Of(k.character);
      return out;
    }
  }
  // F5 becomes 0xF703 + 5 = 0xF708. A lone "F" is the letter and goes on to the last step.
  if (key.size() > 1 && key[0] == 'F') {
    uint64_t n = 0;
    const std::string_view digits = key.substr(1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The digits must be read to their end, so "F1x" is no function key. The limit on n comes
    // before the sum, so the addition cannot wrap around.
    if (error == std::errc() && end == digits.data() + digits.size() && n <= 0x10FFFF && scalar(kBeforeF1 + n)) {
      out.key = utf8Of(static_cast<uint32_t>(kBeforeF1 + n));
      return out;
    }
  }
  // The cast matters: tolower is undefined for a negative char, which bytes of UTF-8 text can be.
  for (const char c : key) out.key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

// Turns the flat rows into nested menus with a stack: the last menu in open receives the next row,
// a submenu row pushes and its end row pops.
Menu buildMainMenu(uint32_t platform) {
  Menu bar;
  std::vector<Menu*> open;
  std::vector<std::shared_ptr<Menu>> hidden;
  const int count = tvu_menu_count(platform);
  for (int i = 0; i < count; ++i) {
    TVUMenuEntry row{};
    if (!tvu_menu_entry(platform, static_cast<uint32_t>(i), &row)) continue;
    switch (row.kind) {
      case TVU_MENU_ROW_TOP: {
        MenuItem top;
        top.title = row.title;
        top.submenu = std::make_shared<Menu>();
        top.submenu->title = row.title;
        bar.items.push_back(top);
        // A new top menu resets the whole stack, even if a submenu was left open. The raw pointer
        // stays good while bar.items grows, because the copied item shares ownership of the menu.
        open.assign(1, top.submenu.get());
        break;
      }
      case TVU_MENU_ROW_ITEM: {
        // Hidden items, and rows that come before the first top menu, are dropped.
        if (row.shown == 0 || open.empty()) break;
        MenuItem item;
        item.title = row.title;
        const KeyEquivalent k = keyEquivalent(row.keys);
        item.key = k.key;
        item.modifiers = k.modifiers;
        item.represented = std::string(row.id);
        open.back()->items.push_back(std::move(item));
        break;
      }
      case TVU_MENU_ROW_SUBMENU: {
        if (open.empty()) break;
        auto menu = std::make_shared<Menu>();
        menu->title = row.title;
        // The rows of a hidden submenu go into a menu that is never shown.
        if (row.shown != 0) {
          MenuItem item;
          item.title = row.title;
          item.submenu = menu;
          open.back()->items.push_back(std::move(item));
        }
        // Pushed even when hidden, so that the matching end row pops this menu and not the one
        // around it.
        open.push_back(menu.get());
        // A hidden submenu lives while rows are built into it.
        if (row.shown == 0) hidden.push_back(menu);
        break;
      }
      case TVU_MENU_ROW_SUBMENU_END:
        // The top menu at the bottom of the stack is not popped, so a surplus end row does no harm
        // to the rows after it.
        if (open.size() >= 2) open.pop_back();
        break;
      case TVU_MENU_ROW_SEPARATOR:
        if (row.shown != 0 && !open.empty()) {
          MenuItem separator;
          separator.separator = true;
          open.back()->items.push_back(std::move(separator));
        }
        break;
      case TVU_MENU_ROW_RECENT: {
        if (open.empty()) break;
        MenuItem item;
        item.title = row.title;
        // The tag lets the check pass over this item.
        item.tag = kRecentsTag;
        item.submenu = std::make_shared<Menu>();
        item.submenu->title = row.title;
        item.submenu->recents = true;
        open.back()->items.push_back(std::move(item));
        break;
      }
      default: break;
    }
  }
  // No update item: this build checks for no updates.
  return bar;
}

namespace {

// Flattens the built menus back into rows, parents before children, for the core to compare.
struct Walk {
  std::vector<TVUMenuBuilt> rows;
  std::vector<std::unique_ptr<std::string>> texts;  // the rows' texts, kept until the check is done

  const char* keep(const std::string& text) {
    // The rows hold bare pointers into these strings. Each string has its own allocation, because
    // a short text stored inside a moved string would change its address when the vector grows.
    texts.push_back(std::make_unique<std::string>(text));
    return texts.back()->c_str();
  }

  void menu(const Menu& m, uint32_t depth) {
    for (const MenuItem& item : m.items) {
      if (item.tag == kRecentsTag || item.tag == kUpdateTag) continue;
      if (item.separator) {
        rows.push_back({TVU_MENU_ROW_SEPARATOR, depth, nullptr, keep("")});
      } else if (item.represented) {
        rows.push_back({TVU_MENU_ROW_ITEM, depth, keep(*item.represented), keep(item.title)});
      } else if (item.submenu) {
        rows.push_back({TVU_MENU_ROW_SUBMENU, depth, nullptr, keep(item.title)});
        // There is no end row here; the greater depth alone shows what belongs to the submenu.
        menu(*item.submenu, depth + 1);
      }
    }
  }
};

}  // namespace

MenuCheck checkMainMenu(const Menu& bar, uint32_t platform) {
  Walk walk;
  for (const MenuItem& top : bar.items) {
    walk.rows.push_back({TVU_MENU_ROW_TOP, 0, nullptr, walk.keep(top.title)});
    // A top menu and its direct items both have depth 0 and differ by kind; the items of a submenu
    // inside it have depth 1.
    if (top.submenu) walk.menu(*top.submenu, 0);
  }
  // Filled with zeros, so the report reads as empty text when nothing is written into it.
  std::vector<char> report(kReportBytes, '\0');
  MenuCheck out;
  out.differences = tvu_menu_check(platform, walk.rows.data(), static_cast<uint32_t>(walk.rows.size()), report.data(),
                                   kReportBytes);
  out.report = report.data();
  return out;
}

// Builds a fresh menu and checks it at once; an empty answer means that it matches the table.
std::string menuLaunchCheck(uint32_t platform) {
  const MenuCheck check = checkMainMenu(buildMainMenu(platform), platform);
  if (check.differences == 0) return "";
  return "Tavlo shell: the menu bar differs from the table:\n" + check.report;
}

}  // namespace tavlo_app
