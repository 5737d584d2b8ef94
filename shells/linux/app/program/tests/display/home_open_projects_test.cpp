// The home window's Rename, Delete and Convert of a project that is open in
// a window: a renamed archive's window writes where the file now is, a deleted
// one's never writes it back and says so, and a conversion that would leave
// files behind names them first. Those alerts, and one that belongs to no
// window, are kept as pictures as a person sees them.
#include <sys/wait.h>
#include <unistd.h>

#include "shells/linux/app/home/home_actions.h"
#include "shells/linux/app/program/home_attach.h"
#include "shells/linux/app/program/shell_flows.h"
#include "shells/linux/app/program/tests/display/application_fixture.h"
#include "shells/linux/app/program/tests/display/x_windows.h"
#include "shells/linux/app/window/panels.h"
#include "test-support/zip_writer.h"

namespace {

using tavlo_program::AppDelegate;
using tavlo_program::AppWindowController;

// The home window's action kinds.
constexpr std::uint32_t kRename = 5;
constexpr std::uint32_t kDelete = 7;
constexpr std::uint32_t kConvert = 14;
constexpr double kAlertSeconds = 60;
// How often, and how long each time, an alert is answered before it is ended.
constexpr int kAnswerTries = 6;
constexpr double kAnswerSeconds = 10;

class HomeOpenProjects : public tavlo_program_test::Application {
 protected:
  void TearDown() override {
    home_.reset();
    tavlo_app::Panels::shared().setAsker(tavlo_app::zenityPanelAsker(nullptr));
    Application::TearDown();
  }
  // The application with its home window and the shell's flows; alerts and
  // panels answered from `answers`, or real ones on the display.
  AppDelegate& startHome(const std::string& answers, bool realAlerts = false) {
    start(answers);
    if (realAlerts) {
      app_.reset();
      services_ = std::make_unique<tavlo_program::DesktopServices>(std::nullopt, said_);
      app_ = std::make_unique<AppDelegate>(loop_, *system_, *services_, *defaults_, *shellPlaces_, places_.dataHome);
      app_->quitLoop = [this] { ++quits_; };
    }
    tavlo_program::DesktopServices& services = *services_;
    tavlo_app::Panels::shared().setAsker(tavlo_app::scriptedPanelAsker(
        [&services] { return services.nextAnswer(); }, [&services](const std::string& line) { services.note(line); }));
    tavlo_program::installShellFlows(*app_);
    int status = 0;
    home_ = tavlo_program::HomeAttachment::attach(*app_, tavlo_program::Arguments{}, places_.dataHome, status);
    EXPECT_NE(home_, nullptr);
    return *app_;
  }
  AppWindowController& opened(AppDelegate& app, const std::string& name) {
    app.openProject(path(name));
    EXPECT_EQ(app.projects().size(), 1u) << said_.str();
    return *app.projects().back();
  }
  void run(std::uint32_t kind, const std::string& name, const std::string& text = "") {
    home_->window().actions().run(tavlo_app::HomeAction{kind, 0, name, text});
    loop_.runDue();
  }
  // main.py as the archive at `file` holds it.
  static std::string mainIn(const std::string& file) {
    const auto content = tavlo_host::HostProjectFolder::contentOfArchive(bytes(read(file)));
    if (!content.has_value() || content->files.count("main.py") == 0) return "";
    const auto& main = content->files.at("main.py");
    return std::string(main.begin(), main.end());
  }
  // The demo game with files a project folder cannot hold, as `name`.
  void archiveWithSideFiles(const std::string& name) {
    const auto files = tavlo_host::HostProjectFolder::content(TAVLO_DEMO_GAME);
    ASSERT_TRUE(files.has_value());
    tavlo_test::ZipWriter zip;
    for (const auto& [file, data] : *files) zip.add(file, std::string(data.begin(), data.end()));
    zip.add("art/hero.png", "png").add(".credits.json", "{}");
    const tavlo_host::Bytes archive = zip.finish();
    put(path(name), std::string(archive.begin(), archive.end()));
  }
  // From a process of its own, while this one waits in the alert: finds the
  // alert titled `title` (its window's project and Tavlo) that is not the
  // window `other`, keeps its picture at `file` and answers it with
  // Return (its first button), sent to the alert itself, which needs no focus.
  // A process, not a thread: SDL forks to show its alert, and a thread of this
  // process inside Xlib then could leave the alert's process locked for good.
  static pid_t pictureAndAnswer(const std::string& title, const std::string& file, Window other = 0) {
    const std::string display = std::getenv("DISPLAY");
    const pid_t child = ::fork();
    if (child != 0) return child;
    const Window shown = tavlo_program_test::waitForTitled(display, title, true, kAlertSeconds, other);
    if (shown == 0) ::_exit(1);
    const bool kept = tavlo_program_test::windowPicture(display, shown, file, kAlertSeconds);
    const std::string xdotool = "DISPLAY=" + display + " timeout 10 xdotool ";
    const std::string id = std::to_string(shown);
    // The test's thread waits in the alert until it goes: a key that is
    // missed is sent again, and an alert that will not go is ended.
    for (int tries = 0; tries < kAnswerTries; ++tries) {
      std::system((xdotool + "key --window " + id + " Return >/dev/null 2>&1").c_str());
      if (tavlo_program_test::waitForTitled(display, title, false, kAnswerSeconds, other) == 0) ::_exit(kept ? 0 : 1);
    }
    std::system((xdotool + "windowkill " + id + " >/dev/null 2>&1").c_str());
    ::_exit(kept ? 0 : 1);
  }
  // Whether the process of pictureAndAnswer made its picture.
  static bool pictured(pid_t child) {
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  std::unique_ptr<tavlo_program::HomeAttachment> home_;
};

TEST_F(HomeOpenProjects, ARenamedArchivesWindowWritesWhereTheFileNowIs) {
  std::filesystem::copy_file(path("Game.tavlo"), path("Alpha.tavlo"));
  AppDelegate& app = startHome("");
  AppWindowController& window = opened(app, "Alpha.tavlo");
  run(kRename, path("Alpha.tavlo"), "Alpha Two");
  ASSERT_TRUE(exists(path("Alpha Two.tavlo")));
  EXPECT_EQ(window.session().url, path("Alpha Two.tavlo"));
  EXPECT_EQ(window.session().title, "Alpha Two");
  EXPECT_STREQ(SDL_GetWindowTitle(window.window().port().window()), "Alpha Two");

  window.session().setFile("main.py", bytes("# after the rename\n"));
  ASSERT_TRUE(window.flush()) << said_.str();
  EXPECT_FALSE(exists(path("Alpha.tavlo"))) << "the old name was written again";
  EXPECT_EQ(mainIn(path("Alpha Two.tavlo")), "# after the rename\n");
  // The renamed card opens the same window, not a second one on the file.
  app.openProject(path("Alpha Two.tavlo"));
  EXPECT_EQ(app.projects().size(), 1u);
  EXPECT_TRUE(alerts().empty()) << said_.str();
}

// Deleted from the home window, the archive is not written back where it was
// (a copy restored from the Trash would meet it): the window says the file
// went, as for a folder, and Save a Copy… gives the project a new place.
TEST_F(HomeOpenProjects, ADeletedArchivesWindowSaysSoAndNeverWritesItBack) {
  std::filesystem::copy_file(path("Game.tavlo"), path("Alpha.tavlo"));
  AppDelegate& app = startHome("1\n2\npath " + path("Copy.tavlo") + "\n");
  AppWindowController& window = opened(app, "Alpha.tavlo");
  run(kDelete, path("Alpha.tavlo"));
  ASSERT_TRUE(exists(path("data/Trash/files/Alpha.tavlo")));

  window.session().setFile("main.py", bytes("# after the delete\n"));
  EXPECT_FALSE(window.flush());
  EXPECT_FALSE(exists(path("Alpha.tavlo"))) << "the deleted file was written again";
  // Said once for the autosave's failures; a Save says it again and offers the copy.
  window.tick();
  window.perform("file.save");
  loop_.runDue();
  tavlo_app::Panels::shared().poll();
  const std::string said =
      "tavlo scripted: alert \"This project couldn't be saved\" \"The file it was in was moved to the Trash.";
  EXPECT_EQ(alerts(), (std::vector<std::string>{said, said}));
  EXPECT_FALSE(exists(path("Alpha.tavlo")));
  EXPECT_EQ(window.session().url, path("Copy.tavlo"));
  EXPECT_EQ(mainIn(path("Copy.tavlo")), "# after the delete\n");
}

// A rename or delete from the home window while the window writes its archive
// in the background: the write ends first, so nothing is made again at the old
// name, and the edit is in the file wherever it went.
TEST_F(HomeOpenProjects, AnArchiveWrittenInTheBackgroundIsRenamedOrDeletedWhole) {
  std::filesystem::copy_file(path("Game.tavlo"), path("Alpha.tavlo"));
  std::filesystem::copy_file(path("Game.tavlo"), path("Beta.tavlo"));
  AppDelegate& app = startHome("");
  app.openProject(path("Alpha.tavlo"));
  app.openProject(path("Beta.tavlo"));
  ASSERT_EQ(app.projects().size(), 2u) << said_.str();
  // Bytes that do not compress, so that each write takes a while.
  std::string noise(4 << 20, '\0');
  std::uint32_t state = 2463534242u;
  for (char& at : noise) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    at = static_cast<char>(state);
  }
  for (const auto& window : app.projects()) window->session().setFile("noise.bin", bytes(noise));
  // Tick by tick past autosave's pause, until both writes are under way.
  const auto writing = [&app] {
    return app.projects().front()->session().writingInBackground() &&
           app.projects().back()->session().writingInBackground();
  };
  for (int tick = 0; tick < 20 && !writing(); ++tick) loop_.advance(tavlo_program::kWindowTickInterval);
  run(kRename, path("Alpha.tavlo"), "Alpha Two");
  run(kDelete, path("Beta.tavlo"));
  ASSERT_TRUE(settleBackgroundWrites());
  EXPECT_FALSE(exists(path("Alpha.tavlo"))) << "a write under way made the old name again";
  EXPECT_FALSE(exists(path("Beta.tavlo"))) << "a write under way made the deleted file again";
  const auto noiseIn = [](const std::string& file) {
    const auto content = tavlo_host::HostProjectFolder::contentOfArchive(bytes(read(file)));
    return content.has_value() && content->files.count("noise.bin") != 0 ? content->files.at("noise.bin").size() : 0;
  };
  EXPECT_EQ(noiseIn(path("Alpha Two.tavlo")), noise.size());
  EXPECT_EQ(noiseIn(path("data/Trash/files/Beta.tavlo")), noise.size());
}

// The alert a deleted archive's window shows, as a person sees it.
TEST_F(HomeOpenProjects, TheDeletedArchivesAlertIsPictured) {
  std::filesystem::copy_file(path("Game.tavlo"), path("Alpha.tavlo"));
  AppDelegate& app = startHome("", true);
  AppWindowController& window = opened(app, "Alpha.tavlo");
  run(kDelete, path("Alpha.tavlo"));
  window.session().setFile("main.py", bytes("# after the delete\n"));
  const pid_t answering =
      pictureAndAnswer("Alpha \u2014 Tavlo", pictureFile("tavlo-deleted-archive-alert.png"));
  EXPECT_FALSE(window.flush());
  EXPECT_TRUE(pictured(answering)) << "no alert was pictured";
  EXPECT_FALSE(exists(path("Alpha.tavlo")));
}

// Converting from the home window, and from the window itself, names what
// stays behind first; a cancel leaves everything as it was.
TEST_F(HomeOpenProjects, AConversionThatLeavesFilesBehindNamesThemFirst) {
  archiveWithSideFiles("Alpha.tavlo");
  AppDelegate& app = startHome("2\n1\n1\n");
  AppWindowController& window = opened(app, "Alpha.tavlo");
  run(kConvert, path("Alpha.tavlo"));
  EXPECT_FALSE(exists(path("Alpha"))) << "cancelled";
  EXPECT_EQ(window.session().url, path("Alpha.tavlo"));
  window.perform("file.convert");
  tavlo_app::Panels::shared().poll();
  const std::string asked =
      "tavlo scripted: alert \"These files won't come along\" \".credits.json, art/hero.png\n\nA project folder "
      "holds only the files at its top level whose names don't begin with a dot. “Alpha.tavlo” stays as it is, with "
      "them in it.\" [Convert to Folder|Cancel] -> ";
  const std::string said = said_.str();
  const std::size_t cancelled = said.find(asked + "2\n");
  EXPECT_NE(cancelled, std::string::npos) << said;
  EXPECT_NE(said.find(asked + "1\n", cancelled), std::string::npos) << said;
  EXPECT_EQ(alerts().size(), 2u) << said;
  ASSERT_NE(window.session().folder, nullptr);
  EXPECT_EQ(window.session().url, path("Alpha"));
  EXPECT_FALSE(exists(path("Alpha/art"))) << "a project folder holds no sub-folders";
  EXPECT_TRUE(exists(path("Alpha.tavlo"))) << "the source stays";
  // The window shows what the folder holds; an edit it has no place for is never said to be saved.
  EXPECT_FALSE(window.session().fileBytes("art/hero.png").has_value());
  EXPECT_FALSE(window.session().fileBytes(".credits.json").has_value());
  EXPECT_TRUE(picture(
      window.window().port(), [&] { window.window().view().forceFrame = true; },
      pictureFile("tavlo-converted-to-folder.png")));
  window.session().setFile(".credits.json", bytes("{\"thanks\":[]}"));
  EXPECT_FALSE(window.flush());
  ASSERT_EQ(alerts().size(), 3u) << said_.str();
  EXPECT_NE(said_.str().find("alert \"This project couldn't be saved\" \".credits.json\n\nA project folder holds"),
            std::string::npos)
      << said_.str();
}

// The alert for an edit a project folder has no place for, as a person sees it.
TEST_F(HomeOpenProjects, AnEditAProjectFolderCannotHoldIsPictured) {
  ASSERT_NO_FATAL_FAILURE(folderProject("Alpha"));
  AppDelegate& app = startHome("", true);
  AppWindowController& window = opened(app, "Alpha");
  ASSERT_NE(window.session().folder, nullptr);
  window.session().setFile(".credits.json", bytes("{\"thanks\":[]}"));
  const pid_t answering = pictureAndAnswer("Alpha \u2014 Tavlo", pictureFile("tavlo-folder-cannot-hold.png"));
  EXPECT_FALSE(window.flush());
  EXPECT_TRUE(pictured(answering)) << "no alert was pictured";
}

// The question before a conversion, as a person sees it.
TEST_F(HomeOpenProjects, TheConversionsQuestionIsPictured) {
  archiveWithSideFiles("Alpha.tavlo");
  AppDelegate& app = startHome("", true);
  AppWindowController& window = opened(app, "Alpha.tavlo");
  const pid_t answering = pictureAndAnswer("Alpha \u2014 Tavlo", pictureFile("tavlo-conversion-question.png"));
  window.perform("file.convert");
  EXPECT_TRUE(pictured(answering)) << "no question was pictured";
  EXPECT_EQ(window.session().url, path("Alpha")) << "Return converts";
}

// A project folder's kept changes stay a folder's. Once the folder has moved
// away from where they were kept, their card asks where it is now (the folder
// chosen then opens with them, written once the person saves) or saves them as
// a copy the person names; nothing is ever written at the folder's old place.
TEST_F(HomeOpenProjects, AMovedFoldersKeptChangesAreOfferedForTheFolder) {
  struct Case {
    const char* how;
    bool found;        // the person shows where the folder is now; else saves a copy
    bool emptyFolder;  // a folder that is no project stands at its old place
  };
  const Case cases[] = {{"found where it is now", true, false},
                        {"saved as a copy", false, false},
                        {"found, with an empty folder at its old place", true, true}};
  const std::string asked =
      "tavlo scripted: alert \"“Maze” is no longer where it was\" \"Tavlo kept changes to this project folder that "
      "couldn't be written. Find the folder where it is now, or save them as a copy.\" [Find the Folder…|Save a "
      "Copy…|Cancel] -> ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    home_.reset();
    app_.reset();
    said_.str("");
    std::filesystem::remove_all(path("data"));
    std::filesystem::remove_all(path("Maze"));
    std::filesystem::remove_all(path("Maze Two"));
    ASSERT_NO_FATAL_FAILURE(folderProject("Maze"));
    const std::string theirs = read(path("Maze/main.py"));
    // Edits that could not be written are kept; the editor ends, and the folder is renamed meanwhile.
    AppDelegate& earlier = startHome("1\n");
    AppWindowController& editing = opened(earlier, "Maze");
    std::filesystem::create_directories(path("Maze/main.py.saving"));
    editing.session().setFile("main.py", bytes("# kept\n"));
    for (int tick = 0; tick < 8; ++tick) this->tick();
    home_.reset();
    app_.reset();
    std::filesystem::remove(path("Maze/main.py.saving"));
    std::filesystem::rename(path("Maze"), path("Maze Two"));
    if (c.emptyFolder) std::filesystem::create_directories(path("Maze"));
    const auto entries = shellPlaces_->unsaved().entries();
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_EQ(entries[0].place, path("Maze"));

    said_.str("");
    AppDelegate& app = startHome(c.found ? "1\npath " + path("Maze Two") + "\n1\n" : "2\n");
    run(1, "unsaved:" + entries[0].id);
    loop_.runDue();
    tavlo_app::Panels::shared().poll();
    const auto oldPlace = [&] { return c.emptyFolder ? namesIn(path("Maze")).empty() : !exists(path("Maze")); };
    EXPECT_TRUE(oldPlace()) << "written at the folder's old place";
    ASSERT_FALSE(alerts().empty()) << said_.str();
    EXPECT_EQ(alerts()[0], asked + (c.found ? "1" : "2"));
    ASSERT_EQ(app.projects().size(), 1u) << said_.str();
    AppWindowController& window = *app.projects()[0];
    EXPECT_EQ(window.session().fileText("main.py"), "# kept\n");
    if (c.found) {
      ASSERT_NE(window.session().folder, nullptr);
      EXPECT_EQ(window.session().url, path("Maze Two"));
      for (int tick = 0; tick < 40; ++tick) this->tick();
      EXPECT_EQ(read(path("Maze Two/main.py")), theirs) << "written before the person said so";
      window.perform("file.save");
      EXPECT_EQ(read(path("Maze Two/main.py")), "# kept\n");
    } else {
      EXPECT_FALSE(window.session().url.has_value()) << "the copy has its place once the person names it";
      for (int tick = 0; tick < 8; ++tick) this->tick();
      ASSERT_EQ(shellPlaces_->unsaved().entries().size(), 1u) << "kept once, as the folder's";
      const tavlo_app::SaveOutcome saved = home_->window().flows().saveNewProject(window.session(), "Maze Copy", true);
      ASSERT_TRUE(saved.failure.empty()) << saved.failure;
      EXPECT_EQ(read(saved.place + "/main.py"), "# kept\n");
    }
    this->tick();
    EXPECT_TRUE(shellPlaces_->unsaved().entries().empty()) << "written: the copy aside has done its work";
    EXPECT_TRUE(oldPlace());
  }
}

// The question about a moved folder's kept changes, as a person sees it.
TEST_F(HomeOpenProjects, TheMovedFoldersQuestionIsPictured) {
  ASSERT_NO_FATAL_FAILURE(folderProject("Maze"));
  const auto files = tavlo_host::HostProjectFolder::content(path("Maze"));
  ASSERT_TRUE(files.has_value());
  const auto archive = tavlo_host::HostProjectFolder::archive(*files);
  ASSERT_TRUE(archive.has_value());
  ASSERT_TRUE(shellPlaces_->unsaved().keep(*archive, path("Maze"), "Maze", "", true));
  std::filesystem::rename(path("Maze"), path("Maze Two"));
  AppDelegate& app = startHome("", true);
  // Asked from the home window, the question belongs to no project window.
  const Window home = tavlo_program_test::waitForTitled(std::getenv("DISPLAY"), "Tavlo", true, 0);
  const pid_t answering = pictureAndAnswer("Tavlo", pictureFile("tavlo-moved-folder-question.png"), home);
  run(1, "unsaved:" + tavlo_host::UnsavedPlaces::recoveryId(path("Maze")));
  EXPECT_TRUE(pictured(answering)) << "no question was pictured";
  tavlo_app::Panels::shared().poll();
  EXPECT_TRUE(app.projects().empty()) << "Return asks where the folder is, and the panel was cancelled";
  EXPECT_FALSE(exists(path("Maze")));
}

// An alert that belongs to no project window (a file that is no project,
// opened from the home window) is titled Tavlo alone and says it all inside.
TEST_F(HomeOpenProjects, TheAlertOfAFileThatIsNoProjectIsPictured) {
  put(path("Broken.tavlo"), "not an archive");
  AppDelegate& app = startHome("", true);
  const Window home = tavlo_program_test::waitForTitled(std::getenv("DISPLAY"), "Tavlo", true, 0);
  const pid_t answering = pictureAndAnswer("Tavlo", pictureFile("tavlo-not-a-project-alert.png"), home);
  app.openProject(path("Broken.tavlo"));
  EXPECT_TRUE(pictured(answering)) << "no alert was pictured";
  EXPECT_TRUE(app.projects().empty());
}

}  // namespace
