// The project window commands that the shell carries out on its own: the Open
// panels, the import panel, saving under a new name, converting between a file
// and a folder, showing the project in the file manager, hiding the editor and full
// screen. The window's controller tries these after the session and its pane.
#pragma once

#include <SDL2/SDL_video.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shells/linux/app/program/project_place.h"
#include "shells/linux/app/window/open_panels.h"
#include "shells/linux/app/window/panels.h"

namespace tavlo_program {

// What a command reaches: the window it came from and the desktop around it.
struct WindowCommandPlace {
  SDL_Window* window = nullptr;
  // The project's file or folder; none for a project never saved.
  std::optional<std::string> url;
  // Every Tavlo window, for hiding the editor.
  std::vector<SDL_Window*> windows;
  std::function<void()> beep;
  std::function<void(const std::string& target)> openLink;
  tavlo_app::ProjectOpeners openers;
  // Imports chosen files into the project, as dropped files are.
  std::function<void(const std::vector<std::string>& paths)> importFiles;
  // The project itself, for saving under a new name and converting.
  ProjectPlace project;
};

// The folder that holds a project's file or folder.
std::string containingFolder(const std::string& url);

// True when the command is one of these and was carried out (a beep included).
bool performWindowCommand(const std::string& command, const WindowCommandPlace& place, tavlo_app::Panels& panels);

}  // namespace tavlo_program
