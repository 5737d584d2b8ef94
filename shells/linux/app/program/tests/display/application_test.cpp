// How projects open (one window a file, folders, what cannot be opened), what a
// failed write says and when, autosave, the outside-change question, and
// closing and quitting with projects that cannot be written.
#include "shells/linux/app/program/tests/display/application_fixture.h"

namespace {

using tavlo_program::AppDelegate;
using tavlo_program::AppWindowController;
using Application = tavlo_program_test::Application;

TEST_F(Application, OneWindowAFileAndClearAlertsForWhatCannotOpen) {
  AppDelegate& app = start();
  app.openProject(path("Game.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u);
  EXPECT_EQ(app.projects()[0]->session().title, "Game");
  // A link, and a path with a detour, name the same file.
  std::filesystem::create_symlink(path("Game.tavlo"), path("Linked.tavlo"));
  app.openProject(path("Linked.tavlo"));
  app.openProject(path("home/../Game.tavlo"));
  EXPECT_EQ(app.projects().size(), 1u);

  std::filesystem::create_directories(path("Plain"));
  app.openProject(path("Plain"));
  put(path("Broken.tavlo"), "not a zip");
  app.openProject(path("Broken.tavlo"));
  EXPECT_EQ(app.projects().size(), 1u);
  const std::vector<std::string> expected = {
      "tavlo scripted: alert \"This folder isn't a Tavlo project\" \"A project folder has a settings.tavloproj in "
      "it. File › Convert to Folder makes one from an open .tavlo project.\" [OK] -> 1",
      "tavlo scripted: alert \"The file couldn't be opened because it isn't in the correct format.\" \"\" [OK] -> 1"};
  EXPECT_EQ(alerts(), expected);
  EXPECT_TRUE(shellPlaces_->sharedRecents().contains(path("Game.tavlo")));
  EXPECT_FALSE(shellPlaces_->sharedRecents().contains(path("Broken.tavlo")));
}

TEST_F(Application, AFolderProjectOpensBesideTheArchiveOfItsName) {
  AppDelegate& app = start();
  app.openProject(path("Game.tavlo"));
  folderProject("Game");
  app.openProject(path("Game") + "/");
  app.openFolder(path("Game"));
  ASSERT_EQ(app.projects().size(), 2u) << said_.str();
  AppWindowController& folder = *app.projects()[1];
  EXPECT_NE(folder.session().folder, nullptr);
  EXPECT_EQ(folder.session().title, "Game");

  // Its edits go to the folder's files, never over the folder.
  const std::string text = "# in the folder\n";
  folder.session().setFile("main.py", bytes(text));
  EXPECT_TRUE(folder.flush());
  EXPECT_EQ(read(path("Game/main.py")), text);
  EXPECT_TRUE(std::filesystem::is_directory(path("Game")));
  EXPECT_TRUE(alerts().empty()) << said_.str();
}

TEST_F(Application, AFailedWriteIsSaidWhileTheWindowShowsAndTheChangesStay) {
  AppDelegate& app = start();
  app.openProject(path("Game.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u);
  AppWindowController& window = *app.projects()[0];
  editUnwritable(window, path("Game.tavlo"));
  window.perform("file.save");
  const std::string failed =
      "tavlo scripted: alert \"This project couldn't be saved\" \"Its changes are still open here. Tavlo tries "
      "again in a moment.\" [OK] -> 1";
  EXPECT_EQ(alerts(), std::vector<std::string>{failed});
  EXPECT_FALSE(window.failureShown()) << "answered";
  EXPECT_TRUE(window.session().edited());

  // Hidden, the window says nothing; shown again, the next failure is said.
  SDL_HideWindow(window.window().port().window());
  EXPECT_FALSE(window.flush());
  EXPECT_EQ(alerts().size(), 1u);
  SDL_ShowWindow(window.window().port().window());
  EXPECT_FALSE(window.flush());
  EXPECT_EQ(alerts().size(), 2u);

  // Once the file can be written, the change reaches it.
  std::filesystem::remove(path("Game.tavlo.saving"));
  EXPECT_TRUE(window.flush());
  EXPECT_FALSE(window.session().edited());
  EXPECT_FALSE(std::filesystem::exists(path("Game.tavlo.saving")));
}

TEST_F(Application, AutosaveWritesOnTheWindowsTick) {
  AppDelegate& app = start();
  app.openProject(path("Game.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u);
  AppWindowController& window = *app.projects()[0];
  const std::string before = read(path("Game.tavlo"));
  window.session().setFile("main.py", bytes("# autosaved\n"));
  // Time moves a tick at a time until the write, at most half a minute of it.
  for (double waited = 0; waited < 30 && read(path("Game.tavlo")) == before;
       waited += tavlo_program::kWindowTickInterval) {
    loop_.advance(tavlo_program::kWindowTickInterval);
  }
  EXPECT_NE(read(path("Game.tavlo")), before);
  EXPECT_FALSE(window.session().edited());
}

TEST_F(Application, OutsideChangesAreAskedAboutByName) {
  AppDelegate& app = start("2\n1\n");
  folderProject("Game");
  app.openFolder(path("Game"));
  ASSERT_EQ(app.projects().size(), 1u);
  AppWindowController& folder = *app.projects()[0];
  // main.py changes here and on disk: the person takes the other version.
  folder.session().setFile("main.py", bytes("# mine\n"));
  put(path("Game/main.py"), "# theirs, which is longer\n");
  folder.session().takeOutsideChanges();
  EXPECT_EQ(folder.session().fileText("main.py"), "# theirs, which is longer\n");
  EXPECT_FALSE(folder.askingOutside());

  // Several names are listed.
  app.openProject(path("Other.tavlo"));
  ASSERT_EQ(app.projects().size(), 2u);
  app.projects()[1]->outsideConflict({"a.py", "b.py", "main.py"});
  EXPECT_EQ(said_.str(),
            "tavlo scripted: alert \"“main.py” changed outside Tavlo\" \"Tavlo has changes to it that aren't written "
            "yet. If you keep yours, the other version goes to the Trash.\" [Keep Mine|Use the Other Version] -> 2\n"
            "tavlo scripted: alert \"Files changed outside Tavlo\" \"a.py, b.py, main.py\n\nTavlo has changes to them "
            "that aren't written yet. If you keep yours, the other versions go to the Trash.\" "
            "[Keep Mine|Use the Other Versions] -> 1\n");
}

TEST_F(Application, QuittingAsksForEachProjectThatCannotBeWritten) {
  // The first "Quit Without Saving" goes on; "Cancel" on the second keeps the application.
  AppDelegate& app = start("2\n1\n2\n");
  app.openProject(path("Game.tavlo"));
  app.openProject(path("Other.tavlo"));
  ASSERT_EQ(app.projects().size(), 2u);
  editUnwritable(*app.projects()[0], path("Game.tavlo"));
  editUnwritable(*app.projects()[1], path("Other.tavlo"));
  EXPECT_FALSE(app.quitCheck());
  // One question a project: the quit alert says the failure, the save-failure alert stays away.
  std::vector<std::string> said = alerts();
  const std::vector<std::string> expected = {
      "tavlo scripted: alert \"This project couldn't be saved\" \"\" [Cancel|Quit Without Saving] -> 2",
      "tavlo scripted: alert \"This project couldn't be saved\" \"\" [Cancel|Quit Without Saving] -> 1"};
  EXPECT_EQ(said, expected);
  EXPECT_EQ(quits_, 0) << "the application keeps running";
  EXPECT_EQ(app.projects().size(), 2u);

  // A project being thrown away is neither written nor asked about.
  app.projects()[0]->discardOnClose = true;
  app.terminate();
  EXPECT_EQ(quits_, 1);
  EXPECT_EQ(alerts().size(), 3u) << said_.str();
  EXPECT_TRUE(app.projects()[1]->session().edited()) << "left behind unwritten, as the person chose";
}

TEST_F(Application, TheLastWindowClosingQuits) {
  AppDelegate& app = start("1\n");
  app.openProject(path("Game.tavlo"));
  app.openProject(path("Other.tavlo"));
  ASSERT_EQ(app.projects().size(), 2u);
  app.projects()[0]->perform("window.close");
  EXPECT_EQ(quits_, 0);
  loop_.advance(0);
  ASSERT_EQ(app.projects().size(), 1u);
  EXPECT_EQ(app.projects()[0]->session().title, "Other");
  // A window that cannot be written asks first; "Cancel" keeps it.
  editUnwritable(*app.projects()[0], path("Other.tavlo"));
  app.projects()[0]->perform("window.close");
  EXPECT_FALSE(app.projects()[0]->closed());
  EXPECT_NE(said_.str().find("[Cancel|Close Without Saving] -> 1"), std::string::npos) << said_.str();
  app.projects()[0]->discardOnClose = true;
  app.projects()[0]->perform("window.close");
  EXPECT_EQ(quits_, 1);
}

}  // namespace
