// The home flows over a person's temporary XDG folders and a manual loop,
// with the project windows, panels and bell recorded: the first launch,
// duplicates with new identities, renames that never move a project away or
// over another, discarding, deleting into the Trash, converting (with the
// second place a panel offers), the commands the home window takes from
// project windows, and saving a never-saved project into the projects folder.
#include "shells/linux/app/home/home_flows.h"
#include "test-support/test_paths.h"

#include <gtest/gtest.h>

#include "editor/capi/view_handle.h"
#include "editor/home/guide/guide_view.h"
#include "editor/project/atomic_write.h"
#include "shells/linux/app/home/home_panels.h"
#include "shells/linux/app/home/home_projects_list.h"
#include "shells/linux/app/home/tests/home_scratch.h"
#include "shells/linux/host/folder_project.h"
#include "shells/linux/host/host_home.h"
#include "shells/linux/host/resources/host_resources.h"
#include "shells/linux/host/unsaved_places.h"

namespace {

using tavlo_app::HomeAction;
using tavlo_host::HostSession;

// Drives the home window's actions from end to end without a real window: a test sends an action
// through run(), and then checks the files on disk, the recorded windows, panels and beeps, and
// the home view's model. The callbacks in services_ and projects_ stand in for the program. They
// are set before the actions and flows are built, yet some tests replace one afterwards and expect
// the new one to be called. A session must be in sessions_ to count as an open window. Timers and
// panel answers wait until the test runs loop_ or calls the stored answer.
class HomeFlowsTest : public tavlo_app_test::HomeScratch {
 protected:
  // The callbacks are filled in first, then the actions are built over the view and places, and
  // the flows over the actions.
  void SetUp() override {
    HomeScratch::SetUp();
    // A fatal failure in the base only returns from the base's SetUp, so without this check the
    // lines below would go on with a view that was never made.
    if (HasFatalFailure()) return;
    // The resource roots are set through static calls and so outlast the test; they are kept here
    // for TearDown to put back.
    savedRoots_ = tavlo_host::HostResources::roots();
    tavlo_host::HostResources::setRoots({TAVLO_SHARE_DIR, "", ""});
    services_.beep = [this] { ++beeps_; };
    // Answered later by the test, as the program's panels answer from the main loop.
    services_.savePanel = [this](const tavlo_app::HomePanelRequest& request, tavlo_app::HomePanelAnswer answer) {
      panels_.push_back(request);
      panelAnswers_.push_back(std::move(answer));
    };
    // Returning true says the window was opened. The shared pointer kept here is what holds the
    // session alive afterwards.
    projects_.addWindow = [this](std::shared_ptr<HostSession> session) {
      sessions_.push_back(std::move(session));
      return true;
    };
    // The lambda returns a copy of the list, so a caller can walk it while discard below removes
    // entries from sessions_.
    projects_.sessions = [this] { return sessions_; };
    // Sessions are matched by address, not by title or place. Only the list's reference goes, so a
    // test that holds its own pointer can still read the session afterwards.
    projects_.discard = [this](HostSession& session) {
      std::erase_if(sessions_, [&session](const auto& open) { return open.get() == &session; });
    };
    actions_ = std::make_unique<tavlo_app::HomeActions>(view_, *places_, defaults(), services_);
    flows_ = std::make_unique<tavlo_app::HomeFlows>(*actions_, projects_, services_, loop_, path("data"));
  }
  // Takes things down in the reverse of the order they were built: the flows were made from the
  // actions, and the actions from the view and places that the base destroys last.
  void TearDown() override {
    flows_.reset();
    actions_.reset();
    sessions_.clear();
    tavlo_host::HostResources::setRoots(savedRoots_);
    HomeScratch::TearDown();
  }

  // Puts the arguments in the order HomeAction wants, with value second. In these tests kind 1
  // opens, 2 makes a new project, 4 locates, 5 renames, 6 duplicates, 7 deletes, 11 discards and
  // 14 converts. For most of them name is a file path or an "unsaved:" reference, and text is the
  // new name.
  void run(std::uint32_t kind, const std::string& name, const std::string& text = "", std::uint32_t value = 0) {
    actions_->run(HomeAction{kind, value, name, text});
  }
  // Opens a file as a project window would and lists it as open. The title is "Game" whatever the
  // file is called, so a test that later sees another title knows the flow changed it. Callers
  // must check for null.
  std::shared_ptr<HostSession> openArchive(const std::string& file) {
    const std::string bytes = read(file);
    auto session = HostSession::create(tavlo_host::Bytes(bytes.begin(), bytes.end()), file, "Game", &defaults(), loop_);
    if (session != nullptr) sessions_.push_back(session);
    return session;
  }
  // Makes an open project with no place on disk. It writes nothing to the unsaved store; a test
  // that needs the stored copy also calls writeUnsaved with this session's projectId().
  std::shared_ptr<HostSession> unsavedSession(const std::string& name) {
    auto session = HostSession::create(archive(name), std::nullopt, name, &defaults(), loop_);
    if (session != nullptr) sessions_.push_back(session);
    return session;
  }
  // Unpacks the archive and reads meta.projectID from its settings. An archive that cannot be
  // read, one without settings, and settings without that ID all give an empty string, so a test
  // must check for empty before it compares two IDs.
  static std::string projectIdIn(const tavlo_host::Bytes& archive) {
    const auto content = tavlo_host::HostProjectFolder::contentOfArchive(archive);
    if (!content.has_value() || content->files.count("settings.tavloproj") == 0) return {};
    const auto& settings = content->files.at("settings.tavloproj");
    tvu::sound::Json parsed;
    tvu::sound::parseJson(reinterpret_cast<const char*>(settings.data()), settings.size(), parsed);
    const tvu::sound::Json* meta = parsed.get("meta");
    return meta != nullptr ? meta->str("projectID", "") : "";
  }
  static std::string projectIdOf(const std::string& file) {
    const std::string bytes = read(file);
    return projectIdIn(tavlo_host::Bytes(bytes.begin(), bytes.end()));
  }

  // The roots as they were before this test, put back in TearDown.
  tavlo_host::ResourceRoots savedRoots_;
  tavlo_app::HomeServices services_;
  tavlo_app::HomeProjects projects_;
  // The open project windows as the flows see them. Each entry shares ownership with whatever
  // pointer the test keeps.
  std::vector<std::shared_ptr<HostSession>> sessions_;
  std::unique_ptr<tavlo_app::HomeActions> actions_;
  std::unique_ptr<tavlo_app::HomeFlows> flows_;
  int beeps_ = 0;
  // Filled in step with panelAnswers_: the request at an index is finished by calling the answer
  // at the same index.
  std::vector<tavlo_app::HomePanelRequest> panels_;
  std::vector<tavlo_app::HomePanelAnswer> panelAnswers_;
};

// The second firstRun() must be refused by the flag the first one stored in the defaults, not by
// the number of open windows.
TEST_F(HomeFlowsTest, TheFirstLaunchOpensANewGameOnce) {
  ASSERT_TRUE(flows_->firstRun());
  ASSERT_EQ(sessions_.size(), 1u);
  EXPECT_EQ(sessions_[0]->title, "My Game");
  EXPECT_FALSE(sessions_[0]->url.has_value()) << "a project without a place";
  // Made as the New Project sheet makes it: with the pictures its code names.
  for (const char* file : {"hero.png", "hero.meta.json"}) {
    uint32_t length = 0;
    EXPECT_NE(tvu_game_file(sessions_[0]->game(), file, &length), nullptr) << file;
  }
  EXPECT_EQ(defaults().boolean(tavlo_app::kFirstRunDoneKey), true);
  EXPECT_FALSE(flows_->firstRun()) << "only the very first launch";
  EXPECT_EQ(sessions_.size(), 1u);
}

TEST_F(HomeFlowsTest, ANewProjectFromTheCatalogueOpensUnsavedUnderItsName) {
  run(2, "StarterBlank", R"({"name":"Rocket"})", 0);
  ASSERT_EQ(sessions_.size(), 1u);
  EXPECT_EQ(sessions_[0]->title, "Rocket");
  // A starter that does not exist beeps and opens nothing, so the session count stays at one.
  run(2, "NoSuchStarter", "", 1);
  EXPECT_EQ(sessions_.size(), 1u);
  EXPECT_EQ(beeps_, 1);
}

// The window's panes, as the host reads them: the guide's view, or null.
TVUViewHandle* guideOf(HostSession& session) {
  // The panes are read afresh on each call, because layOut changes them between calls and an older
  // list could name a view that is gone.
  session.readPanes();
  for (const auto& pane : session.panes) {
    if (pane.info.view_kind == TVU_VIEW_GUIDE) return pane.view;
  }
  return nullptr;
}

// The window laid out as the code alone, or the code with the guide beside it.
void layOut(HostSession& session, bool guide) {
  // The pane's id of 1 is the one the layout below names as focused, so the two must be changed
  // together.
  const std::string code = R"({"id":1,"pane":"code","main":true,"tab":0,"tabs":["main"]})";
  // With the guide the root is a side-by-side split that gives the code a ratio of 0.7; without it
  // the code pane is the root itself.
  const std::string root =
      guide ? R"({"split":"h","ratio":0.7,"a":)" + code + R"(,"b":{"id":2,"pane":"guide"}})" : code;
  const std::string layout = R"({"version":1,"focused":1,"maximized":0,"root":)" + root + "}";
  // Zero means the layout was not taken. The assertion only leaves this helper, which is why
  // callers wrap it in ASSERT_NO_FATAL_FAILURE.
  ASSERT_NE(tvu_chrome_set_layout(session.chrome(), layout.data(), static_cast<std::uint32_t>(layout.size())), 0);
  // Brings the session's panes in line with the layout just set, so that guideOf finds or misses
  // the guide accordingly.
  session.reconcile(true);
}

// Frames of the window and its guide, as the program builds them.
void frames(HostSession& session, double* now, int count) {
  // The time is the caller's and carries on from call to call: two calls of two frames reach 4/30
  // of a second, and the clock never steps back.
  for (int i = 0; i < count; ++i) {
    *now += 1.0 / 30;
    // The game ticks before the window and the guide are built, so each frame shows the state of
    // its own tick.
    tvu_game_tick(session.game(), *now);
    tvu_chrome_frame(session.chrome(), *now);
    // The guide is looked up for each frame and may be missing, as it is while the code is laid
    // out alone.
    if (TVUViewHandle* guide = guideOf(session)) tvu_view_frame(guide, *now);
  }
}

// Checks that a step done while no guide was open still counts, and that the progress is carried
// in the project's archive rather than in the view.
TEST_F(HomeFlowsTest, AStartersGuideOpensWithItAndRemembersStepsDoneBeforeIt) {
  // The request has the same form as the text of the new-project action, so it is passed to run()
  // as it is.
  const auto request = tavlo_host::HostHome::starterRequest("StarterRunner", "pixel", "Runner");
  ASSERT_TRUE(request.has_value());
  run(2, "StarterRunner", *request, 0);
  ASSERT_EQ(sessions_.size(), 1u);
  std::shared_ptr<HostSession> session = sessions_[0];
  // The window has no real surface here, so its size is given by hand before panes are looked up
  // or frames built.
  tvu_chrome_set_size(session->chrome(), 1280, 800);
  ASSERT_NE(guideOf(*session), nullptr) << "the new project opens with its guide";

  // The person closes the guide, runs the game (step 1), then opens the guide again.
  double now = 0;
  // The guide has to be gone before the game runs; otherwise the step could be counted by an open
  // guide and the test would prove nothing.
  ASSERT_NO_FATAL_FAILURE(layOut(*session, false));
  tvu_game_run(session->game());
  frames(*session, &now, 2);
  ASSERT_NO_FATAL_FAILURE(layOut(*session, true));
  frames(*session, &now, 2);
  // The cast is good because guideOf only returns views whose kind is the guide.
  auto* guide = static_cast<tvu::GuideView*>(tvu::viewOf(guideOf(*session)));
  ASSERT_EQ(guide->title, "Runner");
  // Of four steps only the first is done, so the current one is the second, at index 1.
  EXPECT_EQ(guide->doneSteps, (std::vector<bool>{true, false, false, false})) << "the run before it counts";
  EXPECT_EQ(guide->current, 1u);

  // Quit and open the project again: the guide is where it was left.
  session->syncAllEdits();
  std::uint32_t length = 0;
  const std::uint8_t* bytes = tvu_game_archive(session->game(), &length);
  ASSERT_NE(bytes, nullptr);
  // The bytes are copied because the pointer comes from the game, and the session that owns the
  // game is dropped next.
  const tavlo_host::Bytes archive(bytes, bytes + length);
  // Both the list and the local pointer hold the session, so both must let go for it to be closed
  // before the archive is opened again.
  sessions_.clear();
  session.reset();
  session = HostSession::create(archive, std::nullopt, "Runner", &defaults(), loop_);
  ASSERT_NE(session, nullptr);
  tvu_chrome_set_size(session->chrome(), 1280, 800);
  ASSERT_NO_FATAL_FAILURE(layOut(*session, true));
  frames(*session, &now, 2);
  // The earlier pointer belonged to the closed session's view, so the guide is looked up again.
  guide = static_cast<tvu::GuideView*>(tvu::viewOf(guideOf(*session)));
  ASSERT_EQ(guide->title, "Runner");
  EXPECT_EQ(guide->doneSteps, (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(guide->current, 1u);
}

// Covers the three kinds of source: a saved archive, an unsaved project and a folder project.
TEST_F(HomeFlowsTest, DuplicatesTakeTheNextFreeNameAndANewIdentity) {
  const std::string folder = projectsFolder();
  writeArchive(folder + "/Space Game.tavlo", "Space Game");
  writeArchive(folder + "/Space Game copy.tavlo", "Other");
  const std::string original = projectIdOf(folder + "/Space Game.tavlo");
  // The name asked for is taken by the second file, so the copy becomes "Space Game copy 2". The
  // other project's file is not a reason to fail or to overwrite.
  run(6, folder + "/Space Game.tavlo", "Space Game copy");
  ASSERT_TRUE(exists(folder + "/Space Game copy 2.tavlo"));
  const std::string copy = projectIdOf(folder + "/Space Game copy 2.tavlo");
  // The settings that archive() writes hold a name and no meta object, so an ID found in the copy
  // was put there by the duplicate.
  EXPECT_FALSE(copy.empty());
  EXPECT_NE(copy, original);

  writeUnsaved("U1", "Draft");
  run(6, "unsaved:U1", "Draft copy");
  EXPECT_TRUE(exists(folder + "/Draft copy.tavlo")) << "a saved file, not a second unsaved project";
  // Still the one entry for U1: the copy went to the projects folder and the source stayed where
  // it was.
  EXPECT_EQ(places_->unsaved().entries().size(), 1u);

  std::filesystem::create_directories(folder + "/Garden");
  put(folder + "/Garden/settings.tavloproj", R"({"name":"Garden"})");
  run(6, folder + "/Garden", "Garden copy");
  EXPECT_TRUE(exists(folder + "/Garden copy/settings.tavloproj"));
  EXPECT_TRUE(sessions_.empty()) << "a copy is not opened";
}

// A rename has to move the file or folder and also whatever open window shows it, or the next save
// would go to the old place.
TEST_F(HomeFlowsTest, RenamesMoveOnlyBesideAndNeverOverAnotherProject) {
  const std::string folder = projectsFolder();
  std::filesystem::create_directories(folder + "/Garden");
  put(folder + "/Garden/settings.tavloproj", R"({"name":"Garden"})");
  auto gardenSession = HostSession::open(folder + "/Garden", &defaults(), loop_, true, path("data"));
  ASSERT_NE(gardenSession, nullptr);
  // HostSession::open does not list the session, unlike openArchive, so it is added by hand for
  // the rename to find it.
  sessions_.push_back(gardenSession);
  writeArchive(folder + "/A.tavlo", "A");
  auto archiveSession = openArchive(folder + "/A.tavlo");
  ASSERT_NE(archiveSession, nullptr);
  writeArchive(folder + "/B.tavlo", "B");
  // Kept to show later that a rename towards B.tavlo left its content alone, not just that a file
  // of that name exists.
  const std::string bBefore = read(folder + "/B.tavlo");

  run(5, folder + "/Garden", "Orchard");
  EXPECT_TRUE(exists(folder + "/Orchard/settings.tavloproj"));
  ASSERT_NE(gardenSession->folder, nullptr);
  EXPECT_EQ(gardenSession->url, folder + "/Orchard");
  // The window's url and its folder object each hold the place, so both must follow the move.
  EXPECT_EQ(gardenSession->folder->url(), folder + "/Orchard");
  // A watch left on the old path would miss edits from outside, so it must be running again after
  // the move.
  EXPECT_TRUE(gardenSession->folder->isWatching());

  run(5, folder + "/A.tavlo", "C");
  EXPECT_TRUE(exists(folder + "/C.tavlo"));
  EXPECT_EQ(archiveSession->url, folder + "/C.tavlo") << "an archive's window follows its file";
  // The session was opened with the title "Game", so "C" can only come from the rename.
  EXPECT_EQ(archiveSession->title, "C");

  // B.tavlo exists, so this rename is refused and both files stay as they were.
  run(5, folder + "/C.tavlo", "B");
  EXPECT_TRUE(exists(folder + "/C.tavlo"));
  EXPECT_EQ(read(folder + "/B.tavlo"), bBefore);

  // Counted after the refused rename above, so only the five names below are measured.
  const int before = beeps_;
  // A separator inside, a climb out of the folder, a leading dot, nothing at all, and the parent
  // folder itself: each is refused with one beep.
  for (const char* refused : {"a/b", "../x", ".hidden", "", ".."}) run(5, folder + "/C.tavlo", refused);
  EXPECT_EQ(beeps_, before + 5);
  EXPECT_TRUE(exists(folder + "/C.tavlo"));
  EXPECT_FALSE(exists(path("x.tavlo")));
}

// A version kept because its file could not be written is listed with the
// unsaved projects, under its file's name, and opens at that file.
TEST_F(HomeFlowsTest, AVersionKeptForItsFileIsListedAndOpensThere) {
  const std::string place = path("home/Game.tavlo");
  ASSERT_TRUE(places_->unsaved().keep(archive("Game"), place, "Game", "", false));
  // The ID is worked out from the file's path alone, so the test can build the reference without
  // asking the store what it wrote.
  const std::string reference = "unsaved:" + tavlo_host::UnsavedPlaces::recoveryId(place);
  // The version was put straight into the store, past the actions, so the list is refreshed by
  // hand.
  tavlo_app::reloadHome(view_, *places_, defaults());
  const auto listed = projects();
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed[0].id, reference);
  EXPECT_EQ(listed[0].caption, "Game.tavlo");

  std::vector<std::string> opened;
  // Set after the flows were built. Opening must go through this callback with the file's path and
  // not through addWindow, which would fill sessions_.
  projects_.openProject = [&opened](const std::string& file) {
    opened.push_back(file);
    return true;
  };
  run(1, reference);
  EXPECT_EQ(opened, std::vector<std::string>{place});
  EXPECT_TRUE(sessions_.empty()) << "opened as a project without a place";
}

TEST_F(HomeFlowsTest, DiscardingAnOpenUnsavedProjectClosesItAndRemovesItsFiles) {
  auto session = unsavedSession("Draft");
  ASSERT_NE(session, nullptr);
  // Stored under the session's own ID, which is how the discard ties the stored files to the open
  // window.
  writeUnsaved(session->projectId(), "Draft");
  // The ID is copied out first, so the checks after the discard do not depend on the session.
  const std::string id = session->projectId();
  ASSERT_TRUE(exists(places_->unsaved().file(id, ".tavlo")));
  run(11, "unsaved:" + id);
  EXPECT_TRUE(sessions_.empty()) << "its window closed";
  EXPECT_FALSE(exists(places_->unsaved().file(id, ".tavlo")));
  // A stored project is two files, the archive and its description; leaving either would leave a
  // trace of the discarded project.
  EXPECT_FALSE(exists(places_->unsaved().file(id, ".json")));
}

// Three cases: a missing file beeps, a file on disk opens though it was never a recent, and an
// unsaved reference that the store does not know beeps again, which makes two.
TEST_F(HomeFlowsTest, OpeningWhatIsNeitherARecentNorOnDiskBeeps) {
  std::vector<std::string> opened;
  projects_.openProject = [&opened](const std::string& file) {
    opened.push_back(file);
    return true;
  };
  run(1, path("nowhere.tavlo"));
  EXPECT_EQ(beeps_, 1);
  writeArchive(path("here.tavlo"), "Here");
  run(1, path("here.tavlo"));
  EXPECT_EQ(opened, std::vector<std::string>{path("here.tavlo")});
  run(1, "unsaved:NONE");
  EXPECT_EQ(beeps_, 2);
}

TEST_F(HomeFlowsTest, DeletingMovesTheProjectToTheTrash) {
  const std::string folder = projectsFolder();
  writeArchive(folder + "/Old.tavlo", "Old");
  // The list is filled first, so that the empty list at the end shows a removal and not a list
  // that was never loaded.
  actions_->reload();
  ASSERT_EQ(projects().size(), 1u);
  run(7, folder + "/Old.tavlo");
  // Runs whatever the delete left waiting on the manual loop, which does nothing by itself.
  loop_.runDue();
  EXPECT_FALSE(exists(folder + "/Old.tavlo"));
  // The Trash is looked for under "data" because that folder was given to the flows as the data
  // home.
  EXPECT_TRUE(exists(path("data/Trash/files/Old.tavlo")));
  // The Trash keeps each item with an info file of the same name plus ".trashinfo"; file managers
  // need it to restore the item.
  EXPECT_NE(read(path("data/Trash/info/Old.tavlo.trashinfo")).find("[Trash Info]"), std::string::npos);
  EXPECT_TRUE(projects().empty());
}

// Only the windows of the archive that went are told: another archive's go on
// as they were, and a folder project's finds its folder gone by itself.
TEST_F(HomeFlowsTest, DeletingAnOpenArchiveTellsItsWindow) {
  const std::string folder = projectsFolder();
  writeArchive(folder + "/Old.tavlo", "Old");
  writeArchive(folder + "/Kept.tavlo", "Kept");
  std::filesystem::create_directories(folder + "/Garden");
  put(folder + "/Garden/settings.tavloproj", R"({"name":"Garden"})");
  auto old = openArchive(folder + "/Old.tavlo");
  auto kept = openArchive(folder + "/Kept.tavlo");
  auto garden = HostSession::open(folder + "/Garden", &defaults(), loop_, false, path("data"));
  ASSERT_NE(old, nullptr);
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(garden, nullptr);
  // openArchive has listed the two archives already; the folder session must be added by hand, or
  // its absence from told would mean nothing.
  sessions_.push_back(garden);
  std::vector<HostSession*> told;
  // Keeps addresses only, to be compared with old.get() below, so the test's own pointers must
  // stay alive until then.
  projects_.archiveDeleted = [&told](HostSession& session) { told.push_back(&session); };
  run(7, folder + "/Old.tavlo");
  run(7, folder + "/Garden");
  EXPECT_FALSE(exists(folder + "/Old.tavlo"));
  EXPECT_FALSE(exists(folder + "/Garden"));
  // One entry in all: Kept is another archive, and Garden was deleted too but is a folder project.
  EXPECT_EQ(told, std::vector<HostSession*>{old.get()});
}

// Before a conversion leaves files behind the person is told which; a cancel
// writes nothing, and going on makes the other form without them.
TEST_F(HomeFlowsTest, ConvertingSaysFirstWhatStaysBehind) {
  const std::string folder = projectsFolder();
  tavlo_test::ZipWriter zip;
  zip.add("settings.tavloproj", R"({"name":"Game"})").add("main.py", "print(1)\n");
  // These two are the ones a folder project cannot take: one lies below the top level, the other
  // begins with a dot.
  zip.add("art/hero.png", "png").add(".credits.json", "{}");
  const tavlo_host::Bytes zipped = zip.finish();
  put(folder + "/Game.tavlo", std::string(zipped.begin(), zipped.end()));
  std::filesystem::create_directories(folder + "/Garden/art");
  put(folder + "/Garden/settings.tavloproj", R"({"name":"Garden"})");
  put(folder + "/Garden/art/tree.png", "png");

  std::vector<std::string> asked;
  // Buttons are answered by their position counted from 1, so with "Convert" first and "Cancel"
  // last, 2 cancels and 1 goes on.
  int answer = 2;
  // The callback holds references to asked and answer, so changing answer later changes the reply
  // without setting the callback again.
  services_.ask = [&asked, &answer](const std::string& message, const std::string& detail,
                                    const std::vector<std::string>& buttons) {
    asked.push_back(message + " | " + detail + " | " + buttons.front() + "/" + buttons.back());
    return answer;
  };
  run(14, folder + "/Game.tavlo");
  run(14, folder + "/Garden");
  // The two directions name things differently: an archive lists each file left behind, such as
  // art/hero.png, while a folder names the whole subfolder, art/.
  const std::vector<std::string> questions = {
      "These files won't come along | .credits.json, art/hero.png\n\nA project folder holds only the files at its "
      "top level whose names don't begin with a dot. “Game.tavlo” stays as it is, with them in it. | Convert to "
      "Folder/Cancel",
      "These files won't come along | art/\n\nA .tavlo file holds only the project's files at the top level of its "
      "folder. “Garden” stays as it is, with them in it. | Convert to .tavlo File/Cancel"};
  EXPECT_EQ(asked, questions);
  EXPECT_FALSE(exists(folder + "/Game")) << "cancelled";
  EXPECT_FALSE(exists(folder + "/Garden.tavlo")) << "cancelled";
  EXPECT_EQ(beeps_, 0) << "a cancel is no failure";

  answer = 1;
  run(14, folder + "/Game.tavlo");
  run(14, folder + "/Garden");
  // Exactly these two names: neither art nor .credits.json may turn up in the new folder.
  EXPECT_EQ(namesIn(folder + "/Game"), (std::vector<std::string>{"main.py", "settings.tavloproj"}));
  const auto packed = tavlo_host::HostProjectFolder::contentOfArchive(bytes(read(folder + "/Garden.tavlo")));
  ASSERT_TRUE(packed.has_value());
  // left holds what the archive has that a folder project would not take. The message reads
  // front() only when the check fails, which is when the list has an entry.
  EXPECT_TRUE(packed->left.empty()) << packed->left.front();
  EXPECT_TRUE(exists(folder + "/Game.tavlo")) << "the source stays";
  EXPECT_TRUE(exists(folder + "/Garden/art/tree.png")) << "the source stays";
}

// Runs a conversion that succeeds beside its source, one that cannot and is cancelled, and one
// that finishes at the place chosen in the panel.
TEST_F(HomeFlowsTest, ConvertingShowsTheNewFolderOrOffersASecondPlace) {
  const std::string folder = projectsFolder();
  writeArchive(folder + "/Game.tavlo", "Game");
  run(14, folder + "/Game.tavlo");
  EXPECT_TRUE(exists(folder + "/Game/settings.tavloproj"));
  EXPECT_TRUE(exists(folder + "/Game.tavlo")) << "the source stays";
  // Kind 2 goes with a new folder; the file made at the end of this test gives 1.
  EXPECT_EQ(home().convertedKind, 2u);
  EXPECT_EQ(home().convertedPath, folder + "/Game");
  EXPECT_TRUE(panels_.empty());

  // A folder where the new file is first written: nothing can be written beside the source.
  std::filesystem::create_directories(path("elsewhere/Blocked"));
  put(path("elsewhere/Blocked/settings.tavloproj"), R"({"name":"Blocked"})");
  // The new file is first written under this name. A folder there makes that write fail, and the
  // file inside keeps the folder from being removed as an empty one.
  std::filesystem::create_directories(path("elsewhere/Blocked.tavlo.saving"));
  put(path("elsewhere/Blocked.tavlo.saving/in the way"), "x");
  ::testing::internal::CaptureStderr();
  // The capture starts before the run and ends after the answer, so a message printed too early
  // would be caught as well.
  run(14, path("elsewhere/Blocked"));
  ASSERT_EQ(panels_.size(), 1u);
  EXPECT_EQ(panels_[0].folder, path("elsewhere"));
  EXPECT_EQ(panels_[0].name, "Blocked.tavlo");
  EXPECT_EQ(beeps_, 0) << "nothing is said while the panel is open";
  // An answer without a path is a cancel. Only now is the conversion reported as failed, with one
  // line and one beep.
  panelAnswers_[0](std::nullopt);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Tavlo shell: convert " + path("elsewhere/Blocked") + " failed\n");
  EXPECT_EQ(beeps_, 1);

  // An empty list means the callback has not been called; an entry without a value would mean it
  // was called for a failure. The two must stay apart for the check that the conversion waits.
  std::vector<std::optional<std::string>> made;
  flows_->convertFromHome(path("elsewhere/Blocked"), [&made](const auto& place) { made.push_back(place); });
  // The blocking folder is still there, so this conversion asks a second panel, and its answer is
  // at index 1.
  ASSERT_EQ(panelAnswers_.size(), 2u);
  EXPECT_TRUE(made.empty()) << "the conversion waits for the panel";
  std::filesystem::create_directories(path("chosen"));
  panelAnswers_[1](path("chosen/Blocked.tavlo"));
  EXPECT_EQ(made, std::vector<std::optional<std::string>>{path("chosen/Blocked.tavlo")});
  EXPECT_TRUE(exists(path("chosen/Blocked.tavlo")));
  EXPECT_EQ(home().convertedKind, 1u);
  EXPECT_EQ(home().convertedPath, path("chosen/Blocked.tavlo"));
  // The converted project becomes the most recent one at the place chosen, not at the place first
  // tried.
  EXPECT_EQ(actions_->places().sharedRecents().recents().front().path, path("chosen/Blocked.tavlo"));
}

// wrappedCommand returns true when it has dealt with a command and false when the window should
// carry it out itself, so both results matter here.
TEST_F(HomeFlowsTest, ProjectWindowsSendTheSaveSheetCommandsHere) {
  std::vector<std::string> sheets;
  flows_->beginSaveAs = [&sheets](HostSession& session, bool forced) {
    sheets.push_back(session.title + (forced ? " folder" : " any"));
  };
  auto unsaved = unsavedSession("Draft");
  ASSERT_NE(unsaved, nullptr);
  writeArchive(path("Saved.tavlo"), "Saved");
  auto saved = openArchive(path("Saved.tavlo"));
  ASSERT_NE(saved, nullptr);
  // Converting a project that has no place means saving it as a folder, so the sheet is opened
  // with that form forced; a plain save leaves the choice open.
  EXPECT_TRUE(flows_->wrappedCommand(*unsaved, "file.convert"));
  EXPECT_TRUE(flows_->wrappedCommand(*unsaved, "file.save"));
  EXPECT_FALSE(flows_->wrappedCommand(*saved, "file.save")) << "the window's own save";
  EXPECT_FALSE(flows_->wrappedCommand(*saved, "file.convert"));
  EXPECT_FALSE(flows_->wrappedCommand(*unsaved, "edit.copy"));
  EXPECT_EQ(sheets, (std::vector<std::string>{"Draft folder", "Draft any"}));
  int shown = 0;
  flows_->showHome = [&shown] { ++shown; };
  EXPECT_TRUE(flows_->wrappedCommand(*saved, "app.home"));
  // This command does two things: it shows the home window, the second of the two counted below,
  // and it opens the setup sheet there.
  EXPECT_TRUE(flows_->wrappedCommand(*saved, "file.new-project"));
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(tvu_home_sheet(view_), 1u) << "the new-project setup sheet is open";
}

TEST_F(HomeFlowsTest, SavingAsAFileTakesTheNextFreeNameAndLeavesTheUnsavedStore) {
  const std::string folder = projectsFolder();
  writeArchive(folder + "/Rocket.tavlo", "One");
  writeArchive(folder + "/Rocket 2.tavlo", "Two");
  auto session = unsavedSession("Rocket");
  ASSERT_NE(session, nullptr);
  // The stored copy must have the session's ID for the save to find it and remove it.
  writeUnsaved(session->projectId(), "Rocket");
  actions_->reload();
  ASSERT_EQ(projects().front().id, "unsaved:" + session->projectId());

  // The last argument chooses the form, false for a file. "Rocket" and "Rocket 2" are taken, so
  // the project lands in "Rocket 3.tavlo".
  const tavlo_app::SaveOutcome outcome = flows_->saveNewProject(*session, "Rocket", false);
  EXPECT_EQ(outcome.failure, "");
  EXPECT_EQ(outcome.place, folder + "/Rocket 3.tavlo");
  EXPECT_EQ(session->url, folder + "/Rocket 3.tavlo");
  EXPECT_EQ(session->title, "Rocket 3") << "named by its file";
  // The form chosen is remembered in the defaults; the folder test below expects true from the
  // same key.
  EXPECT_EQ(defaults().boolean(tavlo_app::kSaveAsFolderKey), false);
  actions_->reload();
  const auto listed = projects();
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed.front().id, folder + "/Rocket 3.tavlo") << "listed first, as a recent";
  // The value 3 is 1 for lying in the projects folder plus 2 for being a recent, as the projects
  // list test shows case by case.
  EXPECT_EQ(listed.front().flags, 3u);
  for (const auto& item : listed) EXPECT_FALSE(item.id.starts_with("unsaved:")) << item.id;
}

TEST_F(HomeFlowsTest, SavingAsAFolderTakesTheNextFreeNameAndIsWatched) {
  const std::string folder = projectsFolder();
  // The name differs only in case and still counts as taken, so the new folder becomes "Rocket 2".
  // On a file system that ignores case the two would otherwise be the same folder.
  std::filesystem::create_directories(folder + "/rocket");
  auto session = unsavedSession("Rocket");
  ASSERT_NE(session, nullptr);
  const tavlo_app::SaveOutcome outcome = flows_->saveNewProject(*session, "Rocket", true);
  EXPECT_EQ(outcome.failure, "");
  EXPECT_EQ(outcome.place, folder + "/Rocket 2");
  EXPECT_TRUE(exists(folder + "/Rocket 2/settings.tavloproj"));
  ASSERT_NE(session->folder, nullptr);
  EXPECT_TRUE(session->folder->isWatching());
  EXPECT_EQ(session->title, "Rocket 2");
  EXPECT_EQ(defaults().boolean(tavlo_app::kSaveAsFolderKey), true);

  // An outside edit of the new folder reaches the session.
  put(folder + "/Rocket 2/main.py", "print('from outside')\n");
  // The file change is reported by the system in its own time, so the check is repeated until it
  // holds or the wait runs out.
  ASSERT_TRUE(tavlo_host_test::waitFor([&] {
    // The manual loop stands still unless it is moved on, so each try gives it a quarter of a
    // second for any timers the watch has set.
    loop_.advance(0.25);
    const auto bytes = session->fileBytes("main.py");
    return bytes.has_value() && std::string(bytes->begin(), bytes->end()) == "print('from outside')\n";
  })) << "the outside edit was not taken in";
}

// The unsaved copy goes only once the new folder is on the disk for good: a
// flush that fails keeps it, and leaves no folder that looks saved.
TEST_F(HomeFlowsTest, SavingAsAFolderKeepsTheUnsavedCopyWhenTheFlushFails) {
  const std::string folder = projectsFolder();
  auto session = unsavedSession("Rocket");
  ASSERT_NE(session, nullptr);
  writeUnsaved(session->projectId(), "Rocket");
  // The path is worked out before the save, so the checks after it look at the same file whatever
  // happens to the session.
  const std::string unsaved = places_->unsaved().file(session->projectId(), ".tavlo");
  ASSERT_TRUE(exists(unsaved));

  // The fault applies to the whole process, so it is turned off right after the save and before
  // any check that could leave the test.
  tvu::files::setWriteFault(tvu::files::WriteFault::FlushFails);
  const tavlo_app::SaveOutcome outcome = flows_->saveNewProject(*session, "Rocket", true);
  // Whatever happened, no later write in this process may meet the fault.
  tvu::files::setWriteFault(tvu::files::WriteFault::None);
  EXPECT_NE(outcome.failure, "");
  EXPECT_TRUE(exists(unsaved)) << "the only other copy was deleted";
  EXPECT_FALSE(exists(folder + "/Rocket"));
  // The session must still count as unsaved, with neither a place nor a folder, so that the person
  // can try again.
  EXPECT_EQ(session->url, std::nullopt);
  EXPECT_EQ(session->folder, nullptr);

  // With the disk well again the same save goes through and the copy goes.
  const tavlo_app::SaveOutcome saved = flows_->saveNewProject(*session, "Rocket", true);
  EXPECT_EQ(saved.failure, "");
  // The name is "Rocket" and not "Rocket 2", which also shows that the failed try left nothing
  // behind to take the name.
  EXPECT_TRUE(exists(folder + "/Rocket/settings.tavloproj"));
  EXPECT_FALSE(exists(unsaved));
}

// Locate and a conversion's second place over the program's panels: the
// question goes out as an application-modal panel, and its answer, taken from
// a later poll of the main loop, finishes the flow.
TEST_F(HomeFlowsTest, LocateAndConvertFinishWhenTheProgramsPanelAnswers) {
  std::vector<std::string> script;
  std::vector<std::string> asked;
  // The asker takes one line of the script for each question and writes one line to asked, so the
  // test can check both what was asked and what was replied.
  tavlo_app::Panels panels(tavlo_app::scriptedPanelAsker(
      [&script]() -> std::optional<std::string> {
        // An empty script gives no reply line, which is what the bare question further down meets.
        if (script.empty()) return std::nullopt;
        std::string line = script.front();
        script.erase(script.begin());
        return line;
      },
      [&asked](const std::string& line) { asked.push_back(line); }));
  // Replaces the recording save panel from SetUp, so from here on panelAnswers_ is not filled and
  // answers come from panels.poll().
  tavlo_app::useHomePanels(services_, panels);
  tavlo_host::HostRecents& recents = actions_->places().sharedRecents();

  writeArchive(path("old/Game.tavlo"), "Game");
  // Recorded before the file is moved, so the recents hold a path that no longer leads anywhere.
  recents.record(path("old/Game.tavlo"));
  std::filesystem::create_directories(path("moved"));
  std::filesystem::rename(path("old/Game.tavlo"), path("moved/Game.tavlo"));
  script = {"path " + path("moved/Game.tavlo")};
  run(4, path("old/Game.tavlo"));
  EXPECT_EQ(asked, std::vector<std::string>{"tavlo scripted: panel open \"\" [tavlo] " + path("old") + "  -> path " +
                                            path("moved/Game.tavlo")});
  EXPECT_TRUE(panels.holds(0)) << "application-modal";
  EXPECT_EQ(recents.recents().front().path, path("old/Game.tavlo")) << "nothing before the answer";
  // The poll delivers the answer. Until then the flow is only waiting, which the check on the old
  // path above shows.
  ASSERT_TRUE(panels.poll());
  EXPECT_EQ(recents.recents().front().path, path("moved/Game.tavlo"));
  EXPECT_EQ(projects().front().id, path("moved/Game.tavlo")) << "the list shows the found project";

  // A missing folder project is looked for among folders; a cancel changes nothing.
  std::filesystem::create_directories(path("old/Garden"));
  put(path("old/Garden/settings.tavloproj"), R"({"name":"Garden"})");
  recents.record(path("old/Garden"));
  std::filesystem::rename(path("old/Garden"), path("moved/Garden"));
  script = {"cancel"};
  run(4, path("old/Garden"));
  ASSERT_EQ(asked.size(), 2u);
  // A folder panel has no file type to filter by, so the brackets are empty where the archive's
  // panel had [tavlo].
  EXPECT_TRUE(asked[1].starts_with("tavlo scripted: panel folder \"\" [] " + path("old"))) << asked[1];
  ASSERT_TRUE(panels.poll());
  EXPECT_EQ(recents.recents().front().path, path("old/Garden"));

  // Converting where nothing can be written asks a save panel with the same name and place.
  std::filesystem::create_directories(path("elsewhere/Blocked"));
  put(path("elsewhere/Blocked/settings.tavloproj"), R"({"name":"Blocked"})");
  // As in the conversion test above, a folder that is not empty stands where the new file would
  // first be written.
  std::filesystem::create_directories(path("elsewhere/Blocked.tavlo.saving/in the way"));
  std::filesystem::create_directories(path("chosen"));
  script = {"path " + path("chosen/Kept.tavlo")};
  run(14, path("elsewhere/Blocked"));
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[2], "tavlo scripted: panel save \"\" [tavlo] " + path("elsewhere") + " Blocked.tavlo -> path " +
                          path("chosen/Kept.tavlo"));
  EXPECT_FALSE(exists(path("chosen/Kept.tavlo")));
  ASSERT_TRUE(panels.poll());
  EXPECT_TRUE(exists(path("chosen/Kept.tavlo")));
  EXPECT_EQ(home().convertedPath, path("chosen/Kept.tavlo"));

  // While another panel is open a second question is not asked: it fails at once.
  ASSERT_TRUE(panels.ask(tavlo_app::PanelRequest{}, [](const std::vector<std::string>&) {}));
  ::testing::internal::CaptureStderr();
  run(14, path("elsewhere/Blocked"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Tavlo shell: convert " + path("elsewhere/Blocked") + " failed\n");
  // The first beep of this test: the earlier cancel in Locate was silent, while a conversion that
  // cannot ask for a place is a failure.
  EXPECT_EQ(beeps_, 1);
  // Takes the open panel away, or the last question below would be refused as well.
  ASSERT_TRUE(panels.poll());

  // A panel that answers after the home window is gone finishes nothing.
  script = {"path " + path("chosen/Late.tavlo")};
  run(14, path("elsewhere/Blocked"));
  // The flows go while their panel is still open. The answer then comes to a callback whose owner
  // no longer exists, and it must neither touch that owner nor write the file.
  flows_.reset();
  ASSERT_TRUE(panels.poll());
  EXPECT_FALSE(exists(path("chosen/Late.tavlo")));
}

}  // namespace
