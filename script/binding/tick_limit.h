#pragma once
// The time one frame's scripts may take: a stop check that ends a run still
// going once the frame has lasted longer than the limit, so a loop that never
// ends stops the game instead of the program hosting it. The clock is read only
// when the VM asks, every few thousand loop turns and calls.

#include <string>

#include "script/vm/debug_views.h"

namespace tavlo_script {

// Seconds by some clock; tests give one that moves as they say.
using TickClock = double (*)(void* user);

// The steady clock, in seconds.
double steady_seconds(void* user);

// "This frame ran for more than 2 seconds, so the game was stopped: is there a
// loop that never ends?", with the limit in it.
std::string tick_limit_message(double seconds);

class TickLimit : public StopCheck {
 public:
  // 0 seconds (or less, or not a number) for no limit; a null clock is the steady clock.
  void set(double seconds, TickClock clock, void* user);
  bool on() const { return seconds_ > 0; }
  // The frame starts now.
  void start_frame();
  bool should_stop(std::string* message) override;
  // The time from a pause to its resume is not the frame's; pauses may nest.
  void pause();
  void resume();

 private:
  double seconds_ = 0;
  TickClock clock_ = steady_seconds;
  void* user_ = nullptr;
  double started_ = 0;
  int paused_ = 0;
  double pausedAt_ = 0;
};

}  // namespace tavlo_script
