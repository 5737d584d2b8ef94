// A project window's host session: what creation reads from the settings and
// the defaults, the small operations, the actions the window root queues and
// the order of the release.
#include "shells/linux/host/host_session.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include "editor/capi/view_handle.h"
#include "editor/chrome/chrome.h"
#include "editor/kit/hit_targets.h"
#include "shells/linux/host/folder_project.h"
#include "shells/linux/host/manual_loop.h"
#include "shells/linux/host/tests/resource_scratch.h"
#include "shells/linux/host/user_defaults.h"
#include "test-support/zip_writer.h"

namespace {

using tavlo_host::HostSession;

// Sessions are created from small project archives zipped in memory, then driven in two ways: by
// direct calls, and by queueing numbered actions on the window root's chrome and calling drain().
// Results are read back from the chrome's layout and title fields, the defaults store and recorded
// callbacks. HostSessionTest supplies the loop and the store, and HostSessionDrain adds an open
// session and a way to tell which reconcile pass a drain ran. Queued actions have no effect on the
// host until drain() is called, so the tests check after it.
std::vector<std::uint8_t> projectWith(const std::string& settings) {
  return tavlo_test::ZipWriter()
      .add("settings.tavloproj", settings)
      .add("main.py", "x = 1\n")
      .add("game.py", "y = 2\n")
      .finish();
}

class HostSessionTest : public tavlo_host_test::ResourceScratch {
 protected:
  // Passing false for withDefaults hands the session a null store, the case in which it has
  // nowhere to read or keep layouts.
  std::shared_ptr<HostSession> open(const std::string& settings, const std::string& title = "Game",
                                    bool withDefaults = true) {
    return HostSession::create(projectWith(settings), std::nullopt, title, withDefaults ? store.get() : nullptr, loop);
  }
  // The C handle is the Chrome object itself under another type, which lets a test reach fields
  // and queue() that the C calls do not offer.
  static tvu::Chrome& chromeOf(const HostSession& session) { return *reinterpret_cast<tvu::Chrome*>(session.chrome()); }
  // The tab names of the layout's main pane.
  static std::vector<std::string> mainTabs(const HostSession& session) {
    std::vector<std::string> tabs;
    TVULayout* layout = tvu_chrome_layout(session.chrome());
    // A null layout yields an empty list, the same answer as a main pane without tabs.
    for (int index = 0; layout != nullptr && index < tvu_layout_pane_count(layout); ++index) {
      TVULayoutPane pane{};
      if (tvu_layout_pane(layout, static_cast<std::uint32_t>(index), &pane) == 0 || pane.main == 0) continue;
      for (std::uint32_t tab = 0; tab < pane.tab_count; ++tab) {
        const char* name = tvu_layout_pane_tab(layout, static_cast<std::uint32_t>(index), tab);
        tabs.emplace_back(name != nullptr ? name : "");
      }
    }
    return tabs;
  }

  void SetUp() override {
    // The base must run first, as path() below needs its folder.
    ResourceScratch::SetUp();
    store = std::make_unique<tavlo_host::UserDefaults>(path("defaults.json"), loop);
  }
  void TearDown() override {
    // The store goes before the base removes the folder that holds its defaults.json.
    store.reset();
    ResourceScratch::TearDown();
  }

  // Declared before the store, which is built on it, so that the loop is also destroyed after it.
  tavlo_host::ManualLoop loop;
  std::unique_ptr<tavlo_host::UserDefaults> store;
};

TEST_F(HostSessionTest, CreationReadsTheSettingsItNeeds) {
  // Each row changes one setting and leaves the others at their fallbacks: the title in the layout
  // key, 320 × 180 and main.py. A width of 320.5 discards the height 144 along with it and is not
  // rounded, while 400.0 counts as whole. The JSON list is readable but no object, so it acts like
  // empty settings.
  const struct {
    const char* what;
    std::string settings;
    std::string layoutKey;
    std::string sceneSize;
    std::string mainScript;
    std::vector<std::string> tabs;
  } cases[] = {
      {"a project id", R"({"meta": {"projectID": "P"}})", "tavlo.layout.P", "320 \u00D7 180", "main.py", {"main"}},
      {"no project id", R"({"meta": {}})", "tavlo.layout.Game", "320 \u00D7 180", "main.py", {"main"}},
      {"a scene size", R"({"sceneSize": {"width": 256, "height": 144}})", "tavlo.layout.Game", "256 \u00D7 144",
       "main.py", {"main"}},
      {"a width with a fraction", R"({"sceneSize": {"width": 320.5, "height": 144}})", "tavlo.layout.Game",
       "320 \u00D7 180", "main.py", {"main"}},
      {"a whole width written with a point", R"({"sceneSize": {"width": 400.0, "height": 240}})",
       "tavlo.layout.Game", "400 \u00D7 240", "main.py", {"main"}},
      {"a main script", R"({"player": {"main": {"name": "game.py"}}})", "tavlo.layout.Game", "320 \u00D7 180",
       "game.py", {"main"}},
      {"a main module without its ending", R"({"player": {"main": {"name": "main"}}})", "tavlo.layout.Game",
       "320 \u00D7 180", "main", {"main"}},
      {"no settings object", "[1, 2]", "tavlo.layout.Game", "320 \u00D7 180", "main.py", {"main"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto session = open(c.settings);
    ASSERT_NE(session, nullptr);
    // The key takes the project id where there is one, giving tavlo.layout.P, and otherwise the
    // title, giving tavlo.layout.Game.
    EXPECT_EQ(session->layoutKey(), c.layoutKey);
    EXPECT_EQ(session->sceneSize(), c.sceneSize);
    EXPECT_EQ(session->mainScript(), c.mainScript);
    // The tab is "main" even where the main script is game.py, because the initial layout already
    // fills the main pane.
    EXPECT_EQ(mainTabs(*session), c.tabs);
    // The last step of creation loaded the panes.
    EXPECT_FALSE(session->loaded.empty());
    EXPECT_EQ(chromeOf(*session).platformKind, tavlo_host::kDesktopPlatform);
  }
}

TEST_F(HostSessionTest, TheStoredLayoutDecidesWhetherTheMainScriptOpens) {
  // The window root's own layout shows "main" in its main pane: nothing more opens.
  const auto shown = open(R"({"meta": {}, "player": {"main": {"name": "game.py"}}})");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(mainTabs(*shown), std::vector<std::string>{"main"});
  // Its tab closed, the layout stored under the title is one whose main pane is empty.
  shown->perform("pane.close-tab");
  ASSERT_EQ(mainTabs(*shown), std::vector<std::string>{});
  // Action 2 makes the next drain store the layout. These settings have no project id, so it lands
  // under the title's key.
  chromeOf(*shown).queue(2, 0, 0, nullptr, nullptr);
  shown->drain();
  const auto emptyMain = store->text("tavlo.layout.Game");
  ASSERT_TRUE(emptyMain);

  // Another project of that title restores it and opens its main script; another title does not.
  const auto sameTitle = open(R"({"player": {"main": {"name": "game.py"}}})");
  ASSERT_NE(sameTitle, nullptr);
  EXPECT_EQ(mainTabs(*sameTitle), std::vector<std::string>{"game"});
  // With the empty main pane stored for this title too, the tab "main" below can only come from
  // opening the script. Otherwise the window root's own layout would show that tab anyway and
  // prove nothing.
  store->set("tavlo.layout.Other", *emptyMain);
  const auto moduleName = open(R"({"player": {"main": {"name": "main"}}})", "Other");
  ASSERT_NE(moduleName, nullptr);
  EXPECT_EQ(mainTabs(*moduleName), std::vector<std::string>{"main"});
  // The title is again Game, but the id moves the key to tavlo.layout.Q, where nothing is stored,
  // so the emptied layout is not picked up.
  const auto withId = open(R"({"meta": {"projectID": "Q"}, "player": {"main": {"name": "main"}}})");
  ASSERT_NE(withId, nullptr);
  EXPECT_EQ(mainTabs(*withId), std::vector<std::string>{"main"});
  EXPECT_EQ(withId->layoutKey(), "tavlo.layout.Q");

  // Without defaults nothing is read or stored.
  store->flush();
  const std::string stored = read(path("defaults.json"));
  const auto bare = open(R"({"player": {"main": {"name": "game.py"}}})", "Game", false);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(mainTabs(*bare), std::vector<std::string>{"main"});
  // Actions 2 and 3 are the ones that store the layout and the workspaces when there is a store.
  // Here the file must keep the same text after both.
  chromeOf(*bare).queue(2, 0, 0, nullptr, nullptr);
  chromeOf(*bare).queue(3, 0, 0, nullptr, nullptr);
  bare->drain();
  store->flush();
  EXPECT_EQ(read(path("defaults.json")), stored);
}

// Two copies of one project (a copy made in a file manager keeps its id), the
// second without one of the first's scripts: it opens with the first's
// layout, but with a tab only for a file it holds.
TEST_F(HostSessionTest, ARestoredLayoutHasTabsOnlyForFilesTheProjectHolds) {
  // Both archives carry the id P and so share the key tavlo.layout.P; the flag decides only
  // whether ghost.py is packed.
  const auto copy = [this](bool withGhost) {
    tavlo_test::ZipWriter zip;
    zip.add("settings.tavloproj", R"({"meta": {"projectID": "P"}})").add("main.py", "x = 1\n").add("game.py", "y = 2\n");
    if (withGhost) zip.add("ghost.py", "z = 3\n");
    return HostSession::create(zip.finish(), std::nullopt, "Game", store.get(), loop);
  };
  const auto first = copy(true);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(tvu_chrome_open_asset(first->chrome(), "ghost", tavlo_host::kCodePaneKind), 0);
  ASSERT_NE(tvu_chrome_open_asset(first->chrome(), "game", tavlo_host::kCodePaneKind), 0);
  // Opening the two assets changed the layout, and this drain is what stores the three tabs for
  // the second copy to find.
  first->drain();
  ASSERT_EQ(mainTabs(*first), (std::vector<std::string>{"main", "ghost", "game"}));

  const auto second = copy(false);
  ASSERT_NE(second, nullptr);
  // Only the tab without a file is dropped; the others keep their order.
  EXPECT_EQ(mainTabs(*second), (std::vector<std::string>{"main", "game"}));
  // Restoring the layout must not bring the missing file into being either.
  EXPECT_FALSE(second->fileBytes("ghost.py"));
}

TEST_F(HostSessionTest, RefusedBytesMakeNoSession) {
  EXPECT_EQ(HostSession::create(bytes("no archive"), std::nullopt, "Game", store.get(), loop), nullptr);
  EXPECT_EQ(HostSession::create({}, std::nullopt, "Game", store.get(), loop), nullptr);
  // Archive bytes past what the core can be handed are refused before any is read.
  constexpr std::size_t kFourGiB = std::size_t{1} << 32;
  // PROT_NONE makes a read of even one byte crash the test, so a plain null result shows that the
  // size was checked first. 2^32 is one more than a 32-bit length can hold, and MAP_NORESERVE
  // keeps the mapping from claiming that much memory.
  void* unreadable = mmap(nullptr, kFourGiB, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(unreadable, MAP_FAILED);
  EXPECT_EQ(HostSession::create(std::span(static_cast<const std::uint8_t*>(unreadable), kFourGiB), std::nullopt,
                                "Game", store.get(), loop),
            nullptr);
  munmap(unreadable, kFourGiB);
}

TEST_F(HostSessionTest, TheTitleSaysWhereTheProjectLives) {
  const auto session = open("{}");
  ASSERT_NE(session, nullptr);
  EXPECT_STREQ(chromeOf(*session).secondTitle, "Not saved");
  EXPECT_EQ(chromeOf(*session).projectKind, 0u);
  // Nothing is written at this path: the title follows from the url alone. Setting the field does
  // not refresh the chrome, so updateTitle() has to follow.
  session->url = path("Games/Game.tavlo");
  session->updateTitle();
  EXPECT_STREQ(chromeOf(*session).secondTitle, "");
  EXPECT_EQ(chromeOf(*session).projectKind, 1u);
  EXPECT_TRUE(std::string(chromeOf(*session).place).starts_with("Game.tavlo \u00B7 "));

  file("Games/Folder Game/settings.tavloproj", "{}");
  // Once folder is set it decides the kind, although the url is set as well: the project goes from
  // kind 1, a file, to kind 2, a folder.
  session->folder = tavlo_host::HostFolderProject::open(path("Games/Folder Game"), path("data"));
  ASSERT_NE(session->folder, nullptr);
  session->url = path("Games/Folder Game");
  session->updateTitle();
  EXPECT_STREQ(chromeOf(*session).secondTitle, "Folder");
  EXPECT_EQ(chromeOf(*session).projectKind, 2u);
  EXPECT_TRUE(std::string(chromeOf(*session).place).starts_with("Folder \u00B7 "));
  EXPECT_TRUE(std::string(chromeOf(*session).place).ends_with(" \u203A Folder Game"));
}

TEST_F(HostSessionTest, EditsAreNotedOnceAndEveryChangeMovesTheAutosave) {
  const auto session = open("{}");
  ASSERT_NE(session, nullptr);
  // Records each call of onEdited, so that a second report for the same unsaved state would show
  // up as a second element.
  std::vector<bool> told;
  session->onEdited = [&told](bool edited) { told.push_back(edited); };
  session->setFile("a.txt", bytes("a"));
  session->setFile("b.txt", bytes("b"));
  EXPECT_EQ(told, std::vector<bool>{true});
  EXPECT_EQ(session->fileBytes("b.txt"), bytes("b"));
  // Both setFile calls count here, giving 2, although onEdited ran only for the first.
  EXPECT_EQ(tvu_autosave_begin(session->autosave()), 2u);

  const auto archive = session->archive();
  ASSERT_TRUE(archive);
  EXPECT_TRUE(archive->size() > 0);
}

TEST_F(HostSessionTest, AGameThatCannotBePackedGivesNoArchive) {
  const auto session = open("{}");
  ASSERT_NE(session, nullptr);
  // No ZIP entry can carry a name this long, so the game packs to nothing.
  session->setFile(std::string(70000, 'n'), bytes("x"));
  // A ZIP entry keeps its name's length in 16 bits, at most 65535, and 70000 is past that. The
  // empty pack has to come out as no value, so that a caller cannot mistake it for an archive of
  // zero bytes.
  EXPECT_EQ(session->archive(), std::nullopt);
  // Starts at 1 so that the 0 checked below must have been written by the call.
  std::uint32_t length = 1;
  tvu_game_archive(session->game(), &length);
  EXPECT_EQ(length, 0u);
}

TEST_F(HostSessionTest, PanesAreAnsweredAsStored) {
  const auto session = open("{}");
  ASSERT_NE(session, nullptr);
  // Creation read the panes: the main pane has the focus.
  EXPECT_TRUE(session->focusedPane());
  const auto& panes = session->readPanes();
  ASSERT_FALSE(panes.empty());
  // Emptying the stored list is enough to lose the focus: focusedPane() answers from that list and
  // does not ask the window root again.
  session->panes.clear();
  EXPECT_FALSE(session->focusedPane());
  HostSession::Pane font;
  font.info.view_kind = 9;
  EXPECT_FALSE(HostSession::isPixel(font));
  font.info.view_kind = 8;
  EXPECT_TRUE(HostSession::isPixel(font));
}

// Opens a session with the project id P and logs the commands it hands on as command@pane:text,
// for example "run.open-game-window@3:big", with "none" where there is no pane. arm() before a
// drain and reconciled() after it tell which reconcile pass ran.
class HostSessionDrain : public HostSessionTest {
 protected:
  void SetUp() override {
    HostSessionTest::SetUp();
    session = open(R"({"meta": {"projectID": "P"}})");
    // A fatal failure during SetUp keeps the test body from running, so the tests can use session
    // without checking it again.
    ASSERT_NE(session, nullptr);
    session->onCommand = [this](const std::string& command, const std::optional<HostSession::Pane>& pane) {
      commands.push_back(command + "@" + (pane ? std::to_string(pane->id()) : "none") + ":" + session->commandText);
    };
  }
  void queue(std::uint32_t kind, std::int32_t pane = 0, std::int32_t value = 0, const char* name = nullptr,
             const char* text = nullptr) {
    chromeOf(*session).queue(kind, pane, value, name, text);
  }
  // Sets up two marks a reconcile pass leaves: any pass forgets the renderer
  // of a view that is not shown; only a checking pass reloads a code view
  // whose text left the file's.
  void arm() {
    // The address of this member belongs to no shown pane, so its entry lasts until a reconcile
    // pass clears it away.
    session->renderers[&departed] = nullptr;
    for (const auto& shown : session->readPanes()) {
      if (shown.isCode()) code = shown.view;
    }
    ASSERT_NE(code, nullptr);
    // The paste goes into the view only and the file keeps its old text, which is the difference a
    // checking pass repairs.
    tvu_view_paste(code, "#", 1);
    typedText = codeText();
  }
  // The pass the last drain ran: "none", "false" or "true".
  std::string reconciled() {
    // The renderer mark is looked at first because both kinds of pass clear it. Only then does the
    // text tell them apart: still as typed means "false", put back to the file's means "true".
    if (session->renderers.contains(&departed)) return "none";
    session->renderers.erase(&departed);
    return codeText() == typedText ? "false" : "true";
  }
  std::string codeText() {
    // The first call has no buffer and only answers the length; the second fills a string of that
    // size.
    std::string text(tvu_view_text(code, nullptr, 0), '\0');
    tvu_view_text(code, text.data(), static_cast<std::uint32_t>(text.size()));
    return text;
  }
  static HostSession::Pane pane(std::uint32_t id, bool focused) {
    HostSession::Pane made;
    made.info.id = id;
    made.info.focused = focused ? 1 : 0;
    return made;
  }

  std::shared_ptr<HostSession> session;
  std::vector<std::string> commands;
  TVUViewHandle departed{};
  TVUViewHandle* code = nullptr;
  std::string typedText;
};

TEST_F(HostSessionDrain, CommandsLeaveTheWindowWithTheirPane) {
  arm();
  // The list is set by hand, so the ids 3 and 5 exist only here and the commands are matched
  // against the stored panes.
  session->panes = {pane(3, false), pane(5, true)};
  // This command and the screenshot are missing from the expected list: the session deals with
  // them itself and does not pass them to onCommand.
  queue(1, 3, 0, "run.run");
  queue(1, 3, 0, "preview.screenshot");
  queue(1, 3, 0, "run.open-game-window", "big");
  // No pane 9 is stored, so the command goes to the focused pane 5. After the list is cut down to
  // the unfocused pane 3, the same command arrives with no pane at all.
  queue(1, 9, 0, "view.full-screen");
  session->drain();
  session->panes = {pane(3, false)};
  queue(1, 9, 0, "view.full-screen");
  session->drain();
  EXPECT_EQ(commands, (std::vector<std::string>{"run.open-game-window@3:big", "view.full-screen@5:",
                                                "view.full-screen@none:"}));
  // The text is there only while its command is handled; the log shows "big" during the call, and
  // nothing is left after the drain.
  EXPECT_EQ(session->commandText, "");
  EXPECT_EQ(reconciled(), "none");
}

TEST_F(HostSessionDrain, LayoutsAreStoredEachTimeAndReconciledOnce) {
  // A command after each action sees whether the layout was stored since the
  // last one, and takes it away again.
  std::vector<bool> storedSince;
  session->onCommand = [this, &storedSince](const std::string&, const std::optional<HostSession::Pane>&) {
    storedSince.push_back(store->text("tavlo.layout.P").has_value());
    store->remove("tavlo.layout.P");
  };
  // Clears what creation may have stored, so that the first element reflects the first action
  // alone.
  store->remove("tavlo.layout.P");
  arm();
  // A probing command follows each action. The 4 stores nothing and gives false, while each 2
  // stores at once, even the two in a row, instead of being merged into one write at the end.
  for (const std::uint32_t kind : {2u, 4u, 2u, 2u}) {
    queue(kind);
    queue(1, 0, 0, "view.look");
  }
  session->drain();
  EXPECT_EQ(storedSince, (std::vector<bool>{true, false, true, true}));
  // The batch leaves a checking pass behind. The marks tell which kind ran, not how often.
  EXPECT_EQ(reconciled(), "true");
  arm();
  queue(3);
  session->drain();
  EXPECT_TRUE(store->text(HostSession::kWorkspacesKey));
  // Action 3 stores the workspaces and leaves the panes alone, so both marks stay and the next
  // action can be judged without arming again.
  EXPECT_EQ(reconciled(), "none");
  queue(5);
  session->drain();
  EXPECT_EQ(reconciled(), "false");
}

TEST_F(HostSessionDrain, HintsLinksAndWindowControls) {
  int hintsDone = 0;
  int updates = 0;
  std::vector<std::string> links;
  std::vector<std::uint32_t> windowActions;
  session->onHintDone = [&hintsDone] { ++hintsDone; };
  session->onUpdateTavlo = [&, this] {
    EXPECT_TRUE(session->newerSeen());
    ++updates;
  };
  session->onOpenURL = [&links](const std::string& link) { links.push_back(link); };
  session->onWindowAction = [&windowActions](std::uint32_t kind) { windowActions.push_back(kind); };
  // The value of action 10 decides what happens: 4 changes nothing checked here, 2 marks the newer
  // version as seen without finishing the hint, and 1 and 3 each finish it, which makes the total
  // of 2 below.
  queue(10, 0, 4);
  session->drain();
  EXPECT_EQ(hintsDone, 0);
  EXPECT_FALSE(session->newerSeen());
  queue(10, 0, 2);
  session->drain();
  EXPECT_TRUE(session->newerSeen());
  EXPECT_EQ(hintsDone, 0);
  queue(10, 0, 1);
  queue(10, 0, 3);
  queue(12);
  queue(13, 0, 0, nullptr, "http://x/y");
  // This text fails isAbsoluteLink and is dropped before it reaches onOpenURL.
  queue(13, 0, 0, nullptr, "not a link");
  // The minimise control the window root draws on this platform queues its action.
  tvu_chrome_set_size(session->chrome(), 1280, 800);
  chromeOf(*session).ensureLayout();
  ASSERT_TRUE(tvu_chrome_access_do(session->chrome(), tvu::targetId("window.minimize"), tvu::kActionPress));
  queue(8);
  queue(9);
  session->drain();
  EXPECT_EQ(hintsDone, 2);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(links, std::vector<std::string>{"http://x/y"});
  // The 6 comes from the pressed minimise control and the 8 from the queue; the 9 is not handed
  // on.
  EXPECT_EQ(windowActions, (std::vector<std::uint32_t>{6, 8}));
  // The stored list names the project by its id, P, and holds it once.
  EXPECT_EQ(*store->texts(HostSession::kNewerSeenKey), std::vector<std::string>{"P"});
}

TEST_F(HostSessionDrain, ADrainTakesAtMost256AndNestedDrainsRepeatNothing) {
  // 300 is past the limit of one drain, so 256 commands come first and the other 44 wait for the
  // next call.
  for (int i = 0; i < 300; ++i) queue(1, 0, 0, "view.x");
  session->drain();
  EXPECT_EQ(commands.size(), 256u);
  session->drain();
  EXPECT_EQ(commands.size(), 300u);

  commands.clear();
  session->onCommand = [this](const std::string& command, const std::optional<HostSession::Pane>&) {
    commands.push_back(command);
    // The inner drain starts while view.b and view.c are still waiting. Each must be handed on
    // exactly once and in order, whichever of the two drains takes it.
    if (command == "view.a") session->drain();
  };
  queue(1, 0, 0, "view.a");
  queue(1, 0, 0, "view.b");
  queue(1, 0, 0, "view.c");
  session->drain();
  EXPECT_EQ(commands, (std::vector<std::string>{"view.a", "view.b", "view.c"}));
}

TEST_F(HostSessionDrain, ChangedFilesNoteAnEditOnceAndHandOnTheDeleted) {
  std::vector<bool> told;
  std::vector<std::string> deleted;
  session->onEdited = [&told](bool edited) { told.push_back(edited); };
  session->onDeleted = [&deleted](const std::vector<HostSession::DeletedFile>& files) {
    for (const auto& file : files) deleted.push_back(file.name + "=" + std::string(file.data.begin(), file.data.end()));
  };
  arm();
  // The window root reports the deletion itself.
  ASSERT_NE(tvu_files_delete(session->game(), "game.py"), 0);
  session->drain();
  EXPECT_EQ(reconciled(), "false");
  // The deleted file is handed on with the bytes it had, although the game no longer holds it.
  EXPECT_EQ(deleted, std::vector<std::string>{"game.py=y = 2\n"});
  arm();
  // Action 11 reports changed files with none deleted. It still runs a pass and moves the autosave
  // to 2, but it neither repeats the edit notice nor hands on game.py again.
  queue(11);
  session->drain();
  EXPECT_EQ(reconciled(), "false");
  EXPECT_EQ(told, std::vector<bool>{true});
  EXPECT_EQ(deleted.size(), 1u);
  EXPECT_EQ(tvu_autosave_begin(session->autosave()), 2u);
}

TEST(AbsoluteLink, SchemeColonAndNoSpaces) {
  // A scheme starts with a letter and may go on with digits, plus, minus and dot, as in
  // x-tavlo+1.2. Hence 1http fails on its first character and :x for having no scheme. A tab is
  // refused like a space.
  const struct {
    const char* text;
    bool link;
  } cases[] = {{"http://x/y", true},   {"mailto:a@b.example", true}, {"x-tavlo+1.2:go", true},
               {"not a link", false},  {"1http://x", false},         {":x", false},
               {"http://x/a b", false}, {"http://x/\t", false},      {"nocolon", false}};
  for (const auto& c : cases) EXPECT_EQ(tavlo_host::isAbsoluteLink(c.text), c.link) << c.text;
}

// A capture device that says when it stops.
class LoggingDevice : public tavlo_host::HostCaptureDevice {
 public:
  explicit LoggingDevice(std::vector<std::string>& log) : log_(log) {}
  // Does nothing and calls neither callback, so the test needs no microphone and the recording
  // stays under way until it is stopped.
  void start(Deliver, Opened) override {}
  void stop() override { log_.push_back("device stopped"); }

 private:
  // Only a reference, so the log has to outlive the device; the test declares it outside the
  // session's block.
  std::vector<std::string>& log_;
};

TEST_F(HostSessionTest, ReleaseStopsTheRecorderFirstAndDestroysTheGameLast) {
  std::vector<std::string> log;
  // The observer is shared by the whole process and refers to the local log, so it is set back to
  // null before the test ends.
  tavlo_host::HostGame::teardownObserver() = [&log](const char* step) { log.emplace_back(step); };
  {
    auto session = open("{}");
    ASSERT_NE(session, nullptr);
    session->readPanes();
    for (const char* name : {"sfx.soundbank", "music.soundbank"}) {
      session->banks[name] = {tvu_sound_bank_create(), 0};
    }
    // A made-up address that serves as a key, tied through loaded to one of the two banks. Finding
    // the sfx bank shows that the lookup goes by the pane's file name.
    auto* view = reinterpret_cast<TVUViewHandle*>(0x40);
    session->loaded[view] = {view, "sfx.soundbank", "", 0, {}};
    EXPECT_EQ(session->soundBank(view), session->banks["sfx.soundbank"].bank);
    // Set before the recording starts, so that the session makes this device and not a real one.
    session->media.makeCaptureDevice = [&log] { return std::make_shared<LoggingDevice>(log); };
    session->answerRecord(view, "start");
    EXPECT_TRUE(session->previewWork());
  }
  tavlo_host::HostGame::teardownObserver() = nullptr;
  // The session has left its block by now. A recorder that outlived the sound or the game would
  // put "device stopped" later in this list.
  EXPECT_EQ(log, (std::vector<std::string>{"device stopped", "sound stopped", "game destroyed"}));
}

}  // namespace
