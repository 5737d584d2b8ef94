// The host's main loop: tasks posted from any thread, repeating and one-shot
// timers, and the frame tick that stands in for a display link, all run on
// the one thread that drives the loop, with time read from a replaceable
// clock. SdlMainLoop drives it from SDL's event queue; ManualLoop lets tests
// move time by hand.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace tavlo_host {

// Seconds of CLOCK_MONOTONIC: the loop's time unless it is given another clock.
double monotonicSeconds();

// How often the frame tick runs.
inline constexpr double kFrameInterval = 1.0 / 60.0;

class MainLoop {
 public:
  using Task = std::function<void()>;
  using Clock = std::function<double()>;
  using TimerId = std::uint64_t;

  explicit MainLoop(Clock clock);
  virtual ~MainLoop();
  MainLoop(const MainLoop&) = delete;
  MainLoop& operator=(const MainLoop&) = delete;

  double now() const { return clock_(); }

  // Any thread: the task runs on the loop's thread, after the tasks posted before it.
  void post(Task task);

  // Loop thread only. A repeating timer's first tick comes one interval from
  // now; a one-shot runs once after the delay. Ids are never reused.
  TimerId every(double interval, Task tick);
  TimerId after(double delay, Task task);
  // Stops a timer; an unknown or finished id does nothing.
  void cancel(TimerId id);
  bool isScheduled(TimerId id) const { return timers_.count(id) != 0; }
  // Replaces the frame tick (null stops it); it runs every kFrameInterval.
  void setFrameTick(Task tick);

  // Runs the posted tasks, then every timer due by now in time order (a task
  // a timer posts runs before the next timer).
  void runDue();
  // The moment the next timer is due; infinity when none is scheduled.
  double nextDue() const;
  // Lets go of the tasks still queued, unrun, so what they hold is freed while
  // the things it points at (windows, the GPU device) still stand.
  void discardPosted();

 protected:
  // Called by post, on the posting thread, after the task is queued.
  virtual void wake() {}
  // Runs the tasks posted so far; true when there were any.
  bool runPosted();
  // Runs the earliest timer when it is due by `time`; false when none is.
  bool runOneTimerDueBy(double time);

 private:
  struct Timer {
    double due = 0;
    double interval = 0;  // 0 for a one-shot
    std::shared_ptr<Task> task;
  };

  Clock clock_;
  std::mutex postedLock_;
  std::vector<Task> posted_;
  std::map<TimerId, Timer> timers_;
  TimerId nextId_ = 1;
  TimerId frameTimer_ = 0;
};

}  // namespace tavlo_host
