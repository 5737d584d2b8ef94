// A folder project open in a window while other programs change its files:
// each change reaches the game and the open editors when the editor had not
// touched the file, and is held for the person when both sides changed it.
// The folder is real and watched; its events come through the manual loop.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "editor/code/code_view.h"
#include "editor/pixel/tilemap_view.h"
#include "editor/project/game_handle.h"
#include "editor/project/game_session.h"
#include "editor/sound/sound_bank.h"
#include "formats/project_limits.h"
#include "shells/linux/host/folder_project.h"
#include "shells/linux/host/tests/picture_bytes.h"
#include "shells/linux/host/tests/project_session.h"

namespace {

using tavlo_host::HostSession;

class OutsideChanges : public tavlo_host_test::ProjectSession {
 protected:
  // The arena project as the folder "Maze", opened and watched, `panes` shown.
  void openFolder(const std::vector<tavlo_host_test::PaneSpec>& panes, bool watch = true) {
    std::filesystem::create_directories(path("Maze"));
    for (const auto& [name, text] : files) put(maze(name), text);
    session = HostSession::open(path("Maze"), store.get(), loop, watch, path("data"));
    ASSERT_NE(session, nullptr);
    tvu_chrome_set_size(session->chrome(), 1280, 800);
    session->onOutsideChange = [this] { events.push_back("change"); };
    session->onOutsideConflict = [this](const std::vector<std::string>& names) {
      events.push_back("conflict");
      held.push_back(names);
    };
    if (!panes.empty()) show(panes);
  }
  std::string maze(const std::string& name) const { return path("Maze/" + name); }
  // Waits until the watch posted what was just changed, then lets the loop deliver it.
  void settle() {
    ASSERT_TRUE(tavlo_host_test::waitFor([this] { return session->folder->caughtUp(); }));
    loop.advance(tavlo_host::kWatchLatency);
  }
  void paste(std::size_t pane, const std::string& text) {
    tvu_view_paste(view(pane), text.c_str(), static_cast<std::uint32_t>(text.size()));
  }
  void undo(std::size_t pane) { tvu_view_edit(view(pane), TVU_EDIT_UNDO); }
  // main.py changed in the pane and, differently, outside; the scan holds it.
  void holdMain() {
    ASSERT_NO_FATAL_FAILURE(openFolder({{"code", "main"}}, false));
    paste(0, "# mine\n");
    mine = text(0);
    put(maze("main.py"), "# theirs\n");
    EXPECT_EQ(session->takeOutsideChanges(), std::vector<std::string>{"main.py"});
    EXPECT_EQ(text(0), mine);
    EXPECT_EQ(events, std::vector<std::string>{"conflict"});
  }

  std::vector<std::string> events;
  std::vector<std::vector<std::string>> held;
  std::string mine;
};

TEST_F(OutsideChanges, AnUntouchedScriptTakesTheOutsideTextAsOneEdit) {
  ASSERT_NO_FATAL_FAILURE(openFolder({{"code", "main"}}));
  const std::string before = text(0);
  put(maze("main.py"), "print('from outside')\n");
  settle();
  EXPECT_EQ(text(0), "print('from outside')\n");
  EXPECT_EQ(file("main.py"), "print('from outside')\n");
  EXPECT_EQ(events, std::vector<std::string>{"change"});
  EXPECT_FALSE(session->edited()) << "the folder holds it already";
  undo(0);
  EXPECT_EQ(text(0), before);
}

TEST_F(OutsideChanges, AFileChangedOnBothSidesIsHeldAndNotReportedAgain) {
  ASSERT_NO_FATAL_FAILURE(holdMain());
  EXPECT_TRUE(session->flush());
  EXPECT_EQ(read(maze("main.py")), "# theirs\n") << "a held file is left alone";
  put(maze("main.py"), "# theirs again\n");
  EXPECT_TRUE(session->takeOutsideChanges().empty());
  EXPECT_EQ(events, std::vector<std::string>{"conflict"});
  ASSERT_TRUE(session->folder->held().contains("main.py"));
  EXPECT_EQ(session->folder->held().at("main.py"), bytes("# theirs again\n"));
}

TEST_F(OutsideChanges, KeepingMineTrashesTheirVersionAndWritesMine) {
  ASSERT_NO_FATAL_FAILURE(holdMain());
  session->setEdited(false);
  session->resolveHeld(true);
  EXPECT_TRUE(session->edited());
  EXPECT_TRUE(session->folder->held().empty());
  EXPECT_EQ(read(path("data/Trash/files/main.py")), "# theirs\n");
  EXPECT_NE(read(path("data/Trash/info/main.py.trashinfo")).find("/main.py\n"), std::string::npos);
  EXPECT_TRUE(session->flush());
  EXPECT_EQ(read(maze("main.py")), mine);
}

// Keep Mine while the Trash refuses their version: nothing is written over
// it, the save stays pending until the Trash takes it, and a further change
// of theirs is asked about again.
TEST_F(OutsideChanges, KeepingMineWritesNothingWhileTheTrashRefusesTheirVersion) {
  ASSERT_NO_FATAL_FAILURE(holdMain());
  bool refusing = true;
  const tavlo_host::Trasher home = session->folder->trash;
  session->folder->trash = [&](const std::string& file) { return !refusing && home(file); };
  session->resolveHeld(true);
  EXPECT_FALSE(session->flush());
  EXPECT_EQ(session->writeError(), ECANCELED);
  EXPECT_EQ(read(maze("main.py")), "# theirs\n");
  EXPECT_EQ(session->folder->refusedByTrash(), std::vector<std::string>{"main.py"});
  EXPECT_TRUE(session->folder->unanswered().empty()) << "the answer stands";

  refusing = false;
  EXPECT_TRUE(session->flush());
  EXPECT_EQ(read(maze("main.py")), mine);
  EXPECT_EQ(read(path("data/Trash/files/main.py")), "# theirs\n");

  // Refused again, then changed outside once more: the person is asked anew.
  paste(0, "# mine again\n");
  put(maze("main.py"), "# theirs 2\n");
  EXPECT_EQ(session->takeOutsideChanges(), std::vector<std::string>{"main.py"});
  refusing = true;
  session->resolveHeld(true);
  EXPECT_FALSE(session->flush());
  put(maze("main.py"), "# theirs 3\n");
  EXPECT_TRUE(session->takeOutsideChanges().empty()) << "a held file is never reported";
  held.clear();
  session->flush();
  EXPECT_EQ(held, std::vector<std::vector<std::string>>{{"main.py"}});
  EXPECT_EQ(session->folder->unanswered(), std::vector<std::string>{"main.py"});
  EXPECT_EQ(read(maze("main.py")), "# theirs 3\n");
}

TEST_F(OutsideChanges, UsingTheirsShowsTheFolderTextAndWritesNothingForIt) {
  ASSERT_NO_FATAL_FAILURE(holdMain());
  const auto stamp = std::filesystem::last_write_time(maze("main.py"));
  session->resolveHeld(false);
  EXPECT_EQ(text(0), "# theirs\n");
  EXPECT_EQ(file("main.py"), "# theirs\n");
  session->setFile("notes.md", bytes("something else to write"));
  EXPECT_TRUE(session->flush());
  EXPECT_EQ(read(maze("notes.md")), "something else to write");
  EXPECT_EQ(std::filesystem::last_write_time(maze("main.py")), stamp) << "main.py was written again";
  undo(0);
  EXPECT_EQ(text(0), mine) << "the editor's version is one undo away";
}

TEST_F(OutsideChanges, AddedAndRemovedFiles) {
  add("notes.md", "notes\n");
  ASSERT_NO_FATAL_FAILURE(openFolder({}));
  session->setFile("notes.md", bytes("edited notes\n"));
  put(maze("level.txt"), "1 2 3\n");
  std::filesystem::remove(maze("spark.png"));
  std::filesystem::remove(maze("notes.md"));
  settle();
  EXPECT_EQ(file("level.txt"), "1 2 3\n");
  EXPECT_EQ(file("spark.png"), "<none>");
  EXPECT_EQ(file("notes.md"), "edited notes\n");
  // The take-in first, then the question about the rest.
  EXPECT_EQ(events, (std::vector<std::string>{"change", "conflict"}));
  EXPECT_EQ(held, std::vector<std::vector<std::string>>{{"notes.md"}});
  ASSERT_TRUE(session->folder->held().contains("notes.md"));
  EXPECT_FALSE(session->folder->held().at("notes.md").has_value());

  session->resolveHeld(false);
  EXPECT_EQ(file("notes.md"), "<none>");
  EXPECT_TRUE(session->folder->held().empty());
}

TEST_F(OutsideChanges, HeldNamesComeInNameOrder) {
  ASSERT_NO_FATAL_FAILURE(openFolder({}, false));
  for (const char* name : {"alpha.py", "Zeta.py", "beta.py"}) {
    session->setFile(name, bytes("# editor\n"));
    put(maze(name), "# outside\n");
  }
  put(maze("beta.py"), "# editor\n");
  EXPECT_EQ(session->takeOutsideChanges(), (std::vector<std::string>{"Zeta.py", "alpha.py"}));
  EXPECT_EQ(held, (std::vector<std::vector<std::string>>{{"Zeta.py", "alpha.py"}}));
  EXPECT_TRUE(events == std::vector<std::string>{"conflict"}) << "the same bytes on both sides are no change";
}

TEST_F(OutsideChanges, TheStampedSettingsWrittenBackAreNoChange) {
  ASSERT_NO_FATAL_FAILURE(openFolder({}));
  const auto stamped = session->writtenBytes("settings.tavloproj");
  ASSERT_TRUE(stamped);
  ASSERT_NE(read(maze("settings.tavloproj")), str(*stamped));
  const std::string unstamped = file("settings.tavloproj");
  put(maze("settings.tavloproj"), str(*stamped));
  settle();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(file("settings.tavloproj"), unstamped);
  EXPECT_EQ(str(*session->folder->knownData("settings.tavloproj")), str(*stamped));
}

TEST_F(OutsideChanges, ASideFileReloadsThePaneThatShowsIt) {
  std::ifstream face("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  const std::string ttf((std::istreambuf_iterator<char>(face)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(ttf.empty());
  std::string spark;
  for (const auto& [name, text] : files) {
    if (name == "spark.png") spark = text;
  }
  ASSERT_NO_FATAL_FAILURE(
      openFolder({{"sprite", "ball.png"}, {"tilemap", "arena.tilemap"}, {"font", "_default.font.json"}}));
  const char* tileset = tvu_view_tileset_name(view(1));
  ASSERT_NE(tileset, nullptr);
  const std::string tilesetFile = std::string(tileset) + ".png";
  ASSERT_NE(file(tilesetFile), "<none>");
  const auto& tilemap = object<tvu::pixel::TilemapView>(1).document;

  // What each pane shows of the side file: the sprite's metadata, the size of
  // the map's tileset picture, the font's source file.
  struct Case {
    std::size_t pane;
    std::string name;
    std::string bytes;
    std::function<std::string()> shown;
  };
  const std::vector<Case> cases = {
      {0, "ball.meta.json", R"({"fps":12})",
       [this] {
         TVUViewHandle* sprite = view(0);
         return tavlo_host::CoreBytes::string([sprite](std::uint8_t* buffer, std::uint32_t capacity) {
           return tvu_view_image_meta(sprite, reinterpret_cast<char*>(buffer), capacity);
         });
       }},
      {1, tilesetFile, spark,
       [&tilemap] { return std::to_string(tilemap.tilesetWidth) + "x" + std::to_string(tilemap.tilesetHeight); }},
      {2, "_default.ttf", ttf, [this] { return std::string(tvu_view_font_file_ext(view(2))); }},
  };
  for (const Case& change : cases) {
    const std::string before = change.shown();
    put(maze(change.name), change.bytes);
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_EQ(file(change.name), change.bytes) << change.name;
    EXPECT_NE(change.shown(), before) << change.name;
    const auto& record = session->loaded.at(view(change.pane));
    EXPECT_EQ(record.generation, tvu_view_document_generation(view(change.pane))) << change.name;
  }
  EXPECT_EQ(str(session->loaded.at(view(0)).source), file("ball.png") + R"({"fps":12})");
  EXPECT_EQ(std::string(tvu_view_font_file_ext(view(2))), "ttf");
  EXPECT_FALSE(session->edited());
}

TEST_F(OutsideChanges, AnOpenBankTakesTheNewFileKeepingItsUndo) {
  ASSERT_NO_FATAL_FAILURE(openFolder({{"sound-bank", ""}}));
  TVUSoundBank* bank = session->openBank("sounds.soundbank");
  const std::string ping = file("ping.wav");
  const auto* wav = reinterpret_cast<const std::uint8_t*>(ping.data());
  const auto wavLength = static_cast<std::uint32_t>(ping.size());
  ASSERT_TRUE(tvu_sound_bank_import(bank, "ping.wav", wav, wavLength));
  // An edit of the sound that can be undone.
  auto& sounds = *reinterpret_cast<tvu::sound::SoundBank*>(bank);
  std::vector<std::uint8_t> changed(ping.begin(), ping.end());
  changed.back() ^= 1;
  ASSERT_TRUE(sounds.applyFx(sounds.sounds.at(0).id, changed));
  ASSERT_TRUE(session->flush());
  const std::string saved = read(maze("sounds.soundbank"));
  ASSERT_FALSE(saved.empty());
  const auto& undo = sounds.undoList;
  ASSERT_FALSE(undo.empty());

  // The same bank with one more sound, as another program would write it.
  TVUSoundBank* other = tvu_sound_bank_create();
  ASSERT_TRUE(tvu_sound_bank_set_data(other, "sounds.soundbank", reinterpret_cast<const std::uint8_t*>(saved.data()),
                                      static_cast<std::uint32_t>(saved.size())));
  ASSERT_TRUE(tvu_sound_bank_import(other, "extra.wav", wav, wavLength));
  std::string grown(tvu_sound_bank_data(other, nullptr, 0), '\0');
  tvu_sound_bank_data(other, reinterpret_cast<std::uint8_t*>(grown.data()), static_cast<std::uint32_t>(grown.size()));
  tvu_sound_bank_destroy(other);

  put(maze("sounds.soundbank"), grown);
  ASSERT_NO_FATAL_FAILURE(settle());
  EXPECT_EQ(events, std::vector<std::string>{"change"});
  EXPECT_EQ(session->openBank("sounds.soundbank"), bank);
  EXPECT_EQ(tvu_sound_bank_count(bank), 2u);
  EXPECT_FALSE(undo.empty()) << "the bank was loaded afresh";
  const std::uint32_t before = stores();
  session->syncEdits();
  EXPECT_EQ(stores(), before) << "the bank was copied back into the files";
}

TEST_F(OutsideChanges, OpeningKeepsTheFoldersOwnSettingsBytes) {
  for (auto& [name, text] : files) {
    if (name == "settings.tavloproj") text = "{ \"meta\" : { \"projectID\" : \"maze-1\" } }\n";
  }
  ASSERT_NO_FATAL_FAILURE(openFolder({}));
  EXPECT_EQ(file("settings.tavloproj"), read(maze("settings.tavloproj")));
  EXPECT_EQ(session->projectId(), "maze-1");
  EXPECT_EQ(session->projectKind(), 2u);
  EXPECT_EQ(session->title, "Maze");
  EXPECT_TRUE(session->folder->isWatching());

  std::filesystem::create_directories(path("Empty"));
  put(path("Empty/main.py"), "x = 1\n");
  EXPECT_EQ(HostSession::open(path("Empty"), store.get(), loop, false, path("data")), nullptr);
}

TEST_F(OutsideChanges, SavingAsAnArchiveEndsTheFolderOnlyOnceWritten) {
  ASSERT_NO_FATAL_FAILURE(openFolder({}));
  session->setFile("notes.md", bytes("pending"));
  // A folder of mode 0500 refuses everyone but the superuser; the other two refuse everyone.
  std::filesystem::create_directories(path("ReadOnly"));
  std::filesystem::permissions(path("ReadOnly"),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  std::vector<std::string> targets{maze("settings.tavloproj") + "/Maze.tavlo", path("Maze")};
  if (::geteuid() != 0) targets.push_back(path("ReadOnly/Maze.tavlo"));
  for (const std::string& target : targets) {
    EXPECT_NE(session->save(target), 0) << target;
    EXPECT_EQ(session->projectKind(), 2u);
    ASSERT_NE(session->folder, nullptr);
    EXPECT_TRUE(session->folder->isWatching());
    EXPECT_TRUE(tvu_autosave_pending(session->autosave()));
    EXPECT_EQ(session->url, path("Maze"));
  }

  // The game knows that a folder keeps none of its side files, and that an archive does.
  EXPECT_EQ(tvu::sessionOf(session->game())->keepsSideFiles, 0);
  ASSERT_EQ(session->save(path("Maze.tavlo")), 0);
  EXPECT_EQ(session->projectKind(), 1u);
  EXPECT_EQ(session->folder, nullptr);
  EXPECT_EQ(tvu::sessionOf(session->game())->keepsSideFiles, 1);
  EXPECT_FALSE(exists(path("Maze.tavlo.saving")));
  put(maze("main.py"), "# after the folder was let go\n");
  loop.advance(1);
  EXPECT_TRUE(events.empty());
  EXPECT_NE(file("main.py"), "# after the folder was let go\n");
}

TEST_F(OutsideChanges, ThePlaceLineNamesTheFoldersAround) {
  std::filesystem::create_directories(path("Documents/Games/Maze"));
  put(path("Documents/Games/Maze/settings.tavloproj"), "{}");
  put(path("Documents/Games/Maze/main.py"), "x = 1\n");
  session = HostSession::open(path("Documents/Games/Maze"), store.get(), loop, false, path("data"));
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->placeLine(), "Folder \u00B7 Documents \u203A Games \u203A Maze");
  session->attach(nullptr, false);
  session->url = path("Documents/Games/Game.tavlo");
  EXPECT_EQ(session->placeLine(), "Game.tavlo \u00B7 Documents \u203A Games");
}

// Renamed outside, a file takes its tab and editor along, with edits not
// yet written; its old name is not written again.
TEST_F(OutsideChanges, ATabFollowsItsFileRenamedOutside) {
  for (const bool edited : {false, true}) {
    SCOPED_TRACE(edited);
    session.reset();
    std::filesystem::remove_all(path("Maze"));
    ASSERT_NO_FATAL_FAILURE(openFolder({{"code", "main"}}));
    if (edited) paste(0, "# mine\n");
    const std::string shown = text(0);
    std::filesystem::rename(maze("main.py"), maze("game.py"));
    settle();
    EXPECT_EQ(text(0), shown);
    EXPECT_EQ(session->paneTabs().at(session->panes.at(0).id()), "game");
    EXPECT_EQ(file("game.py"), shown);
    EXPECT_EQ(file("main.py"), "<none>");
    EXPECT_EQ(events, std::vector<std::string>{"change"});
    EXPECT_TRUE(session->flush());
    EXPECT_EQ(read(maze("game.py")), shown);
    EXPECT_FALSE(exists(maze("main.py")));
    events.clear();
  }
}

// A picture renamed in a file manager marks, at the pane's next frame, the open
// script that names it, and renamed back unmarks it.
TEST_F(OutsideChanges, APictureRenamedOutsideMarksTheOpenScriptThatNamesIt) {
  add("look.py", "s = Sprite(\"ball\")\n");
  ASSERT_NO_FATAL_FAILURE(openFolder({{"code", "look"}}));
  auto& code = *static_cast<tvu::code::CodeView*>(view(0)->view);
  const auto marks = [&code] {
    std::string found;
    for (const tvu::code::Diagnostic& d : code.diagnostics) found += d.english + "\n";
    return found;
  };
  double time = 1.0;
  const auto renamed = [&](const char* from, const char* to) {
    std::filesystem::rename(maze(from), maze(to));
    settle();
    time += 1.0;
    ASSERT_NE(tvu_view_frame(view(0), time), nullptr);
  };
  code.run_checker_now();
  ASSERT_EQ(marks(), "");
  renamed("ball.png", "player.png");
  EXPECT_EQ(marks(), "Nothing in the project is called \u201cball\u201d.\n");
  renamed("player.png", "ball.png");
  EXPECT_EQ(marks(), "");
}

// Deleted outside, a file shown in a tab keeps its text there, marked, and in
// a copy saved meanwhile; typing writes it back whole; closing the tab lets it go.
TEST_F(OutsideChanges, ATabKeepsTheTextOfItsFileDeletedOutside) {
  ASSERT_NO_FATAL_FAILURE(openFolder({{"code", "main"}}));
  const std::string shown = text(0);
  std::filesystem::remove(maze("main.py"));
  settle();
  EXPECT_EQ(text(0), shown);
  EXPECT_EQ(file("main.py"), shown);
  EXPECT_EQ(session->chips[session->panes.at(0).id()], "Deleted on disk");
  // What the window's every tick does for the assistant's marks leaves it.
  session->followChangedLines();
  EXPECT_EQ(session->chips[session->panes.at(0).id()], "Deleted on disk");
  EXPECT_TRUE(session->flush());
  EXPECT_FALSE(exists(maze("main.py"))) << "a save undid the deletion";
  const auto copy = session->archive();
  ASSERT_TRUE(copy);
  EXPECT_EQ(str(tavlo_host::HostProjectFolder::contentOfArchive(*copy)->files.at("main.py")), shown);

  paste(0, "# more\n");
  session->typed = true;
  EXPECT_TRUE(session->flush());
  EXPECT_EQ(read(maze("main.py")), text(0));
  EXPECT_EQ(text(0).size(), shown.size() + 7);
  EXPECT_EQ(session->chips[session->panes.at(0).id()], "");

  std::filesystem::remove(maze("main.py"));
  settle();
  EXPECT_EQ(file("main.py"), text(0));
  ASSERT_NO_FATAL_FAILURE(show({{"code", "enemies"}}));
  EXPECT_EQ(file("main.py"), "<none>") << "the file outlived its tab";
}

// A project made a folder when the folder cannot hold all of its files (as
// Convert to Folder does): the window shows what the folder holds, their tabs
// closed, and a save never says it wrote an edit that has no place there.
TEST_F(OutsideChanges, AWindowMadeAFolderProjectShowsAndSavesWhatTheFolderHolds) {
  add("art/hero.png", tavlo_host_test::pngPicture(8, 8));
  add(".credits.json", "{}");
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_NO_FATAL_FAILURE(show({{"sprite", "art/hero.png"}, {"code", "main"}}));
  const auto archive = session->archive();
  ASSERT_TRUE(archive.has_value());
  ASSERT_FALSE(tavlo_host::HostProjectFolder::unpack(*archive, path("Maze")).failure.has_value());
  session->attach(tavlo_host::HostFolderProject::open(path("Maze"), path("data")), false);
  ASSERT_NE(session->folder, nullptr);
  EXPECT_EQ(file("art/hero.png"), "<none>");
  EXPECT_EQ(file(".credits.json"), "<none>");
  for (const auto& [pane, tab] : session->paneTabs()) EXPECT_NE(tab, "art/hero.png") << "pane " << pane;
  EXPECT_EQ(session->filesNoFolderHolds(), std::vector<std::string>{});
  EXPECT_TRUE(session->flush());

  // An edit made since where the folder has no place: the rest is written, the save fails.
  session->setFile(".credits.json", bytes("{\"thanks\":[]}"));
  session->setFile("main.py", bytes("# edited\n"));
  EXPECT_FALSE(session->flush());
  EXPECT_EQ(session->writeError(), EINVAL);
  EXPECT_EQ(session->filesNoFolderHolds(), std::vector<std::string>{".credits.json"});
  EXPECT_EQ(read(maze("main.py")), "# edited\n");
  EXPECT_FALSE(exists(maze(".credits.json")));
  EXPECT_TRUE(session->edited());
  // Moved as a folder (a rename from Home), the project keeps that edit, still unwritten.
  std::filesystem::rename(path("Maze"), path("Maze 2"));
  session->attach(tavlo_host::HostFolderProject::open(path("Maze 2"), path("data")), false);
  EXPECT_EQ(file(".credits.json"), "{\"thanks\":[]}");
  EXPECT_FALSE(session->flush());
  tvu_game_set_file(session->game(), ".credits.json", nullptr, 0);
  EXPECT_TRUE(session->flush());
}

// The whole folder deleted file by file: what the tabs showed, and the
// settings, are still in a copy saved afterwards.
TEST_F(OutsideChanges, ACopySavedAfterTheFolderWasDeletedKeepsWhatTheTabsShowed) {
  ASSERT_NO_FATAL_FAILURE(openFolder({{"code", "main"}}));
  const std::string shown = text(0);
  std::vector<std::filesystem::path> inside;
  for (const auto& entry : std::filesystem::directory_iterator(path("Maze"))) inside.push_back(entry.path());
  for (const auto& file : inside) {
    std::filesystem::remove(file);
    settle();
  }
  std::filesystem::remove(path("Maze"));
  settle();
  const auto copy = session->archive();
  ASSERT_TRUE(copy);
  const auto content = tavlo_host::HostProjectFolder::contentOfArchive(*copy);
  ASSERT_TRUE(content) << "the copy is no project";
  EXPECT_EQ(str(content->files.at("main.py")), shown);
}

// A script holding a Latin-1 byte, which the pane shows as U+FFFD: an edit
// on another line, and its undo, leave that byte as it was on the disk.
TEST_F(OutsideChanges, AnEditKeepsTheBytesOfAScriptThatIsNotUtf8) {
  const std::string latin1 = "x = 1\n# caf\xE9\n";
  for (auto& [name, bytes] : files) {
    if (name == "main.py") bytes = latin1 + bytes;
  }
  ASSERT_NO_FATAL_FAILURE(openFolder({{"code", "main"}}, false));
  const std::string before = read(maze("main.py"));
  paste(0, "z = 0\n");
  session->typed = true;
  EXPECT_TRUE(session->flush());
  EXPECT_EQ(read(maze("main.py")), "z = 0\n" + before);
  undo(0);
  session->typed = true;
  EXPECT_TRUE(session->flush());
  EXPECT_EQ(read(maze("main.py")), before);
}

// A script copied in as `cp` writes it: 256 KiB, a pause, then the rest. Each
// pause ends on an event: none, the watch having queued the first part, or
// the window having taken the first part in. The pane ends with the whole
// file, and a save after typing never puts the first part back on the disk.
TEST_F(OutsideChanges, AScriptWrittenInPiecesEndsWholeInThePaneAndOnDisk) {
  enum class Pause { None, Queued, TakenIn };
  std::string whole;
  for (int line = 0; whole.size() < 2 * 1024 * 1024; ++line) whole += "x = " + std::to_string(line) + "\n";
  for (const Pause pause : {Pause::None, Pause::Queued, Pause::TakenIn}) {
    SCOPED_TRACE(static_cast<int>(pause));
    session.reset();
    std::filesystem::remove_all(path("Maze"));
    ASSERT_NO_FATAL_FAILURE(openFolder({{"code", "main"}}));
    const int out = ::open(maze("main.py").c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(out, 0);
    constexpr std::size_t kFirst = 256 * 1024;
    ASSERT_EQ(::write(out, whole.data(), kFirst), static_cast<ssize_t>(kFirst));
    if (pause == Pause::Queued) {
      ASSERT_TRUE(tavlo_host_test::waitFor([this] { return session->folder->caughtUp(); }));
    }
    if (pause == Pause::TakenIn) {
      ASSERT_NO_FATAL_FAILURE(settle());
    }
    const std::size_t rest = whole.size() - kFirst;
    ASSERT_EQ(::write(out, whole.data() + kFirst, rest), static_cast<ssize_t>(rest));
    ASSERT_EQ(::close(out), 0);
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_TRUE(text(0) == whole) << "the pane holds " << text(0).size() << " bytes";

    paste(0, "#");
    session->typed = true;
    EXPECT_TRUE(session->flush());
    const std::string saved = read(maze("main.py"));
    EXPECT_GE(saved.size(), whole.size());
    EXPECT_NE(saved.find(whole.substr(whole.size() - 100)), std::string::npos) << "the end of the file was lost";
  }
}

// Names a project cannot carry: a backslash, a drive prefix, bytes that are not
// UTF-8. The editor never gets them, and no save trashes, renames or rewrites them.
TEST_F(OutsideChanges, FilesAProjectCannotHoldAreLeftAloneByEverySave) {
  const std::vector<std::pair<std::string, std::string>> odd = {
      {"notes\\todo.txt", "buy milk\n"}, {"C:plan.txt", "plan\n"}, {"caf\xE9.txt", "Latin-1\n"}};
  std::filesystem::create_directories(path("Maze"));
  for (const auto& [name, text] : odd) put(maze(name), text);
  ASSERT_NO_FATAL_FAILURE(openFolder({{"code", "main"}}, false));
  std::set<std::string> names;
  for (const auto& [name, text] : odd) {
    names.insert(name);
    EXPECT_EQ(file(name), "<none>") << name;
  }
  EXPECT_EQ(session->folder->leftAlone(), names);
  const std::vector<std::string> listed = namesIn(path("Maze"));

  paste(0, "# edited\n");
  EXPECT_TRUE(session->flush());
  EXPECT_NE(read(maze("main.py")).find("# edited"), std::string::npos);
  for (const auto& [name, text] : odd) EXPECT_EQ(read(maze(name)), text) << name;
  EXPECT_EQ(namesIn(path("Maze")), listed) << "a file was added or removed";
  EXPECT_TRUE(namesIn(path("data/Trash/files")).empty());

  // Changed outside, they are still not the editor's.
  put(maze("notes\\todo.txt"), "buy bread\n");
  EXPECT_TRUE(session->takeOutsideChanges().empty());
  EXPECT_EQ(file("notes\\todo.txt"), "<none>");
  EXPECT_TRUE(events.empty());
}

// A folder past what a project may hold opens with what fits, the settings
// first; the rest stays on the disk untouched.
TEST_F(OutsideChanges, AFolderPastTheProjectsSizeOpensWithTheRestLeftAlone) {
  std::filesystem::create_directories(path("Maze"));
  const std::uint64_t huge = tvu::kMaxProjectBytes + 1;
  put(maze("huge.bin"), "");
  std::filesystem::resize_file(maze("huge.bin"), huge);  // sparse: nothing is stored
  ASSERT_NO_FATAL_FAILURE(openFolder({}, false));
  EXPECT_EQ(session->folder->leftAlone(), std::set<std::string>{"huge.bin"});
  EXPECT_EQ(file("huge.bin"), "<none>");
  ASSERT_NE(file("main.py"), "<none>");
  session->setFile("main.py", bytes("# edited\n"));
  EXPECT_TRUE(session->flush());
  EXPECT_EQ(read(maze("main.py")), "# edited\n");
  ASSERT_TRUE(exists(maze("huge.bin")));
  EXPECT_EQ(std::filesystem::file_size(maze("huge.bin")), huge);
}

}  // namespace
