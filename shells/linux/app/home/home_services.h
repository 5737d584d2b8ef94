// What the home window asks of the rest of the program: the Open panels, the
// settings window, quitting, hiding, web pages (and folders to show), the bell,
// and the panels its flows run. The program fills
// these in; a missing one does nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavlo_app {

// What an open or save panel is asked to show: where it starts and, for a
// save panel, the name it proposes.
struct HomePanelRequest {
  std::string folder;
  std::string name;
  bool chooseFolders = false;  // an open panel that takes folders, not files
};

// A panel's answer: the chosen path, none when the person cancelled. Given
// later, from the main loop, once the panel closes.
using HomePanelAnswer = std::function<void(const std::optional<std::string>& chosen)>;

struct HomeServices {
  std::function<void()> showOpenPanel;
  std::function<void()> showOpenFolderPanel;
  // An empty section opens the window where it was left.
  std::function<void(const std::string& section)> showSettings;
  std::function<void()> quit;
  std::function<void()> hide;
  std::function<void(const std::string& url)> openLink;
  std::function<void()> beep;
  // A modal alert with one OK button.
  std::function<void(const std::string& message, const std::string& detail)> alert;
  // A modal question: the number of the button chosen, from 1.
  std::function<int(const std::string& message, const std::string& detail, const std::vector<std::string>& buttons)>
      ask;
  // Each panel answers exactly once, cancel included.
  std::function<void(const HomePanelRequest&, HomePanelAnswer)> openPanel;
  std::function<void(const HomePanelRequest&, HomePanelAnswer)> savePanel;
};

}  // namespace tavlo_app
