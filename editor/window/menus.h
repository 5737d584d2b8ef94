// The menu bars of the four host platforms and the window's four popup menus,
// as tables of rows naming commands; their resolution into what a platform
// shows, menu paths, the comparison with a menu a host built, and the check of
// all menu tables against the command table. Main thread.
#pragma once

#include <cstdint>

#include "editor/capi/tvu.h"
#include "editor/base/array.h"
#include "editor/base/l10n.h"

namespace tvu {

// MenuRow::kind.
inline constexpr uint8_t kMenuTop = 0;
inline constexpr uint8_t kMenuItem = 1;
inline constexpr uint8_t kMenuSubmenu = 2;
inline constexpr uint8_t kMenuSubmenuEnd = 3;
inline constexpr uint8_t kMenuSeparator = 4;
inline constexpr uint8_t kMenuRecent = 5;  // the recent-projects submenu, filled by the host

inline constexpr uint32_t kMenuRowsMax = 256;
inline constexpr uint32_t kPopupCount = 4;

struct MenuRow {
  uint8_t kind;
  uint8_t letter;    // access letter of a top menu on windows and web, or 0
  const char* text;  // item: command id; top menu, submenu, recent: English title; otherwise ""
};

struct MenuInfo {
  uint8_t kind;
  uint8_t depth;  // 0 for top menus and their rows, 1 inside a submenu, ...
  uint8_t shown;
  uint8_t letter;
  int command;        // command index, or -1
  const char* id;     // command id, or ""
  const char* title;  // localised
  const char* keys;   // the platform's key text, or ""
};

// Null and 0 above 3.
// tavlo-texts: listed at run time
const MenuRow* menuEntries(uint32_t platform, uint32_t* count);
// tavlo-texts: listed at run time
const MenuRow* popupEntries(uint32_t popup, uint32_t* count);
// "⋯", "pane ⋯", "workspace menu", "title menu"; "" above 3.
const char* popupPlace(uint32_t popup);

bool menuInfo(uint32_t platform, uint32_t row, MenuInfo* info);
bool popupInfo(uint32_t popup, uint32_t platform, uint32_t row, MenuInfo* info);
// The first row of the platform's menu bar whose item names the command; -1 when none.
int menuFind(uint32_t platform, const char* id);

// Every top menu, submenu and recent-projects title of the four menu bars.
void menusL10n(L10nStringCallback callback, void* user);

// Whether `path` is a top menu's title or a submenu's path ("View › Workspaces").
bool menuPathExists(uint32_t platform, const char* path);
// Appends one line per difference to `report` (may be null); the number of differences.
uint32_t menuCheck(uint32_t platform, const TVUMenuBuilt* built, uint32_t builtCount, Array<char>* report);
// Appends one line per problem of the menu tables against the command table; the number of problems.
uint32_t menusLint(Array<char>* report);

}  // namespace tvu
