// The watcher thread and the check it has the interpreter run.
#include "platform/python/run_watch.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/python/python_api.h"

namespace tavlo_python {
namespace {

class RunWatch {
 public:
  void begin(RunStopCheck check, void* user) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      running_ = true;
      ++run_;
      check_ = check;
      user_ = user;
      stopped_ = false;
      stopMessage_.clear();
      // It may wait for the GIL while no code runs, and so for good once the game's
      // last run is over: it is never joined, and ends with the process.
      if (!started_) std::thread([this] { watch(); }).detach();
      started_ = true;
    }
    changed_.notify_all();
  }

  bool end(std::string* message) {
    bool stopped = false;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      running_ = false;
      stopped = stopped_;
      if (stopped) *message = stopMessage_;
    }
    changed_.notify_all();
    return stopped;
  }

 private:
  // Run by the interpreter on its own thread: 0 to go on, -1 with RuntimeError set to stop.
  static int ask(void* watch) { return static_cast<RunWatch*>(watch)->check(); }

  void watch() {
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return running_; });
        const std::uint64_t run = run_;
        if (changed_.wait_for(lock, kRunAskInterval, [&] { return !running_ || run_ != run; })) continue;
        // One ask waits in the interpreter at a time.
        if (asking_) continue;
        asking_ = true;
      }
      // Without the lock: the check takes it on the interpreter's thread, which holds the GIL.
      if (Py_AddPendingCall(&RunWatch::ask, this) != 0) {
        // The interpreter's queue is full: asked again next time.
        const std::lock_guard<std::mutex> lock(mutex_);
        asking_ = false;
        continue;
      }
      // A thread waiting for the GIL has the running code look at its pending calls first.
      const PyGILState_STATE state = PyGILState_Ensure();
      PyGILState_Release(state);
    }
  }

  int check() {
    RunStopCheck check = nullptr;
    void* user = nullptr;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      asking_ = false;
      // Asked after its run: nothing to stop.
      if (!running_) return 0;
      check = check_;
      user = user_;
    }
    std::string message;
    if (!check(user, &message)) return 0;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopped_ = true;
      stopMessage_ = message;
    }
    PyErr_SetString(PyExc_RuntimeError, message.c_str());
    return -1;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool started_ = false;          // the watcher thread runs
  bool running_ = false;          // a run is in progress
  std::uint64_t run_ = 0;         // counts runs, so an ask waits a whole interval of one run
  bool asking_ = false;           // an ask waits in the interpreter's queue
  RunStopCheck check_ = nullptr;  // the run's check, and what it is called with
  void* user_ = nullptr;
  bool stopped_ = false;  // the check stopped this run
  std::string stopMessage_;
};

// The interpreter is never finalised and may run an ask after any run, and the
// watcher thread is never joined: the watch lives as long as the process.
RunWatch& runWatch() {
  static RunWatch* const watch = new RunWatch;
  return *watch;
}

}  // namespace

void beginWatchedRun(RunStopCheck check, void* user) { runWatch().begin(check, user); }

bool endWatchedRun(std::string* message) { return runWatch().end(message); }

}  // namespace tavlo_python
