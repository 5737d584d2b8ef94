// Waiting for a cloud drive to bring a project's files down: a ready test is
// polled at a fixed interval and, once it yields a path, the wait ends and
// the open action runs with it; past the time-out the wait ends silently.
// Waits are keyed, so asking again while one runs starts no second wait.
// Loop thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "shells/linux/host/main_loop.h"

namespace tavlo_host {

// The shell's waits poll every half second and give up after ten minutes.
inline constexpr double kDownloadPollInterval = 0.5;
inline constexpr double kDownloadTimeout = 600;

class HostDownloadWait {
 public:
  using Ready = std::function<std::optional<std::string>()>;
  using Open = std::function<void(const std::string&)>;

  explicit HostDownloadWait(MainLoop& loop) : loop_(loop) {}
  ~HostDownloadWait();
  HostDownloadWait(const HostDownloadWait&) = delete;
  HostDownloadWait& operator=(const HostDownloadWait&) = delete;

  bool isWaiting(const std::string& key) const { return timers_.count(key) != 0; }
  // The first test comes one interval after the call, never at once.
  void open(const std::string& key, double every, double timeout, Ready ready, Open open);
  void cancel(const std::string& key);

 private:
  void tick(const std::string& key, double deadline, const Ready& ready, const Open& open);

  MainLoop& loop_;
  std::map<std::string, MainLoop::TimerId> timers_;
};

}  // namespace tavlo_host
