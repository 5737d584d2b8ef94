// The application in this process on the group's Xvfb, its alerts scripted:
// how projects open (one window a file, folders, what cannot be opened), what a
// failed write says and when, the outside-change question, and quitting with
// projects that cannot be written.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gpu/driver_pin.h"
#include "platform/gpu/window_system.h"
#include "shells/linux/app/program/app_delegate.h"
#include "shells/linux/host/manual_loop.h"
#include "shells/linux/host/project_folder.h"
#include "shells/linux/host/shell_places.h"
#include "shells/linux/host/tests/host_scratch.h"
#include "shells/linux/host/user_defaults.h"
#include "test-support/display/xvfb_display.h"

namespace {

using tavlo_program::AppDelegate;
using tavlo_program::AppWindowController;

class Application : public tavlo_host_test::HostScratch {
 protected:
  void SetUp() override {
    HostScratch::SetUp();
    const std::string display = xvfbDisplay(TAVLO_XVFB_STATE);
    ASSERT_FALSE(display.empty()) << "no Xvfb display in " << TAVLO_XVFB_STATE;
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    setenv("LP_NUM_THREADS", "0", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    system_ = tavlo_gpu::WindowSystem::create(error);
    ASSERT_NE(system_, nullptr) << error;
    tavlo_gpu::pinDriverLibraries();
    auto files = tavlo_host::HostProjectFolder::content(TAVLO_DEMO_GAME);
    ASSERT_TRUE(files.has_value());
    const auto archive = tavlo_host::HostProjectFolder::archive(*files);
    ASSERT_TRUE(archive.has_value());
    for (const char* name : {"Game.tavlo", "Other.tavlo"}) {
      std::ofstream(path(name), std::ios::binary)
          .write(reinterpret_cast<const char*>(archive->data()), static_cast<std::streamsize>(archive->size()));
    }
    places_.home = path("home");
    places_.configHome = path("config");
    places_.dataHome = path("data");
    places_.documents = path("home/Documents");
    defaults_ = std::make_unique<tavlo_host::UserDefaults>(path("defaults.json"), loop_);
    shellPlaces_ = std::make_unique<tavlo_host::ShellPlaces>(places_, false, *defaults_);
  }
  void TearDown() override {
    app_.reset();
    services_.reset();
    shellPlaces_.reset();
    defaults_.reset();
    system_.reset();
    unsetenv("SDL_AUDIODRIVER");
    HostScratch::TearDown();
  }

  // The application, its alerts answered from `answers` in turn and written to `said_`.
  AppDelegate& start(const std::string& answers = "") {
    put(path("answers"), answers);
    services_ = std::make_unique<tavlo_program::DesktopServices>(path("answers"), said_);
    app_ = std::make_unique<AppDelegate>(loop_, *system_, *services_, *defaults_, *shellPlaces_, places_.dataHome);
    app_->quitLoop = [this] { ++quits_; };
    return *app_;
  }
  // The lines of alerts said so far.
  std::vector<std::string> alerts() const {
    std::vector<std::string> lines;
    std::istringstream in(said_.str());
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("tavlo scripted: alert", 0) == 0) lines.push_back(line);
    }
    return lines;
  }
  // The demo game as a project folder called `name`.
  void folderProject(const std::string& name) {
    const auto files = tavlo_host::HostProjectFolder::content(TAVLO_DEMO_GAME);
    ASSERT_TRUE(files.has_value());
    for (const auto& [file, data] : *files) {
      std::filesystem::create_directories(std::filesystem::path(path(name + "/" + file)).parent_path());
      std::ofstream(path(name + "/" + file), std::ios::binary)
          .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
  }
  // An edit waiting to be written, whose write cannot happen: the atomic
  // write's temporary name is taken by a folder.
  void editUnwritable(AppWindowController& controller, const std::string& archive) {
    const std::string text = "# edited\n";
    controller.session().setFile("main.py", bytes(text));
    std::filesystem::create_directories(archive + ".saving");
  }

  tavlo_host::ManualLoop loop_;
  std::unique_ptr<tavlo_gpu::WindowSystem> system_;
  tavlo_host::XdgPlaces places_;
  std::unique_ptr<tavlo_host::UserDefaults> defaults_;
  std::unique_ptr<tavlo_host::ShellPlaces> shellPlaces_;
  std::ostringstream said_;
  std::unique_ptr<tavlo_program::DesktopServices> services_;
  std::unique_ptr<AppDelegate> app_;
  int quits_ = 0;
};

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
      "it. Unpack to Folder makes one from a .tavlo.\" [OK] -> 1",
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
