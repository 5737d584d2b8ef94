// What a menu table shows on a platform: depths, the visibility of items,
// submenus and separators, each row's description, and menu paths.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "editor/window/command_table.h"
#include "editor/window/menu_tables.h"

namespace tvu {
namespace {

// The bound on the titles menuRowPath stores. Deeper submenus are still counted there, so their
// end rows balance, but their titles are left out of the path.
constexpr uint32_t kMenuPathLevels = 4;  // a top menu and three submenus

// The kinds that count as content beside a separator or inside a submenu. Top menus, submenu ends
// and separators do not, even when their shown flag is set.
bool opensContent(uint8_t kind) { return kind == kMenuItem || kind == kMenuSubmenu || kind == kMenuRecent; }

// The English title is its own key, which is also how menusL10n lists it; the two must agree for a
// translation to be found.
const char* localisedTitle(const char* english) { return l10nLookup(l10nHash(english), english); }

// Whether a separator has a shown row of its own level before it, with no shown separator between.
bool shownBefore(const MenuTable& t, const MenuResolution& r, uint32_t at) {
  const uint8_t depth = r.depth[at];
  for (uint32_t k = at; k-- > 0;) {
    const uint8_t kind = t.rows[k].kind;
    // A submenu's end row has the same depth as its opening row, so it is skipped here and the
    // opening row answers for the whole submenu.
    if (kind == kMenuSubmenuEnd || r.depth[k] > depth) continue;
    // Reaching the top menu or the row that opens this submenu means nothing shown came first, so
    // the separator would lead its menu.
    if (kind == kMenuTop || r.depth[k] < depth) return false;
    if (r.shown[k]) return opensContent(kind);
  }
  return false;
}

// Whether a shown row of its own level follows a separator before the next separator of that level.
bool shownAfter(const MenuTable& t, const MenuResolution& r, uint32_t at) {
  const uint8_t depth = r.depth[at];
  for (uint32_t k = at + 1; k < t.count; ++k) {
    const uint8_t kind = t.rows[k].kind;
    if (kind == kMenuTop || r.depth[k] < depth) return false;
    if (r.depth[k] > depth) continue;
    // Stops at a separator whether shown or not, so of several separators with nothing shown
    // between them only the last can stay. With A shown, separator, B hidden, separator, C shown,
    // the first separator fails here and the second is kept.
    if (kind == kMenuSeparator) return false;
    if (r.shown[k] && opensContent(kind)) return true;
  }
  return false;
}

}  // namespace

// Works in three passes over the table: depths and items, then submenus, then separators. Each
// pass reads flags settled by the one before, so their order matters. A null place skips the
// placement test, as the menu bars need.
bool resolveMenu(const MenuTable& t, uint32_t platform, const char* place, MenuResolution& r) {
  if (t.count > kMenuRowsMax) return false;
  uint8_t d = 0;
  for (uint32_t i = 0; i < t.count; ++i) {
    const uint8_t kind = t.rows[i].kind;
    if (kind == kMenuTop) d = 0;
    // An end row steps out before its depth is stored and a submenu steps in after, so both carry
    // the parent's depth. In the Windows File menu the Export row gets 0, its three items 1 and
    // its end 0.
    if (kind == kMenuSubmenuEnd && d > 0) d -= 1;
    r.depth[i] = d;
    if (kind == kMenuSubmenu) d += 1;
    const int command = t.commands[i];
    switch (kind) {
      case kMenuItem:
        // An item whose id matched no command has index -1 and is hidden; the sign test also has
        // to come before the cast to unsigned.
        r.shown[i] = command >= 0 && commandHere(static_cast<uint32_t>(command), platform) &&
                     (!place || commandPlacedIn(static_cast<uint32_t>(command), platform, place));
        break;
      case kMenuSubmenu:
      // Placeholders until the later passes decide. Top menus, recent rows and submenu ends start
      // as shown, and an end then takes its submenu's result.
      case kMenuSeparator: r.shown[i] = 0; break;
      default: r.shown[i] = 1; break;
    }
  }
  // Backwards, so a submenu inside another counts when its parent is decided.
  for (uint32_t i = t.count; i-- > 0;) {
    if (t.rows[i].kind != kMenuSubmenu) continue;
    bool any = false;
    uint32_t k = i + 1;
    for (; k < t.count; ++k) {
      const uint8_t kind = t.rows[k].kind;
      // Matching on equal depth passes over the ends of nested submenus. A top menu also stops the
      // scan, in case a submenu was left unclosed.
      if (kind == kMenuTop || (kind == kMenuSubmenuEnd && r.depth[k] == r.depth[i])) break;
      if (r.shown[k] && r.depth[k] == r.depth[i] + 1 && opensContent(kind)) any = true;
    }
    r.shown[i] = any;
    if (k < t.count && t.rows[k].kind == kMenuSubmenuEnd) r.shown[k] = any;
  }
  // Runs last because a submenu beside a separator counts as content only once its own visibility
  // is known.
  for (uint32_t i = 0; i < t.count; ++i)
    if (t.rows[i].kind == kMenuSeparator) r.shown[i] = shownBefore(t, r, i) && shownAfter(t, r, i);
  return true;
}

void describeMenuRow(const MenuTable& t, const MenuResolution& r, uint32_t platform, uint32_t row, MenuInfo* info) {
  const MenuRow& source = t.rows[row];
  info->kind = source.kind;
  info->depth = r.depth[row];
  info->shown = r.shown[row];
  info->letter = source.letter;
  // The platform must be in range and the resolution must come from this same table, since neither
  // is checked here; menuInfo and popupInfo see to both.
  const int command = source.kind == kMenuItem ? t.commands[row] : -1;
  if (command >= 0) {
    const uint32_t index = static_cast<uint32_t>(command);
    info->command = command;
    info->id = source.text;
    info->title = commandLabel(index, platform);
    info->keys = commandAt(index).platforms[platform].keys;
  } else {
    info->command = -1;
    info->id = "";
    // tavlo-texts: from the menus, listed at run time
    info->title = source.text[0] ? localisedTitle(source.text) : "";
    info->keys = "";
  }
}

// Replays the rows before this one, keeping the open titles as a stack. The row itself is not
// applied, so a submenu's own row yields its parent's path. An item inside Export on Windows gives
// "File › Export".
void menuRowPath(const MenuTable& t, uint32_t row, char (&path)[kMenuPathBytes]) {
  const char* levels[kMenuPathLevels] = {};
  uint32_t depth = 0;  // levels in use
  for (uint32_t i = 0; i < row && i < t.count; ++i) {
    const MenuRow& each = t.rows[i];
    if (each.kind == kMenuTop) {
      levels[0] = each.text;
      depth = 1;
    } else if (each.kind == kMenuSubmenu) {
      if (depth < kMenuPathLevels) levels[depth] = each.text;
      depth += 1;
    } else if (each.kind == kMenuSubmenuEnd && depth > 1) {
      // The depth never drops below 1 here, so a surplus end row cannot close the top menu.
      depth -= 1;
    }
  }
  path[0] = '\0';
  size_t used = 0;
  for (uint32_t level = 0; level < depth && level < kMenuPathLevels; ++level) {
    const int written = std::snprintf(path + used, sizeof path - used, level ? " › %s" : "%s", levels[level]);
    // A title that does not fit ends the path. The text is then cut at the buffer's end but still
    // terminated, because snprintf writes the final zero within the size it is given.
    if (written < 0 || used + static_cast<size_t>(written) >= sizeof path) break;
    used += static_cast<size_t>(written);
  }
}

bool menuInfo(uint32_t platform, uint32_t row, MenuInfo* info) {
  const MenuTable t = menuTable(platform);
  MenuResolution r;
  // A platform above 3 yields a table of count 0, so the row test also rejects it before the
  // platform is used as an index. The whole table is resolved for one row because a submenu or
  // separator depends on its neighbours.
  if (!info || row >= t.count || !resolveMenu(t, platform, nullptr, r)) return false;
  describeMenuRow(t, r, platform, row, info);
  return true;
}

bool popupInfo(uint32_t popup, uint32_t platform, uint32_t row, MenuInfo* info) {
  const MenuTable t = popupTable(popup);
  MenuResolution r;
  // The platform needs its own test here, because a popup's table is the same on every platform
  // and so does not reject a bad one.
  if (!info || platform >= kPlatformCount || row >= t.count || !resolveMenu(t, platform, popupPlace(popup), r))
    return false;
  describeMenuRow(t, r, platform, row, info);
  return true;
}

int menuFind(uint32_t platform, const char* id) {
  const MenuTable t = menuTable(platform);
  if (!id || t.count == 0) return -1;
  const int command = commandFind(id);
  // Without this an unknown id would carry -1 and match an item row whose own id was not found.
  if (command < 0) return -1;
  for (uint32_t i = 0; i < t.count; ++i)
    if (t.rows[i].kind == kMenuItem && t.commands[i] == command) return static_cast<int>(i);
  return -1;
}

// A title used on several platforms is passed once for each, so "File" arrives four times. The
// popups hold only items and separators and have no titles to list.
void menusL10n(L10nStringCallback callback, void* user) {
  for (uint32_t platform = 0; platform < kPlatformCount; ++platform) {
    const MenuTable t = menuTable(platform);
    for (uint32_t i = 0; i < t.count; ++i) {
      const uint8_t kind = t.rows[i].kind;
      if (kind == kMenuTop || kind == kMenuSubmenu || kind == kMenuRecent)
        callback(L10nString{t.rows[i].text, t.rows[i].text}, user);
    }
  }
}

bool menuPathExists(uint32_t platform, const char* path) { return menuPathIn(menuTable(platform), path); }

bool menuPathIn(const MenuTable& t, const char* path) {
  if (!path) return false;
  for (uint32_t i = 0; i < t.count; ++i) {
    const MenuRow& each = t.rows[i];
    if (each.kind == kMenuTop && std::strcmp(each.text, path) == 0) return true;
    if (each.kind != kMenuSubmenu) continue;
    char parent[kMenuPathBytes];
    menuRowPath(t, i, parent);
    const std::string_view wanted = path;
    const std::string_view head = parent;
    const std::string_view joint = " › ";
    // The lengths are compared first, so that parent, joint and title together cover the whole
    // path without gap or overlap. "View › Workspaces" is 4 + 5 + 10 = 19 bytes, as the joint
    // takes five in UTF-8.
    if (wanted.size() == head.size() + joint.size() + std::strlen(each.text) && wanted.starts_with(head) &&
        wanted.substr(head.size()).starts_with(joint) && wanted.ends_with(each.text))
      return true;
  }
  return false;
}

}  // namespace tvu
