// The recent-projects submenu: refilled from the shell's recents every time it
// is about to open (the newest 20; a missing project shown disabled), and the
// chosen project opened, or a beep when it is not here. Nothing is cached
// between openings. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "shells/linux/app/access/menu_model.h"
#include "shells/linux/host/host_recents.h"

namespace tavlo_app {

class RecentsMenu {
 public:
  static constexpr size_t kMostItems = 20;

  // `open` is handed a project to open; `beep` sounds when one cannot be.
  RecentsMenu(tavlo_host::HostRecents& recents, std::function<void(const std::string&)> open,
              std::function<void()> beep);

  // Empties the menu and fills it anew.
  void menuNeedsUpdate(Menu& menu);
  // Opens the project an item names.
  void open(const MenuItem& item);

 private:
  tavlo_host::HostRecents& recents_;
  std::function<void(const std::string&)> open_;
  std::function<void()> beep_;
};

}  // namespace tavlo_app
