/*
 * Matches a command's text against a fixed chain of names and hands the work to the panels, the
 * project flows, SDL or the callbacks in the place it is given. It returns true for a recognised
 * command even when nothing could be done, and false otherwise.
 */
#include "shells/linux/app/program/window_commands.h"

#include <SDL2/SDL.h>

#include <filesystem>

#include "shells/linux/app/program/project_conversion.h"
#include "shells/linux/app/program/save_as_flow.h"

namespace tavlo_program {

std::string containingFolder(const std::string& url) {
  std::filesystem::path path(url);
  // A folder project's path may end in a separator: its holder is still the one above.
  if (!path.has_filename()) path = path.parent_path();
  // For "/home/a/Game/" the step above leaves "/home/a/Game", so this gives "/home/a"; without it
  // the result would be the project folder itself.
  return path.parent_path().string();
}

bool performWindowCommand(const std::string& command, const WindowCommandPlace& place, tavlo_app::Panels& panels) {
  if (command == "file.open") {
    tavlo_app::showOpenPanel(panels, place.openers);
  } else if (command == "file.open-folder") {
    tavlo_app::showOpenFolderPanel(panels, place.openers);
  } else if (command == "file.import") {
    tavlo_app::PanelRequest request;
    request.kind = tavlo_app::PanelKind::open;
    request.multiple = true;
    request.window = place.window != nullptr ? SDL_GetWindowID(place.window) : 0;
    // The callback is copied because `place` is only a reference, which may be gone when the panel
    // answers.
    panels.ask(request, [importFiles = place.importFiles](const std::vector<std::string>& paths) {
      if (!paths.empty() && importFiles) importFiles(paths);
    });
  } else if (command == "file.save-as") {
    saveProjectAs(place.project, panels);
  } else if (command == "file.convert") {
    convertProject(place.project, panels);
  } else if (command == "file.show-in-finder") {
    // The file manager cannot select an item: it opens the folder that holds it.
    if (!place.url.has_value()) {
      if (place.beep) place.beep();
    } else if (place.openLink) {
      place.openLink(containingFolder(*place.url));
    }
  } else if (command == "app.hide") {
    for (SDL_Window* window : place.windows) SDL_MinimizeWindow(window);
  } else if (command == "view.full-screen") {
    if (place.window == nullptr) return true;
    // The desktop flag spans two bits, one shared with exclusive full screen, so the whole mask is
    // compared.
    const bool full = (SDL_GetWindowFlags(place.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(place.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    return false;
  }
  return true;
}

}  // namespace tavlo_program
