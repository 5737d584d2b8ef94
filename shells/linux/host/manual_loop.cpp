// Manual time: the clock reads a field that only advance moves.
#include "shells/linux/host/manual_loop.h"

#include <chrono>

namespace tavlo_host {

// The base is built before time_ has its value. That works because MainLoop's constructor only
// stores the clock and does not call it.
ManualLoop::ManualLoop(double start) : MainLoop([this] { return time_; }), time_(start) {}

void ManualLoop::advance(double seconds) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Cleared before anything runs, so a post made during this advance still satisfies the next
    // waitForPost.
    postSeen_ = false;
  }
  const double target = time_ + seconds;
  runPosted();
  for (;;) {
    const double due = nextDue();
    // With no timers left the due time is infinity, which ends the loop too.
    if (due > target) break;
    // An overdue timer runs at the present time; the clock is not set back.
    if (due > time_) time_ = due;
    runOneTimerDueBy(time_);
    runPosted();
  }
  time_ = target;
  runPosted();
}

bool ManualLoop::waitForPost(double realSeconds) {
  std::unique_lock<std::mutex> hold(lock_);
  const bool seen = posted_.wait_for(hold, std::chrono::duration<double>(realSeconds), [this] { return postSeen_; });
  postSeen_ = false;
  return seen;
}

void ManualLoop::wake() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    postSeen_ = true;
  }
  posted_.notify_all();
}

}  // namespace tavlo_host
