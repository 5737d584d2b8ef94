// A main loop that sleeps between its work.
#include "shells/linux/app/mcp/waiting_loop.h"

#include <algorithm>
#include <chrono>

namespace tavlo_mcp {

void WaitingLoop::runOnce(double limit) {
  runDue();
  const double wait = std::clamp(nextDue() - now(), 0.0, limit);
  std::unique_lock<std::mutex> held(lock_);
  // A post that came while the work ran wakes the wait at once.
  woken_.wait_for(held, std::chrono::duration<double>(wait), [this] { return posted_; });
  posted_ = false;
}

void WaitingLoop::wake() {
  {
    std::lock_guard<std::mutex> held(lock_);
    posted_ = true;
  }
  woken_.notify_all();
}

}  // namespace tavlo_mcp
