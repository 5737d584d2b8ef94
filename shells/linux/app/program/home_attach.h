// The home window joined to the application: its services over the desktop's,
// the project windows it opens, renames, converts and discards through the
// application, and the application's hooks that show, reload and first-run it.
#pragma once

#include <memory>
#include <string>

#include "shells/linux/app/home/home_window.h"
#include "shells/linux/app/program/app_delegate.h"
#include "shells/linux/app/program/arguments.h"

namespace tavlo_program {

class HomeAttachment {
 public:
  // Null after logging why the home window cannot open. A picture run
  // (--screenshot or --access) never makes the first launch's new game; without
  // a PATH its picture is the home window's, and `status` becomes 1 when it
  // cannot be written.
  static std::unique_ptr<HomeAttachment> attach(AppDelegate& app, const Arguments& arguments,
                                                const std::string& dataHome, int& status);
  ~HomeAttachment();
  HomeAttachment(const HomeAttachment&) = delete;
  HomeAttachment& operator=(const HomeAttachment&) = delete;

  tavlo_app::HomeWindow& window() { return *home_; }

 private:
  explicit HomeAttachment(AppDelegate& app) : app_(app) {}
  tavlo_app::HomeProjects projectsOf();
  AppWindowController* controllerOf(tavlo_host::HostSession& session);

  AppDelegate& app_;
  tavlo_app::HomeServices services_;
  tavlo_app::HomeProjects projects_;
  std::unique_ptr<tavlo_app::HomeWindow> home_;
};

}  // namespace tavlo_program
