// The desktop's look followed while the editor runs: under "Automatic" the
// windows take the desktop's colour scheme (light when it says nothing), and the
// desktop's choice to run no animations reaches the core as reduced motion.
#pragma once

#include <memory>

#include "shells/linux/host/desktop_settings.h"
#include "shells/linux/host/main_loop.h"

namespace tavlo_program {

class AppDelegate;

// How often the desktop's change signals are looked for.
inline constexpr double kDesktopLookPoll = 0.25;

class DesktopLook {
 public:
  // Applies what `settings` says now (none: a desktop that says nothing) and
  // follows its changes on the application's loop.
  DesktopLook(AppDelegate& app, std::unique_ptr<tavlo_host::DesktopSettings> settings);
  ~DesktopLook();
  DesktopLook(const DesktopLook&) = delete;
  DesktopLook& operator=(const DesktopLook&) = delete;

 private:
  void apply();

  AppDelegate& app_;
  std::unique_ptr<tavlo_host::DesktopSettings> settings_;
  tavlo_host::MainLoop::TimerId timer_ = 0;
};

}  // namespace tavlo_program
