// The recent-projects submenu's filling and opening over the shell's recents.
#include "shells/linux/app/access/recents_menu.h"

#include <utility>

namespace tavlo_app {

using Kind = tavlo_host::HostRecents::Place::Kind;

RecentsMenu::RecentsMenu(tavlo_host::HostRecents& recents, std::function<void(const std::string&)> open,
                         std::function<void()> beep)
    : recents_(recents), open_(std::move(open)), beep_(std::move(beep)) {}

void RecentsMenu::menuNeedsUpdate(Menu& menu) {
  menu.items.clear();
  // The list is taken once per filling and cut at kMostItems; its order is kept, so the first
  // entry becomes the top item.
  const std::vector<tavlo_host::HostRecents::Recent> all = recents_.recents();
  for (size_t i = 0; i < all.size() && i < kMostItems; ++i) {
    const tavlo_host::HostRecents::Recent& recent = all[i];
    MenuItem item;
    item.title = recent.name;
    item.represented = recent.path;
    item.toolTip = recent.locationHint.value_or("");
    const tavlo_host::HostRecents::Place place = recents_.resolve(recent.path);
    // The place is needed only for its kind here, so a project found Here is released again at
    // once.
    if (place.kind == Kind::Here) recents_.stopAccessing(place.url);
    // A kind that is neither Here nor Missing stays enabled, though open would beep for it.
    item.enabled = place.kind != Kind::Missing;
    menu.items.push_back(std::move(item));
  }
}

void RecentsMenu::open(const MenuItem& item) {
  if (!item.represented) return;
  // Resolved afresh, since the project may have gone after the menu was filled.
  const tavlo_host::HostRecents::Place place = recents_.resolve(*item.represented);
  if (place.kind != Kind::Here) {
    if (beep_) beep_();
    return;
  }
  if (open_) open_(place.url);
}

}  // namespace tavlo_app
