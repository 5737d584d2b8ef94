// The main menu as plain data: menus of items, each item a command (its
// command id as the represented object, a key equivalent and modifiers), a
// submenu or a separator, with a tag and an enabled state. Built from the
// core's menu table by buildMainMenu, read back by checkMainMenu. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo_app {

// Modifier bits of a key equivalent.
enum MenuModifier : uint32_t {
  kMenuShift = 1u << 0,
  kMenuControl = 1u << 1,
  kMenuOption = 1u << 2,
  kMenuCommand = 1u << 3,
};

// Tags of the items the check leaves out: the recent-projects submenu and the update item.
inline constexpr uint32_t kRecentsTag = 0x54564459;
inline constexpr uint32_t kUpdateTag = 0x54565348;

struct Menu;

struct MenuItem {
  bool separator = false;
  std::string title;
  std::string key;  // the key equivalent, "" for none
  uint32_t modifiers = 0;
  std::optional<std::string> represented;  // a command item's command id
  uint32_t tag = 0;
  bool enabled = true;
  std::string toolTip;
  std::shared_ptr<Menu> submenu;
};

struct Menu {
  std::string title;
  std::vector<MenuItem> items;
  bool recents = false;  // filled by the recent-projects menu each time it opens
};

struct KeyEquivalent {
  std::string key;
  uint32_t modifiers = 0;
};

// The first alternative of a chord ("shift+cmd+1, F5") as a key and its modifiers.
KeyEquivalent keyEquivalent(std::string_view chord);

// The menu bar of a platform's table (0 the Mac's, 1 the desktop's the window root draws).
Menu buildMainMenu(uint32_t platform);

struct MenuCheck {
  int differences = 0;
  std::string report;
};

// The built bar compared with the table it came from.
MenuCheck checkMainMenu(const Menu& bar, uint32_t platform);

// Builds and checks a platform's bar at launch; the log line when they differ, else "".
std::string menuLaunchCheck(uint32_t platform);

}  // namespace tavlo_app
