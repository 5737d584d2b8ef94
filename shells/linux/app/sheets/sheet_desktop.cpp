#include "shells/linux/app/sheets/sheet_desktop.h"

#include <SDL2/SDL_messagebox.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "editor/capi/tvu.h"
#include "shells/linux/app/window/beep.h"
#include "shells/linux/app/window/host_pasteboard.h"

extern char** environ;

namespace tavlo_sheets {
namespace {

// A chooser's answer is one path; anything longer is not one of ours.
constexpr std::size_t kMaxChooserOutput = 64 * 1024;

std::string filterLine(const std::vector<std::string>& extensions) {
  std::string patterns;
  for (const std::string& extension : extensions) patterns += (patterns.empty() ? "*." : " *.") + extension;
  return patterns + " | " + patterns;
}

std::optional<std::string> chosenPath(const std::optional<std::string>& output) {
  if (!output.has_value()) return std::nullopt;
  std::string path = *output;
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  if (path.empty()) return std::nullopt;
  return path;
}

void spawnDetached(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0) {
    // xdg-open hands the link on and ends at once.
    waitpid(child, nullptr, 0);
  }
}

}  // namespace

std::optional<std::string> runForOutput(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return std::nullopt;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  std::string output;
  if (spawned == 0) {
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
      if (output.size() < kMaxChooserOutput) output.append(buffer, static_cast<std::size_t>(got));
    }
  }
  close(pipeEnds[0]);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

SheetDesktop defaultDesktop() {
  SheetDesktop desktop;
  desktop.savePanel = [](SDL_Window*, const std::string& name, const std::vector<std::string>& extensions,
                         Chosen chosen) {
    std::vector<std::string> arguments{"zenity", "--file-selection", "--save", "--confirm-overwrite",
                                       "--filename=" + name};
    if (!extensions.empty()) arguments.push_back("--file-filter=" + filterLine(extensions));
    chosen(chosenPath(runForOutput(arguments)));
  };
  desktop.openPanel = [](SDL_Window*, const std::vector<std::string>& extensions, Chosen chosen) {
    std::vector<std::string> arguments{"zenity", "--file-selection"};
    if (!extensions.empty()) arguments.push_back("--file-filter=" + filterLine(extensions));
    chosen(chosenPath(runForOutput(arguments)));
  };
  // Through the process's pasteboard, so its count of changes moves with the copy.
  desktop.copyText = [](const std::string& text) { tavlo_app::SdlPasteboard::shared().setText(text); };
  desktop.openLink = [](const std::string& link) { spawnDetached({"xdg-open", link}); };
  desktop.beep = [](SDL_Window* window) { tavlo_app::beep(window); };
  desktop.alert = [](SDL_Window* parent, const std::string& message) {
    const std::string ok = tvu_words("OK");
    SDL_MessageBoxButtonData button{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, ok.c_str()};
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_WARNING;
    box.window = parent;
    box.title = message.c_str();
    box.message = "";
    box.numbuttons = 1;
    box.buttons = &button;
    int chosen = 0;
    SDL_ShowMessageBox(&box, &chosen);
  };
  return desktop;
}

}  // namespace tavlo_sheets
