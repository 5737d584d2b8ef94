/*
 * Joins the Open Recent menu to the application through two hooks: one handles the menu's
 * commands, the other gives each project window added later a callback that fills its rows.
 * Filling refreshes shown_, and a later choice comes back as an index into those same rows.
 */
#include "shells/linux/app/program/recents_link.h"

#include <charconv>

#include "editor/capi/tvu.h"
#include "editor/capi/tvu_recents.h"
#include "shells/linux/app/program/app_delegate.h"

namespace tavlo_program {

RecentsLink::RecentsLink(AppDelegate& app)
    : app_(app),
      menu_(
          app.places().sharedRecents(), [&app](const std::string& path) { app.openProject(path); },
          [&app] {
            AppWindowController* front = app.frontmostProject();
            app.services().beep(front != nullptr ? front->window().port().window() : nullptr);
          }) {
  // The handler already installed is copied before the hook is replaced and gets the first say; it
  // still runs once this link is gone, when the weak pointer has expired.
  app.performMore = [this, alive = std::weak_ptr<bool>(alive_), earlier = app.performMore](
                        AppWindowController& controller, const std::string& command) {
    if (earlier && earlier(controller, command)) return true;
    if (alive.expired()) return false;
    if (command == "file.clear-recents") {
      clear();
      return true;
    }
    if (command != "file.open-recent") return false;
    const std::string& text = controller.session().commandText;
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be a number within the rows, counted from 0: "3" opens the fourth, while
    // "3x", "-1" or an empty text opens nothing yet still counts as handled.
    if (error == std::errc() && end == text.data() + text.size() && number < shown_.items.size()) {
      // Opening may add a window, which the rows must outlive.
      const tavlo_app::MenuItem chosen = shown_.items[number];
      menu_.open(chosen);
    }
    return true;
  };
  app.onAdded.push_back([this, alive = std::weak_ptr<bool>(alive_)](AppWindowController& controller) {
    if (!alive.expired()) tvu_chrome_set_recents_filler(controller.session().chrome(), &RecentsLink::fill, this);
  });
}

RecentsLink::~RecentsLink() {
  *alive_ = false;
  // Each chrome holds a bare pointer to this link, so it must be taken back from every open
  // project.
  for (const auto& controller : app_.projects()) {
    tvu_chrome_set_recents_filler(controller->session().chrome(), nullptr, nullptr);
  }
}

void RecentsLink::fill(TVUChrome* chrome, void* context) {
  auto& link = *static_cast<RecentsLink*>(context);
  link.menu_.menuNeedsUpdate(link.shown_);
  for (const tavlo_app::MenuItem& item : link.shown_.items) {
    tvu_chrome_add_recent(chrome, item.title.c_str(), item.enabled ? 1 : 0);
  }
}

void RecentsLink::clear() {
  tavlo_host::HostRecents& recents = app_.places().sharedRecents();
  for (const tavlo_host::HostRecents::Recent& recent : recents.recents()) recents.forget(recent.path);
  // Emptied as well, so that an index from the old rows can no longer open a project.
  shown_.items.clear();
  if (app_.reloadHome) app_.reloadHome();
}

}  // namespace tavlo_program
