// What the sheets ask of the desktop beyond their windows: where to save or
// what to open (file choosers), the clipboard's text, links and folders opened
// in the person's programs, the bell and a short alert. Each is a replaceable
// callback, so the program can route them through its own services and tests
// can answer them; `defaultDesktop` gives the plain desktop's.
#pragma once

#include <SDL2/SDL_video.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavlo_sheets {

// A chooser's answer: the chosen path, or none when the person cancelled.
using Chosen = std::function<void(std::optional<std::string> path)>;

struct SheetDesktop {
  // A save chooser over `parent` suggesting `name`, offering files of the
  // extensions (without dots; empty: any name).
  std::function<void(SDL_Window* parent, const std::string& name, const std::vector<std::string>& extensions,
                     Chosen chosen)>
      savePanel;
  // An open chooser over `parent` for one file of the extensions.
  std::function<void(SDL_Window* parent, const std::vector<std::string>& extensions, Chosen chosen)> openPanel;
  // Replaces the clipboard's text.
  std::function<void(const std::string& text)> copyText;
  // Opens a link, or a folder given as a path, in the person's program for it.
  std::function<void(const std::string& link)> openLink;
  std::function<void(SDL_Window* window)> beep;
  // A message with one OK button over `parent`.
  std::function<void(SDL_Window* parent, const std::string& message)> alert;
};

// The desktop's own: the process's file panels (answered from the main loop),
// the process's pasteboard, xdg-open, the X bell and SDL's message box.
SheetDesktop defaultDesktop();

// Runs a program with its arguments (never through a shell) and hands back
// what it wrote to standard output; none when it could not run or failed.
std::optional<std::string> runForOutput(const std::vector<std::string>& arguments);

}  // namespace tavlo_sheets
