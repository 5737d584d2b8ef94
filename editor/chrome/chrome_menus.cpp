// The window root's menus: building the rows of a bar menu, showing them as the
// window's own menu (Windows, the web and Linux) or handing them to the host
// as a native menu (Mac, iPad), carrying out a chosen row, and the own menu's
// keyboard handling. At most one menu is open at a time.
#include <cstdio>
#include <cstring>

#include "editor/chrome/chrome.h"
#include "editor/window/command_table.h"
#include "editor/window/menu_tables.h"
#include "editor/window/menus.h"
#include "engine/utf8_cut.h"

namespace tvu {
namespace {

// A menu is a flat list, menuRowList, in which a submenu is the run of deeper rows after its
// header. openBarMenu fills the list from the platform's menu table, while showRows expects it
// already filled and either keeps the menu in the window or passes it to the host. Both ways of
// choosing end in chooseRow, reached from menuChosen for a host menu and from menuKey for the
// window's own. closeMenu empties the list, so whatever is needed from a row must be copied before
// it is called.
constexpr uint32_t kHostTitleBytes = 100;  // one native item's text with its keys

bool selectable(const ChromeMenuRow& r) { return r.kind != kRowSeparator && r.enabled; }

}  // namespace

// Null texts become empty, and long ones are cut to the row's buffers.
void addMenuRow(Array<ChromeMenuRow>& rows, uint8_t kind, uint8_t depth, int32_t command, int32_t action, int32_t data,
                const char* title, const char* keys, bool enabled, bool checked) {
  ChromeMenuRow r{};
  r.kind = kind;
  r.depth = depth;
  r.enabled = enabled ? 1 : 0;
  r.checked = checked ? 1 : 0;
  r.command = command;
  r.action = action;
  r.data = data;
  tvCopyUtf8Cut(r.title, title ? title : "");
  tvCopyUtf8Cut(r.keys, keys ? keys : "");
  rows.push(r);
}

// Two sorts of row count: a header, whose rows are in the same list, and a row whose action
// replaces the menu with another.
bool rowOpensMenu(const ChromeMenuRow& row) {
  return row.kind == kRowHeader || row.action == kRowBarMenu || row.action == kRowUsedList;
}

void Chrome::commandRow(Array<ChromeMenuRow>& rows, uint8_t depth, int32_t command, const char* title) {
  if (command < 0) return;
  const uint32_t index = static_cast<uint32_t>(command);
  // A platform outside the table falls back to the first entry for its keys; the label is still
  // asked for with the real platformKind.
  const uint32_t platformIndex = platformKind < kPlatformCount ? platformKind : 0;
  Array<char> keys;
  keys.init(allocator);
  commandKeysText(commandAt(index).platforms[platformIndex].keys, platformKind, true, keys);
  addMenuRow(rows, kRowItem, depth, command, kRowPerform, 0, title ? title : commandLabel(index, platformKind),
             keys.count ? keys.data : "", canPerform(command), commandChecked(command));
  // The key text is released only now because addMenuRow copies it into the row.
  keys.destroy();
}

// Leaves menuPane, menuBox and menuByKeys as they are; only the open state, the highlights and the
// rows are reset.
void Chrome::closeMenu() {
  if (!menuOpen) return;
  menuOpen = 0;
  menuHosted = 0;
  menuHighlight = subRow = subHighlight = barMenu = -1;
  menuRowList.count = 0;
  top->dirty = 1;
  markLayout();
}

void Chrome::openBarMenu(int32_t index, bool byKeys) {
  closePicker();
  closeMenu();
  menuRowList.count = 0;
  // Anchors come in pairs, so menu 2 needs entries 4 and 5 and a count of at least 6. An invalid
  // index still closes the picker and the previous menu, since that happens first.
  if (index < 0 || static_cast<uint32_t>(index) * 2 + 1 >= menuAnchors.count) return;
  const MenuTable table = menuTable(platformKind);
  MenuResolution resolution;
  if (!resolveMenu(table, platformKind, nullptr, resolution)) return;
  int32_t topMenu = -1;
  for (uint32_t i = 0; i < table.count; ++i) {
    MenuInfo info{};
    describeMenuRow(table, resolution, platformKind, i, &info);
    if (info.kind == kMenuTop) {
      // Counts top menus until the wanted one; the rows up to the next top belong to it, and there
      // the loop stops.
      if (++topMenu > index) break;
      continue;
    }
    if (topMenu != index || !info.shown) continue;
    switch (info.kind) {
      case kMenuItem: {
        if ((!canCheckUpdates && std::strcmp(info.id, "app.check-updates") == 0) ||
            (!canInstall && std::strcmp(info.id, "app.install") == 0)) {
          // Leaves only the switch, so the row is skipped and the loop goes on to the next one.
          break;
        }
        const char* title = nullptr;
        if (std::strcmp(info.id, "file.convert") == 0) {
          title = projectKind == 1 ? "Convert to Folder" : projectKind == 2 ? "Convert to .tavlo File" : "Save as Folder\u2026";
          title = l10nLookup(l10nHash(title), title);
        }
        // This comes after the convert title so that the host's undo title has the last word for
        // commands the host undoes.
        if (hostUndoes(info.command)) title = hostUndoTitle;
        commandRow(menuRowList, info.depth, info.command, title);
        break;
      }
      case kMenuSubmenu:
        addMenuRow(menuRowList, kRowHeader, info.depth, -1, kRowNothing, 0, info.title, nullptr, true, false);
        break;
      case kMenuSeparator: {
        // Rows the window leaves out (updates, installing) can leave two separators together.
        const bool afterSeparator = menuRowList.count > 0 && menuRowList[menuRowList.count - 1].kind == kRowSeparator;
        if (!afterSeparator) {
          addMenuRow(menuRowList, kRowSeparator, info.depth, -1, kRowNothing, 0, nullptr, nullptr, false, false);
        }
        break;
      }
      case kMenuRecent:
        recentRows(info.depth, info.title);
        break;
      default:
        break;
    }
  }
  while (menuRowList.count > 0 && menuRowList[menuRowList.count - 1].kind == kRowSeparator) menuRowList.count -= 1;
  // If nothing is left after trimming, the method returns with the menu closed, as closeMenu left
  // it above.
  if (menuRowList.count == 0) return;
  menuOpen = 1;
  menuHosted = 0;
  barMenu = index;
  menuSource = kMenuSourceBar;
  menuPane = 0;
  menuByKeys = byKeys ? 1 : 0;
  menuHighlight = subRow = subHighlight = -1;
  // Opened by keys, the menu starts on its first selectable top-level row; opened by pointer, it
  // starts without a highlight.
  if (byKeys) {
    for (uint32_t i = 0; i < menuRowList.count; ++i) {
      if (menuRowList[i].depth == 0 && selectable(menuRowList[i])) {
        menuHighlight = static_cast<int32_t>(i);
        break;
      }
    }
  }
  menuBox[0] = menuAnchors[static_cast<uint32_t>(index) * 2];
  menuBox[1] = toolbarHeight - 2;
  menuBox[2] = menuBox[3] = 0;
  top->dirty = 1;
  markLayout();
}

void Chrome::recentRows(uint8_t depth, const char* title) {
  if (recentsFiller == nullptr) {
    addMenuRow(menuRowList, kRowItem, depth, -1, kRowNothing, 0, title, nullptr, false, false);
    return;
  }
  addMenuRow(menuRowList, kRowHeader, depth, -1, kRowNothing, 0, title, nullptr, true, false);
  const uint8_t inside = static_cast<uint8_t>(depth + 1);
  recentsDepth = inside;
  recentsAdded = 0;
  // The callback adds its rows through addRecentRow during this call. recentsDepth is valid only
  // for that time, and the -1 set afterwards makes late calls do nothing.
  recentsFiller(reinterpret_cast<TVUChrome*>(this), recentsContext);
  recentsDepth = -1;
  if (recentsAdded > 0) {
    addMenuRow(menuRowList, kRowSeparator, inside, -1, kRowNothing, 0, nullptr, nullptr, false, false);
  }
  // Clear Menu is listed even with no recent entries, but disabled.
  addMenuRow(menuRowList, kRowItem, inside, -1, kRowClearRecents, 0, l10nLookup(l10nHash("Clear Menu"), "Clear Menu"),
             nullptr, recentsAdded > 0, false);
}

void Chrome::addRecentRow(const char* title, bool enabled) {
  if (recentsDepth < 0) return;
  // The row's data is its position among the added entries: the third carries 2, and choosing it
  // sends "2" with file.open-recent. The callback's order must therefore match the order that
  // command counts in.
  addMenuRow(menuRowList, kRowItem, static_cast<uint8_t>(recentsDepth), -1, kRowRecent, recentsAdded, title, nullptr,
             enabled, false);
  recentsAdded += 1;
}

void Chrome::showRows(float x, float y, bool byKeys) {
  menuOpen = 1;
  menuHighlight = subRow = subHighlight = -1;
  menuByKeys = byKeys ? 1 : 0;
  menuBox[0] = x;
  menuBox[1] = y;
  menuBox[2] = menuBox[3] = 0;
  // Windows and the web keep the menu in the window; other platforms go on to the host path below.
  if (platformKind == kPlatformWindows || platformKind == kPlatformWeb) {
    menuHosted = 0;
    if (byKeys) {
      for (uint32_t i = 0; i < menuRowList.count; ++i) {
        if (menuRowList[i].depth == 0 && selectable(menuRowList[i])) {
          menuHighlight = static_cast<int32_t>(i);
          break;
        }
      }
    }
    top->dirty = 1;
    markLayout();
    return;
  }
  menuHosted = 1;
  const uint32_t n = menuRowList.count;
  std::vector<TVUMenuItem> items(n);
  // One block holds all the texts and is sized up front, so the pointers stored in the items do
  // not move. Items and texts are freed when this method returns.
  std::vector<char> texts(static_cast<size_t>(n) * kHostTitleBytes);
  for (uint32_t i = 0; i < n; ++i) {
    const ChromeMenuRow& r = menuRowList[i];
    // Each text has a fixed share of 100 bytes, so row 3 starts at byte 300.
    char* text = texts.data() + static_cast<size_t>(i) * kHostTitleBytes;
    char whole[kMenuTitleBytes + kMenuKeysBytes + 2];
    std::snprintf(whole, sizeof whole, "%s%s%s", r.title, r.keys[0] ? "\t" : "", r.keys);
    tvCopyUtf8Cut(text, kHostTitleBytes, whole);
    // The bits are 1 for enabled, 2 for checked, 4 for a separator and 8 for a header. An enabled,
    // checked row gives 3; a header has bit 1 forced on and gives at least 9, so its submenu can
    // be opened.
    uint16_t flags = static_cast<uint16_t>((r.enabled ? 1 : 0) | (r.checked ? 2 : 0));
    if (r.kind == kRowSeparator) flags |= 4;
    if (r.kind == kRowHeader) flags |= 8 | 1;
    items[i] = TVUMenuItem{i, r.depth, flags, text};
  }
  requestMenu(items.data(), n, x, y);
}

// The number is the row index that showRows gave the item. One past the list chooses nothing and
// just closes the menu.
void Chrome::menuChosen(uint32_t item) {
  if (!menuOpen || !menuHosted) return;
  if (item < menuRowList.count) {
    chooseRow(static_cast<int32_t>(item));
  } else {
    closeMenu();
  }
}

void Chrome::chooseRow(int32_t row) {
  if (!menuOpen || row < 0 || static_cast<uint32_t>(row) >= menuRowList.count) return;
  // Copied by value, because closeMenu below empties the list before the action is read.
  const ChromeMenuRow r = menuRowList[static_cast<uint32_t>(row)];
  if (!r.enabled || r.kind == kRowSeparator) return;
  if (r.kind == kRowHeader) {
    // A native menu opens its submenus itself, so a header is no choice there.
    if (menuHosted) return;
    subRow = row;
    subHighlight = -1;
    // The submenu is the run of deeper rows after the header. Its first row that is not a
    // separator gets the highlight, even if that row is disabled.
    for (uint32_t i = static_cast<uint32_t>(row) + 1; i < menuRowList.count && menuRowList[i].depth > r.depth; ++i) {
      if (menuRowList[i].kind != kRowSeparator) {
        subHighlight = static_cast<int32_t>(i);
        break;
      }
    }
    top->dirty = 1;
    markLayout();
    return;
  }
  // Read before closing because the calls below may open another menu and overwrite these fields.
  const bool byKeys = menuByKeys != 0;
  const uint32_t pane = menuPane;
  const float x = menuBox[0];
  const float y = menuBox[1];
  closeMenu();
  switch (r.action) {
    case kRowBarMenu: openBarMenu(r.data, byKeys); return;
    case kRowUsedList: openUsedInCode(pane, x, y, byKeys); return;
    case kRowUsedEntry: {
      if (r.data < 0 || static_cast<size_t>(r.data) >= usedShown.size()) return;
      // The entry is copied, so it stays valid if opening the file rebuilds usedShown.
      const AssetUse use = usedShown[static_cast<size_t>(r.data)];
      char at[32];
      std::snprintf(at, sizeof at, "line:%d", use.line);
      openFile((moduleNameOf(use.file.c_str()) + ".py").c_str(), at);
      return;
    }
    case kRowRecent: {
      char number[16];
      std::snprintf(number, sizeof number, "%d", r.data);
      queue(kActionCommand, static_cast<int32_t>(pane), 0, "file.open-recent", number);
      return;
    }
    case kRowClearRecents:
      queue(kActionCommand, static_cast<int32_t>(pane), 0, "file.clear-recents", nullptr);
      return;
    case kRowMove:
      // Two numbers are packed into one value: 1282 is 5 * 256 + 2 and calls dock with 5 and 2.
      // The layout is announced as changed only if the dock succeeded.
      if (layout_.dock(pane, static_cast<uint32_t>(r.data) / 256, static_cast<uint32_t>(r.data) % 256)) layoutChanged(true);
      return;
    default:
      if (r.command < 0) return;
      // The pane the menu belongs to is focused first, so a command that looks at the focused pane
      // finds that one. Pane 0 leaves the focus alone.
      if (pane != 0) layout_.setFocused(pane);
      performRow(r.command);
      return;
  }
}

uint32_t Chrome::menuFocusId() const {
  if (!menuOpen || menuHosted) return 0;
  // A menu row under the pointer wins over the keyboard highlight. Without either, the result is
  // 0.
  if (hoveredId != 0) {
    const int32_t hovered = targets.find(hoveredId);
    if (hovered >= 0 && targets.targets[hovered].data[0] == kPartMenuRow) return hoveredId;
  }
  const int32_t row = subRow >= 0 && subHighlight >= 0 ? subHighlight : menuHighlight;
  if (row < 0) return 0;
  char name[32];
  std::snprintf(name, sizeof name, "menu.row.%d", row);
  return targetId(name);
}

// While the window's own menu is open, each key press is reported as handled, even one that does
// nothing, so it does not pass on to what lies behind the menu.
bool Chrome::menuKey(const TVUEvent& e) {
  if (!menuOpen || menuHosted || e.kind != TVU_EVENT_KEY_DOWN) return false;
  // A submenu that is open without a highlight leaves the keys working on the top level.
  const bool inSub = subRow >= 0 && subHighlight >= 0;
  const uint8_t depth = inSub ? static_cast<uint8_t>(menuRowList[static_cast<uint32_t>(subRow)].depth + 1) : 0;
  const int32_t first = inSub ? subRow + 1 : 0;
  // A reference, so the cases below move the highlight of whichever level is active.
  int32_t& highlight = inSub ? subHighlight : menuHighlight;
  // The level's rows: for a submenu, the run of deeper rows after its header.
  int32_t end = static_cast<int32_t>(menuRowList.count);
  if (inSub) {
    // With the header at row 2, deeper rows 3 to 5 and a top-level row 6, first is 3 and end
    // becomes 6.
    for (int32_t i = first; i < end; ++i) {
      if (menuRowList[static_cast<uint32_t>(i)].depth < depth) {
        end = i;
        break;
      }
    }
  }
  auto candidate = [&](int32_t i) {
    const ChromeMenuRow& r = menuRowList[static_cast<uint32_t>(i)];
    return r.depth == depth && selectable(r);
  };
  const int32_t n = end - first;
  auto changed = [this] {
    top->dirty = 1;
    markLayout();
  };
  switch (e.key) {
    case TVU_KEY_CHARACTER: {
      if (n <= 0) break;
      auto upper = [](uint32_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
      const uint32_t want = upper(e.character);
      // The search starts one past the highlight, so pressing a letter again steps through the
      // rows that begin with it. With five rows and row 2 lit it tries 3, 4, 0, 1 and then 2.
      const int32_t start = highlight >= first && highlight < end ? highlight - first + 1 : 0;
      for (int32_t k = 0; k < n; ++k) {
        const int32_t i = first + (start + k) % n;
        if (candidate(i) && upper(static_cast<unsigned char>(menuRowList[static_cast<uint32_t>(i)].title[0])) == want) {
          highlight = i;
          changed();
          break;
        }
      }
      break;
    }
    case TVU_KEY_LEFT:
      if (subRow >= 0) {
        subRow = subHighlight = -1;
        changed();
      } else if (barMenu >= 0) {
        const int32_t count = static_cast<int32_t>(menuAnchors.count / 2);
        // Adding count - 1 steps back without going negative: from menu 0 of 4 it reaches 3.
        openBarMenu((barMenu + count - 1) % count, true);
      }
      break;
    case TVU_KEY_RIGHT:
      if (!inSub && menuHighlight >= 0 && rowOpensMenu(menuRowList[static_cast<uint32_t>(menuHighlight)])) {
        chooseRow(menuHighlight);
      } else if (barMenu >= 0) {
        const int32_t count = static_cast<int32_t>(menuAnchors.count / 2);
        openBarMenu((barMenu + 1) % count, true);
      }
      break;
    case TVU_KEY_UP:
    case TVU_KEY_DOWN: {
      if (n <= 0) break;
      // Moving up is a step of n - 1 modulo n, so with five rows position 0 goes to 4. Rows that
      // cannot be selected are passed over for at most one full round.
      const int32_t step = e.key == TVU_KEY_DOWN ? 1 : n - 1;
      // With no highlight, Down starts from the last position so that the first row is tried
      // first, and Up starts from 0 so that the last one is.
      int32_t at = highlight >= first && highlight < end ? highlight - first : (e.key == TVU_KEY_DOWN ? n - 1 : 0);
      for (int32_t k = 0; k < n; ++k) {
        at = (at + step) % n;
        if (candidate(first + at)) {
          highlight = first + at;
          break;
        }
      }
      // Remembered so that a menu opened from the chosen row also starts with a highlight.
      menuByKeys = 1;
      changed();
      break;
    }
    case TVU_KEY_ESCAPE:
      if (subRow >= 0) {
        // The first Escape closes only the submenu; the next one closes the menu.
        subRow = subHighlight = -1;
        changed();
      } else {
        closeMenu();
      }
      break;
    case TVU_KEY_RETURN:
    case TVU_KEY_SPACE:
      if (highlight >= 0) chooseRow(highlight);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace tvu
