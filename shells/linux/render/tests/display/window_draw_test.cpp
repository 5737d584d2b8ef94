// Frames and the game painter's pictures drawn into a window on the shared Xvfb: the
// back buffer is read just before it is shown, so what the window would show is what
// the test sees.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/driver_pin.h"
#include "platform/gpu/window_system.h"
#include "shells/linux/render/game_painter.h"
#include "shells/linux/render/renderer.h"
#include "shells/linux/render/tests/frame_fixture.h"
#include "shells/linux/render/tests/game_frame_fixture.h"
#include "test-support/display/xvfb_display.h"
#include "test-support/test_paths.h"

namespace {

using tavlo_render::GamePainter;
using tavlo_render::Picture;
using tavlo_render::Renderer;
using tavlo_render_test::FrameFixture;
using tavlo_render_test::GameFixture;
using tavlo_render_test::pixelAt;
using tavlo_render_test::rect;
using tavlo_render_test::Rgba;

// Draws editor frames, frame parts and game pictures into a small real window and checks the
// pixels about to be shown. The fixture opens a window and makes a renderer on its device for each
// test, and a surface wrapped around the window keeps a copy of the back buffer at every present.
// Tests draw through that surface, then look at the kept copy and at the count of presents. The
// scale is 1 throughout, so points in the frames are pixels in the window.
constexpr int kWindowWidth = 64;
constexpr int kWindowHeight = 48;

// A window whose back buffer is read into `shown` as it is presented.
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
    // Swapping leaves the back buffer undefined, so the pixels are taken before the window
    // presents. The size is the one the last makeCurrent reported.
    shown.bytes = device_.readPixels(tavlo_gpu::kNoHandle, width_, height_);
    shown.width = width_;
    shown.height = height_;
    ++presented;
    window_.present();
  }
  Picture shown;
  int presented = 0;

 private:
  tavlo_gpu::GpuWindow& window_;
  tavlo_gpu::Device& device_;
  int width_ = 0;
  int height_ = 0;
};

// Opens the window system, window, renderer and reading surface in that order, each depending on
// those before it. The environment is set first, because SDL and the driver read it as they start.
class WindowDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string display = xvfbDisplay(TAVLO_XVFB_STATE);
    ASSERT_FALSE(display.empty()) << "no Xvfb display in " << TAVLO_XVFB_STATE;
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    // llvmpipe rasterises on this thread: with its worker threads, windows drawn
    // through render targets leave the leak checker a stale thread-local block of
    // the driver's LLVM to scan at exit, and it crashes there.
    setenv("LP_NUM_THREADS", "0", 1);
    std::string error;
    system = tavlo_gpu::WindowSystem::create(error);
    ASSERT_NE(system, nullptr) << error;
    tavlo_gpu::pinDriverLibraries();
    window = system->openWindow("render test", kWindowWidth, kWindowHeight, error);
    ASSERT_NE(window, nullptr) << error;
    // Without a font set the renderer draws no text, which these tests do not need.
    renderer = Renderer::create(system->device(), 1.0, nullptr, error);
    ASSERT_NE(renderer, nullptr) << error;
    surface = std::make_unique<ReadBeforePresent>(*window, system->device());
  }

  void TearDown() override {
    // Released in reverse order of creation: the renderer frees its GPU objects through the
    // device, so the window system goes last. Resetting a null pointer does nothing, so this also
    // holds when SetUp stopped half way.
    surface.reset();
    renderer.reset();
    window.reset();
    system.reset();
  }

  std::unique_ptr<tavlo_gpu::WindowSystem> system;
  std::unique_ptr<tavlo_gpu::GpuWindow> window;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<ReadBeforePresent> surface;
};

// The pass is cleared to the first part's red, so the green half shows that a part's own
// background fill works. The third part would add blue if it were drawn.
TEST_F(WindowDraw, PartsSideBySideFillTheWindow) {
  FrameFixture left(32, 48, 0xFF0000FF);
  FrameFixture right(32, 48, 0x00FF00FF);
  FrameFixture away(32, 48, 0x0000FFFF);
  away.layer(1, {rect(0, 0, 32, 48, 0x0000FFFF)});
  const Renderer::Part parts[] = {{renderer.get(), &left.get(), 0, 0, true},
                                  {renderer.get(), &right.get(), 32, 0, true},
                                  {renderer.get(), &away.get(), 100, 0, true}};
  ASSERT_TRUE(Renderer::drawParts(parts, *surface, 1.0));
  ASSERT_EQ(surface->presented, 1);
  ASSERT_EQ(surface->shown.width, kWindowWidth);
  ASSERT_EQ(surface->shown.height, kWindowHeight);
  ASSERT_EQ(surface->shown.bytes.size(), static_cast<std::size_t>(kWindowWidth * kWindowHeight * 4));
  for (int y = 0; y < kWindowHeight; ++y) {
    for (int x = 0; x < kWindowWidth; ++x) {
      ASSERT_EQ(pixelAt(surface->shown, x, y), x < 32 ? (Rgba{255, 0, 0, 255}) : (Rgba{0, 255, 0, 255}))
          << x << "," << y << ": the part at x 100 is skipped";
    }
  }
  // The empty list is refused before the surface is made current, so the count of presents stays
  // at 1.
  EXPECT_FALSE(Renderer::drawParts({}, *surface, 1.0));
  EXPECT_EQ(surface->presented, 1) << "an empty list shows nothing";
}

// One white pixel in the corner is enough to show orientation and scale: a flipped frame would put
// it in the bottom row, and an enlarged one would spill into the neighbours checked here.
TEST_F(WindowDraw, AFrameFillsTheWindowFromItsTopLeft) {
  FrameFixture frame(64, 48, 0x000000FF);
  frame.layer(1, {rect(0, 0, 1, 1, 0xFFFFFFFF)});
  ASSERT_TRUE(renderer->draw(frame.get(), *surface, 1.0));
  ASSERT_EQ(surface->presented, 1);
  EXPECT_EQ(pixelAt(surface->shown, 0, 0), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(pixelAt(surface->shown, 1, 0), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(pixelAt(surface->shown, 0, 1), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(pixelAt(surface->shown, 0, kWindowHeight - 1), (Rgba{0, 0, 0, 255}));
}

TEST_F(WindowDraw, TheGamePainterPresentsThePictureInItsRectangleAndBlackAroundIt) {
  std::string error;
  auto painter = GamePainter::create(system->device(), error);
  ASSERT_NE(painter, nullptr) << error;
  ReadBeforePresent& shown = *surface;

  GameFixture game(12, 8);
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 8; ++y) {
    // Rows 0 to 3 are red and 4 to 7 blue, so an upside-down picture cannot pass.
    const std::uint8_t red = y < 4 ? 255 : 0;
    for (int x = 0; x < 12; ++x) rgba.insert(rgba.end(), {red, 0, static_cast<std::uint8_t>(255 - red), 255});
  }
  game.texture(1, 12, 8, rgba);
  game.cover();
  game.batch(1, 0, 1);
  // The whole scale is the smaller of 64 / 12 and 48 / 8 rounded down, which is 5. That gives 60 x
  // 40 pixels, with 2 columns and 4 rows of black on each side.
  const tavlo_gpu::PixelRect place = GamePainter::fit(12, 8, kWindowWidth, kWindowHeight);
  ASSERT_EQ(place.width, 60);  // scale 5, centred with bars on every side
  ASSERT_EQ(place.x, 2);
  ASSERT_EQ(place.y, 4);
  painter->present(game.frame, game.source(), shown, place);
  ASSERT_EQ(shown.presented, 1);
  ASSERT_EQ(shown.shown.bytes.size(), static_cast<std::size_t>(kWindowWidth * kWindowHeight * 4));
  for (int y = 0; y < kWindowHeight; ++y) {
    for (int x = 0; x < kWindowWidth; ++x) {
      const bool inside = x >= place.x && x < place.x + place.width && y >= place.y && y < place.y + place.height;
      // The halves meet at row 4 + 20 = 24.
      const bool top = y < place.y + place.height / 2;
      const Rgba expected = !inside ? Rgba{0, 0, 0, 255} : top ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
      ASSERT_EQ(pixelAt(shown.shown, x, y), expected) << x << "," << y;
    }
  }

  // A capture right after draws no new scene and shows the same picture.
  const auto captured = painter->capture(game.frame, game.source(), 1);
  ASSERT_TRUE(captured.has_value());
  EXPECT_EQ(pixelAt(*captured, 0, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixelAt(*captured, 0, 7), (Rgba{0, 0, 255, 255}));
}

// The same frame is drawn with the game below its only layer and then above it. The game is solid
// red and 32 x 32, the layer a green strip over the top 8 rows, so the pixel at 4,4 lies in both
// and tells which one is on top.
TEST_F(WindowDraw, AWindowFrameShowsTheGameUnderTheLayersAfterItsLayer) {
  GameFixture game(4, 4);
  game.solid(1, 1, 1, {255, 0, 0, 255});
  game.cover();
  game.batch(1, 0, 1);
  // The source captures the local game by reference, so the renderer must not draw a game frame
  // after this test body ends.
  renderer->setGameFrame([&game] { return &game.frame; });
  renderer->setGameTexture(game.source());
  FrameFixture frame(64, 48, 0x000000FF);
  frame.layer(1, {rect(0, 0, 64, 8, 0x00FF00FF)});
  frame.frame.game_handle = 1;
  frame.frame.game_w = 32;
  frame.frame.game_h = 32;
  // Position 0 composites the game before the first layer, which therefore covers it.
  frame.frame.game_layer = 0;
  ASSERT_TRUE(renderer->draw(frame.get(), *surface, 1.0));
  EXPECT_EQ(pixelAt(surface->shown, 4, 4), (Rgba{0, 255, 0, 255})) << "the layer over the game";
  // Row 20 is below the strip but inside the game; column 40 in the next check is outside both and
  // shows the background.
  EXPECT_EQ(pixelAt(surface->shown, 4, 20), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixelAt(surface->shown, 40, 20), (Rgba{0, 0, 0, 255}));

  const Renderer::Part parts[] = {{renderer.get(), &frame.get(), 0, 0, true}};
  // The part points at the frame, so this change is seen although the part was made earlier.
  // Position 1 equals the number of layers, so the game is composited after the last one.
  frame.frame.game_layer = 1;
  ASSERT_TRUE(Renderer::drawParts(parts, *surface, 1.0));
  EXPECT_EQ(pixelAt(surface->shown, 4, 4), (Rgba{255, 0, 0, 255})) << "the game over the layer";
}

}  // namespace
