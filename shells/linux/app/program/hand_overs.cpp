/*
 * Moves lines from the listener's thread to the loop: each is queued under the lock, then a posted
 * wake-up has carryOut() pass whatever waits to `take_`.
 */
#include "shells/linux/app/program/hand_overs.h"

#include <utility>

namespace tavlo_program {

HandOvers::HandOvers(tavlo_host::MainLoop& loop, std::function<void(const std::string& line)> take)
    : loop_(loop), take_(std::move(take)) {}

HandOvers::~HandOvers() { listener_.close(); }

bool HandOvers::listen(const std::string& socketPath) {
  if (!listener_.listen(socketPath)) return false;
  path_ = socketPath;
  listener_.start([this](const std::string& line) {
    {
      const std::lock_guard<std::mutex> hold(lock_);
      waiting_.push_back(line);
    }
    loop_.post([alive = std::weak_ptr<bool>(alive_), this] {
      if (!alive.expired()) carryOut();
    });
  });
  return true;
}

std::vector<std::string> HandOvers::pause() {
  // Once the listener is closed its thread is done: nothing more is taken.
  listener_.close();
  const std::lock_guard<std::mutex> hold(lock_);
  return std::exchange(waiting_, {});
}

void HandOvers::resume() {
  if (!path_.empty()) listen(path_);
}

void HandOvers::carryOut() {
  std::vector<std::string> lines;
  {
    const std::lock_guard<std::mutex> hold(lock_);
    // Swapped out so that `take_` runs without the lock and the listener can go on adding. Several
    // lines may go in one pass; a later wake-up then finds nothing to do.
    lines = std::exchange(waiting_, {});
  }
  for (const std::string& line : lines) take_(line);
}

}  // namespace tavlo_program
