// What a project window does before it writes its archive over a file that
// is not the one it read or wrote last (gone from its place, or changed by
// another program), when the person's answer cannot be carried out, and with
// changes it cannot write: each keeps the window's version and writes nothing
// over anyone else's.
#include "shells/linux/app/program/tests/display/application_fixture.h"

#include <map>

namespace {

using tavlo_program::AppDelegate;
using tavlo_program::AppWindowController;

const std::string kChangedAsked =
    "tavlo scripted: alert \"“Game.tavlo” changed outside Tavlo\" \"Tavlo has changes to it that aren't written "
    "yet. If you keep yours, the other version goes to the Trash.\" [Keep Mine|Use the Other Version] -> ";
const std::string kGoneAsked =
    "tavlo scripted: alert \"“Game.tavlo” is no longer where it was\" \"It was moved, renamed or deleted outside "
    "Tavlo. Its changes are still open here.\" [Save It Here Again|Save a Copy…] -> ";

const std::string kKeptOpened =
    "tavlo scripted: alert \"“Game.tavlo” opened with changes that weren't written\" \"Tavlo kept them when they "
    "couldn't be written to it. Saving writes them there; closing without saving leaves it as it is.\" [OK] -> ";

class SaveQuestions : public tavlo_program_test::Application {
 protected:
  // The demo game's archive with main.py holding `text`.
  static std::string version(const std::string& text) {
    auto files = tavlo_host::HostProjectFolder::content(TAVLO_DEMO_GAME);
    (*files)["main.py"] = bytes(text);
    const auto archive = tavlo_host::HostProjectFolder::archive(*files);
    return std::string(archive->begin(), archive->end());
  }
  // main.py of the archive at `file`; empty when it holds no project.
  static std::string mainOf(const std::string& file) {
    const auto content = tavlo_host::HostProjectFolder::contentOfArchive(bytes(read(file)));
    if (!content.has_value() || content->files.count("main.py") == 0) return "";
    const auto& main = content->files.at("main.py");
    return std::string(main.begin(), main.end());
  }
  // The application, with the shell commands the window hands on written to `commands_`.
  AppDelegate& startNoting(const std::string& answers) {
    AppDelegate& app = start(answers);
    app.performMore = [this](AppWindowController&, const std::string& command) {
      commands_.push_back(command);
      return true;
    };
    return app;
  }
  // Game.tavlo open in a window whose main.py is then set to `text`.
  AppWindowController& openEdited(AppDelegate& app, const std::string& text) {
    app.openProject(path("Game.tavlo"));
    EXPECT_EQ(app.projects().size(), 1u) << said_.str();
    AppWindowController& window = *app.projects().back();
    window.session().setFile("main.py", bytes(text));
    return window;
  }
  // The window's timer ticking for `seconds`.
  void tickFor(double seconds) {
    for (double waited = 0; waited < seconds; waited += tavlo_program::kWindowTickInterval) tick();
  }
  // The projects the application keeps aside because they could not be
  // written to their file: that file (from the sidecar's "place") to the kept main.py.
  std::map<std::string, std::string> kept() const {
    std::map<std::string, std::string> found;
    const std::string store = path("data/Tavlo/Unsaved");
    for (const std::string& name : namesIn(store)) {
      if (!name.ends_with(".json")) continue;
      const std::string sidecar = read(store + "/" + name);
      const std::string key = "\"place\":\"";
      const std::size_t from = sidecar.find(key);
      if (from == std::string::npos) continue;
      std::string place;
      for (std::size_t at = from + key.size(); at < sidecar.size() && sidecar[at] != '"'; ++at) {
        if (sidecar[at] == '\\' && at + 1 < sidecar.size()) ++at;
        place += sidecar[at];
      }
      found[place] = mainOf(store + "/" + name.substr(0, name.size() - 5) + ".tavlo");
    }
    return found;
  }

  std::vector<std::string> commands_;
};

// The other version is only taken once it has opened: one that is no project
// leaves the window, its changes and the file on disk as they were, and the
// answer stands until the person saves again.
TEST_F(SaveQuestions, AnOtherVersionThatDoesNotOpenLeavesTheWindowAsItWas) {
  AppDelegate& app = start("2\n");
  AppWindowController& window = openEdited(app, "# mine\n");
  put(path("Game.tavlo"), "not a zip");
  window.perform("file.save");
  loop_.advance(0);
  loop_.advance(0);
  ASSERT_EQ(app.projects().size(), 1u) << "the window went";
  ASSERT_EQ(app.projects()[0].get(), &window);
  EXPECT_FALSE(window.closed());
  EXPECT_FALSE(window.discardOnClose) << "its version is let go";
  EXPECT_EQ(window.session().fileText("main.py"), "# mine\n");
  EXPECT_TRUE(window.session().edited());
  EXPECT_EQ(read(path("Game.tavlo")), "not a zip");
  const std::vector<std::string> said = {
      kChangedAsked + "2",
      "tavlo scripted: alert \"The file couldn't be opened because it isn't in the correct format.\" \"Your version "
      "stays open here, and nothing was written over the other one.\" [OK] -> 1"};
  EXPECT_EQ(alerts(), said);

  tickFor(30);
  EXPECT_EQ(alerts().size(), 2u) << "asked again without the person saving";
  EXPECT_EQ(read(path("Game.tavlo")), "not a zip");
  EXPECT_EQ(kept()[path("Game.tavlo")], "# mine\n") << "the window's version is kept aside meanwhile";
}

// "Keep Mine" promises the Trash for the other version: while the Trash
// cannot take it, nothing is written over it, the person is told once and
// offered a copy elsewhere, and the save waits; once the Trash takes it,
// the window's version is written without another word.
TEST_F(SaveQuestions, KeepMineWritesNothingWhileTheOtherVersionCannotGoToTheTrash) {
  struct Case {
    const char* why;
    const char* blocked;  // a file stands where a folder has to be made
  };
  const Case cases[] = {{"the Trash is no folder", "data/Trash"}, {"the data folder takes no copy", "data/Tavlo"}};
  const std::string refused =
      "tavlo scripted: alert \"The other version of “Game.tavlo” couldn't be put in the Trash\" \"So nothing was "
      "written over it. Your changes are still open here: Tavlo tries again by itself, or you can save a copy "
      "somewhere else.\" [OK|Save a Copy…] -> ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    app_.reset();
    said_.str("");
    commands_.clear();
    std::filesystem::remove_all(path("data"));
    std::filesystem::create_directories(path("data"));
    put(path(c.blocked), "in the way");
    put(path("Game.tavlo"), version("# first\n"));
    AppDelegate& app = startNoting("1\n2\n");
    AppWindowController& window = openEdited(app, "# mine\n");
    put(path("Game.tavlo"), version("# theirs\n"));
    window.perform("file.save");
    EXPECT_EQ(mainOf(path("Game.tavlo")), "# theirs\n") << "written over a version kept nowhere else";
    EXPECT_EQ(alerts(), (std::vector<std::string>{kChangedAsked + "1", refused + "2"}));
    loop_.advance(0);
    EXPECT_EQ(commands_, std::vector<std::string>{"file.save-as"}) << "Save a Copy asks where";
    EXPECT_TRUE(window.session().edited());

    tickFor(30);
    EXPECT_EQ(alerts().size(), 2u) << "said again";
    EXPECT_EQ(mainOf(path("Game.tavlo")), "# theirs\n");

    std::filesystem::remove(path(c.blocked));
    for (double waited = 0; waited < 400 && window.session().edited(); waited += 1) tickFor(1);
    EXPECT_EQ(mainOf(path("Game.tavlo")), "# mine\n");
    EXPECT_EQ(mainOf(path("data/Trash/files/Game.tavlo")), "# theirs\n");
    EXPECT_EQ(alerts().size(), 2u) << said_.str();
  }
}

// A file deleted, or renamed away, outside the editor is not made again at
// its old place unasked: "Save a Copy…" asks where and writes nothing there,
// and the person's own Save asks again.
TEST_F(SaveQuestions, AnArchiveGoneFromItsPlaceIsAskedAboutBeforeItIsWrittenThere) {
  struct Case {
    const char* how;
    const char* renamedTo;  // null: deleted
  };
  const Case cases[] = {{"deleted", nullptr}, {"renamed", "Renamed.tavlo"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    app_.reset();
    said_.str("");
    commands_.clear();
    put(path("Game.tavlo"), version("# first\n"));
    AppDelegate& app = startNoting("2\n1\n");
    AppWindowController& window = openEdited(app, "# mine\n");
    if (c.renamedTo != nullptr) {
      std::filesystem::rename(path("Game.tavlo"), path(c.renamedTo));
    } else {
      std::filesystem::remove(path("Game.tavlo"));
    }
    window.perform("file.save");
    EXPECT_FALSE(exists(path("Game.tavlo"))) << "written again at its old place unasked";
    EXPECT_EQ(alerts(), std::vector<std::string>{kGoneAsked + "2"});
    loop_.advance(0);
    EXPECT_EQ(commands_, std::vector<std::string>{"file.save-as"});
    tickFor(30);
    EXPECT_FALSE(exists(path("Game.tavlo")));
    EXPECT_EQ(alerts().size(), 1u) << "asked again without the person saving";

    window.perform("file.save");
    EXPECT_EQ(mainOf(path("Game.tavlo")), "# mine\n");
    EXPECT_FALSE(window.session().edited());
    if (c.renamedTo != nullptr) {
      EXPECT_EQ(mainOf(path(c.renamedTo)), "# first\n");
    }
    EXPECT_EQ(alerts(), (std::vector<std::string>{kGoneAsked + "2", kGoneAsked + "1"}));
  }
}

// Moved or deleted while its archive is written in the background (once the
// write has begun): the same question, and nothing made again there.
TEST_F(SaveQuestions, AnArchiveGoneWhileItIsWrittenInTheBackgroundIsAskedAbout) {
  for (const bool renamed : {true, false}) {
    SCOPED_TRACE(renamed ? "renamed" : "deleted");
    app_.reset();
    said_.str("");
    commands_.clear();
    std::filesystem::remove(path("Renamed.tavlo"));
    // The changes the last case kept aside would open in its place.
    std::filesystem::remove_all(path("data/Tavlo/Unsaved"));
    put(path("Game.tavlo"), version("# first\n"));
    AppDelegate& app = startNoting("2\n");
    AppWindowController& window = openEdited(app, "# mine\n");
    bool begun = false;
    window.session().backgroundWrite = [this, &begun, renamed, decide = window.session().backgroundWrite](
                                           const std::string& place) {
      const tavlo_host::HostSession::BackgroundGo go = decide(place);
      begun = begun || go.go;
      if (go.go && renamed) std::filesystem::rename(place, path("Renamed.tavlo"));
      if (go.go && !renamed) std::filesystem::remove(place);
      return go;
    };
    tickFor(2);
    EXPECT_TRUE(begun) << "no write went to the background";
    EXPECT_FALSE(exists(path("Game.tavlo"))) << "written again at its old place unasked";
    EXPECT_EQ(alerts(), std::vector<std::string>{kGoneAsked + "2"});
    loop_.advance(0);
    EXPECT_EQ(commands_, std::vector<std::string>{"file.save-as"});
    EXPECT_EQ(mainOf(path("Renamed.tavlo")), renamed ? "# first\n" : "");
    EXPECT_TRUE(window.session().edited());
  }
}

// Changes that cannot be written are kept aside as they are made, so an editor
// that ends without writing them (killed, say) loses none. Opened again, the
// file shows them for what they are and takes them only when the person
// saves; what is edited meanwhile is kept aside too.
TEST_F(SaveQuestions, ChangesThatCannotBeWrittenOpenWithTheirFileNextTime) {
  AppDelegate& app = start();
  app.openProject(path("Game.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u);
  const std::string before = read(path("Game.tavlo"));
  editUnwritable(*app.projects()[0], path("Game.tavlo"));
  tickFor(1);
  ASSERT_EQ(alerts().size(), 1u) << "the failure is said";
  EXPECT_EQ(kept()[path("Game.tavlo")], "# edited\n");
  app.projects()[0]->session().setFile("main.py", bytes("# edited again\n"));
  tickFor(10);
  EXPECT_EQ(kept()[path("Game.tavlo")], "# edited again\n") << "an edit made while writes fail is not kept";
  EXPECT_EQ(alerts().size(), 1u);

  // The editor goes without a word or a write.
  app_.reset();
  EXPECT_EQ(read(path("Game.tavlo")), before);
  std::filesystem::remove(path("Game.tavlo.saving"));
  said_.str("");
  AppDelegate& next = start();
  next.openProject(path("Game.tavlo"));
  ASSERT_EQ(next.projects().size(), 1u);
  AppWindowController& window = *next.projects()[0];
  EXPECT_EQ(window.session().fileText("main.py"), "# edited again\n");
  EXPECT_EQ(alerts(), std::vector<std::string>{kKeptOpened + "1"});
  tickFor(30);
  EXPECT_EQ(read(path("Game.tavlo")), before) << "written before the person said so";
  window.session().setFile("main.py", bytes("# and more\n"));
  tickFor(1);
  EXPECT_EQ(kept()[path("Game.tavlo")], "# and more\n") << "an edit made meanwhile is not kept";

  window.perform("file.save");
  EXPECT_EQ(mainOf(path("Game.tavlo")), "# and more\n");
  tickFor(1);
  EXPECT_TRUE(kept().empty()) << "written: the copy aside has done its work";
  EXPECT_EQ(alerts().size(), 1u) << said_.str();
}

// Saved somewhere else instead (Save As), the kept version lives there: it is
// written there from then on, and nothing of it stays kept for its old file.
TEST_F(SaveQuestions, AKeptVersionSavedElsewhereIsWrittenThereFromThenOn) {
  AppDelegate& app = start();
  app.openProject(path("Game.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u);
  const std::string before = read(path("Game.tavlo"));
  editUnwritable(*app.projects()[0], path("Game.tavlo"));
  tickFor(1);
  app_.reset();
  std::filesystem::remove(path("Game.tavlo.saving"));
  AppDelegate& next = start();
  next.openProject(path("Game.tavlo"));
  ASSERT_EQ(next.projects().size(), 1u);
  AppWindowController& window = *next.projects()[0];
  ASSERT_EQ(window.session().save(path("Copy.tavlo")), 0);
  window.session().setFile("main.py", bytes("# after the copy\n"));
  tickFor(1);
  EXPECT_EQ(mainOf(path("Copy.tavlo")), "# after the copy\n") << "the copy's own edits wait for a save";
  EXPECT_EQ(read(path("Game.tavlo")), before);
  EXPECT_TRUE(kept().empty()) << said_.str();
}

// A folder project's changes that cannot be written are kept aside as an
// archive's are: the folder opens with them next time and takes them once the
// person saves; where another program changed the folder meanwhile, the
// person is asked before anything is written over it.
TEST_F(SaveQuestions, FolderChangesThatCannotBeWrittenOpenWithTheFolderNextTime) {
  struct Case {
    const char* how;
    const char* theirs;  // main.py written by another program while the editor was gone; null: none
  };
  const Case cases[] = {{"untouched meanwhile", nullptr}, {"changed outside meanwhile", "# theirs\n"}};
  const std::string opened =
      "tavlo scripted: alert \"“Maze” opened with changes that weren't written\" \"Tavlo kept them when they "
      "couldn't be written to it. Saving writes them there; closing without saving leaves it as it is.\" [OK] -> 1";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    app_.reset();
    said_.str("");
    std::filesystem::remove_all(path("Maze"));
    std::filesystem::remove_all(path("data"));
    ASSERT_NO_FATAL_FAILURE(folderProject("Maze"));
    AppDelegate& app = start();
    app.openProject(path("Maze"));
    ASSERT_EQ(app.projects().size(), 1u) << said_.str();
    std::filesystem::create_directories(path("Maze/main.py.saving"));
    app.projects()[0]->session().setFile("main.py", bytes("# edited\n"));
    tickFor(1);
    ASSERT_EQ(alerts().size(), 1u) << "the failure is said";
    EXPECT_EQ(kept()[path("Maze")], "# edited\n");

    // The editor goes without a word or a write.
    app_.reset();
    EXPECT_NE(read(path("Maze/main.py")), "# edited\n");
    std::filesystem::remove(path("Maze/main.py.saving"));
    if (c.theirs != nullptr) put(path("Maze/main.py"), c.theirs);
    const std::string disk = read(path("Maze/main.py"));
    said_.str("");
    AppDelegate& next = start("1\n1\n");
    next.openProject(path("Maze"));
    ASSERT_EQ(next.projects().size(), 1u);
    EXPECT_EQ(next.projects()[0]->session().fileText("main.py"), "# edited\n");
    loop_.advance(0);
    tickFor(30);
    EXPECT_EQ(read(path("Maze/main.py")), disk) << "written before the person said so";
    next.projects()[0]->perform("file.save");
    tickFor(1);
    EXPECT_EQ(read(path("Maze/main.py")), "# edited\n");
    EXPECT_TRUE(kept().empty()) << "written: the copy aside has done its work";
    if (c.theirs == nullptr) {
      EXPECT_EQ(alerts(), std::vector<std::string>{opened}) << said_.str();
    } else {
      EXPECT_EQ(alerts(), (std::vector<std::string>{
                              opened, "tavlo scripted: alert \"“main.py” changed outside Tavlo\" \"Tavlo has changes "
                                      "to it that aren't written yet. If you keep yours, the other version goes to "
                                      "the Trash.\" [Keep Mine|Use the Other Version] -> 1"}));
      EXPECT_EQ(read(path("data/Trash/files/main.py")), c.theirs);
    }
  }
}

// "…Without Saving" is the person's word that the changes go: the file stays
// as it is on disk, and the copy kept aside while it could not be written goes
// with them, whether the writes failed, Tavlo moved the file to the Trash, or
// the window showed a copy kept from before.
TEST_F(SaveQuestions, WithoutSavingLeavesTheFileAsItIsAndKeepsNothingAside) {
  enum class Why { unwritable, trashed, keptBefore };
  struct Case {
    const char* how;
    bool folder;
    bool quit;
    Why why;
  };
  const Case cases[] = {
      {"closing an archive", false, false, Why::unwritable},
      {"quitting with an archive", false, true, Why::unwritable},
      {"closing a folder", true, false, Why::unwritable},
      {"quitting with a folder", true, true, Why::unwritable},
      {"closing an archive Tavlo moved to the Trash", false, false, Why::trashed},
      {"closing an archive opened with a kept copy", false, false, Why::keptBefore},
      {"quitting with a folder opened with a kept copy", true, true, Why::keptBefore},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    app_.reset();
    said_.str("");
    quits_ = 0;
    std::filesystem::remove_all(path("data"));
    std::filesystem::remove_all(path("Maze"));
    put(path("Game.tavlo"), version("# first\n"));
    ASSERT_NO_FATAL_FAILURE(folderProject("Maze"));
    const std::string place = path(c.folder ? "Maze" : "Game.tavlo");
    const std::string mainFile = c.folder ? place + "/main.py" : "";
    const auto onDisk = [&] { return c.folder ? read(mainFile) : mainOf(place); };
    const std::string before = onDisk();
    const std::string blocker = c.folder ? mainFile + ".saving" : place + ".saving";
    if (c.why == Why::keptBefore) {
      // An editor before this one could not write the change, and ended.
      AppDelegate& earlier = start();
      earlier.openProject(place);
      ASSERT_EQ(earlier.projects().size(), 1u) << said_.str();
      std::filesystem::create_directories(blocker);
      earlier.projects()[0]->session().setFile("main.py", bytes("# mine\n"));
      tickFor(1);
      app_.reset();
      std::filesystem::remove_all(blocker);
      said_.str("");
    }
    // The first answer is for the failure's alert, or for the kept copy's.
    AppDelegate& app = start("1\n2\n");
    app.openProject(place);
    ASSERT_EQ(app.projects().size(), 1u) << said_.str();
    AppWindowController& window = *app.projects()[0];
    if (c.why == Why::trashed) {
      std::filesystem::create_directories(path("data/Trash/files"));
      std::filesystem::rename(place, path("data/Trash/files/Game.tavlo"));
      window.archiveDeleted();
    } else if (c.why == Why::unwritable) {
      std::filesystem::create_directories(blocker);
    }
    if (c.why != Why::keptBefore) window.session().setFile("main.py", bytes("# mine\n"));
    tickFor(1);
    ASSERT_EQ(kept()[place], "# mine\n") << said_.str();
    if (c.quit) {
      app.terminate();
      EXPECT_EQ(quits_, 1);
    } else {
      window.performClose();
      EXPECT_TRUE(window.closed());
      // The closed window is freed by the loop, before its application goes.
      loop_.advance(0);
    }
    ASSERT_EQ(alerts().size(), 2u) << said_.str();
    EXPECT_TRUE(alerts()[1].ends_with(c.quit ? "[Cancel|Quit Without Saving] -> 2" : "[Cancel|Close Without Saving] -> 2"))
        << alerts()[1];
    EXPECT_TRUE(kept().empty()) << "the kept copy outlives Without Saving";
    if (c.why == Why::trashed) {
      EXPECT_FALSE(exists(place)) << "written again where it was";
      continue;
    }
    EXPECT_EQ(onDisk(), before);

    // Opened again, it is the file as it is on disk, and nothing is said.
    std::filesystem::remove_all(blocker);
    app_.reset();
    said_.str("");
    AppDelegate& next = start();
    next.openProject(place);
    ASSERT_EQ(next.projects().size(), 1u);
    EXPECT_EQ(next.projects()[0]->session().fileText("main.py"), before);
    tickFor(1);
    EXPECT_EQ(onDisk(), before);
    EXPECT_TRUE(alerts().empty()) << said_.str();
  }
}

// The window's version is kept aside before the person is asked whether it
// may go over a file that changed or went: an editor that ends while the
// question waits (killed, or its display gone) loses none of it.
TEST_F(SaveQuestions, TheWindowsVersionIsKeptAsideBeforeAQuestionAboutTheDisk) {
  enum class Change { rewritten, gone };
  struct Case {
    const char* how;
    bool folder;
    Change change;
  };
  const Case cases[] = {{"an archive changed outside", false, Change::rewritten},
                        {"an archive gone from its place", false, Change::gone},
                        {"a folder's file changed outside", true, Change::rewritten}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    app_.reset();
    std::filesystem::remove_all(path("data"));
    std::filesystem::remove_all(path("Maze"));
    put(path("Game.tavlo"), version("# first\n"));
    ASSERT_NO_FATAL_FAILURE(folderProject("Maze"));
    const std::string place = path(c.folder ? "Maze" : "Game.tavlo");
    // What the store holds for the place each time a question is said.
    std::vector<std::string> keptWhenAsked;
    tavlo_program_test::HeardLog log([&](const std::string& line) {
      if (line.starts_with("tavlo scripted: alert")) keptWhenAsked.push_back(kept()[place]);
    });
    AppDelegate& app = startHeard("1\n", log);
    app.openProject(place);
    ASSERT_EQ(app.projects().size(), 1u) << log.text();
    AppWindowController& window = *app.projects()[0];
    window.session().setFile("main.py", bytes("# mine\n"));
    if (c.folder) {
      put(place + "/main.py", "# theirs\n");
    } else if (c.change == Change::gone) {
      std::filesystem::remove(place);
    } else {
      put(place, version("# theirs\n"));
    }
    tickFor(1);
    EXPECT_EQ(keptWhenAsked, std::vector<std::string>{"# mine\n"}) << log.text();
    // The log goes with this case.
    app_.reset();
    services_.reset();
  }
}

}  // namespace
