// The main loop on SDL's event queue: SDL is started with its events only, a
// post pushes a user event that wakes the wait, and the wait lasts until the
// next timer is due. Window and input events go to `onEvent`.
#pragma once

#include <SDL2/SDL_events.h>

#include <atomic>
#include <cstdint>
#include <functional>

#include "shells/linux/host/main_loop.h"

namespace tavlo_host {

class SdlMainLoop : public MainLoop {
 public:
  explicit SdlMainLoop(Clock clock = monotonicSeconds);
  ~SdlMainLoop() override;

  // False when SDL's events could not be started; `run` then returns at once.
  bool isStarted() const { return wakeEvent_ != 0; }
  // Runs until `quit`, or until SDL reports that the application should end.
  void run();
  // Any thread.
  void quit();

  std::function<void(const SDL_Event&)> onEvent;
  // SDL's quit event asks this instead of ending the loop, when it is set.
  std::function<void()> onQuitEvent;

 protected:
  void wake() override;

 private:
  std::uint32_t wakeEvent_ = 0;
  std::atomic<bool> quitting_{false};
};

}  // namespace tavlo_host
