// The menu tables as the resolution, check and lint read them: each table's
// rows with the command index of every item, found once at compile time.
#pragma once

#include <cstdint>

#include "editor/window/command_table.h"
#include "editor/window/menus.h"

namespace tvu {


struct MenuTable {
  const MenuRow* rows;
  const int16_t* commands;  // per row: the command index of an item, else -1
  uint32_t count;
};

// Tables of platforms 0 to 3 and popups 0 to 3; a table of count 0 above.
MenuTable menuTable(uint32_t platform);
MenuTable popupTable(uint32_t popup);

// Depth and visibility of every row of one table, made anew by each resolution
// (kept by the caller, so resolutions never share scratch storage).
struct MenuResolution {
  uint8_t depth[kMenuRowsMax];
  uint8_t shown[kMenuRowsMax];
};

// A menu path: a top menu and up to three submenu titles joined by " › ".
inline constexpr uint32_t kMenuPathBytes = 160;

// False for a table of more than kMenuRowsMax rows. With a place, items whose
// command is not placed there on the platform are hidden (the popups).
bool resolveMenu(const MenuTable& table, uint32_t platform, const char* place, MenuResolution& out);
void describeMenuRow(const MenuTable& table, const MenuResolution& resolution, uint32_t platform, uint32_t row,
                     MenuInfo* info);
// The English path of the menu that holds the row; "" before the first top menu.
void menuRowPath(const MenuTable& table, uint32_t row, char (&path)[kMenuPathBytes]);
// Whether `path` is the title of a top menu of the table or the path of one of its submenus.
bool menuPathIn(const MenuTable& table, const char* path);

// The lint over any set of tables: menu bars by platform and popups by number.
uint32_t lintMenuTables(const MenuTable (&bars)[kPlatformCount], const MenuTable (&popups)[kPopupCount],
                        Array<char>* report);

}  // namespace tvu
