// A window showing one core view on Xvfb: the application settings view draws
// once when its window is shown and afterwards only when the core asks; a sheet
// sits centred on its parent and takes the parent's input, and keys a view
// leaves go on to its window's commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shells/linux/app/window/pane_window.h"
#include "shells/linux/app/window/tests/display/display_fixture.h"
#include "shells/linux/render/font_set.h"

namespace {

using tavlo_app::PaneWindow;

class PaneWindowTest : public tavlo_app_test::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    fonts = tavlo_render::FontSet::create(false, error);
    ASSERT_NE(fonts, nullptr) << error;
  }
  void TearDown() override {
    for (auto* window : opened) windows->remove(window);
    opened.clear();
    DisplayTest::TearDown();
  }
  std::unique_ptr<PaneWindow> open(std::uint32_t kind, tavlo_app::ShellWindow* parent = nullptr,
                                   tavlo_app::SdlWindowPort* parentPort = nullptr) {
    std::string error;
    auto window = PaneWindow::open(*system, kind, fonts, "Settings", 640, 480, parent, parentPort, error);
    if (window == nullptr) {
      ADD_FAILURE() << error;
      return nullptr;
    }
    windows->add(window.get());
    opened.push_back(window.get());
    return window;
  }

  std::shared_ptr<tavlo_render::FontSet> fonts;
  std::vector<tavlo_app::ShellWindow*> opened;
};

TEST_F(PaneWindowTest, ASettingsViewDrawsOnceWhenShownThenOnlyWhenTheCoreAsks) {
  auto window = open(TVU_VIEW_APP_SETTINGS);
  ASSERT_NE(window, nullptr);
  int presented = 0;
  window->port().beforePresent = [&presented](int, int) { ++presented; };
  ASSERT_TRUE(pumpUntil([&presented] { return presented > 0; })) << "the shown window never drew";
  // Let anything the first layout asks for settle, then the view rests.
  for (int tick = 0; tick < 10; ++tick) windows->tick();
  const int rested = presented;
  for (int tick = 0; tick < 60; ++tick) windows->tick();
  EXPECT_EQ(presented, rested) << "a resting view draws nothing";
  EXPECT_FALSE(window->view().unshownFrame);

  // A change the core sees: the view needs a frame, and gets exactly that one.
  tvu_view_set_size(window->view().view(), 600, 480);
  ASSERT_TRUE(tvu_view_needs_frame(window->view().view()));
  windows->tick();
  EXPECT_EQ(presented, rested + 1);
  windows->tick();
  EXPECT_EQ(presented, rested + 1);
}

TEST_F(PaneWindowTest, AKindWithoutAViewIsNoWindow) {
  std::string error;
  auto window = PaneWindow::open(*system, 9999, fonts, "None", 300, 200, nullptr, nullptr, error);
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(error, "Tavlo shell: view kind 9999 is not in this build");
}

TEST_F(PaneWindowTest, ASheetIsCentredOnItsParentAndTakesItsInput) {
  auto parent = open(TVU_VIEW_APP_SETTINGS);
  ASSERT_NE(parent, nullptr);
  SDL_SetWindowPosition(parent->port().window(), 100, 100);
  auto sheet = open(TVU_VIEW_APP_SETTINGS, parent.get(), &parent->port());
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(parent->sheet, sheet.get());
  EXPECT_NE(sheet->port().flags() & SDL_WINDOW_BORDERLESS, 0u);
  int x = 0;
  int y = 0;
  ASSERT_TRUE(pumpUntil([&] {
    SDL_GetWindowPosition(sheet->port().window(), &x, &y);
    return x == 100;
  })) << x << "," << y;
  EXPECT_EQ(y, 100 + tavlo_app::kSheetTop);
  // Keys meant for the parent go nowhere while the sheet is open; afterwards a chord
  // the view leaves reaches the window's own command.
  std::vector<std::string> performed;
  parent->view().validateCommand = [](const std::string&) { return true; };
  parent->view().performCommand = [&performed](const std::string& command) { performed.push_back(command); };
  SDL_Event chord{};
  chord.key.type = SDL_KEYDOWN;
  chord.key.state = SDL_PRESSED;
  chord.key.keysym.sym = SDLK_s;
  chord.key.keysym.mod = KMOD_LCTRL;
  chord.key.windowID = parent->id();
  ASSERT_TRUE(windows->route(chord));
  EXPECT_TRUE(performed.empty());
  windows->remove(sheet.get());
  opened.pop_back();
  sheet.reset();
  EXPECT_EQ(parent->sheet, nullptr);
  ASSERT_TRUE(windows->route(chord));
  EXPECT_EQ(performed, (std::vector<std::string>{"file.save"}));
  // A command the window does not enable now stays undone.
  parent->view().validateCommand = [](const std::string&) { return false; };
  ASSERT_TRUE(windows->route(chord));
  EXPECT_EQ(performed.size(), 1u);
}

}  // namespace
