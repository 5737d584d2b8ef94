// One running editor per person: the first tavlo takes a lock in a private
// folder of the runtime directory (or of the temporary folder where a session
// has none, as after su) and holds it for its whole life, then listens on a
// Unix socket beside it; a later one, finding the lock taken, hands that
// editor the project to open instead of opening it too (two processes would
// both autosave one archive, the last writer winning). Taking the lock is the
// one step that decides, so starts at the same moment still give one editor.
//
// A hand-over is a line, the editor's "ok", then the start's "go": the editor
// acts on the line only once "go" arrives, and the start sends it only when
// the "ok" reached it in time, so what the start reports is what happens.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tavlo_program {

// "$XDG_RUNTIME_DIR/tavlo/instance"; without a usable runtime directory
// "$TMPDIR/tavlo-UID/instance", and "/tmp/tavlo-UID/instance" when TMPDIR is
// unset, relative, too long for a socket's name or no folder this person can
// make one in.
std::string instanceSocketPath(const std::function<const char*(const char*)>& environment);

// How long a start waits for the running editor to confirm a hand-over.
inline constexpr int kHandOverConfirmMs = 5000;
// How long a start waits for an editor that holds the lock to begin listening
// (it may still be starting) before it gives up.
inline constexpr int kEditorStartWaitMs = 60000;

enum class HandOver {
  Taken,       // the running editor confirmed the line and will act on it
  NoEditor,    // nobody listens there
  NoAnswer,    // something holds the socket but confirmed nothing in time
  NotPrivate,  // the socket's folder is not the person's own and closed to others
  LineBreak,   // the path holds a line break, which a hand-over cannot carry: nothing was sent
};

// Sends one line (an absolute path, or empty for the home window) to a running
// editor and waits up to `confirmMs` for it to confirm.
HandOver handOver(const std::string& socketPath, const std::string& line, int confirmMs = kHandOverConfirmMs);

// The lock that makes this process the person's one editor, held until it is destroyed.
class InstancePlace {
 public:
  enum class Claim {
    Ours,         // this process is the editor
    Held,         // another process is
    NotPrivate,   // the folder is not the person's own and closed to others
    Unavailable,  // the folder or the lock cannot be made (the reason in `failure`)
  };

  InstancePlace() = default;
  ~InstancePlace();
  InstancePlace(const InstancePlace&) = delete;
  InstancePlace& operator=(const InstancePlace&) = delete;

  // Tries once, without waiting, to take the lock beside the socket's path,
  // making its private folder first.
  Claim claim(const std::string& socketPath);
  bool ours() const { return lock_ >= 0; }
  // What made the last claim Unavailable.
  const std::string& failure() const { return failure_; }

 private:
  int lock_ = -1;
  std::string failure_;
};

enum class Joined {
  Editor,      // the lock is this process's: it is the editor
  HandedOver,  // the running editor took the line
  NoAnswer,    // the running editor did not take it in time
  NotPrivate,  // no lock could be taken safely: the start goes on without one
  Unavailable,
  LineBreak,   // the running editor cannot be handed a path with a line break in it
};

// Makes this process the editor (the lock in `place`) or hands `line` to the
// editor that holds the lock, waiting up to `startWaitMs` for one that is
// still starting to listen. An editor that ends meanwhile leaves the lock to
// this start.
Joined joinEditor(InstancePlace& place, const std::string& socketPath, const std::string& line,
                  int startWaitMs = kEditorStartWaitMs, int confirmMs = kHandOverConfirmMs);

// The editor's side: hand-overs are settled on a thread of the listener's
// own, so a start is answered at once even while the editor's own thread is
// busy (drawing its first frame, or waiting in an alert); what a line asks for
// is done later, on that thread.
class InstanceListener {
 public:
  using Take = std::function<void(const std::string& line)>;

  InstanceListener() = default;
  ~InstanceListener();
  InstanceListener(const InstanceListener&) = delete;
  InstanceListener& operator=(const InstanceListener&) = delete;

  // Listens at the path, in a folder only its owner may enter; whatever is at
  // the path is replaced, as only the holder of the lock listens. Starts may
  // connect from now on. False when it cannot.
  bool listen(const std::string& socketPath);
  // Settles the hand-overs, those waiting already first: a line goes to `take`,
  // on the listener's thread, once its start has confirmed that it got the
  // editor's "ok" in time.
  void start(Take take);
  // Stops listening and settling: later starts find nobody (and wait for the
  // lock) rather than hand over lines that nobody would act on. A start that
  // was confirmed already has its line taken first; every line is taken by
  // the time this returns.
  void close();

 private:
  struct Pending {
    int fd = -1;
    std::string received;    // bytes read and not yet understood
    std::string line;        // the line, once whole
    bool confirmed = false;  // "ok" sent: what comes now is the start's "go", or nothing
    std::chrono::steady_clock::time_point until;
  };
  void settle(const Take& take);
  // True when the hand-over is settled (its line added to `taken`, or dropped) and its socket closed.
  static bool advance(Pending& pending, std::vector<std::string>& taken);

  int socket_ = -1;
  int stop_ = -1;  // an eventfd that ends the thread
  std::string path_;
  std::thread thread_;
};

}  // namespace tavlo_program
