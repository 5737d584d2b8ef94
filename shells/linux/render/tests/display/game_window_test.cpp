// The game painter's window on the shared Xvfb: the picture in its rectangle and
// black around it, read from the back buffer just before it is shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/gpu/driver_pin.h"
#include "platform/gpu/window_system.h"
#include "shells/linux/render/game_painter.h"
#include "shells/linux/render/tests/frame_fixture.h"
#include "shells/linux/render/tests/game_frame_fixture.h"
#include "test-support/display/xvfb_display.h"

namespace {

using tavlo_render::GamePainter;
using tavlo_render::Picture;
using tavlo_render_test::GameFixture;
using tavlo_render_test::pixelAt;
using tavlo_render_test::Rgba;

// Presents one game picture in a real window and compares every pixel of the back buffer with the
// expected one. The surface handed to the painter wraps the window: making it current records the
// size, and presenting reads that many pixels before passing the call on. The picture is red above
// blue, so a flipped result fails as surely as a misplaced one. A capture at the picture's own
// size then checks the same colours without the window.
constexpr int kWindowWidth = 64;
constexpr int kWindowHeight = 48;

class ReadBeforePresent : public tavlo_gpu::Surface {
 public:
  ReadBeforePresent(tavlo_gpu::GpuWindow& window, tavlo_gpu::Device& device) : window_(window), device_(device) {}
  bool makeCurrent(int& width, int& height) override {
    const bool made = window_.makeCurrent(width, height);
    shown.width = width;
    shown.height = height;
    return made;
  }
  void present() override {
    // The read comes first because a back buffer's content is undefined once it has been swapped.
    // It relies on the size recorded by makeCurrent, which must therefore have run.
    shown.bytes = device_.readPixels(tavlo_gpu::kNoHandle, shown.width, shown.height);
    ++presented;
    window_.present();
  }
  Picture shown;
  int presented = 0;

 private:
  tavlo_gpu::GpuWindow& window_;
  tavlo_gpu::Device& device_;
};

TEST(GameWindow, PresentShowsThePictureInItsRectangleAndBlackAroundIt) {
  const std::string display = xvfbDisplay(TAVLO_XVFB_STATE);
  ASSERT_FALSE(display.empty()) << "no Xvfb display in " << TAVLO_XVFB_STATE;
  // SDL reads these variables when it starts up, so they are set before the window system is
  // created.
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  std::string error;
  auto system = tavlo_gpu::WindowSystem::create(error);
  ASSERT_NE(system, nullptr) << error;
  tavlo_gpu::pinDriverLibraries();
  auto window = system->openWindow("game window test", kWindowWidth, kWindowHeight, error);
  ASSERT_NE(window, nullptr) << error;
  auto painter = GamePainter::create(system->device(), error);
  ASSERT_NE(painter, nullptr) << error;
  ReadBeforePresent surface(*window, system->device());

  GameFixture game(12, 8);
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 8; ++y) {
    const std::uint8_t red = y < 4 ? 255 : 0;
    for (int x = 0; x < 12; ++x) rgba.insert(rgba.end(), {red, 0, static_cast<std::uint8_t>(255 - red), 255});
  }
  game.texture(1, 12, 8, rgba);
  game.cover();
  game.batch(1, 0, 1);
  // 64 / 12 is 5.33 and 48 / 8 is 6, so the largest whole scale that fits both ways is 5. The
  // picture becomes 60 x 40, leaving (64 - 60) / 2 = 2 and (48 - 40) / 2 = 4 pixels of bar.
  const tavlo_gpu::PixelRect place = GamePainter::fit(12, 8, kWindowWidth, kWindowHeight);
  ASSERT_EQ(place.width, 60);  // scale 5, centred with bars on every side
  ASSERT_EQ(place.x, 2);
  ASSERT_EQ(place.y, 4);
  painter->present(game.frame, game.source(), surface, place);
  ASSERT_EQ(surface.presented, 1);
  ASSERT_EQ(surface.shown.bytes.size(), static_cast<std::size_t>(kWindowWidth * kWindowHeight * 4));
  for (int y = 0; y < kWindowHeight; ++y) {
    for (int x = 0; x < kWindowWidth; ++x) {
      const bool inside = x >= place.x && x < place.x + place.width && y >= place.y && y < place.y + place.height;
      // The colour changes at row 4 + 40 / 2 = 24: rows 4 to 23 are red, 24 to 43 blue.
      const bool top = y < place.y + place.height / 2;
      const Rgba expected = !inside ? Rgba{0, 0, 0, 255} : top ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
      ASSERT_EQ(pixelAt(surface.shown, x, y), expected) << x << "," << y;
    }
  }

  // A capture right after draws no new scene and shows the same picture.
  const auto captured = painter->capture(game.frame, game.source(), 1);
  ASSERT_TRUE(captured.has_value());
  EXPECT_EQ(pixelAt(*captured, 0, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixelAt(*captured, 0, 7), (Rgba{0, 0, 255, 255}));
  // Painter and window go before the window system, whose device they use and which lives until
  // the end of the scope.
  painter.reset();
  window.reset();
}

}  // namespace
