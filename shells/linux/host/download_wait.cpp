// Keyed repeating timers. A key is freed before the open action runs, so the
// action may itself start a wait with the same key.
#include "shells/linux/host/download_wait.h"

namespace tavlo_host {

HostDownloadWait::~HostDownloadWait() {
  for (const auto& [key, timer] : timers_) loop_.cancel(timer);
}

void HostDownloadWait::open(const std::string& key, double every, double timeout, Ready ready, Open open) {
  if (isWaiting(key)) return;
  const double deadline = loop_.now() + timeout;
  timers_[key] = loop_.every(every, [this, key, deadline, ready = std::move(ready), open = std::move(open)] {
    tick(key, deadline, ready, open);
  });
}

void HostDownloadWait::cancel(const std::string& key) {
  const auto it = timers_.find(key);
  if (it == timers_.end()) return;
  loop_.cancel(it->second);
  timers_.erase(it);
}

void HostDownloadWait::tick(const std::string& key, double deadline, const Ready& ready, const Open& open) {
  const std::optional<std::string> path = ready();
  if (path) {
    // The timer's task holds the callbacks until it returns, so they outlive the cancel.
    const Open action = open;
    cancel(key);
    action(*path);
    return;
  }
  if (loop_.now() > deadline) cancel(key);
}

}  // namespace tavlo_host
