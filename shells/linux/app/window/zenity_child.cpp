/*
 * Runs zenity with its standard output on a pipe and collects the answer across repeated polls.
 * The constructor spawns the child and makes the read end non-blocking; each `poll` empties the
 * pipe, then asks without waiting whether the child has ended. `child_` above zero means a process
 * still to be reaped.
 */
#include "shells/linux/app/window/zenity_child.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tavlo_app {

ZenityChild::ZenityChild(const std::vector<std::string>& arguments, std::size_t longestAnswer)
    : longest_(longestAnswer) {
  int pipeEnds[2] = {-1, -1};
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  std::vector<char*> argv;
  std::string program = "zenity";
  argv.push_back(program.data());
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawnp(&child_, "zenity", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (spawned != 0) {
    ::close(pipeEnds[0]);
    child_ = 0;
    return;
  }
  output_ = pipeEnds[0];
  ::fcntl(output_, F_SETFL, ::fcntl(output_, F_GETFL) | O_NONBLOCK);
}

ZenityChild::~ZenityChild() {
  if (output_ >= 0) ::close(output_);
  if (child_ > 0) {
    // A chooser left open when its question is dropped is closed with it.
    ::kill(child_, SIGTERM);
    ::waitpid(child_, nullptr, 0);
  }
}

std::optional<std::string> ZenityChild::poll() {
  if (child_ <= 0) return std::string();
  // Reading while zenity runs keeps a full pipe from blocking its writes.
  drain();
  int status = 0;
  const pid_t ended = ::waitpid(child_, &status, WNOHANG);
  if (ended == 0) return std::nullopt;
  // Once reaped, the process id may be reused, so the destructor must not signal it.
  child_ = 0;
  ended_ = true;
  // Picks up what was written between the first read and the exit.
  drain();
  const bool chosen = ended > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return chosen ? answer_ : std::string();
}

void ZenityChild::drain() {
  if (output_ < 0) return;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(output_, buffer, sizeof buffer);
    if (got <= 0) break;
    // Output past the bound is still read, but dropped.
    if (answer_.size() < longest_) answer_.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace tavlo_app
