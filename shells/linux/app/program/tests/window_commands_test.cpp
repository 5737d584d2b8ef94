// The shell's own window commands, without a display: what showing the project
// in the file manager opens, the beep for a project never saved, the Open panel
// reaching its opener, and commands left to others.
#include "shells/linux/app/program/window_commands.h"

#include <gtest/gtest.h>

#include <deque>

namespace tavlo_program {
namespace {

// The last case has a trailing slash, which must not count as a level: a plain parent_path() of it
// would give /home/a/Games/Game, the project itself.
TEST(WindowCommands, TheFileManagerOpensTheFolderHoldingTheProject) {
  EXPECT_EQ(containingFolder("/home/a/Games/Game.tavlo"), "/home/a/Games");
  EXPECT_EQ(containingFolder("/home/a/Games/Game"), "/home/a/Games");
  EXPECT_EQ(containingFolder("/home/a/Games/Game/"), "/home/a/Games");
}

// Stands in for a window and its surroundings: it feeds the panels their answers and records what
// the commands do. The callbacks hold `this`, so a Desk has to stay where it was made and outlive
// each place it hands out. `answers` and `log` are declared before `panels`, so they exist before
// it and go after it.
struct Desk {
  int beeps = 0;
  std::vector<std::string> links;
  std::vector<std::string> opened;
  std::deque<std::string> answers;
  std::vector<std::string> log;
  tavlo_app::Panels panels{tavlo_app::scriptedPanelAsker(
      [this]() -> std::optional<std::string> {
        // Each asking uses up one line from the front; no value tells the panel that the script is
        // at its end.
        if (answers.empty()) return std::nullopt;
        std::string line = answers.front();
        answers.pop_front();
        return line;
      },
      [this](const std::string& line) { log.push_back(line); })};
  WindowCommandPlace place(std::optional<std::string> url) {
    WindowCommandPlace place;
    place.url = std::move(url);
    place.beep = [this] { ++beeps; };
    place.openLink = [this](const std::string& target) { links.push_back(target); };
    place.openers.openFile = [this](const std::string& file) { opened.push_back(file); };
    // Files and folders share one list so that their order shows too; the prefix tells which
    // opener was called.
    place.openers.openFolder = [this](const std::string& folder) { opened.push_back("folder " + folder); };
    return place;
  }
};

TEST(WindowCommands, ShowInFileManagerOpensTheFolderOrBeepsForAnUnsavedProject) {
  Desk desk;
  // The result says that the command was handled here, not that it opened something, so the beep
  // also comes with true.
  EXPECT_TRUE(performWindowCommand("file.show-in-finder", desk.place(std::nullopt), desk.panels));
  EXPECT_EQ(desk.beeps, 1);
  EXPECT_TRUE(desk.links.empty());
  EXPECT_TRUE(performWindowCommand("file.show-in-finder", desk.place("/p/Game.tavlo"), desk.panels));
  // Still 1: the second command, which had a project to show, added no beep.
  EXPECT_EQ(desk.beeps, 1);
  EXPECT_EQ(desk.links, std::vector<std::string>{"/p"});
}

TEST(WindowCommands, TheOpenCommandsAskAPanelAndOpenWhatWasChosen) {
  Desk desk;
  desk.answers = {"path /p/Other.tavlo", "path /p/Folder"};
  EXPECT_TRUE(performWindowCommand("file.open", desk.place(std::nullopt), desk.panels));
  EXPECT_TRUE(desk.opened.empty()) << "the panel answers on the loop's next poll";
  ASSERT_TRUE(desk.panels.poll());
  EXPECT_TRUE(performWindowCommand("file.open-folder", desk.place(std::nullopt), desk.panels));
  ASSERT_TRUE(desk.panels.poll());
  EXPECT_EQ(desk.opened, (std::vector<std::string>{"/p/Other.tavlo", "folder /p/Folder"}));
}

TEST(WindowCommands, TheImportPanelTakesSeveralFilesOfAnyTypeAndACancelImportsNothing) {
  Desk desk;
  std::vector<std::vector<std::string>> imported;
  // One answer can carry several paths, parted by a bar. The second answer is for the second round
  // of the loop.
  desk.answers = {"path /p/a.png|/p/b.wav", "cancel"};
  WindowCommandPlace place = desk.place("/p/Game.tavlo");
  place.importFiles = [&imported](const std::vector<std::string>& paths) { imported.push_back(paths); };
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(performWindowCommand("file.import", place, desk.panels));
    ASSERT_TRUE(desk.panels.poll());
  }
  // A single inner list means one call with both files, and no call with an empty list for the
  // cancelled panel.
  EXPECT_EQ(imported, (std::vector<std::vector<std::string>>{{"/p/a.png", "/p/b.wav"}}));
  ASSERT_EQ(desk.log.size(), 2u);
  EXPECT_NE(desk.log[0].find("panel open \"\" [] "), std::string::npos) << desk.log[0];
}

TEST(WindowCommands, OtherCommandsAreLeftToTheCaller) {
  Desk desk;
  // A real command, an unknown one and an empty one must all come back false, with no beep and no
  // panel asked, so that the caller can still act on them.
  for (const char* command : {"file.save", "file.nonsense", ""}) {
    EXPECT_FALSE(performWindowCommand(command, desk.place("/p/Game.tavlo"), desk.panels)) << command;
  }
  EXPECT_EQ(desk.beeps, 0);
  EXPECT_TRUE(desk.log.empty());
}

}  // namespace
}  // namespace tavlo_program
