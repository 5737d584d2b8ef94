// The home window on Xvfb: made hidden and shown centred at its size, hidden
// by its close button, centred by "app.home" only while hidden, Ctrl+O typed
// with xdotool reaching the Open panel, and its first frame with the shipped
// catalogue and a filled projects list.
#include "shells/linux/app/home/home_window.h"
#include "test-support/test_paths.h"

#include "shells/linux/app/window/project_window.h"
#include "shells/linux/host/host_home.h"

#include <SDL2/SDL_syswm.h>
#include <gtest/gtest.h>

#include "shells/linux/app/window/tests/display/display_fixture.h"
#include "editor/capi/tvu.h"
#include "shells/linux/app/home/tests/display/home_view_probe.h"
#include "shells/linux/host/shell_places.h"
#include "shells/linux/render/png_file.h"
#include "test-support/png_writer.h"
#include "test-support/zip_writer.h"

namespace {

using tavlo_app::HomeWindow;

// Builds the home window on a scratch home folder. The window keeps references to services_ and
// projects_, so a test may fill those in before or after open(), and both must outlive home_.
class HomeWindowTest : public tavlo_app_test::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // A fatal assertion in the base SetUp() only returns from that function, so it is checked here
    // before anything is built on it.
    if (HasFatalFailure()) return;
    xdg_.home = path("home");
    xdg_.dataHome = path("data");
    xdg_.configHome = path("home/.config");
    xdg_.documents = path("home/Documents");
    xdg_.downloads = path("home/Downloads");
    xdg_.desktop = path("home/Desktop");
    defaults_ = std::make_unique<tavlo_host::UserDefaults>(path("defaults.json"), loop);
    places_ = std::make_unique<tavlo_host::ShellPlaces>(xdg_, false, *defaults_);
    std::string error;
    fonts_ = tavlo_render::FontSet::create(false, error);
    ASSERT_NE(fonts_, nullptr) << error;
  }
  // Taken down in reverse of use: the window leaves the list that holds its raw pointer, then goes
  // itself, then the places and defaults it was given by reference, and the display last.
  void TearDown() override {
    if (home_ != nullptr) windows->remove(home_.get());
    home_.reset();
    places_.reset();
    defaults_.reset();
    DisplayTest::TearDown();
  }
  // Left to the tests instead of SetUp(), so that resource roots and project files can be put in
  // place before the window fills its lists.
  void open() {
    std::string error;
    home_ = HomeWindow::open(*system, fonts_, loop, *places_, *defaults_, services_, projects_, path("data"), error);
    ASSERT_NE(home_, nullptr) << error;
    windows->add(home_.get());
  }
  std::string xWindow() const {
    SDL_SysWMinfo info;
    // SDL fills the structure in only when the version field is set beforehand; on failure the id
    // is empty.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(home_->pane().port().window(), &info) != SDL_TRUE) return "";
    return std::to_string(info.info.x11.window);
  }
  void position(int& x, int& y) const { SDL_GetWindowPosition(home_->pane().port().window(), &x, &y); }
  // Where a centred window of the home window's size stands on the display.
  void centre(int& x, int& y) const {
    SDL_Rect bounds{};
    SDL_GetDisplayBounds(0, &bounds);
    // On a 1920 by 1080 display at the origin this gives x = (1920 - 1080) / 2 = 420 and y = (1080
    // - 780) / 2 = 150.
    x = bounds.x + (bounds.w - tavlo_app::kHomeWidth) / 2;
    y = bounds.y + (bounds.h - tavlo_app::kHomeHeight) / 2;
  }

  tavlo_host::XdgPlaces xdg_;
  std::unique_ptr<tavlo_host::UserDefaults> defaults_;
  std::unique_ptr<tavlo_host::ShellPlaces> places_;
  std::shared_ptr<tavlo_render::FontSet> fonts_;
  tavlo_app::HomeServices services_;
  tavlo_app::HomeProjects projects_;
  std::unique_ptr<HomeWindow> home_;
};

TEST_F(HomeWindowTest, MadeHiddenShownCentredAndHiddenAgainByItsCloseButton) {
  open();
  EXPECT_FALSE(home_->visible());
  home_->show();
  ASSERT_TRUE(pumpUntil([this] { return home_->visible(); }));
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(home_->pane().port().window(), &width, &height);
  EXPECT_EQ(width, 1080);
  EXPECT_EQ(height, 780);
  EXPECT_EQ(home_->pane().port().flags() & SDL_WINDOW_BORDERLESS, 0u) << "a decorated window";
  EXPECT_STREQ(SDL_GetWindowTitle(home_->pane().port().window()), "Tavlo");
  int minimumWidth = 0;
  int minimumHeight = 0;
  SDL_GetWindowMinimumSize(home_->pane().port().window(), &minimumWidth, &minimumHeight);
  EXPECT_EQ(minimumWidth, 640);
  EXPECT_EQ(minimumHeight, 480);

  // A made-up close event, routed by window id, takes the same path as a real one: the list finds
  // the window and its handle() runs window.close.
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = home_->id();
  ASSERT_TRUE(windows->route(close));
  EXPECT_FALSE(home_->visible());
  EXPECT_NE(windows->find(home_->id()), nullptr) << "closing only hides it";
}

TEST_F(HomeWindowTest, AppHomeCentresTheWindowOnlyWhenItWasHidden) {
  open();
  home_->performCommand("app.home");
  ASSERT_TRUE(pumpUntil([this] { return home_->visible(); }));
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  centre(cx, cy);
  ASSERT_TRUE(pumpUntil([&] {
    position(x, y);
    return x == cx && y == cy;
  })) << x << "," << y << " is not the centre " << cx << "," << cy;

  SDL_SetWindowPosition(home_->pane().port().window(), 30, 40);
  ASSERT_TRUE(pumpUntil([&] {
    position(x, y);
    return x == 30 && y == 40;
  }));
  home_->performCommand("app.home");
  // A move that must not happen cannot be waited for, so a few turns of the loop pass before the
  // position is read.
  for (int turn = 0; turn < 5; ++turn) pumpUntil([] { return true; });
  position(x, y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);

  // Once hidden, the window counts as not visible, so show() centres it again and 30, 40 is
  // forgotten.
  home_->performCommand("window.close");
  ASSERT_FALSE(home_->visible());
  home_->performCommand("app.home");
  ASSERT_TRUE(pumpUntil([&] {
    position(x, y);
    return home_->visible() && x == cx && y == cy;
  })) << x << "," << y;
}

// Covers the whole way of a chord: X key event, SDL, the pane's command callbacks,
// performCommand() and the service.
TEST_F(HomeWindowTest, CtrlOTypedOpensTheOpenPanel) {
  int panels = 0;
  services_.showOpenPanel = [&panels] { ++panels; };
  open();
  home_->show();
  ASSERT_TRUE(pumpUntil([this] { return home_->visible(); }));
  // Keys go to the window that has the X focus, so focus is set and then awaited as SDL reports it
  // before typing.
  ASSERT_TRUE(xdotool("windowfocus --sync " + xWindow()));
  ASSERT_TRUE(pumpUntil([this] { return home_->pane().port().focused(); })) << "the window never took focus";
  ASSERT_TRUE(xdotool("key ctrl+o"));
  ASSERT_TRUE(pumpUntil([&] { return panels > 0; })) << "Ctrl+O never reached the Open panel";
  EXPECT_EQ(panels, 1);
}

// Nothing here calls drainActions(); only the timer set by open() can run the queue.
TEST_F(HomeWindowTest, TheTimerTakesTheViewsActions) {
  open();
  std::vector<std::string> ran;
  home_->actions().setFlow(1, tavlo_app::HomeColumn::Path,
                           [&ran](const tavlo_app::HomeAction& action) { ran.push_back(action.name); });
  tavlo_app_test::queueHomeAction(home_->view(), 1, "/one.tavlo");
  tavlo_app_test::queueHomeAction(home_->view(), 1, "/two.tavlo");
  // One interval, 1/30 of a second, makes the timer due. Both names arrive because a drain goes on
  // until the queue is empty, and in the order queued.
  loop.advance(tavlo_app::kHomeActionInterval);
  EXPECT_EQ(ran, (std::vector<std::string>{"/one.tavlo", "/two.tavlo"}));
}

// The shipped catalogue and a person's projects, drawn; the picture is kept
// beside the test's scratch folder for a person to look at.
TEST_F(HomeWindowTest, TheFirstFrameShowsTheProjectsAndTheCatalogue) {
  tavlo_host::HostResources::setRoots({TAVLO_SHARE_DIR, "", ""});
  const auto png = tavlo_test::solidPng(64, 48, 0x3A7BD5FFu);
  // One project is a zip archive with a cover, the other a plain folder with only its settings, so
  // the count of 2 below proves that both forms are listed.
  const auto archive = tavlo_test::ZipWriter()
                           .add("settings.tavloproj", R"({"name":"Rocket"})")
                           .add("main.py", "print(1)\n")
                           .add("cover.png", std::string(png.begin(), png.end()))
                           .finish();
  const std::string projects = places_->projectsFolder().url;
  put(projects + "/Rocket.tavlo", std::string(archive.begin(), archive.end()));
  std::filesystem::create_directories(projects + "/Garden");
  put(projects + "/Garden/settings.tavloproj", R"({"name":"Garden"})");
  open();
  tavlo_render::Picture shown;
  // The hook runs before a frame is presented and copies its pixels; an empty buffer means that no
  // frame has been drawn yet.
  home_->pane().port().beforePresent = [&](int width, int height) {
    shown.bytes = system->device().readPixels(tavlo_gpu::kNoHandle, width, height);
    shown.width = width;
    shown.height = height;
  };
  home_->show();
  ASSERT_TRUE(pumpUntil([&] { return !shown.bytes.empty(); }));
  EXPECT_EQ(tavlo_app_test::homeListSize(home_->view(), TVU_HOME_PROJECTS), 2u);
  EXPECT_GT(tavlo_app_test::homeListSize(home_->view(), TVU_HOME_GAMES), 0u) << "the shipped sample games are listed";
  EXPECT_GT(tavlo_app_test::homeListSize(home_->view(), TVU_HOME_STARTERS), 0u);
  EXPECT_NE(tvu_home_has_cover(home_->view(), TVU_HOME_PROJECTS, (projects + "/Rocket.tavlo").c_str()), 0);
  ASSERT_TRUE(tavlo_render::png::write(shown.bytes, shown.width, shown.height, path("../home-window.png")));
}

// The save sheet over a never-saved project's window: one at a time, Cancel
// writes nothing and keeps the folder choice, Save writes under a free name.
class SaveSheetTest : public HomeWindowTest {
 protected:
  void SetUp() override {
    HomeWindowTest::SetUp();
    if (HasFatalFailure()) return;
    tavlo_host::HostResources::setRoots({TAVLO_SHARE_DIR, "", ""});
    services_.beep = [this] { ++beeps_; };
    // Tells the save flow which window and port the sheet belongs over. This fixture has one
    // project, so the session is not looked at.
    projects_.windowOf = [this](tavlo_host::HostSession&) -> std::pair<tavlo_app::ShellWindow*,
                                                                        tavlo_app::SdlWindowPort*> {
      return {project_.get(), &project_->port()};
    };
    // The sheet joins the same window list as the others, and must leave it before it is
    // destroyed.
    projects_.addSheet = [this](tavlo_app::ShellWindow* sheet) { windows->add(sheet); };
    projects_.removeSheet = [this](tavlo_app::ShellWindow* sheet) { windows->remove(sheet); };
    open();
    const auto starter = tavlo_host::HostHome::source(0, "StarterBlank");
    ASSERT_TRUE(starter.has_value());
    // No place is given, so the session has no url and counts as never saved.
    session_ = tavlo_host::HostSession::create(*starter, std::nullopt, "Rocket", defaults_.get(), loop);
    ASSERT_NE(session_, nullptr);
    std::string error;
    project_ = tavlo_app::ProjectWindow::open(*system, session_, error);
    ASSERT_NE(project_, nullptr) << error;
    windows->add(project_.get());
  }
  // The sheet is closed first, while the project's window it stands over still exists. Both tests
  // already closed it, so endSaving() has to accept having no sheet.
  void TearDown() override {
    if (home_ != nullptr) home_->endSaving();
    if (project_ != nullptr) windows->remove(project_.get());
    project_.reset();
    session_.reset();
    HomeWindowTest::TearDown();
  }
  std::size_t projectsFolderEntries() { return namesIn(places_->projectsFolder().url).size(); }

  std::shared_ptr<tavlo_host::HostSession> session_;
  std::unique_ptr<tavlo_app::ProjectWindow> project_;
  int beeps_ = 0;
};

TEST_F(SaveSheetTest, OneSheetAtATimeAndCancelWritesNothing) {
  // True is set beforehand so that a cancel that cleared or rewrote the choice would show.
  defaults_->set(tavlo_app::kSaveAsFolderKey, true);
  home_->beginSaveAs(*session_, false);
  tavlo_app::PaneWindow* sheet = home_->saveSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(project_->sheet, sheet) << "a sheet on the project's window";
  EXPECT_EQ(tvu_home_sheet(sheet->view().view()), 5u) << "the save pane";
  home_->beginSaveAs(*session_, true);
  EXPECT_EQ(home_->saveSheet(), sheet) << "the open sheet stays";
  EXPECT_EQ(beeps_, 1);

  tavlo_render::Picture shown;
  sheet->port().beforePresent = [&](int width, int height) {
    shown.bytes = system->device().readPixels(tavlo_gpu::kNoHandle, width, height);
    shown.width = width;
    shown.height = height;
  };
  ASSERT_TRUE(pumpUntil([&] { return !shown.bytes.empty(); }));
  ASSERT_TRUE(tavlo_render::png::write(shown.bytes, shown.width, shown.height, path("../save-sheet.png")));

  // Queued in the sheet's own view, not the home view; kind 12 cancels. The direct drain call
  // avoids waiting for the timer.
  tavlo_app_test::queueHomeAction(sheet->view().view(), 12, "");
  home_->drainActions();
  EXPECT_EQ(home_->saveSheet(), nullptr);
  EXPECT_EQ(project_->sheet, nullptr);
  EXPECT_EQ(projectsFolderEntries(), 0u);
  EXPECT_EQ(defaults_->boolean(tavlo_app::kSaveAsFolderKey), true) << "the choice is kept";
  EXPECT_FALSE(session_->url.has_value());
}

TEST_F(SaveSheetTest, SaveWritesTheProjectUnderAFreeName) {
  // Only the name matters here: the file is not an archive, yet it takes Rocket.tavlo, so the save
  // has to go on to Rocket 2.tavlo.
  put(places_->projectsFolder().url + "/Rocket.tavlo", "taken");
  home_->beginSaveAs(*session_, false);
  ASSERT_NE(home_->saveSheet(), nullptr);
  // The probe queues value 0, not 4, so kind 10 saves a single file and not a folder.
  tavlo_app_test::queueHomeAction(home_->saveSheet()->view().view(), 10, "", "Rocket");
  home_->drainActions();
  EXPECT_EQ(home_->saveSheet(), nullptr);
  EXPECT_EQ(session_->url, places_->projectsFolder().url + "/Rocket 2.tavlo");
  EXPECT_TRUE(exists(places_->projectsFolder().url + "/Rocket 2.tavlo"));
  // The taken file and the new one make 2.
  EXPECT_EQ(tavlo_app_test::homeListSize(home_->view(), TVU_HOME_PROJECTS), 2u) << "the list was reloaded";
}

}  // namespace
