// The settings window on Xvfb: the section it opens at and remembers, the
// frame it keeps, the queued commands it carries out (with the program's side
// recorded) and the update values it hands the view.
#include <gtest/gtest.h>

#include <SDL2/SDL_syswm.h>

#include <filesystem>

#include "editor/capi/tvu.h"
#include "platform/files/file_url.h"
#include "shells/linux/app/window/help_window.h"
#include "shells/linux/app/window/settings_window.h"
#include "shells/linux/app/window/tests/display/display_fixture.h"
#include "shells/linux/host/user_defaults.h"

namespace {

using tavlo_app::SettingsWindow;

// Updates whose state a test sets.
class FakeUpdater final : public tavlo_app::SettingsUpdater {
 public:
  bool available() const override { return on; }
  bool automaticallyChecks() const override { return automatic; }
  void setAutomaticallyChecks(bool value) override { automatic = value; }
  std::optional<double> lastCheck() const override { return last; }
  bool checking() const override { return busy; }
  // Counts the request and leaves busy as it was, so a test that wants a check under way sets busy
  // itself.
  void checkForUpdates() override { ++checks; }

  bool on = false;
  bool automatic = false;
  std::optional<double> last;
  bool busy = false;
  int checks = 0;
};

// Callbacks that stand for the program's side put a line such as "beep" into said instead of
// acting, so a test compares plain text in call order. updater and projectOpen are the inputs a
// test changes between commands.
class SettingsWindowTest : public tavlo_app_test::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // An ASSERT that fails in the base SetUp returns from that function alone, so the failure is
    // asked for here before anything is built on it.
    if (HasFatalFailure()) return;
    std::string error;
    fonts = tavlo_render::FontSet::create(false, error);
    ASSERT_NE(fonts, nullptr) << error;
    defaults = std::make_unique<tavlo_host::UserDefaults>(path("defaults.json"), loop);
    SettingsWindow::Actions actions;
    actions.openLink = [this](const std::string& link) { said.push_back("open " + link); };
    actions.beep = [this](SDL_Window*) { said.push_back("beep"); };
    actions.log = [this](const std::string& line) { said.push_back("log " + line); };
    actions.showHelp = [this](const std::string& target) { said.push_back("help " + target); };
    actions.copyText = [this](const std::string& text) { said.push_back("copy " + text); };
    // One command has a text and any other gets nullopt, so "ai.copy-nothing" in the table below
    // ends with no copy line.
    actions.clientSetupText = [](const std::string& command) -> std::optional<std::string> {
      if (command == "ai.copy-address") return "http://127.0.0.1:7777/mcp";
      return std::nullopt;
    };
    actions.forgetAllowed = [this](const std::string& client) { said.push_back("forget " + client); };
    actions.projectsFolder = [this] { return path("my data/Tavlo/Projects"); };
    // The result says whether a project took the command. False, with nothing recorded here,
    // leaves the window to fall back: for run.run to a log line and a beep, and for a search,
    // through the callback below, to the help window.
    actions.performInProject = [this](const std::string& command) {
      if (projectOpen) said.push_back("project " + command);
      return projectOpen;
    };
    actions.searchInProject = [this](const std::string& query) {
      if (projectOpen) said.push_back("project search " + query);
      return projectOpen;
    };
    actions.signIn = [this](tavlo_app::PaneWindow& over) {
      said.push_back(&over == settings->window() ? "sign in over Settings" : "sign in elsewhere");
    };
    settings = std::make_unique<SettingsWindow>(*system, *windows, loop, fonts, defaults.get(), updater, actions);
  }
  // settings goes first because it was built with a bare pointer to defaults, which has to outlive
  // it.
  void TearDown() override {
    settings.reset();
    loop.advance(0);
    defaults.reset();
    DisplayTest::TearDown();
  }
  // settings->window() is null once the window is closed, so view() and section() may be called
  // only while it is open.
  TVUViewHandle* view() { return settings->window()->view().view(); }
  std::string section() { return tvu_app_settings_section(view()); }
  // What the program was asked for by the next queued command.
  std::vector<std::string> perform(const std::string& command) {
    // Cleared first, so the lines returned belong to this one command.
    said.clear();
    settings->performAction(command);
    return said;
  }

  std::shared_ptr<tavlo_render::FontSet> fonts;
  std::unique_ptr<tavlo_host::UserDefaults> defaults;
  FakeUpdater updater;
  std::unique_ptr<SettingsWindow> settings;
  std::vector<std::string> said;
  bool projectOpen = false;
};

TEST_F(SettingsWindowTest, OpensAtGeneralThenAtTheSectionLastShownWithItsFrame) {
  ASSERT_TRUE(settings->show());
  EXPECT_EQ(section(), "general");
  SDL_Window* window = settings->window()->port().window();
  ASSERT_TRUE(pumpUntil([&] { return settings->window()->port().shown(); }));

  // The person steps down the section list until Sound shows, as Ctrl+Down does.
  TVUEvent down{};
  down.kind = TVU_EVENT_KEY_DOWN;
  down.key = TVU_KEY_DOWN;
  down.modifiers = TVU_MOD_COMMAND;
  // The section is read again before each step, so the test does not depend on how many sections
  // stand above Sound; 20 steps bound the loop if it never shows.
  for (int step = 0; step < 20 && section() != "sound"; ++step) tvu_view_handle_event(view(), &down);
  ASSERT_EQ(section(), "sound");
  // The loop's time is moved by hand, one action interval, to give the window its turn to note the
  // new section before the defaults are read.
  loop.advance(tavlo_app::kSettingsActionInterval);
  EXPECT_EQ(defaults->text(tavlo_app::kSettingsSectionKey), "sound");

  SDL_SetWindowPosition(window, 140, 70);
  SDL_SetWindowSize(window, 720, 520);
  // The X server moves the window in its own time. The new position is awaited because close()
  // saves the frame, and closing too early could save the old one.
  ASSERT_TRUE(pumpUntil([&] {
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    return x == 140 && y == 70;
  }));
  settings->close();
  EXPECT_EQ(settings->window(), nullptr);
  EXPECT_EQ(defaults->text(tavlo_app::kSettingsFrameKey), "140 70 720 520");

  ASSERT_TRUE(settings->show());
  EXPECT_EQ(section(), "sound");
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  SDL_GetWindowPosition(settings->window()->port().window(), &x, &y);
  SDL_GetWindowSize(settings->window()->port().window(), &width, &height);
  EXPECT_EQ(tavlo_app::frameText({x, y, width, height}), "140 70 720 520");

  // A section asked for by name wins over the one remembered; showing again reuses the window.
  tavlo_app::PaneWindow* first = settings->window();
  ASSERT_TRUE(settings->show("about"));
  EXPECT_EQ(settings->window(), first);
  EXPECT_EQ(section(), "about");
  EXPECT_EQ(windows->windows().size(), 1u);
}

TEST_F(SettingsWindowTest, QueuedCommandsReachTheProgramByTheirTable) {
  ASSERT_TRUE(settings->show());
  struct Case {
    const char* command;
    bool projectOpen;
    std::vector<std::string> said;
  };
  const std::string folder = path("my data/Tavlo/Projects");
  // The rows run in order on one window. In the last one the scratch folder's own path goes
  // through the encoder, but "my data" is written out as "my%20data", so the expected text pins
  // how a space is encoded.
  const Case cases[] = {
      {"ai.forget:nobody", false, {"forget nobody"}},
      {"ai.copy-address", false, {"copy http://127.0.0.1:7777/mcp"}},
      {"ai.copy-nothing", false, {}},
      // Updates are off in this build: their commands do nothing.
      {"updates.check-now", false, {}},
      {"account.sign-in", false, {"sign in over Settings"}},
      {"run.run", false, {"log Tavlo shell: run.run from Settings, with no project open", "beep"}},
      {"run.run", true, {"project run.run"}},
      {"help.search:spawn", false, {"help search:spawn"}},
      {"help.search:spawn", true, {"project search spawn"}},
      {"app.show-projects-folder", false, {"open file://" + tavlo_files::percentEncodedPath(path("")) + "my%20data/Tavlo/Projects"}},
  };
  for (const Case& c : cases) {
    projectOpen = c.projectOpen;
    EXPECT_EQ(perform(c.command), c.said) << c.command << (c.projectOpen ? " with a project" : "");
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder)) << "the projects folder is made before it is shown";
  EXPECT_EQ(updater.checks, 0);

  // The keys the view leaves: the help window's few commands and the site's pages (F1 is "help.tavlo-help").
  EXPECT_TRUE(settings->validateCommand("window.close"));
  EXPECT_TRUE(settings->validateCommand("help.tavlo-help"));
  EXPECT_FALSE(settings->validateCommand("help.read-me"));
  EXPECT_FALSE(settings->validateCommand("file.save"));
  // performCommand() is called without the perform() helper, so said is cleared by hand.
  // projectOpen is false since the table's last row, and still file.save gives a beep with no log
  // line, unlike run.run through performAction().
  said.clear();
  settings->performCommand("help.tavlo-help");
  settings->performCommand("file.save");
  EXPECT_EQ(said, (std::vector<std::string>{"open https://example.com/docs/", "beep"}));
}

TEST_F(SettingsWindowTest, UpdateValuesFollowTheUpdaterWhenItIsAvailable) {
  struct Case {
    bool available;
    bool automatic;
    std::optional<double> last;
    bool checking;
    std::array<std::string, 3> values;
  };
  // The three texts are the automatic setting, the time of the last check and whether one is
  // running. An unavailable updater gives an empty text and two zeros whatever else it holds; no
  // last check gives "0"; 1700000000.75 gives "1700000000", its fraction dropped.
  const Case cases[] = {
      {false, true, 1700000000.0, true, {"", "0", "0"}},
      {true, true, std::nullopt, false, {"on", "0", "0"}},
      {true, false, 1700000000.75, true, {"off", "1700000000", "1"}},
  };
  for (const Case& c : cases) {
    updater.on = c.available;
    updater.automatic = c.automatic;
    updater.last = c.last;
    updater.busy = c.checking;
    EXPECT_EQ(tavlo_app::updateValues(updater), c.values) << c.values[0] << c.values[1] << c.values[2];
  }

  // Assigned in place, since settings was built with this very object. The loop's last row left
  // busy true, which would keep the first check-now below from starting a check.
  updater = FakeUpdater{};
  updater.on = true;
  updater.automatic = true;
  ASSERT_TRUE(settings->show());
  ASSERT_TRUE(settings->lastUpdateValues().has_value()) << "handed over when the window opens";
  EXPECT_EQ((*settings->lastUpdateValues())[0], "on");
  // Switched off in the view: the next values say so within the same step.
  perform("updates.auto:off");
  EXPECT_EQ((*settings->lastUpdateValues())[0], "off");
  perform("updates.check-now");
  EXPECT_EQ(updater.checks, 1);
  // A check already running is not started again.
  updater.busy = true;
  perform("updates.check-now");
  EXPECT_EQ(updater.checks, 1);
  // The timer looks again about once a second.
  updater.last = 1700000100.0;
  // step() is called directly, so no real time has to pass; a whole round of steps is run before
  // the new time is expected.
  for (int step = 0; step < tavlo_app::kSettingsUpdateSteps; ++step) settings->step();
  EXPECT_EQ((*settings->lastUpdateValues())[1], "1700000100");
}

TEST_F(SettingsWindowTest, CtrlWClosesTheWindowThroughItsView) {
  ASSERT_TRUE(settings->show());
  SDL_Window* window = settings->window()->port().window();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_EQ(SDL_GetWindowWMInfo(window, &info), SDL_TRUE);
  ASSERT_TRUE(pumpUntil([&] { return settings->window()->port().shown(); }));
  // Asked again until the focus takes: on a loaded machine xdotool's own wait can give up first.
  const std::string focus = "windowfocus --sync " + std::to_string(info.info.x11.window) + " >/dev/null 2>&1";
  bool focused = false;
  for (int attempt = 0; attempt < 5 && !focused; ++attempt) {
    focused = xdotool(focus) && pumpUntil([&] { return settings->window()->port().focused(); });
  }
  ASSERT_TRUE(focused);
  ASSERT_TRUE(xdotool("key ctrl+w"));
  ASSERT_TRUE(pumpUntil([&] {
    // Pumping delivers the key, and the loop's time is moved on in the same pass so that the
    // window can act on what its view asked for.
    loop.advance(tavlo_app::kSettingsActionInterval);
    return settings->window() == nullptr;
  })) << "Ctrl+W never closed the window";
  // Closing from the keyboard saves the frame as close() does.
  EXPECT_TRUE(defaults->text(tavlo_app::kSettingsFrameKey).has_value());
}

}  // namespace
