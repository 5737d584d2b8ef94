// Every project window's File › Open Recent: its rows come from the shell's
// recent projects each time the menu opens (the newest 20, a missing project
// greyed), choosing one opens it as any project opens, and "Clear Menu"
// forgets them all.
#pragma once

#include <memory>

#include "editor/capi/tvu_chrome.h"
#include "shells/linux/app/access/menu_model.h"
#include "shells/linux/app/access/recents_menu.h"

namespace tavlo_program {

class AppDelegate;

class RecentsLink {
 public:
  // Puts the commands on the application's hooks, after the handlers already there.
  explicit RecentsLink(AppDelegate& app);
  ~RecentsLink();
  RecentsLink(const RecentsLink&) = delete;
  RecentsLink& operator=(const RecentsLink&) = delete;

 private:
  static void fill(TVUChrome* chrome, void* context);
  void clear();

  AppDelegate& app_;
  tavlo_app::RecentsMenu menu_;
  // The rows as the menu last opened: the number a choice carries indexes them.
  tavlo_app::Menu shown_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavlo_program
