// The loop's queue and timers. Timers are few (a frame tick, a defaults
// write, a watch delivery, download waits), so the earliest is found by a walk.
#include "shells/linux/host/main_loop.h"

#include <time.h>

#include <algorithm>
#include <limits>

namespace tavlo_host {
namespace {

// A repeating timer never ticks faster than this, so a zero interval cannot
// keep the loop in one timer forever.
constexpr double kShortestInterval = 0.001;

}  // namespace

double monotonicSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

MainLoop::MainLoop(Clock clock) : clock_(std::move(clock)) {}

MainLoop::~MainLoop() = default;

void MainLoop::post(Task task) {
  {
    std::lock_guard<std::mutex> hold(postedLock_);
    posted_.push_back(std::move(task));
  }
  wake();
}

MainLoop::TimerId MainLoop::every(double interval, Task tick) {
  const double step = std::max(interval, kShortestInterval);
  const TimerId id = nextId_++;
  timers_[id] = Timer{now() + step, step, std::make_shared<Task>(std::move(tick))};
  return id;
}

MainLoop::TimerId MainLoop::after(double delay, Task task) {
  const TimerId id = nextId_++;
  timers_[id] = Timer{now() + std::max(delay, 0.0), 0, std::make_shared<Task>(std::move(task))};
  return id;
}

void MainLoop::cancel(TimerId id) { timers_.erase(id); }

void MainLoop::setFrameTick(Task tick) {
  cancel(frameTimer_);
  frameTimer_ = tick ? every(kFrameInterval, std::move(tick)) : 0;
}

void MainLoop::discardPosted() {
  std::vector<Task> tasks;
  {
    std::lock_guard<std::mutex> hold(postedLock_);
    tasks.swap(posted_);
  }
}

bool MainLoop::runPosted() {
  std::vector<Task> tasks;
  {
    std::lock_guard<std::mutex> hold(postedLock_);
    tasks.swap(posted_);
  }
  for (Task& task : tasks) task();
  return !tasks.empty();
}

bool MainLoop::runOneTimerDueBy(double time) {
  auto earliest = timers_.end();
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (earliest == timers_.end() || it->second.due < earliest->second.due) earliest = it;
  }
  if (earliest == timers_.end() || earliest->second.due > time) return false;
  // The task is held here: it may cancel its own timer or schedule others.
  const std::shared_ptr<Task> task = earliest->second.task;
  Timer& timer = earliest->second;
  if (timer.interval > 0) {
    timer.due += timer.interval;
    // A loop that fell behind skips the ticks it missed rather than running them all.
    if (timer.due <= time) timer.due = time + timer.interval;
  } else {
    timers_.erase(earliest);
  }
  (*task)();
  return true;
}

void MainLoop::runDue() {
  runPosted();
  const double time = now();
  while (runOneTimerDueBy(time)) runPosted();
}

double MainLoop::nextDue() const {
  double due = std::numeric_limits<double>::infinity();
  for (const auto& [id, timer] : timers_) due = std::min(due, timer.due);
  return due;
}

}  // namespace tavlo_host
