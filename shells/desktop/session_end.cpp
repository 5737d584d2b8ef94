// The ends from outside on Linux. A session that ends sends SIGTERM, which SDL
// turns into a quit event; a terminal that closes sends SIGHUP, whose default
// would end the process at once, so it is passed on as SIGTERM. A player started
// with SIGHUP ignored (nohup) was asked to outlive its terminal: it stays ignored.
#include "shells/desktop/session_end.h"

#include <signal.h>
#include <unistd.h>

struct SessionEndWatch::Hook {
  struct sigaction previous {};
  bool installed = false;  // the hang-up is passed on, and `previous` is put back at the end
};

namespace {

void passHangUpOn(int) { kill(getpid(), SIGTERM); }

bool hangUpIgnored() {
  struct sigaction current {};
  return sigaction(SIGHUP, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
         current.sa_handler == SIG_IGN;
}

}  // namespace

SessionEndWatch::SessionEndWatch(SDL_Window*, std::function<void()>) : hook_(std::make_unique<Hook>()) {
  if (hangUpIgnored()) return;
  struct sigaction action {};
  action.sa_handler = passHangUpOn;
  sigemptyset(&action.sa_mask);
  hook_->installed = sigaction(SIGHUP, &action, &hook_->previous) == 0;
}

SessionEndWatch::~SessionEndWatch() {
  if (hook_->installed) sigaction(SIGHUP, &hook_->previous, nullptr);
}
