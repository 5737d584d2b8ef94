#include "shells/linux/app/program/services.h"

#include <pthread.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <csignal>

#include <charconv>
#include <fstream>
#include <thread>

#include "shells/linux/app/window/alert_box.h"
#include "shells/linux/app/window/beep.h"

extern char** environ;

namespace tavlo_program {
namespace {

// Runs in the child, before SDL's own code there. Linked to the thread that
// forked, which for alerts is the thread waiting for the box: it ends only
// once the box has been answered, or with the editor.
void dieWithTheEditor() { ::prctl(PR_SET_PDEATHSIG, SIGKILL); }

}  // namespace

void childrenDieWithTheEditor() { ::pthread_atfork(nullptr, nullptr, &dieWithTheEditor); }

DesktopServices::DesktopServices(std::optional<std::string> answersFile, std::ostream& log)
    : show(&tavlo_app::showAlert), log_(log) {
  if (!answersFile.has_value()) return;
  scripted_ = true;
  std::ifstream in(*answersFile);
  for (std::string line; std::getline(in, line);) answers_.push_back(line);
}

std::optional<std::string> DesktopServices::nextAnswer() {
  if (next_ >= answers_.size()) return std::nullopt;
  return answers_[next_++];
}

void DesktopServices::note(const std::string& line) { log_ << line << '\n' << std::flush; }

int DesktopServices::alert(SDL_Window* parent, const std::string& message, const std::string& info,
                           const std::vector<std::string>& buttons) {
  if (scripted_) {
    int chosen = 1;
    if (const auto line = nextAnswer()) {
      const auto [end, error] = std::from_chars(line->data(), line->data() + line->size(), chosen);
      if (error != std::errc() || end != line->data() + line->size() || chosen < 1) chosen = 1;
    }
    if (chosen > static_cast<int>(buttons.size())) chosen = 1;
    std::string titles;
    for (const std::string& title : buttons) titles += (titles.empty() ? "" : "|") + title;
    log_ << "tavlo scripted: alert \"" << message << "\" \"" << info << "\" [" << titles << "] -> " << chosen << '\n'
         << std::flush;
    return chosen;
  }
  if (!serve_) return show(parent, message, info, buttons);
  // The message box holds its thread until it is answered (SDL's shows it from
  // a process of its own and waits for it): the loop's thread serves meanwhile.
  int chosen = 1;
  bool answered = false;
  std::thread shown([&] {
    const int button = show(parent, message, info, buttons);
    std::lock_guard<std::mutex> held(alertLock_);
    chosen = button;
    answered = true;
    alertWoken_.notify_all();
  });
  for (;;) {
    {
      std::unique_lock<std::mutex> held(alertLock_);
      alertWoken_.wait(held, [&] { return answered || alertPending_; });
      if (answered) break;
      alertPending_ = false;
    }
    serve_();
  }
  shown.join();
  return chosen;
}

void DesktopServices::wakeAlert() {
  std::lock_guard<std::mutex> held(alertLock_);
  alertPending_ = true;
  alertWoken_.notify_all();
}

void DesktopServices::beep(SDL_Window* window) {
  if (scripted_) {
    log_ << "tavlo scripted: beep\n" << std::flush;
    return;
  }
  tavlo_app::beep(window);
}

void DesktopServices::openLink(const std::string& url) {
  if (openInside && openInside(url)) return;
  if (scripted_) {
    log_ << "tavlo scripted: open " << url << '\n' << std::flush;
    return;
  }
  // The link is one argument of the program, never a shell's words.
  const char* arguments[] = {"xdg-open", url.c_str(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, const_cast<char* const*>(arguments), environ) == 0) {
    // xdg-open hands the link on and ends at once.
    waitpid(child, nullptr, 0);
  }
}

}  // namespace tavlo_program
