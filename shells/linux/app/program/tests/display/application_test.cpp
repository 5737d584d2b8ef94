// How projects open (one window a file, folders, what cannot be opened), what a
// failed write says and when, autosave, the outside-change question, and
// closing and quitting with projects that cannot be written.
#include "shells/linux/app/program/tests/display/application_fixture.h"
#include "test-support/zip_writer.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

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
  // Whole, but holding a name twice: no reader may pick which is the game's.
  const std::vector<uint8_t> twice = tavlo_test::ZipWriter()
                                         .add("settings.tavloproj", "{}")
                                         .add("main.py", "print(1)\n")
                                         .add("main.py", "print(2)\n")
                                         .finish();
  put(path("Twice.tavlo"), std::string(twice.begin(), twice.end()));
  app.openProject(path("Twice.tavlo"));
  EXPECT_EQ(app.projects().size(), 1u);
  const std::vector<std::string> expected = {
      "tavlo scripted: alert \"This folder isn't a Tavlo project\" \"A project folder has a settings.tavloproj in "
      "it. File › Convert to Folder makes one from an open .tavlo project.\" [OK] -> 1",
      "tavlo scripted: alert \"The file couldn't be opened because it isn't in the correct format.\" \"\" [OK] -> 1",
      "tavlo scripted: alert \"The file couldn't be opened because it isn't in the correct format.\" \"It holds two "
      "files named “main.py”.\" [OK] -> 1"};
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

// Files a project cannot hold are named once, as the folder opens; saving, and
// opening the folder again while its window stands, say nothing more.
TEST_F(Application, FilesLeftAloneAreSaidOnceWhenTheFolderOpens) {
  AppDelegate& app = start("1\n");
  folderProject("Game");
  put(path("Game/notes\\todo.txt"), "buy milk\n");
  put(path("Game/caf\xE9.txt"), "Latin-1\n");
  app.openFolder(path("Game"));
  ASSERT_EQ(app.projects().size(), 1u) << said_.str();
  AppWindowController& folder = *app.projects()[0];
  folder.session().setFile("main.py", bytes("# edited\n"));
  EXPECT_TRUE(folder.flush());
  app.openFolder(path("Game"));
  EXPECT_EQ(app.projects().size(), 1u);
  const std::string said =
      "tavlo scripted: alert \"Tavlo left these files alone: caf\uFFFD.txt, notes\\todo.txt\" \"A project can't hold "
      "them, so Tavlo doesn't show, change or remove them. They stay in the folder as they are.\" [OK] -> 1";
  EXPECT_EQ(alerts(), std::vector<std::string>{said});
  EXPECT_EQ(read(path("Game/notes\\todo.txt")), "buy milk\n");
}

// A place that refuses a write is said once, with why, and offers a copy
// elsewhere; autosave then tries again by itself, quietly, and the person's
// Save says it again.
TEST_F(Application, AFailedWriteIsSaidOnceWithWhyAndTriedAgainQuietly) {
  // OK the first time; "Save a Copy…" when Save says it again.
  AppDelegate& app = start("1\n2\n");
  std::vector<std::string> commands;
  app.performMore = [&commands](AppWindowController&, const std::string& command) {
    commands.push_back(command);
    return true;
  };
  app.openProject(path("Game.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u);
  AppWindowController& window = *app.projects()[0];
  const std::string before = read(path("Game.tavlo"));
  editUnwritable(window, path("Game.tavlo"));
  window.perform("file.save");
  const std::string failed =
      "tavlo scripted: alert \"This project couldn't be saved\" \"Is a directory.\n\nIts changes are still open "
      "here. Tavlo tries again by itself, or you can save a copy somewhere else.\" [OK|Save a Copy…] -> ";
  EXPECT_EQ(said_.str(), failed + "1\n");
  EXPECT_FALSE(window.failureShown()) << "answered";
  EXPECT_TRUE(window.session().edited());

  // The focus leaving tries again and says nothing new; so does autosave; Save says it again.
  EXPECT_FALSE(window.flush());
  for (double waited = 0; waited < 60; waited += tavlo_program::kWindowTickInterval) {
    loop_.advance(tavlo_program::kWindowTickInterval);
  }
  EXPECT_EQ(alerts().size(), 1u);
  EXPECT_EQ(read(path("Game.tavlo")), before);
  window.perform("file.save");
  EXPECT_EQ(said_.str(), failed + "1\n" + failed + "2\n");
  loop_.advance(0);
  EXPECT_EQ(commands, std::vector<std::string>{"file.save-as"}) << "Save a Copy asks where";

  // Once the file can be written, autosave writes it by itself and says nothing.
  std::filesystem::remove(path("Game.tavlo.saving"));
  for (double waited = 0; waited < 300 && window.session().edited(); waited += tavlo_program::kWindowTickInterval) {
    loop_.advance(tavlo_program::kWindowTickInterval);
  }
  EXPECT_TRUE(read(path("Game.tavlo")) != before) << "not tried again by itself";
  EXPECT_FALSE(window.session().edited());
  EXPECT_EQ(alerts().size(), 2u) << said_.str();

  // Hidden, the window says nothing.
  editUnwritable(window, path("Game.tavlo"));
  SDL_HideWindow(window.window().port().window());
  window.perform("file.save");
  EXPECT_EQ(alerts().size(), 2u);
}

// However a project is named (a trailing "/", a "." or ".." step, a link), an
// archive and a folder each keep one window, brought forward.
TEST_F(Application, EveryNameOfAnOpenProjectBringsItsOneWindowForward) {
  AppDelegate& app = start();
  folderProject("Game");
  std::filesystem::create_directories(path("a"));
  for (const std::string project : {"Game.tavlo", "Game"}) {
    SCOPED_TRACE(project);
    const std::string at = path(project);
    std::filesystem::create_symlink(at, path("Link to " + project));
    const std::size_t before = app.projects().size();
    for (const std::string& name : {at, at + "/", at + "/.", path("a/../" + project), path("Link to " + project)}) {
      SCOPED_TRACE(name);
      app.openProject(name);
      EXPECT_EQ(app.projects().size(), before + 1);
    }
  }
  EXPECT_TRUE(alerts().empty()) << said_.str();
}

// A project that cannot be read says why; only bytes read whole that are no
// project are called "not in the correct format".
TEST_F(Application, AProjectThatCannotBeReadSaysWhyNotThatItIsDamaged) {
  AppDelegate& app = start();
  // Larger than any project that opens, without taking the room.
  std::ofstream(path("Huge.tavlo")).put('x');
  std::filesystem::resize_file(path("Huge.tavlo"), (std::uint64_t{1} << 31) + 1);
  // A socket: there, but no file to read. Its own name must be short, so the project names it through a link.
  char shortFolder[] = "/tmp/tavlo-sock-XXXXXX";
  ASSERT_NE(::mkdtemp(shortFolder), nullptr);
  const std::string socketFile = std::string(shortFolder) + "/s";
  const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un at{};
  at.sun_family = AF_UNIX;
  std::memcpy(at.sun_path, socketFile.c_str(), socketFile.size() + 1);
  ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
  std::filesystem::create_symlink(socketFile, path("Socket.tavlo"));
  struct Case {
    std::string name;
    std::string message;
    std::string info;
  };
  std::vector<Case> cases = {
      {"Gone.tavlo", "The file couldn't be opened because there is no such file.", ""},
      {"Huge.tavlo", "The file couldn't be opened because it is too large.", ""},
      {"Socket.tavlo", "The file couldn't be opened.", "No such device or address."},
  };
  // Permissions bind everyone but root.
  if (::geteuid() != 0) {
    std::filesystem::copy_file(path("Game.tavlo"), path("Locked.tavlo"));
    std::filesystem::permissions(path("Locked.tavlo"), std::filesystem::perms::none);
    folderProject("Locked");
    std::filesystem::permissions(path("Locked"), std::filesystem::perms::none);
    cases.push_back({"Locked.tavlo", "The file couldn't be opened because you don't have permission to view it.", ""});
    cases.push_back({"Locked", "The folder couldn't be opened because you don't have permission to view it.", ""});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    said_.str("");
    app.openProject(path(c.name));
    EXPECT_EQ(said_.str(), "tavlo scripted: alert \"" + c.message + "\" \"" + c.info + "\" [OK] -> 1\n");
  }
  EXPECT_TRUE(app.projects().empty());
  ::close(listening);
  std::filesystem::remove_all(shortFolder);
  if (::geteuid() != 0) std::filesystem::permissions(path("Locked"), std::filesystem::perms::owner_all);
}

// A project the person may not write stays as it is, whoever runs the editor:
// its read-only archive, or a read-only file of its folder, is a permission
// failure said with the way to save a copy.
TEST_F(Application, AReadOnlyProjectIsAPermissionFailureAndStaysAsItWas) {
  AppDelegate& app = start("1\n1\n");
  folderProject("Maze");
  const std::string refused =
      "tavlo scripted: alert \"This project couldn't be saved\" \"You don't have permission to change it there.\n\n"
      "Its changes are still open here. Tavlo tries again by itself, or you can save a copy somewhere else.\" "
      "[OK|Save a Copy…] -> 1";
  const std::pair<std::string, std::string> cases[] = {{"Game.tavlo", "Game.tavlo"}, {"Maze", "Maze/main.py"}};
  for (const auto& [project, locked] : cases) {
    SCOPED_TRACE(project);
    const std::string before = read(path(locked));
    ASSERT_EQ(::chmod(path(locked).c_str(), 0444), 0);
    said_.str("");
    app.openProject(path(project));
    AppWindowController& window = *app.projects().back();
    ASSERT_EQ(window.session().url, path(project));
    window.session().setFile("main.py", bytes("# edited\n"));
    window.perform("file.save");
    EXPECT_EQ(said_.str(), refused + "\n");
    EXPECT_EQ(read(path(locked)), before);
    EXPECT_TRUE(window.session().edited());
  }
}

// Saving a project opened through a link writes the file the link names, and
// the link stays.
TEST_F(Application, AnArchiveOpenedThroughALinkIsSavedIntoTheFileItNames) {
  AppDelegate& app = start();
  std::filesystem::create_directories(path("links"));
  std::filesystem::create_symlink("../Game.tavlo", path("links/Game.tavlo"));
  app.openProject(path("links/Game.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u);
  AppWindowController& window = *app.projects()[0];
  window.session().setFile("main.py", bytes("# through the link\n"));
  window.perform("file.save");
  EXPECT_TRUE(alerts().empty()) << said_.str();
  EXPECT_FALSE(window.session().edited());
  EXPECT_TRUE(std::filesystem::is_symlink(path("links/Game.tavlo")));
  const auto saved = tavlo_host::HostProjectFolder::contentOfArchive(bytes(read(path("Game.tavlo"))));
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->files.at("main.py"), bytes("# through the link\n"));
  EXPECT_EQ(namesIn(path("links")), std::vector<std::string>{"Game.tavlo"});
}

// What a save killed halfway left beside an archive goes when it opens again.
TEST_F(Application, OpeningAnArchiveRemovesWhatAKilledSaveLeftBesideIt) {
  AppDelegate& app = start();
  put(path("Game.tavlo.saving"), "the first half of an archive");
  app.openProject(path("Game.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u);
  EXPECT_FALSE(exists(path("Game.tavlo.saving")));
}

// An archive another program rewrote while it was open is not saved over
// unasked: the other version stays until the person answers, and either opens
// in the window's place or goes to the Trash as the person keeps theirs.
TEST_F(Application, AnArchiveChangedOnDiskIsAskedAboutBeforeItIsSavedOver) {
  // "Use the Other Version" the first time, "Keep Mine" the second.
  AppDelegate& app = start("2\n1\n");
  auto version = [](const std::string& text) {
    auto files = tavlo_host::HostProjectFolder::content(TAVLO_DEMO_GAME);
    (*files)["main.py"] = bytes(text);
    const auto archive = tavlo_host::HostProjectFolder::archive(*files);
    return std::string(archive->begin(), archive->end());
  };
  auto savedMain = [this] {
    const std::string archive = read(path("Game.tavlo"));
    const auto content = tavlo_host::HostProjectFolder::contentOfArchive(bytes(archive));
    if (!content.has_value() || content->files.count("main.py") == 0) return std::string();
    const auto& main = content->files.at("main.py");
    return std::string(main.begin(), main.end());
  };
  app.openProject(path("Game.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u);
  put(path("Game.tavlo"), version("# theirs\n"));
  app.projects()[0]->session().setFile("main.py", bytes("# mine\n"));
  app.projects()[0]->perform("file.save");
  const std::string asked =
      "tavlo scripted: alert \"“Game.tavlo” changed outside Tavlo\" \"Tavlo has changes to it that aren't "
      "written yet. If you keep yours, the other version goes to the Trash.\" [Keep Mine|Use the Other Version] -> ";
  EXPECT_EQ(said_.str(), asked + "2\n");
  EXPECT_EQ(savedMain(), "# theirs\n") << "the other version was saved over";
  loop_.advance(0);
  loop_.advance(0);
  ASSERT_EQ(app.projects().size(), 1u);
  AppWindowController& reopened = *app.projects()[0];
  EXPECT_EQ(reopened.session().fileText("main.py"), "# theirs\n");

  put(path("Game.tavlo"), version("# theirs, later\n"));
  reopened.session().setFile("main.py", bytes("# mine again\n"));
  reopened.perform("file.save");
  EXPECT_EQ(said_.str(), asked + "2\n" + asked + "1\n");
  EXPECT_EQ(savedMain(), "# mine again\n");
  EXPECT_FALSE(namesIn(path("data/Trash/files")).empty()) << "the other version is not lost";
  // Written once asked, the archive is this window's own again: the next save asks nothing.
  reopened.session().setFile("main.py", bytes("# and again\n"));
  reopened.perform("file.save");
  EXPECT_EQ(savedMain(), "# and again\n");
  EXPECT_EQ(alerts().size(), 2u);
}

TEST_F(Application, AutosaveWritesOnTheWindowsTick) {
  AppDelegate& app = start();
  app.openProject(path("Game.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u);
  AppWindowController& window = *app.projects()[0];
  const std::string before = read(path("Game.tavlo"));
  window.session().setFile("main.py", bytes("# autosaved\n"));
  // Time moves a tick at a time until the write, at most half a minute of it.
  EXPECT_TRUE(tickUntil([&window] { return !window.session().edited(); }, 30));
  EXPECT_NE(read(path("Game.tavlo")), before);

  // Written in the background, the file is still this window's own: another
  // program's write after it is asked about before autosave writes over it.
  const std::string theirs = read(path("Other.tavlo"));
  put(path("Game.tavlo"), theirs);
  said_.str("");
  window.session().setFile("main.py", bytes("# autosaved again\n"));
  EXPECT_TRUE(tickUntil([this] { return !alerts().empty(); }, 30));
  EXPECT_NE(said_.str().find("\u201CGame.tavlo\u201D changed outside Tavlo"), std::string::npos) << said_.str();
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
