// What the home window asks of the rest of the program: the Open panels, the
// settings window, quitting, hiding, web pages and the bell. The program fills
// these in; a missing one does nothing.
#pragma once

#include <functional>
#include <string>

namespace tavlo_app {

struct HomeServices {
  std::function<void()> showOpenPanel;
  std::function<void()> showOpenFolderPanel;
  // An empty section opens the window where it was left.
  std::function<void(const std::string& section)> showSettings;
  std::function<void()> quit;
  std::function<void()> hide;
  std::function<void(const std::string& url)> openLink;
  std::function<void()> beep;
};

}  // namespace tavlo_app
