// The host side of the age check, which this build never runs (the core does
// not want it): at launch it would hand the core the state kept under the user
// default "tavlo.age" and the system's region, then store the core's state
// whenever it changes (checked every 2 seconds). Main thread only.
#pragma once

#include <optional>
#include <string>

#include "shells/linux/host/main_loop.h"
#include "shells/linux/host/user_defaults.h"
#include "shells/linux/host/resources/xdg_places.h"

namespace tavlo_host {

class HostAge {
 public:
  static constexpr const char* kKey = "tavlo.age";
  static constexpr double kSaveInterval = 2;

  // The core wants the check.
  static bool wanted();
  // The region of the locale in force (LC_ALL, else LC_MESSAGES, else LANG):
  // "de_DE.UTF-8" gives "DE"; "" for a locale without one.
  static std::string systemRegion(const Environment& environment);

  // Nothing unless wanted.
  void start(UserDefaults& defaults, MainLoop& loop, const Environment& environment);
  void save();
  // A platform's age range; nothing calls it on this system.
  void platformSignal(std::optional<int> lower, std::optional<int> upper);

 private:
  UserDefaults* defaults_ = nullptr;
  unsigned seen_ = 0;
  bool timer_ = false;
};

}  // namespace tavlo_host
