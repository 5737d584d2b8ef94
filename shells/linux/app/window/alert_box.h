// The desktop's alert: SDL's message box with the message and its explanation
// in the box's body, wrapped so the box stays a readable width whether or not
// a window manager frames it, under a title that names the window's project
// (or Tavlo alone).
#pragma once

#include <SDL2/SDL_video.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo_app {

// The widest line of an alert's body, in columns (a wide character takes two).
inline constexpr std::size_t kAlertColumns = 64;

struct AlertBox {
  std::string title;
  std::string body;
};

// What the box shows for an alert over a window titled `windowTitle` (empty: no window).
AlertBox alertBox(std::string_view windowTitle, std::string_view message, std::string_view info);

// `text` with its lines broken at spaces (or between wide characters, or inside
// a word longer than a line) so none is wider than `columns`; line feeds stay.
std::string wrapped(std::string_view text, std::size_t columns);

// Shows the alert over `parent` (null: over no window) with the buttons in
// order, the first one Return's; answers the chosen button's number from 1.
int showAlert(SDL_Window* parent, const std::string& message, const std::string& info,
              const std::vector<std::string>& buttons);

}  // namespace tavlo_app
