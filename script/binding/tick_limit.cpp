// The frame time limit of a script runtime and its message.
#include "script/binding/tick_limit.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace tavlo_script {

double steady_seconds(void*) {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration<double>(since).count();
}

std::string tick_limit_message(double seconds) {
  char amount[64];
  std::snprintf(amount, sizeof amount, "%g %s", seconds, seconds == 1 ? "second" : "seconds");
  return std::string("This frame ran for more than ") + amount +
         ", so the game was stopped: is there a loop that never ends?";
}

void TickLimit::set(double seconds, TickClock clock, void* user) {
  // Infinity and NaN also become 0, so on() needs only one comparison.
  seconds_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
  clock_ = clock ? clock : steady_seconds;
  user_ = user;
}

void TickLimit::start_frame() {
  // Drops any pause left open by the previous frame.
  paused_ = 0;
  if (on()) started_ = clock_(user_);
}

void TickLimit::pause() {
  // Only the outermost pause notes the time.
  if (paused_++ == 0 && on()) pausedAt_ = clock_(user_);
}

void TickLimit::resume() {
  // An extra resume is ignored, and the depth drops even when no limit is set.
  if (paused_ == 0 || --paused_ != 0 || !on()) return;
  // Moves the start forward by the length of the pause: started at 10 and paused from 11 to 14,
  // the frame now counts from 13.
  started_ += clock_(user_) - pausedAt_;
}

bool TickLimit::should_stop(std::string* message) {
  if (!on() || clock_(user_) - started_ <= seconds_) return false;
  *message = tick_limit_message(seconds_);
  return true;
}

}  // namespace tavlo_script
