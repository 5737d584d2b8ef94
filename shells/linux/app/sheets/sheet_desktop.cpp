/*
 * Provides the sheets' desktop services as callbacks: file panels, copying, links, beeps and
 * alerts. Both panels go through `askPanel`, which reduces the answer to one optional path, and
 * links go to a child process. `runForOutput` stands apart from these: it runs a program to its
 * end and returns what it printed.
 */
#include "shells/linux/app/sheets/sheet_desktop.h"

#include <SDL2/SDL_video.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "editor/capi/tvu.h"
#include "shells/linux/app/window/alert_box.h"
#include "shells/linux/app/window/beep.h"
#include "shells/linux/app/window/host_pasteboard.h"
#include "shells/linux/app/window/panels.h"

// POSIX leaves this declaration to the program. Both spawns pass it on, so children inherit the
// environment.
extern char** environ;

namespace tavlo_sheets {
namespace {

// A chooser's answer is one path; anything longer is not one of ours.
constexpr std::size_t kMaxChooserOutput = 64 * 1024;

// The panel's file types for a sheet's extensions; every file when no flow offers exactly those.
tavlo_app::FileTypes typesOf(const std::vector<std::string>& extensions) {
  using tavlo_app::FileTypes;
  // Whole lists are compared, so an extension that is merely one of a type's several does not
  // match. The first equal type wins.
  for (const FileTypes types : {FileTypes::exportArchive, FileTypes::fonts, FileTypes::pictures, FileTypes::sounds,
                                FileTypes::project}) {
    if (tavlo_app::extensionsOf(types) == extensions) return types;
  }
  return FileTypes::any;
}

// Through the process's panels, answered from the main loop; a panel already open answers none at once.
void askPanel(tavlo_app::PanelKind kind, SDL_Window* parent, const std::string& name,
              const std::vector<std::string>& extensions, const Chosen& chosen) {
  tavlo_app::PanelRequest request;
  request.kind = kind;
  request.types = typesOf(extensions);
  request.name = name;
  // SDL never gives a window the id 0, so it can stand for no parent.
  request.window = parent != nullptr ? SDL_GetWindowID(parent) : 0;
  // `chosen` is copied into the callback, since the answer can come after this function has
  // returned.
  const bool asked = tavlo_app::Panels::shared().ask(request, [chosen](const std::vector<std::string>& paths) {
    chosen(paths.empty() ? std::nullopt : std::optional<std::string>(paths.front()));
  });
  if (!asked) chosen(std::nullopt);
}

// Runs a program found on the PATH without a shell, so a link holding spaces or "&" arrives as one
// unchanged argument. The `argv` pointers borrow from `arguments`, which must stay unchanged until
// the spawn returns.
void spawnDetached(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  // The wait blocks the caller until the child ends, and reaps it so that no zombie process
  // remains.
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0) {
    // xdg-open hands the link on and ends at once.
    waitpid(child, nullptr, 0);
  }
}

}  // namespace

// Gives none for an empty command, a failed pipe or spawn, a child ended by a signal, or a nonzero
// exit code. A program that succeeds but prints nothing gives an empty string, not none.
std::optional<std::string> runForOutput(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return std::nullopt;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, standard output becomes the pipe's write end, and the read end it has no use for
  // is closed.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end has to go before reading: `read` reports the end only when
  // no write end is left open, so the loop below would otherwise never finish.
  close(pipeEnds[1]);
  std::string output;
  if (spawned == 0) {
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
      // Reading goes on past the limit, because a child facing a full pipe would block and never
      // exit. The limit is checked before appending, so the result can exceed it by less than one
      // buffer: 65535 bytes plus a full 4096 gives 69631.
      if (output.size() < kMaxChooserOutput) output.append(buffer, static_cast<std::size_t>(got));
    }
  }
  close(pipeEnds[0]);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  // The exit code means something only after a normal exit, so `WIFEXITED` is tested first.
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

SheetDesktop defaultDesktop() {
  SheetDesktop desktop;
  desktop.savePanel = [](SDL_Window* parent, const std::string& name, const std::vector<std::string>& extensions,
                         Chosen chosen) { askPanel(tavlo_app::PanelKind::save, parent, name, extensions, chosen); };
  desktop.openPanel = [](SDL_Window* parent, const std::vector<std::string>& extensions, Chosen chosen) {
    askPanel(tavlo_app::PanelKind::open, parent, "", extensions, chosen);
  };
  // Through the process's pasteboard, so its count of changes moves with the copy.
  desktop.copyText = [](const std::string& text) { tavlo_app::SdlPasteboard::shared().setText(text); };
  desktop.openLink = [](const std::string& link) { spawnDetached({"xdg-open", link}); };
  desktop.beep = [](SDL_Window* window) { tavlo_app::beep(window); };
  desktop.alert = [](SDL_Window* parent, const std::string& message) {
    tavlo_app::showAlert(parent, message, "", {tvu_words("OK")});
  };
  return desktop;
}

}  // namespace tavlo_sheets
