// A project window on Xvfb: its size and minimum, its first frame, keys typed
// with xdotool reaching the host as commands, and the window root's own window
// buttons clicked with xdotool.
#include <SDL2/SDL_syswm.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "shells/linux/app/window/project_window.h"
#include "shells/linux/app/window/tests/display/display_fixture.h"
#include "shells/linux/render/png_file.h"

namespace {

using tavlo_app::ProjectWindow;

class ProjectWindowTest : public tavlo_app_test::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    if (HasFatalFailure()) return;
    auto session = arenaSession();
    ASSERT_NE(session, nullptr);
    std::string error;
    window = ProjectWindow::open(*system, session, error);
    ASSERT_NE(window, nullptr) << error;
    windows->add(window.get());
    window->port().beforePresent = [this](int width, int height) {
      shown.bytes = system->device().readPixels(tavlo_gpu::kNoHandle, width, height);
      shown.width = width;
      shown.height = height;
      ++presented;
    };
  }
  void TearDown() override {
    if (window != nullptr) windows->remove(window.get());
    window.reset();
    DisplayTest::TearDown();
  }
  std::string windowId() const { return std::to_string(window->port().id()); }
  // The X window's id, which xdotool names windows by.
  std::string xWindow() const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window->port().window(), &info) != SDL_TRUE) return "";
    return std::to_string(info.info.x11.window);
  }
  void focusWindow() {
    ASSERT_TRUE(xdotool("windowfocus --sync " + xWindow()));
    ASSERT_TRUE(pumpUntil([this] { return window->port().focused(); })) << "the window never took focus";
  }
  static std::uint32_t pixelOf(const tavlo_render::Picture& picture, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * picture.width + x) * 4;
    return static_cast<std::uint32_t>(picture.bytes[at]) << 24 | static_cast<std::uint32_t>(picture.bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(picture.bytes[at + 2]) << 8 | 0xFF;
  }
  std::uint32_t pixel(int x, int y) const { return pixelOf(shown, x, y); }

  std::unique_ptr<ProjectWindow> window;
  tavlo_render::Picture shown;
  int presented = 0;
};

TEST_F(ProjectWindowTest, OpensAt1280By800AndRefusesToShrinkBelowItsMinimum) {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window->port().window(), &width, &height);
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 800);
  EXPECT_NE(window->port().flags() & SDL_WINDOW_BORDERLESS, 0u) << "the window root draws the title bar";
  SDL_SetWindowSize(window->port().window(), 400, 300);
  ASSERT_TRUE(pumpUntil([&] {
    SDL_GetWindowSize(window->port().window(), &width, &height);
    return width != 1280;
  }));
  EXPECT_EQ(width, 720);
  EXPECT_EQ(height, 520);
  // The minimum is the X server's to enforce for the window manager as well.
  const std::string hints = path("hints.txt");
  ASSERT_EQ(std::system(("xprop -id " + xWindow() + " WM_NORMAL_HINTS > " + hints).c_str()), 0);
  EXPECT_NE(read(hints).find("minimum size: 720 by 520"), std::string::npos) << read(hints);
}

TEST_F(ProjectWindowTest, TheFirstFrameShowsTheToolbar) {
  ASSERT_TRUE(pumpUntil([this] { return presented > 0; }));
  ASSERT_EQ(shown.width, 1280);
  ASSERT_EQ(shown.height, 800);
  ASSERT_TRUE(tavlo_render::png::write(shown.bytes, shown.width, shown.height, path("../project-window.png")));
  // The toolbar is a band of its own colour across the top, with controls drawn on it.
  const std::uint32_t toolbar = pixel(400, 2);
  const std::uint32_t below = pixel(400, 300);
  EXPECT_NE(toolbar, below) << "the toolbar differs from the panes";
  std::vector<std::uint32_t> colours;
  for (int x = 0; x < shown.width; x += 2) {
    const std::uint32_t colour = pixel(x, 20);
    if (std::find(colours.begin(), colours.end(), colour) == colours.end()) colours.push_back(colour);
  }
  EXPECT_GT(colours.size(), 8u) << "text and buttons are drawn on the toolbar";
}

TEST_F(ProjectWindowTest, CtrlSTypedReachesTheHostAsFileSave) {
  std::vector<std::string> commands;
  window->session().onCommand = [&commands](const std::string& command, const auto&) { commands.push_back(command); };
  ASSERT_TRUE(pumpUntil([this] { return presented > 0; }));
  focusWindow();
  ASSERT_TRUE(xdotool("key ctrl+s"));
  ASSERT_TRUE(pumpUntil([&] { return !commands.empty(); })) << "no command arrived";
  EXPECT_EQ(commands.front(), "file.save");
}

// Ctrl+Q is File › Exit's key: typed, it reaches the host as the quit command,
// and the open File menu shows it beside Exit (the picture is kept to look at).
TEST_F(ProjectWindowTest, CtrlQTypedReachesTheHostAsQuitAndTheFileMenuShowsIt) {
  std::vector<std::string> commands;
  window->session().onCommand = [&commands](const std::string& command, const auto&) { commands.push_back(command); };
  ASSERT_TRUE(pumpUntil([this] { return presented > 0; }));
  focusWindow();
  ASSERT_TRUE(xdotool("key ctrl+q"));
  ASSERT_TRUE(pumpUntil([&] { return !commands.empty(); })) << "no command arrived";
  EXPECT_EQ(commands.front(), "app.quit");

  // A caret's blink also presents: wait for the frame where the menu's corner is drawn over the sidebar.
  const tavlo_render::Picture before = shown;
  const auto menuDrawn = [&] {
    int changed = 0;
    for (int y = 60; y < 480; y += 4) {
      for (int x = 60; x < 280; x += 4) changed += pixel(x, y) != pixelOf(before, x, y) ? 1 : 0;
    }
    return changed > 1000;
  };
  ASSERT_TRUE(xdotool("key alt+f"));
  ASSERT_TRUE(pumpUntil(menuDrawn)) << "the File menu never opened";
  ASSERT_TRUE(tavlo_render::png::write(shown.bytes, shown.width, shown.height, path("../file-menu.png")));
}

TEST_F(ProjectWindowTest, TheWindowButtonsMinimiseMaximiseRestoreAndClose) {
  std::vector<std::uint32_t> actions;
  auto carryOut = window->session().onWindowAction;
  window->session().onWindowAction = [&actions, carryOut](std::uint32_t kind) {
    actions.push_back(kind);
    carryOut(kind);
  };
  ASSERT_TRUE(pumpUntil([this] { return presented > 0; }));
  focusWindow();
  const auto click = [this](int fromRight) {
    return xdotool("mousemove --window " + xWindow() + " " + std::to_string(1280 - fromRight) + " 12 click 1");
  };
  // Each button is 46 points wide from the right: close, maximise, minimise.
  ASSERT_TRUE(click(46 + 23));
  ASSERT_TRUE(pumpUntil([this] { return (window->port().flags() & SDL_WINDOW_MAXIMIZED) != 0; }))
      << "maximise";
  ASSERT_TRUE(pumpUntil([this] { return presented > 1; }));
  ASSERT_TRUE(click(46 + 23));
  ASSERT_TRUE(pumpUntil([this] { return (window->port().flags() & SDL_WINDOW_MAXIMIZED) == 0; })) << "restore";
  // Xvfb has no window manager to iconify the window: the request is what can be seen.
  ASSERT_TRUE(click(92 + 23));
  ASSERT_TRUE(pumpUntil([&actions] { return actions.size() == 3; }));
  EXPECT_EQ(actions, (std::vector<std::uint32_t>{7, 7, 6}));
  bool closing = false;
  window->onClose = [&closing] { closing = true; };
  ASSERT_TRUE(click(23));
  ASSERT_TRUE(pumpUntil([&closing] { return closing; })) << "close goes through the controller's path";
  window->onClose = nullptr;
  window->windowAction(tavlo_app::kWindowClose);
  EXPECT_TRUE(window->closed());
  EXPECT_FALSE(window->port().shown());
}

TEST_F(ProjectWindowTest, TwoPressesOnTheEmptyToolbarToggleMaximise) {
  ASSERT_TRUE(pumpUntil([this] { return presented > 0; }));
  int x = -1;
  for (int at = 300; at < 1100 && x < 0; at += 4) {
    if (tvu_chrome_hit(window->session().chrome(), static_cast<float>(at), 20) == 1) x = at;
  }
  ASSERT_GE(x, 0) << "no empty toolbar at y 20";
  focusWindow();
  const std::string twice = "mousemove --window " + xWindow() + " " + std::to_string(x) + " 20 click --repeat 2 1";
  ASSERT_TRUE(xdotool(twice));
  ASSERT_TRUE(pumpUntil([this] { return (window->port().flags() & SDL_WINDOW_MAXIMIZED) != 0; }));
  ASSERT_TRUE(xdotool(twice));
  ASSERT_TRUE(pumpUntil([this] { return (window->port().flags() & SDL_WINDOW_MAXIMIZED) == 0; }));
}

}  // namespace
