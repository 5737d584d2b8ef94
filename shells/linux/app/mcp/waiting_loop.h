// tavlo_mcp::WaitingLoop: the main loop of a program without a window: it
// sleeps until a task is posted or a timer is due, on the monotonic clock.
#pragma once

#include <condition_variable>
#include <mutex>

#include "shells/linux/host/main_loop.h"

namespace tavlo_mcp {

class WaitingLoop : public tavlo_host::MainLoop {
 public:
  WaitingLoop() : MainLoop(&tavlo_host::monotonicSeconds) {}
  // Runs what is due, then sleeps until something is posted or the next timer
  // is due, at most `limit` seconds.
  void runOnce(double limit);

 protected:
  void wake() override;

 private:
  std::mutex lock_;
  std::condition_variable woken_;
  bool posted_ = false;
};

}  // namespace tavlo_mcp
