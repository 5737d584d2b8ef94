// The running editor's side of hand-overs from later starts: the listener
// settles them on its own thread, and what each line asks for waits here
// until the loop carries it out. Quitting pauses the listening, so that a
// start meanwhile finds nobody, waits for this editor to end and becomes the
// editor itself; what was taken before the pause and not carried out yet is
// handed back, so that no start is told "handed over" for nothing.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "shells/linux/app/program/instance_channel.h"
#include "shells/linux/host/main_loop.h"

namespace tavlo_program {

class HandOvers {
 public:
  // `take` carries out a line on the loop: a project to open, or empty for the home window.
  HandOvers(tavlo_host::MainLoop& loop, std::function<void(const std::string& line)> take);
  ~HandOvers();
  HandOvers(const HandOvers&) = delete;
  HandOvers& operator=(const HandOvers&) = delete;

  // Listens at the socket's path from now on; false when it cannot.
  bool listen(const std::string& socketPath);
  // Stops listening: the lines taken and not carried out yet, which are no longer carried out here.
  std::vector<std::string> pause();
  // Listens again after a pause.
  void resume();

 private:
  // On the loop: carries out what waits.
  void carryOut();

  tavlo_host::MainLoop& loop_;
  std::function<void(const std::string&)> take_;
  std::string path_;  // empty until listening
  InstanceListener listener_;
  std::mutex lock_;
  std::vector<std::string> waiting_;  // taken, not yet carried out; under lock_
  // Cleared when this goes: what the listener posted holds it weakly.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavlo_program
