// The editor's preferences kept between runs: at start every stored value is
// handed to the core as text; afterwards the core's change counter is looked at
// four times a second and, when it moved, every preference is written back to
// the user defaults (a value equal to its default removes its entry). Also the
// core is told the machine's memory and whether the editor was used before.
// Loop thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shells/linux/host/main_loop.h"
#include "shells/linux/host/user_defaults.h"

namespace tavlo_host {

// How often the core's preferences are looked at.
inline constexpr double kPrefsPollInterval = 0.25;

class HostPrefs {
 public:
  HostPrefs(UserDefaults& defaults, MainLoop& loop) : defaults_(defaults), loop_(loop) {}
  ~HostPrefs();
  HostPrefs(const HostPrefs&) = delete;
  HostPrefs& operator=(const HostPrefs&) = delete;

  // The core's preference keys in table order.
  static std::vector<std::string> keys();
  // 0 light, 1 dark, 2 following the desktop (what "automatic" and no value mean).
  static int appearance();
  // The machine's memory, for the desktop platform.
  static void sayDevice(std::uint64_t memoryBytes);

  // Stored values into the core; the next poll writes none of them back.
  void load();
  // Starts the poll on the loop; a second call does nothing.
  void start();
  // One poll: writes every preference back when the core's counter moved.
  void poll();
  // Whether the editor ran for this person before: a preference, an earlier
  // edition's key or a "tavlo" key in the defaults, or the recents file.
  bool usedBefore(const std::string& recentsFile) const;
  // Tells the core whether this is the first launch ever (What's New).
  void sayLaunch(const std::string& recentsFile) const;

  // After a write-back: the appearance, and whether the interface locale changed.
  std::function<void(int appearance, bool localeChanged)> onChange;

 private:
  UserDefaults& defaults_;
  MainLoop& loop_;
  std::uint32_t generation_ = 0;
  std::string locale_;
  MainLoop::TimerId timer_ = 0;
};

}  // namespace tavlo_host
