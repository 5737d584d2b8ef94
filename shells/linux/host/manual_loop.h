// The main loop for tests: time stands still until `advance` moves it, and
// every timer and posted task due on the way runs in time order. Tasks that
// other threads post wait in the queue; `waitForPost` lets a test wait for one.
#pragma once

#include <condition_variable>
#include <mutex>

#include "shells/linux/host/main_loop.h"

namespace tavlo_host {

class ManualLoop : public MainLoop {
 public:
  explicit ManualLoop(double start = 0);

  // Moves time forward by `seconds`, running the posted tasks first and then
  // each timer at its own due time, the tasks it posts right after it.
  void advance(double seconds);
  // Blocks until a task has been posted since the last call (or the last
  // advance), at most `realSeconds`; true when one was.
  bool waitForPost(double realSeconds);

 protected:
  void wake() override;

 private:
  double time_;
  std::mutex lock_;
  std::condition_variable posted_;
  bool postSeen_ = false;
};

}  // namespace tavlo_host
