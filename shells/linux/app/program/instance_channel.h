// One running editor per person: the first tavlo listens on a Unix socket in a
// private folder of the runtime directory, and a later one hands it the project
// to open instead of opening it too (two processes would both autosave one
// archive, the last writer winning).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tavlo_program {

// "$XDG_RUNTIME_DIR/tavlo/instance"; none without a runtime directory.
std::optional<std::string> instanceSocketPath(const std::function<const char*(const char*)>& environment);

// Sends one line (an absolute path, or empty for the home window) to a running
// editor; false when none listens there.
bool handOver(const std::string& socketPath, const std::string& line);

class InstanceListener {
 public:
  InstanceListener() = default;
  ~InstanceListener();
  InstanceListener(const InstanceListener&) = delete;
  InstanceListener& operator=(const InstanceListener&) = delete;

  // Listens at the path, in a folder only its owner may enter; a socket left by
  // an editor that is gone is replaced. False when it cannot.
  bool listen(const std::string& socketPath);
  // Takes every waiting hand-over without blocking, each line to `take`.
  void poll(const std::function<void(const std::string& line)>& take);

 private:
  int socket_ = -1;
  std::string path_;
};

}  // namespace tavlo_program
