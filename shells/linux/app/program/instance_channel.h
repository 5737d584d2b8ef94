// One running editor per person: the first tavlo listens on a Unix socket in a
// private folder of the runtime directory (or of the temporary folder where a
// session has none, as after su), and a later one hands it the project to open
// instead of opening it too (two processes would both autosave one archive, the
// last writer winning). The editor confirms each hand-over, so a start whose
// line nobody takes never reports it as done.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tavlo_program {

// "$XDG_RUNTIME_DIR/tavlo/instance"; without a runtime directory
// "$TMPDIR/tavlo-UID/instance" ("/tmp" when TMPDIR is unset, relative or too
// long for a socket's name).
std::string instanceSocketPath(const std::function<const char*(const char*)>& environment);

// How long a start waits for the running editor to confirm a hand-over.
inline constexpr int kHandOverConfirmMs = 5000;

enum class HandOver {
  Taken,       // the running editor confirmed the line
  NoEditor,    // nobody listens there: this start is the editor
  NoAnswer,    // something holds the socket but confirmed nothing in time
  NotPrivate,  // the socket's folder is not the person's own and closed to others
};

// Sends one line (an absolute path, or empty for the home window) to a running
// editor and waits up to `confirmMs` for it to confirm.
HandOver handOver(const std::string& socketPath, const std::string& line, int confirmMs = kHandOverConfirmMs);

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
