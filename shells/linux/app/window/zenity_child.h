// zenity as a child process whose standard output is read without waiting, so the
// main loop polls the desktop's choosers instead of blocking on them. Every
// chooser of the shell (colours, files) runs through this one spawner.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tavlo_app {

class ZenityChild {
 public:
  // Starts "zenity ARGUMENTS…"; `longestAnswer` bounds what is kept of its output.
  ZenityChild(const std::vector<std::string>& arguments, std::size_t longestAnswer);
  ~ZenityChild();
  ZenityChild(const ZenityChild&) = delete;
  ZenityChild& operator=(const ZenityChild&) = delete;

  // False when zenity could not be started (not installed, no pipe).
  bool started() const { return child_ > 0 || ended_; }

  // None while zenity runs; then its output when it closed with OK, or the empty
  // text for cancel or failure.
  std::optional<std::string> poll();

 private:
  void drain();

  pid_t child_ = 0;
  int output_ = -1;
  bool ended_ = false;
  std::size_t longest_;
  std::string answer_;
};

}  // namespace tavlo_app
