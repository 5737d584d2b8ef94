// The help window on Xvfb: one window however often help is shown, its web
// links and site commands, the commands it enables, and Ctrl+W closing it with
// its frame kept for the next opening.
#include <gtest/gtest.h>

#include <SDL2/SDL_syswm.h>

#include "shells/linux/app/window/help_window.h"
#include "shells/linux/app/window/tests/display/display_fixture.h"
#include "shells/linux/host/user_defaults.h"

namespace {

using tavlo_app::HelpWindow;

// Runs the help window with its outside actions replaced by recorders, so links, settings sections
// and beeps end up in fields the tests can read. The defaults live in the scratch folder, so no
// frame from elsewhere decides where the window opens.
class HelpWindowTest : public tavlo_app_test::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    fonts = tavlo_render::FontSet::create(false, error);
    ASSERT_NE(fonts, nullptr) << error;
    defaults = std::make_unique<tavlo_host::UserDefaults>(path("defaults.json"), loop);
    HelpWindow::Actions actions;
    actions.openLink = [this](const std::string& link) { opened.push_back(link); };
    actions.beep = [this](SDL_Window*) { ++beeps; };
    actions.openSettings = [this](const std::string& section) { settings.push_back(section); };
    help = std::make_unique<HelpWindow>(*system, *windows, loop, fonts, defaults.get(), actions, std::nullopt);
  }
  void TearDown() override {
    // The help window goes first because it was given a plain pointer to the defaults. The loop
    // then runs what is still posted while the defaults exist. The locale is reset here as well,
    // so a test that stops halfway leaves no French behind.
    help.reset();
    loop.advance(0);
    defaults.reset();
    tvu_set_locale("en");
    DisplayTest::TearDown();
  }
  std::string xWindow() const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(help->window()->port().window(), &info) != SDL_TRUE) return "";
    return std::to_string(info.info.x11.window);
  }

  std::shared_ptr<tavlo_render::FontSet> fonts;
  std::unique_ptr<tavlo_host::UserDefaults> defaults;
  std::unique_ptr<HelpWindow> help;
  std::vector<std::string> opened;
  std::vector<std::string> settings;
  int beeps = 0;
};

TEST_F(HelpWindowTest, ShowingTwiceReusesTheWindowAndItsCommandsFollowTheSite) {
  ASSERT_TRUE(help->show("search:spawn"));
  tavlo_app::PaneWindow* first = help->window();
  ASSERT_NE(first, nullptr);
  // A different topic is asked for, yet the same window must come back, and the list must still
  // hold just one.
  ASSERT_TRUE(help->show("search:jump"));
  EXPECT_EQ(help->window(), first);
  EXPECT_EQ(windows->windows().size(), 1u);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(first->port().window(), &width, &height);
  EXPECT_EQ(width, tavlo_app::kHelpWidth);
  EXPECT_EQ(height, tavlo_app::kHelpHeight);

  EXPECT_FALSE(help->validateCommand("help.read-me"));
  EXPECT_TRUE(help->validateCommand("help.whats-new"));
  EXPECT_TRUE(help->validateCommand("window.close"));
  EXPECT_FALSE(help->validateCommand("file.save"));

  // The locale counts when the command is performed, not when the window opened: the same window
  // gives the address with /fr/ first and the one without it after the switch back.
  tvu_set_locale("fr");
  help->performCommand("help.reference");
  tvu_set_locale("en");
  help->performCommand("help.reference");
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/fr/reference/", "https://example.com/reference/"}));
  help->performCommand("app.about");
  EXPECT_EQ(settings, std::vector<std::string>{"about"});
  // A command that validateCommand refused above beeps when performed anyway. The count of exactly
  // one also shows that the reference and about commands made no beep.
  help->performCommand("file.save");
  EXPECT_EQ(beeps, 1);

  // A web link the view asks to open goes to the browser; other kinds are ignored.
  first->view().requests().openKind = tavlo_app::kOpenWebLink;
  first->view().requests().onOpen("https://example.com/page");
  first->view().requests().openKind = 4;
  first->view().requests().onOpen("main.py");
  EXPECT_EQ(opened.back(), "https://example.com/page");
  // Two reference pages and one web link make three, so main.py, opened with another kind, added
  // nothing.
  EXPECT_EQ(opened.size(), 3u);
}

TEST_F(HelpWindowTest, CtrlWClosesItAndTheNextOpeningRestoresItsFrame) {
  ASSERT_TRUE(help->show("search:spawn"));
  SDL_Window* window = help->window()->port().window();
  SDL_SetWindowPosition(window, 120, 90);
  SDL_SetWindowSize(window, 700, 500);
  // A move takes effect only once the X server has handled it, so the test waits to read the new
  // position back before it closes the window and compares the saved frame.
  ASSERT_TRUE(pumpUntil([&] {
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    return x == 120 && y == 90;
  }));
  ASSERT_TRUE(xdotool("windowfocus --sync " + xWindow()));
  // xdotool types into whichever window has the focus, so the chord is sent only after the window
  // itself has seen the focus arrive.
  ASSERT_TRUE(pumpUntil([&] { return help->window()->port().focused(); }));
  ASSERT_TRUE(xdotool("key ctrl+w"));
  ASSERT_TRUE(pumpUntil([&] {
    loop.advance(0);
    return help->window() == nullptr;
  })) << "Ctrl+W never closed the window";
  // The frame is stored as x, y, width and height. The SDL window behind the local pointer is gone
  // by now, so the code below asks help for the new one.
  EXPECT_EQ(defaults->text(tavlo_app::kHelpFrameKey), "120 90 700 500");

  ASSERT_TRUE(help->show("search:spawn"));
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  SDL_GetWindowPosition(help->window()->port().window(), &x, &y);
  SDL_GetWindowSize(help->window()->port().window(), &width, &height);
  EXPECT_EQ(tavlo_app::frameText({x, y, width, height}), "120 90 700 500");
  // Closed before the key is overwritten, so that a frame saved on closing cannot replace the one
  // set below, and so that the next show has to open a window instead of reusing this one.
  help->close();

  // A frame on no display is not restored: the window opens centred instead.
  defaults->set(tavlo_app::kHelpFrameKey, std::string("-9000 -9000 700 500"));
  ASSERT_TRUE(help->show("search:spawn"));
  SDL_GetWindowPosition(help->window()->port().window(), &x, &y);
  EXPECT_GT(x, -9000);
}

}  // namespace
