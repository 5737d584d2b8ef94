// What the home flows need of the program's project windows: opening a
// project at a path, showing a new session in a window, the sessions open now
// and what can be done to their windows. The program fills these in.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shells/linux/app/window/sdl_window_port.h"
#include "shells/linux/app/window/shell_window.h"
#include "shells/linux/host/host_session.h"

namespace tavlo_app {

struct HomeProjects {
  using Session = tavlo_host::HostSession;

  // Opens the project at a path, or brings the window that has it to the front.
  std::function<bool(const std::string& path)> openProject;
  // Shows a session in a new project window; false when none could be made.
  std::function<bool(std::shared_ptr<Session> session)> addWindow;
  // The sessions of the open project windows, in opening order.
  std::function<std::vector<std::shared_ptr<Session>>()> sessions;
  std::function<void(Session& session)> raise;
  // Closes the session's window without saving it.
  std::function<void(Session& session)> discard;
  // The session's place or title changed: its window shows them.
  std::function<void(Session& session)> placeChanged;
  // The home window moved the session's archive to the Trash: its window must not write it there again.
  std::function<void(Session& session)> archiveDeleted;
  // The window converts its own project; the new place, or none.
  std::function<std::optional<std::string>(Session& session)> convertProject;
  // The session's window, for a sheet over it: the window and its SDL port; nulls when it has none.
  std::function<std::pair<ShellWindow*, SdlWindowPort*>(Session& session)> windowOf;
  // A sheet window joins or leaves the windows that get events and ticks.
  std::function<void(ShellWindow* window)> addSheet;
  std::function<void(ShellWindow* window)> removeSheet;
};

}  // namespace tavlo_app
