// The shell's part of a project window's commands over the application's real
// windows, its panels and alerts answered from one script as the program's are:
// a command nobody has, saving under a new name, a save whose write fails, and
// converting between a ".tavlo" file and a folder, beside the source or, when
// that write fails, where the panel then says.
#include <SDL2/SDL.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "editor/capi/tvu_files.h"
#include "shells/linux/app/program/shell_flows.h"
#include "shells/linux/app/program/tests/display/application_fixture.h"
#include "shells/linux/app/window/panels.h"
#include "shells/linux/host/folder_project.h"
#include "test-support/display/x_focus.h"
#include "test-support/test_paths.h"

namespace {

using tavlo_program::AppDelegate;
using tavlo_program::AppWindowController;

// Drives shell commands through a real window and checks the outcome from three sides: the
// transcript of panels, alerts and beeps in said_, the session's own state, and the files on disk.
// A test starts the application with a script, opens a project, performs a command, and lets one
// poll of the shared panels deliver the scripted answer. Panels and alerts draw on the same
// script, so its lines must stand in the order the prompts appear. The zenity test puts the
// desktop's real chooser in place of the script, and ConversionRetry adds projects whose first
// conversion target cannot be written.
class WindowSwitch : public tavlo_program_test::Application {
 protected:
  // The shared panels outlive a single test, while the asker from startScripted refers to this
  // fixture's services. It is therefore replaced before the base class tears down, so no later
  // panel can call through that reference.
  void TearDown() override {
    // The process's panels go back to the desktop's chooser.
    tavlo_app::Panels::shared().setAsker(tavlo_app::zenityPanelAsker(nullptr));
    Application::TearDown();
  }
  // The application with the shell's flows, its panels scripted by the alerts' script.
  AppDelegate& startScripted(const std::string& answers = "") {
    AppDelegate& app = start(answers);
    tavlo_program::DesktopServices& services = *services_;
    // Every panel takes the next unread line of the alerts' script and notes its own line in the
    // same transcript. A panel that fails and raises an alert therefore needs its path first and
    // the alert's button after it.
    tavlo_app::Panels::shared().setAsker(tavlo_app::scriptedPanelAsker(
        [&services] { return services.nextAnswer(); }, [&services](const std::string& line) { services.note(line); }));
    tavlo_program::installShellFlows(app);
    return app;
  }
  // Expects the opened project to be the only one, so it suits tests with one window; a test
  // needing two calls openProject itself.
  AppWindowController& opened(AppDelegate& app, const std::string& name) {
    app.openProject(path(name));
    EXPECT_EQ(app.projects().size(), 1u) << said_.str();
    return *app.projects().back();
  }
  // Performs the command and answers the panel it opened, if any.
  void perform(AppWindowController& window, const std::string& command) {
    window.perform(command);
    // A scripted answer is not handed to the flow when the panel opens but at the next poll, so
    // the command's effect can be checked only after this. One poll is enough because each command
    // here opens at most one panel.
    tavlo_app::Panels::shared().poll();
  }
  // Searches the whole transcript since the start, so a count of 0 says the text never appeared in
  // the test so far. The search resumes one character after each hit, so overlapping matches count
  // too: "aa" is found twice in "aaa".
  std::size_t count(const std::string& part) const {
    const std::string text = said_.str();
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
  }
  // Reads the title from the SDL window rather than the session, so a test can tell whether a
  // changed session title reached the screen.
  static std::string windowTitle(AppWindowController& window) {
    return SDL_GetWindowTitle(window.window().port().window());
  }
  bool unsavedHas(AppDelegate& app, const std::string& id) const { return exists(app.places().unsaved().file(id, ".tavlo")); }
  // The name "x" need not exist; only its parent, the directory that path() puts names in, is
  // used.
  std::string root() const { return std::filesystem::path(path("x")).parent_path().string(); }
  static bool isDirectory(const std::string& place) { return std::filesystem::is_directory(place); }
};

TEST_F(WindowSwitch, ACommandNobodyHasIsOneLineAndOneBeep) {
  AppDelegate& app = startScripted();
  AppWindowController& window = opened(app, "Game.tavlo");
  // Capturing begins after the project is open, so the exact comparison below covers only what the
  // command itself prints.
  testing::internal::CaptureStderr();
  window.perform("file.nonsense");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Tavlo shell: file.nonsense is not in this shell yet\n");
  EXPECT_EQ(count("tavlo scripted: beep"), 1u) << said_.str();
}

TEST_F(WindowSwitch, SaveAsProposesTheTitleAndTheWindowThenOwnsTheNewFile) {
  AppDelegate& app = startScripted("path " + path("Copy.tavlo") + "\n");
  // An unrelated entry in the unsaved store: saving a project that already has a file must not
  // remove or rewrite another project's entry.
  ASSERT_TRUE(app.places().unsaved().write(bytes("kept"), "some-other-project", "Other"));
  AppWindowController& window = opened(app, "Game.tavlo");
  const std::string before = read(path("Game.tavlo"));
  // The edit is still unsaved when Save As runs, so it must land in the new file while the old one
  // keeps its bytes.
  window.session().setFile("main.py", bytes("# copied\n"));
  perform(window, "file.save-as");
  // The transcript line is checked in two halves because the proposed folder stands between them
  // and is left open here.
  EXPECT_NE(said_.str().find("panel save \"\" [] "), std::string::npos) << said_.str();
  EXPECT_NE(said_.str().find(" Game.tavlo -> path " + path("Copy.tavlo")), std::string::npos) << said_.str();
  EXPECT_EQ(window.session().url, path("Copy.tavlo"));
  // Save As moves the url but keeps the title, unlike a conversion, which takes its title from the
  // new place.
  EXPECT_EQ(window.session().title, "Game");
  EXPECT_FALSE(window.session().edited());
  EXPECT_EQ(read(path("Game.tavlo")), before) << "the old file is left as it was";
  // Later writes go to the new file.
  window.session().setFile("main.py", bytes("# later\n"));
  ASSERT_TRUE(window.flush());
  EXPECT_EQ(read(path("Game.tavlo")), before);
  const auto saved = tavlo_host::HostProjectFolder::contentOfArchive(bytes(read(path("Copy.tavlo"))));
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->files.at("main.py"), bytes("# later\n"));
  EXPECT_EQ(read(app.places().unsaved().file("some-other-project", ".tavlo")), "kept") << "the unsaved store is untouched";
  EXPECT_TRUE(alerts().empty()) << said_.str();
}

TEST_F(WindowSwitch, SaveAsOfANewGameTakesItOutOfTheUnsavedStoreAndAFailureKeepsItsPlace) {
  // Three answers in order: a path in a folder that does not exist, button 1 for the alert that
  // follows, then a path that can be written for the second attempt.
  AppDelegate& app = startScripted("path " + path("missing/New.tavlo") + "\n1\npath " + path("New.tavlo") + "\n");
  const auto files = tavlo_host::HostProjectFolder::content(TAVLO_DEMO_GAME);
  ASSERT_TRUE(files.has_value());
  // The nullopt is the missing url: this session has no file of its own yet.
  auto session = tavlo_host::HostSession::create(*tavlo_host::HostProjectFolder::archive(*files), std::nullopt,
                                                 "My Game", defaults_.get(), loop_);
  ASSERT_NE(session, nullptr);
  AppWindowController* window = app.addWindow(session);
  ASSERT_NE(window, nullptr);
  // Kept in the unsaved store, as a new game is once its window opens.
  ASSERT_TRUE(session->writer(*session->archive()));
  const std::string id = session->projectId();
  ASSERT_TRUE(unsavedHas(app, id)) << "kept while it has no place";

  perform(*window, "file.save-as");
  EXPECT_NE(said_.str().find(" My Game.tavlo -> path "), std::string::npos) << said_.str();
  EXPECT_EQ(alerts(), std::vector<std::string>{"tavlo scripted: alert \"The file couldn't be saved.\" \"No such file or "
                                               "directory\" [OK] -> 1"});
  // The url stays unset after the failed write, and the entry in the unsaved store must stay too,
  // since it still holds the project.
  EXPECT_FALSE(session->url.has_value());
  EXPECT_TRUE(unsavedHas(app, id));

  perform(*window, "file.save-as");
  EXPECT_EQ(session->url, path("New.tavlo"));
  EXPECT_TRUE(std::filesystem::is_regular_file(path("New.tavlo")));
  // The stored entry goes only once the new file has been written, which the first attempt above
  // shows from the other side.
  EXPECT_FALSE(unsavedHas(app, id));
}

TEST_F(WindowSwitch, ASaveWhoseWriteFailsIsTheSaveFailureAlertAndNoPanel) {
  AppDelegate& app = startScripted();
  AppWindowController& window = opened(app, "Game.tavlo");
  editUnwritable(window, path("Game.tavlo"));
  perform(window, "file.save");
  EXPECT_EQ(alerts(), std::vector<std::string>{"tavlo scripted: alert \"This project couldn't be saved\" \"Is a "
                                               "directory."});
  EXPECT_EQ(count("tavlo scripted: panel"), 0u) << said_.str();
  EXPECT_EQ(window.session().url, path("Game.tavlo"));
}

TEST_F(WindowSwitch, ConvertingUnpacksBesideTheFileUnderAFreeNameAndPacksBack) {
  AppDelegate& app = startScripted();
  // A folder named "Game" already takes the first name for the unpacked project, so the conversion
  // has to settle on "Game 2".
  folderProject("Game");
  AppWindowController& window = opened(app, "Game.tavlo");
  window.session().setFile("main.py", bytes("# converted\n"));

  perform(window, "file.convert");
  // This reference is used across both conversions: the window keeps its session, and only the
  // url, title and folder change.
  tavlo_host::HostSession& session = window.session();
  ASSERT_NE(session.folder, nullptr) << said_.str();
  EXPECT_EQ(session.url, path("Game 2"));
  EXPECT_EQ(session.title, "Game 2");
  EXPECT_EQ(windowTitle(window), "Game 2");
  EXPECT_TRUE(session.folder->isWatching());
  EXPECT_EQ(read(path("Game 2/main.py")), "# converted\n") << "the edit went with it";
  EXPECT_TRUE(std::filesystem::is_regular_file(path("Game.tavlo")));
  EXPECT_TRUE(shellPlaces_->sharedRecents().contains(path("Game 2")));
  EXPECT_EQ(tvu_chrome_hint(session.chrome()), 4) << "the converted card shows";

  // Edits now reach the folder.
  session.setFile("main.py", bytes("# in the folder\n"));
  // The edit is compared on disk only after the flush has written it out.
  ASSERT_TRUE(window.flush());
  EXPECT_EQ(read(path("Game 2/main.py")), "# in the folder\n");

  // The way back names the file after the folder, not after the original archive: "Game 2" becomes
  // "Game 2.tavlo", which is free, so no panel is needed.
  perform(window, "file.convert");
  EXPECT_EQ(session.folder, nullptr);
  EXPECT_EQ(session.url, path("Game 2.tavlo"));
  EXPECT_EQ(session.title, "Game 2");
  const auto packed = tavlo_host::HostProjectFolder::contentOfArchive(bytes(read(path("Game 2.tavlo"))));
  ASSERT_TRUE(packed.has_value()) << "packed as a project, which opens again";
  EXPECT_EQ(packed->files.at("main.py"), bytes("# in the folder\n"));
  // Packing leaves its source in place, just as unpacking left "Game.tavlo".
  EXPECT_TRUE(isDirectory(path("Game 2")));
  EXPECT_EQ(count("tavlo scripted: panel"), 0u) << said_.str();
  EXPECT_TRUE(alerts().empty()) << said_.str();
}

TEST_F(WindowSwitch, ImportingTakesWhatItCanAndShowsTheCoresReport) {
  put(path("a.py"), "x = 1\n");
  put(path("c.md"), "# notes\n");
  // One answer carries several files, separated by "|". The missing one stands in the middle, so
  // c.md arrives only if the import goes on after a failure.
  AppDelegate& app = startScripted("path " + path("a.py") + "|" + path("missing.png") + "|" + path("c.md") + "\n");
  AppWindowController& window = opened(app, "Game.tavlo");
  perform(window, "file.import");
  EXPECT_NE(said_.str().find("panel open \"\" [] "), std::string::npos) << said_.str();
  const std::vector<std::string> shown = alerts();
  ASSERT_EQ(shown.size(), 1u) << said_.str();
  // rfind with position 0 can match only at the start, which makes this a prefix test; the rest of
  // the message is left open apart from the missing file's name.
  EXPECT_EQ(shown[0].rfind("tavlo scripted: alert \"Couldn't Import\" \"", 0), 0u) << shown[0];
  EXPECT_NE(shown[0].find("missing.png"), std::string::npos) << shown[0];
  EXPECT_EQ(window.session().fileText("a.py"), "x = 1\n");
  EXPECT_EQ(window.session().fileText("c.md"), "# notes\n");
}

TEST_F(WindowSwitch, AFileDeletedInTheEditorGoesToTheTrash) {
  AppDelegate& app = startScripted();
  AppWindowController& window = opened(app, "Game.tavlo");
  // The bytes are taken before the deletion, as the session no longer has them afterwards and the
  // trashed copy is compared with them.
  const std::optional<std::vector<std::uint8_t>> ball = window.session().fileBytes("ball.png");
  ASSERT_TRUE(ball.has_value());
  ASSERT_NE(tvu_files_delete(window.session().game(), "ball.png"), 0);
  window.session().drain();
  EXPECT_EQ(bytes(read(path("data/Trash/files/ball.png"))), *ball);
  // A desktop trash keeps two parts for each item, the content under files and its record under
  // info, and both must be there.
  EXPECT_TRUE(exists(path("data/Trash/info/ball.png.trashinfo")));
  EXPECT_FALSE(window.session().fileBytes("ball.png").has_value());
}

TEST_F(WindowSwitch, ConvertingANewGameOnlyBeeps) {
  AppDelegate& app = startScripted();
  const auto files = tavlo_host::HostProjectFolder::content(TAVLO_DEMO_GAME);
  ASSERT_TRUE(files.has_value());
  auto session = tavlo_host::HostSession::create(*tavlo_host::HostProjectFolder::archive(*files), std::nullopt,
                                                 "My Game", defaults_.get(), loop_);
  ASSERT_NE(session, nullptr);
  AppWindowController* window = app.addWindow(session);
  ASSERT_NE(window, nullptr);
  // Counted before the command, so that a stray file or folder left beside the projects would show
  // in the comparison at the end.
  const std::size_t entries = std::distance(std::filesystem::directory_iterator(root()), {});
  perform(*window, "file.convert");
  // Comparing the whole transcript rules out a panel or an alert as well as a second beep.
  EXPECT_EQ(said_.str(), "tavlo scripted: beep\n");
  EXPECT_FALSE(session->url.has_value());
  EXPECT_EQ(static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(root()), {})), entries);
}

// zenity itself, on the group's Xvfb: its chooser shows while the project window
// takes no input, and Escape leaves everything as it was.
TEST_F(WindowSwitch, TheDesktopsChooserHoldsTheWindowAndEscapeChangesNothing) {
  AppDelegate& app = start();
  int beeps = 0;
  tavlo_app::Panels::shared().setAsker(tavlo_app::zenityPanelAsker([&beeps](std::uint32_t) { ++beeps; }));
  tavlo_program::installShellFlows(app);
  AppWindowController& window = opened(app, "Game.tavlo");
  const std::vector<std::string> before = namesIn(root());
  const std::string archive = read(path("Game.tavlo"));
  // Calls the window directly instead of the fixture's perform, because the chooser must still be
  // open for the checks that follow.
  window.perform("file.save-as");
  ASSERT_TRUE(tavlo_app::Panels::shared().open()) << said_.str();
  EXPECT_TRUE(tavlo_app::Panels::shared().holds(SDL_GetWindowID(window.window().port().window())));

  const std::string display = std::getenv("DISPLAY");
  // xdotool sends the key to whichever window has the focus, so the chooser must have it before
  // Escape is pressed.
  ASSERT_TRUE(focusWindow(display, "--classname '^zenity$'")) << "no zenity chooser showed";

  ASSERT_EQ(std::system(("DISPLAY=" + display + " xdotool key Escape >/dev/null 2>&1").c_str()), 0);
  // The chooser's end is picked up by the loop's poll; the deadline only bounds the wait.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!tavlo_app::Panels::shared().poll() && std::chrono::steady_clock::now() < end) ::poll(nullptr, 0, 50);
  // The loop above ends on an answer or at its deadline; this tells the two apart.
  EXPECT_FALSE(tavlo_app::Panels::shared().open()) << "Escape closed the chooser";
  EXPECT_EQ(window.session().url, path("Game.tavlo"));
  EXPECT_EQ(read(path("Game.tavlo")), archive);
  EXPECT_EQ(namesIn(root()), before);
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(alerts().empty()) << said_.str();
}

// The first place of each conversion cannot be written: the packed file's
// temporary name is taken by a folder, and the unpacking folder (".NAME.unpacking")
// of a long name is too long for the file system. The panel offers another place.
class ConversionRetry : public WindowSwitch {
 protected:
  // The archive with the long name and the folder "Game", each in a window: unpack first, then pack.
  std::pair<AppWindowController*, AppWindowController*> openBoth(const std::string& answers) {
    std::filesystem::copy_file(path("Game.tavlo"), path(longName + ".tavlo"));
    // This folder is the project to be packed, and its name makes "Game.tavlo" the first choice
    // for the result.
    folderProject("Game");
    // "Game.tavlo" is taken: the packed file is "Game 2.tavlo".
    std::filesystem::create_directories(path("Game 2.tavlo.saving"));
    AppDelegate& app = startScripted(answers);
    app.openProject(path(longName + ".tavlo"));
    app.openProject(path("Game"));
    // A function returning a value cannot use the ASSERT macros, so null pointers report the
    // failure and the calling test stops on them.
    if (app.projects().size() != 2) return {nullptr, nullptr};
    return {app.projects()[0].get(), app.projects()[1].get()};
  }
  // The archive goes first because the script's answers are in that order. Unpacking proposes a
  // bare folder name, packing a name with its extension, both in the source's directory.
  void convertBoth(AppWindowController& archive, AppWindowController& folder) {
    perform(archive, "file.convert");
    EXPECT_NE(said_.str().find("panel save \"\" [] " + root() + " " + longName + " -> "), std::string::npos) << said_.str();
    perform(folder, "file.convert");
    EXPECT_NE(said_.str().find("panel save \"\" [] " + root() + " Game 2.tavlo -> "), std::string::npos) << said_.str();
  }

  // With ".tavlo" the name has 251 characters and fits Linux's usual limit of 255. The unpacking
  // folder adds a dot before and ".unpacking" after, 1 + 245 + 10 = 256, one too many, so the
  // archive can be opened but not unpacked beside itself.
  const std::string longName = std::string(245, 'g');
};

TEST_F(ConversionRetry, ASecondFailureIsSaidAndTheProjectStaysWhereItWas) {
  // Each conversion uses two lines: a place under a folder that does not exist, then the button
  // that closes the resulting alert.
  const auto [archive, folder] = openBoth("path " + path("missing/Game") + "\n1\npath " + path("missing/Game.tavlo") + "\n1\n");
  ASSERT_NE(archive, nullptr) << said_.str();
  convertBoth(*archive, *folder);
  const std::vector<std::string> expected = {"tavlo scripted: alert \"This project couldn't be unpacked\" \"\" [OK] -> 1",
                                             "tavlo scripted: alert \"This project couldn't be packaged\" \"\" [OK] -> 1"};
  EXPECT_EQ(alerts(), expected);
  EXPECT_EQ(archive->session().url, path(longName + ".tavlo"));
  EXPECT_EQ(archive->session().folder, nullptr);
  EXPECT_EQ(folder->session().url, path("Game"));
  EXPECT_NE(folder->session().folder, nullptr);
  // The retry must not create the chosen place's missing parent folder.
  EXPECT_FALSE(exists(path("missing")));
}

TEST_F(ConversionRetry, TheChosenPlaceTakesTheConversion) {
  const auto [archive, folder] = openBoth("path " + path("Elsewhere") + "\npath " + path("Packed.tavlo") + "\n");
  ASSERT_NE(archive, nullptr) << said_.str();
  convertBoth(*archive, *folder);
  EXPECT_TRUE(alerts().empty()) << said_.str();
  EXPECT_EQ(archive->session().url, path("Elsewhere"));
  EXPECT_NE(archive->session().folder, nullptr);
  // The title follows the chosen place, not the long source name; for the packed file below it
  // drops the extension.
  EXPECT_EQ(archive->session().title, "Elsewhere");
  EXPECT_EQ(folder->session().url, path("Packed.tavlo"));
  EXPECT_EQ(folder->session().folder, nullptr);
  EXPECT_EQ(folder->session().title, "Packed");
  EXPECT_TRUE(isDirectory(path("Elsewhere")));
  EXPECT_TRUE(tavlo_host::HostProjectFolder::contentOfArchive(bytes(read(path("Packed.tavlo")))).has_value());
}

}  // namespace
