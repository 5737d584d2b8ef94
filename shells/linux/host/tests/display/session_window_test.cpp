// A project window drawn as the shell draws it: a host session on the arena
// sample composed into a 1280 x 800 window on the shared Xvfb with the
// renderer's drawParts, the back buffer read just before it is shown. The
// picture is compared with the approved one in goldens/; each run leaves
// what it drew as arena_window.png in its scratch folder, which is what a
// person looks at and, when right, copies over the golden to approve it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>

#include "editor/window/pane_kinds.h"
#include "platform/gpu/driver_pin.h"
#include "platform/gpu/window_system.h"
#include "shells/linux/host/host_session.h"
#include "shells/linux/host/manual_loop.h"
#include "shells/linux/host/project_folder.h"
#include "shells/linux/host/tests/resource_scratch.h"
#include "shells/linux/render/png_file.h"
#include "test-support/display/xvfb_display.h"
#include "test-support/test_paths.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
// How far a pixel may stray from the golden (driver rounding, antialiased
// edges) and how many may stray further before the pictures count as different.
constexpr int kChannelTolerance = 8;
constexpr double kStrayShare = 0.002;

class ReadBeforePresent : public tavlo_gpu::Surface {
 public:
  ReadBeforePresent(tavlo_gpu::GpuWindow& window, tavlo_gpu::Device& device) : window_(window), device_(device) {}
  bool makeCurrent(int& width, int& height) override {
    const bool made = window_.makeCurrent(width, height);
    width_ = width;
    height_ = height;
    return made;
  }
  void present() override {
    shown.bytes = device_.readPixels(tavlo_gpu::kNoHandle, width_, height_);
    shown.width = width_;
    shown.height = height_;
    window_.present();
  }
  tavlo_render::Picture shown;

 private:
  tavlo_gpu::GpuWindow& window_;
  tavlo_gpu::Device& device_;
  int width_ = 0;
  int height_ = 0;
};

class SessionWindow : public tavlo_host_test::ResourceScratch {
 protected:
  void SetUp() override {
    ResourceScratch::SetUp();
    const std::string display = xvfbDisplay(TAVLO_XVFB_STATE);
    ASSERT_FALSE(display.empty()) << "no Xvfb display in " << TAVLO_XVFB_STATE;
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    // As in the renderer's window tests: llvmpipe's worker threads leave the
    // leak checker a block it crashes on at exit.
    setenv("LP_NUM_THREADS", "0", 1);
    std::string error;
    system = tavlo_gpu::WindowSystem::create(error);
    ASSERT_NE(system, nullptr) << error;
    tavlo_gpu::pinDriverLibraries();
    window = system->openWindow("Arena", kWidth, kHeight, error);
    ASSERT_NE(window, nullptr) << error;
    surface = std::make_unique<ReadBeforePresent>(*window, system->device());

    const auto files = tavlo_host::HostProjectFolder::content(TAVLO_DEMO_GAME);
    ASSERT_TRUE(files.has_value());
    const auto archive = tavlo_host::HostProjectFolder::archive(*files);
    ASSERT_TRUE(archive.has_value());
    session = tavlo_host::HostSession::create(*archive, std::nullopt, "Arena", nullptr, loop);
    ASSERT_NE(session, nullptr);
    session->device = &system->device();
    session->setScale(1.0);
  }
  void TearDown() override {
    session.reset();
    surface.reset();
    window.reset();
    system.reset();
    ResourceScratch::TearDown();
  }

  tavlo_host::ManualLoop loop;
  std::unique_ptr<tavlo_gpu::WindowSystem> system;
  std::unique_ptr<tavlo_gpu::GpuWindow> window;
  std::unique_ptr<ReadBeforePresent> surface;
  std::shared_ptr<tavlo_host::HostSession> session;
};

std::array<int, 4> at(const tavlo_render::Picture& picture, int x, int y) {
  const std::size_t offset = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + x) * 4;
  return {picture.bytes[offset], picture.bytes[offset + 1], picture.bytes[offset + 2], picture.bytes[offset + 3]};
}

TEST_F(SessionWindow, TheArenaWindowAsTheShellDrawsIt) {
  TVUChrome* chrome = session->chrome();
  tvu_chrome_set_size(chrome, kWidth, kHeight);
  TVULayout* layout = tvu_chrome_layout(chrome);
  TVULayoutPane first{};
  ASSERT_NE(tvu_layout_pane(layout, 0, &first), 0);
  const std::uint32_t preview = tvu_layout_split(layout, first.id, 0, tvu::kPanePreview);
  ASSERT_NE(preview, 0u);
  ASSERT_NE(tvu_layout_split(layout, first.id, 1, tvu::kPaneConsole), 0u);
  std::string text(tvu_layout_encode(layout, nullptr, 0) + 1, '\0');
  text.resize(tvu_layout_encode(layout, text.data(), static_cast<std::uint32_t>(text.size())));
  ASSERT_NE(tvu_chrome_set_layout(chrome, text.data(), static_cast<std::uint32_t>(text.size())), 0);
  session->reconcile(true);

  // Thirty ticks of the game, each half a step after it is due.
  TVUGame* game = session->game();
  tvu_game_run(game);
  tvu_game_tick(game, 0);
  double now = 0;
  for (int tick = 1; tick <= 30; ++tick) {
    now = (tick + 0.5) / 30.0;
    tvu_game_tick(game, now);
  }
  // The first composition lays the panes out and sizes their views; the second shows them.
  ASSERT_TRUE(session->compose(now, 0));
  const auto composite = session->compose(now, 0);
  ASSERT_TRUE(composite);
  ASSERT_NE(composite->chromeFrame, nullptr);
  const std::uint32_t background = composite->chromeFrame->background;
  ASSERT_TRUE(tavlo_render::Renderer::drawParts(composite->parts, *surface, 1.0));
  const tavlo_render::Picture& shown = surface->shown;
  ASSERT_EQ(shown.width, kWidth);
  ASSERT_EQ(shown.height, kHeight);
  const std::string drawn = path("arena_window.png");
  ASSERT_TRUE(tavlo_render::png::write(shown.bytes, shown.width, shown.height, drawn));
  if (const char* keep = std::getenv("TAVLO_HOST_PICTURES")) {
    tavlo_render::png::write(shown.bytes, shown.width, shown.height, std::string(keep) + "/arena_window.png");
  }

  // The bottom-left corner lies under no pane: the window root's own background.
  const auto corner = at(shown, 0, kHeight - 1);
  EXPECT_EQ(corner[0], static_cast<int>(background >> 24 & 0xFF));
  EXPECT_EQ(corner[1], static_cast<int>(background >> 16 & 0xFF));
  EXPECT_EQ(corner[2], static_cast<int>(background >> 8 & 0xFF));

  // The preview pane shows the game's picture: many colours, where an empty pane has a few.
  const tavlo_host::HostSession::Pane* shownPreview = nullptr;
  for (const auto& frame : composite->paneFrames) {
    if (frame.pane.info.kind == tvu::kPanePreview) shownPreview = &frame.pane;
  }
  ASSERT_NE(shownPreview, nullptr);
  std::set<std::array<int, 4>> colours;
  const auto& box = shownPreview->info;
  for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); y += 2) {
    for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); x += 2) {
      colours.insert(at(shown, x, y));
    }
  }
  EXPECT_GT(colours.size(), 20u);

  const auto golden = tavlo_render::png::read(std::string(TAVLO_HOST_GOLDENS) + "/arena_window.png");
  ASSERT_TRUE(golden) << "no approved picture: look at " << drawn << " and copy it to goldens/ when right";
  ASSERT_EQ(golden->width, shown.width);
  ASSERT_EQ(golden->height, shown.height);
  std::size_t strays = 0;
  for (std::size_t i = 0; i < shown.bytes.size(); i += 4) {
    for (std::size_t c = 0; c < 3; ++c) {
      if (std::abs(int(shown.bytes[i + c]) - int(golden->bytes[i + c])) > kChannelTolerance) {
        ++strays;
        break;
      }
    }
  }
  EXPECT_LE(static_cast<double>(strays), kStrayShare * kWidth * kHeight)
      << strays << " pixels differ from the approved picture; see " << drawn;
}

}  // namespace
