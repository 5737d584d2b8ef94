// The process's windows in creation order: the frame tick, which stands in for a
// display link, runs every ticking window's frame once per display refresh, and
// SDL's window and input events go to the window they name, with their stamps
// moved onto the host's clock.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <vector>

#include "shells/linux/app/window/event_translation.h"
#include "shells/linux/app/window/shell_window.h"
#include "shells/linux/host/main_loop.h"

namespace tavlo_app {

// The refresh rate when the display does not say.
inline constexpr int kDefaultRefreshRate = 60;

class AppWindows {
 public:
  // Starts the tick on the loop at the main display's refresh rate.
  explicit AppWindows(tavlo_host::MainLoop& loop);
  ~AppWindows();
  AppWindows(const AppWindows&) = delete;
  AppWindows& operator=(const AppWindows&) = delete;

  // Windows are not owned; remove one before freeing it. A new window stands
  // behind the others until it gains focus.
  void add(ShellWindow* window);
  void remove(ShellWindow* window);
  // Focus order: the window that last gained focus first, and the one itself
  // (null before any did, or once it is removed).
  const std::vector<ShellWindow*>& frontToBack() const { return front_; }
  ShellWindow* lastFocused() const { return lastFocused_; }
  const std::vector<ShellWindow*>& windows() const { return windows_; }
  ShellWindow* find(std::uint32_t id) const;

  // Runs the frame of every ticking window, in creation order.
  void tick();
  // Hands an SDL event to its window; false when it names none of them.
  bool route(const SDL_Event& event);
  double interval() const { return interval_; }
  const EventClock& clock() const { return clock_; }

 private:
  tavlo_host::MainLoop& loop_;
  std::vector<ShellWindow*> windows_;
  std::vector<ShellWindow*> front_;
  ShellWindow* lastFocused_ = nullptr;
  EventClock clock_;
  double interval_;
  tavlo_host::MainLoop::TimerId timer_ = 0;
};

// The refresh rate of the main display, or the default when it is unknown.
int displayRefreshRate();
// The window an SDL event belongs to, 0 for none.
std::uint32_t eventWindow(const SDL_Event& event);

}  // namespace tavlo_app
