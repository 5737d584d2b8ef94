// The Open and Open Folder panels: what a chosen path opens, and that a cancel opens nothing.
#include "shells/linux/app/window/open_panels.h"

#include <gtest/gtest.h>

#include <deque>

namespace tavlo_app {
namespace {

// Records what the panels open. The callbacks hold a pointer to this object, so it must stay in
// place for as long as they may be called.
struct Opened {
  std::vector<std::string> files;
  std::vector<std::string> folders;
  ProjectOpeners openers() {
    return {[this](const std::string& file) { files.push_back(file); },
            [this](const std::string& folder) { folders.push_back(folder); }};
  }
};

// Both arguments are captured by reference and must outlive the returned Panels. An empty queue
// answers with no line.
Panels scripted(std::deque<std::string>& lines, std::vector<std::string>& log) {
  return Panels(scriptedPanelAsker(
      [&lines]() -> std::optional<std::string> {
        if (lines.empty()) return std::nullopt;
        std::string line = lines.front();
        lines.pop_front();
        return line;
      },
      [&log](const std::string& line) { log.push_back(line); }));
}

// The five lines are used in order, three by Open and two by Open Folder. The settings file opens
// /p/Game, its parent folder, and the .tavlo path is opened as a file.
TEST(OpenPanels, AChosenSettingsFileOpensItsFolderAndOtherFilesOpenAsThemselves) {
  std::deque<std::string> lines = {"path /p/Game/settings.tavloproj", "path /p/Game.tavlo", "cancel",
                                   "path /p/Folder", "cancel"};
  std::vector<std::string> log;
  Panels panels = scripted(lines, log);
  Opened opened;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(showOpenPanel(panels, opened.openers()));
    // Must be asked before the poll, which delivers the answer and ends the hold. The window
    // number is arbitrary.
    EXPECT_TRUE(panels.holds(42)) << "the Open panel holds back every window";
    ASSERT_TRUE(panels.poll());
  }
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(showOpenFolderPanel(panels, opened.openers()));
    ASSERT_TRUE(panels.poll());
  }
  EXPECT_EQ(opened.files, std::vector<std::string>{"/p/Game.tavlo"});
  EXPECT_EQ(opened.folders, (std::vector<std::string>{"/p/Game", "/p/Folder"}));
  // Cancelled panels are logged too, hence five lines; the size is checked before the log is
  // indexed.
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0], "tavlo scripted: panel open \"Open a Tavlo project (.tavlo)\" []   -> path /p/Game/settings.tavloproj");
  EXPECT_TRUE(log[3].starts_with("tavlo scripted: panel folder \"Choose a project folder")) << log[3];
}

}  // namespace
}  // namespace tavlo_app
