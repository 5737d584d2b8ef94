// The ends from outside on Linux. A session that ends sends SIGTERM, which SDL
// turns into a quit event; a terminal that closes sends SIGHUP, whose default
// would end the process at once, so it is passed on as SIGTERM.
#include "shells/desktop/session_end.h"

#include <signal.h>
#include <unistd.h>

struct SessionEndWatch::Hook {
  struct sigaction previous {};
};

namespace {

void passHangUpOn(int) { kill(getpid(), SIGTERM); }

}  // namespace

SessionEndWatch::SessionEndWatch(SDL_Window*, std::function<void()>) : hook_(std::make_unique<Hook>()) {
  struct sigaction action {};
  action.sa_handler = passHangUpOn;
  sigemptyset(&action.sa_mask);
  sigaction(SIGHUP, &action, &hook_->previous);
}

SessionEndWatch::~SessionEndWatch() { sigaction(SIGHUP, &hook_->previous, nullptr); }
