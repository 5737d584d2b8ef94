// The help and settings windows over the application's real project windows:
// Ctrl+, in a project window opens Settings, the settings view's commands and
// help searches reach the project window that had the keyboard last (or say
// that none is open), and the assistant and projects-folder commands act on
// the program's own server and folder.
// Before X11's macros, which its drawing names would clash with.
#include "editor/home/news/news.h"
#include "editor/home/view/home_view.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "editor/capi/tvu.h"
#include "platform/files/file_url.h"
#include "shells/linux/app/mcp/live_host.h"
#include "shells/linux/app/program/help_attach.h"
#include "shells/linux/app/program/shell_flows.h"
#include "shells/linux/app/program/tests/display/application_fixture.h"
#include "shells/linux/app/window/help_site.h"

namespace {

using tavlo_mcp::McpLiveHost;
using tavlo_program::AppDelegate;
using tavlo_program::AppWindowController;

constexpr double kHelpAttachDeadlineSeconds = 30;

class HelpWindows : public tavlo_program_test::Application {
 protected:
  void SetUp() override {
    Application::SetUp();
    if (HasFatalFailure()) return;
    live_ = std::make_unique<McpLiveHost>(
        loop_, path("mcp"),
        std::make_shared<tavlo_mcp::McpTokenSecretStore>(tavlo_secrets::SecretStore(path("secrets.json"))));
    live_->systemLog = [](const std::string&) {};
  }
  void TearDown() override {
    attached_.reset();
    loop_.advance(0);
    live_.reset();
    Application::TearDown();
  }
  // The application with the shell's flows and the help and settings windows, as the program puts them.
  AppDelegate& startAttached() {
    AppDelegate& app = start();
    tavlo_program::installShellFlows(app);
    attached_ = tavlo_program::HelpAttachment::attach(app, *live_, nullptr, false);
    return app;
  }
  // Gives a window the keyboard, as a person's click would, asking again until
  // the focus takes: on a loaded machine xdotool's own wait can give up first.
  bool focus(SDL_Window* window, const std::function<bool()>& focused) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return false;
    const std::string command =
        "timeout 10 xdotool windowfocus --sync " + std::to_string(info.info.x11.window) + " >/dev/null 2>&1";
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kHelpAttachDeadlineSeconds);
    while (std::chrono::steady_clock::now() < end) {
      if (std::system(command.c_str()) == 0 && pumpUntil(focused)) return true;
    }
    return false;
  }
  // The window's position in the X server's stacking order, counted from the bottom; -1 when it is not found.
  static int stackPlace(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return -1;
    Display* display = info.info.x11.display;
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return -1;
    int place = -1;
    for (unsigned int at = 0; at < count; ++at) {
      if (children[at] == info.info.x11.window) place = static_cast<int>(at);
    }
    if (children != nullptr) XFree(children);
    return place;
  }
  // Whether the project window shows a help pane.
  static bool showsHelp(AppWindowController& controller) {
    TVUChrome* chrome = controller.session().chrome();
    for (int index = 0; index < tvu_chrome_pane_count(chrome); ++index) {
      TVUChromePane pane{};
      if (tvu_chrome_pane(chrome, static_cast<std::uint32_t>(index), &pane) != 0 && pane.view_kind == TVU_VIEW_HELP) {
        return true;
      }
    }
    return false;
  }

  std::unique_ptr<McpLiveHost> live_;
  std::unique_ptr<tavlo_program::HelpAttachment> attached_;
};

TEST_F(HelpWindows, CtrlCommaInAProjectWindowOpensSettings) {
  AppDelegate& app = startAttached();
  app.openProject(path("Game.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u);
  AppWindowController& game = *app.projects()[0];
  ASSERT_TRUE(pumpUntil([&] { return game.window().port().shown(); }));
  ASSERT_TRUE(focus(game.window().port().window(), [&] { return game.window().port().focused(); }));
  ASSERT_EQ(std::system("xdotool key ctrl+comma"), 0);
  tavlo_app::SettingsWindow& settings = attached_->settings();
  ASSERT_TRUE(pumpUntil([&] { return settings.window() != nullptr && settings.window()->port().shown(); }))
      << "Ctrl+, never opened the settings window";
  EXPECT_STREQ(SDL_GetWindowTitle(settings.window()->port().window()), "Settings");
  // This program is never set up for updates: the view shows them as unavailable.
  EXPECT_EQ(settings.lastUpdateValues(), (std::array<std::string, 3>{"", "0", "0"}));

  // The language changes through the preferences: the open windows take their titles in it.
  ASSERT_TRUE(attached_->help().show("search:spawn"));
  tvu_set_locale("fr");
  app.preferencesChanged(0, true);
  EXPECT_STREQ(SDL_GetWindowTitle(settings.window()->port().window()), "R\u00e9glages");
  EXPECT_STREQ(SDL_GetWindowTitle(attached_->help().window()->port().window()), "Aide");
  tvu_set_locale("en");
  app.preferencesChanged(0, true);
  EXPECT_STREQ(SDL_GetWindowTitle(settings.window()->port().window()), "Settings");
  attached_->help().close();

  // From the project window's menu, About opens the same window at its section.
  game.perform("app.about");
  EXPECT_EQ(std::string(tvu_app_settings_section(settings.window()->view().view())), "about");
  // Closing it leaves the project window, so the application goes on.
  settings.close();
  EXPECT_EQ(quits_, 0);
}

TEST_F(HelpWindows, SettingsCommandsGoToTheProjectWindowThatHadTheKeyboardLast) {
  AppDelegate& app = startAttached();
  tavlo_app::SettingsWindow& settings = attached_->settings();
  ASSERT_TRUE(settings.show());

  // No project window: the command is logged and the bell rings; a search opens the help window.
  testing::internal::CaptureStderr();
  settings.performAction("run.run");
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("Tavlo shell: run.run from Settings, with no project open"), std::string::npos) << logged;
  EXPECT_NE(said_.str().find("tavlo scripted: beep"), std::string::npos);
  settings.performAction("help.search:spawn");
  ASSERT_NE(attached_->help().window(), nullptr);
  attached_->help().close();

  app.openProject(path("Game.tavlo"));
  app.openProject(path("Other.tavlo"));
  ASSERT_EQ(app.projects().size(), 2u);
  AppWindowController& game = *app.projects()[0];
  AppWindowController& other = *app.projects()[1];
  ASSERT_TRUE(pumpUntil([&] { return game.window().port().shown() && other.window().port().shown(); }));
  // Game had the keyboard last, though Other opened after it; then Settings takes the keyboard.
  ASSERT_TRUE(focus(game.window().port().window(), [&] { return game.window().port().focused(); }));
  ASSERT_TRUE(settings.show());
  ASSERT_TRUE(focus(settings.window()->port().window(), [&] { return settings.window()->port().focused(); }));
  EXPECT_EQ(app.frontmostProject(), &game);

  SDL_Window* settingsWindow = settings.window()->port().window();
  ASSERT_GT(stackPlace(settingsWindow), stackPlace(game.window().port().window()));

  settings.performAction("help.search:spawn");
  EXPECT_TRUE(pumpUntil([&] { return showsHelp(game); })) << "the search runs in the window nearest the front";
  EXPECT_FALSE(showsHelp(other));
  EXPECT_EQ(attached_->help().window(), nullptr) << "no help window while a project window can search";
  EXPECT_TRUE(pumpUntil([&] {
    const int place = stackPlace(game.window().port().window());
    return place > stackPlace(settingsWindow) && place > stackPlace(other.window().port().window());
  })) << "the searching window comes to the front";
}

TEST_F(HelpWindows, AssistantAndFolderCommandsActOnTheProgramsOwn) {
  startAttached();
  tavlo_app::SettingsWindow& settings = attached_->settings();
  ASSERT_TRUE(settings.show());
  live_->allow("claude-code");
  const auto allowed = live_->readAllowed();
  ASSERT_EQ(allowed.size(), 1u);
  settings.performAction("ai.forget:nobody");
  EXPECT_EQ(live_->readAllowed(), allowed) << "forgetting a client never allowed changes nothing";
  settings.performAction("ai.forget:claude-code");
  EXPECT_TRUE(live_->readAllowed().empty());

  const std::string folder = places_.dataHome + "/Tavlo/Projects";
  std::filesystem::remove_all(folder);
  settings.performAction("app.show-projects-folder");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_NE(said_.str().find("tavlo scripted: open file://" + tavlo_files::percentEncodedPath(folder) + "\n"), std::string::npos) << said_.str();
}

TEST_F(HelpWindows, ShippedHelpLinksOpenInTheHelpWindowAndOthersInTheBrowser) {
  AppDelegate& app = startAttached();
  tavlo_app::HelpWindow& help = attached_->help();
  // What the home window's Help menu and What's New's help links ask to open.
  std::vector<std::pair<std::string, std::string>> shipped = {
      {*tavlo_app::helpSiteURL("help.tavlo-help", "en"), ""},  // the contents
      {*tavlo_app::helpSiteURL("help.reference", "fr"), "reference/tavlo"}};
  for (const tvu::news::Release& release : tvu::news::releases(1)) {
    for (const std::string& page : release.help) {
      shipped.emplace_back(tvu::home::HomeView::docsUrl("docs/" + page), "docs/" + page);
    }
  }
  ASSERT_GT(shipped.size(), 2u) << "What's New names no help page";
  for (const auto& [link, page] : shipped) {
    app.services().openLink(link);
    loop_.advance(0);
    ASSERT_NE(help.window(), nullptr) << link;
    EXPECT_EQ(std::string(tvu_help_page(help.window()->view().view())), page) << link;
  }
  EXPECT_EQ(said_.str().find("tavlo scripted: open"), std::string::npos) << "a shipped page went to the browser:\n"
                                                                        << said_.str();

  // Only a page that does not ship leaves for the browser.
  app.services().openLink("https://example.com/docs/no-such-page/");
  loop_.advance(0);
  EXPECT_EQ(said_.str(), "tavlo scripted: open https://example.com/docs/no-such-page/\n");
}

}  // namespace
