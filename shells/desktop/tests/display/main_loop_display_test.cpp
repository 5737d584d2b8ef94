// The main loop: as many iterations as --ticks asks, or up to the quit event,
// and the screenshot of the last one.

#include <stb/stb_image.h>

#include <cstdio>
#include <memory>

#include "shells/desktop/gl_textures.h"
#include "shells/desktop/main_loop.h"
#include "shells/desktop/tests/display/display_fixture.h"

namespace {

class MainLoopDisplay : public PlayerRendererDisplay {
 protected:
  void SetUp() override {
    PlayerRendererDisplay::SetUp();
    if (HasFatalFailure()) return;
    loop_.window = window.window;
    loop_.renderer = renderer.get();
    loop_.pads = &pads_;
    loop_.events = &events_;
    loop_.textures = textures();
    // Each tick turns the scene one shade brighter, so the picture tells which tick it shows.
    loop_.update = [this] {
      ++ticks;
      scene = std::make_unique<EngineScene>();
      const float grey = static_cast<float>(ticks) / 10;
      scene->rect(0, 0, 320, 180, grey, grey, grey);
      frame_ = scene->frame();
    };
    loop_.frame = [this] { return &frame_; };
  }

  static std::string scratch(const char* name) {
    const char* dir = std::getenv("TEST_TMPDIR");
    return std::string(dir != nullptr ? dir : "/tmp") + "/player_sdl_" + name;
  }

  // The centre pixel's red channel of a written screenshot, or -1.
  static int centreRed(const std::string& path) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* png = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (png == nullptr) return -1;
    const int red = png[(height / 2 * width + width / 2) * 3];
    stbi_image_free(png);
    return red;
  }

  int ticks = 0;
  std::unique_ptr<EngineScene> scene;
  PlayerLoop loop_;

 private:
  GamepadSlots pads_;
  EventInput events_;
  TvRenderFrame frame_{};
};

TEST_F(MainLoopDisplay, TicksEndTheLoopAndTheLastFrameIsTheScreenshot) {
  const std::string path = scratch("loop_ticks.png");
  std::remove(path.c_str());
  std::string message;
  ASSERT_TRUE(runMainLoop(loop_, {3, path, {}}, message)) << message;
  EXPECT_EQ(ticks, 3);
  EXPECT_NEAR(centreRed(path), 77, 1);  // 0.3 of 255
}

TEST_F(MainLoopDisplay, TheIterationThatSeesTheQuitIsTheLast) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  const std::string path = scratch("loop_quit.png");
  std::remove(path.c_str());
  std::string message;
  ASSERT_TRUE(runMainLoop(loop_, {0, path, {}}, message)) << message;
  EXPECT_EQ(ticks, 1);
  EXPECT_NEAR(centreRed(path), 26, 1);  // 0.1 of 255
}

TEST_F(MainLoopDisplay, AScreenshotThatCannotBeWrittenFailsTheRun) {
  std::string message;
  EXPECT_FALSE(runMainLoop(loop_, {2, "/nonexistent-folder/shot.png", {}}, message));
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(message, "Cannot write screenshot: /nonexistent-folder/shot.png");
}

}  // namespace
