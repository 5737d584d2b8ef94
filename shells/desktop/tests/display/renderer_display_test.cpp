// The renderer drawing Engine frames into the window, read back from the back
// buffer: the letterboxed picture, the post effects, the flash and the screenshot.

#include <stb/stb_image.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "shells/desktop/frame_readback.h"
#include "shells/desktop/gl_textures.h"
#include "shells/desktop/main_loop.h"
#include "shells/desktop/renderer.h"
#include "shells/desktop/tests/display/display_fixture.h"
#include "test-support/png_writer.h"

namespace {

using Rgb = std::array<int, 3>;

struct Rect {
  int x, y, width, height;  // window pixels, top row first
};

// A 320 x 180 scene fits the 800 x 600 window at twice its size, the largest whole number: 640 x
// 360, leaving (800 - 640) / 2 = 80 at each side and (600 - 360) / 2 = 120 above and below.
constexpr Rect kPicture = {80, 120, 640, 360};
constexpr Rgb kBars = {13, 13, 13};
constexpr float kOrange[3] = {0.8f, 0.4f, 0.2f};
// kOrange times 255: 0.8 gives 204, 0.4 gives 102 and 0.2 gives 51. The two constants must change
// together.
constexpr Rgb kOrangeBytes = {204, 102, 51};

class RendererDisplay : public PlayerRendererDisplay {
 protected:
  // Draws the frame and reads the back buffer, top row first.
  void draw(const TvRenderFrame& frame) {
    renderer->renderFrame(&frame, drawableSize(window.window), textures());
    // Read before any swap of the window's buffers, since a swap leaves the back buffer's contents
    // undefined.
    pixels_ = readBackBuffer({800, 600});
  }

  Rgb at(int x, int y) const {
    // Three bytes per pixel in rows of 800. Nothing checks the range, so x must be 0 to 799, y 0
    // to 599, and draw must have filled pixels_ first.
    const std::size_t i = (static_cast<std::size_t>(y) * 800 + static_cast<std::size_t>(x)) * 3;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }

  // One step of difference per channel is allowed, because turning a float colour into a byte may
  // round either way.
  static bool near(const Rgb& a, const Rgb& b) {
    for (int c = 0; c < 3; ++c) {
      if (std::abs(a[c] - b[c]) > 1) return false;
    }
    return true;
  }

  // Every pixel of the window inside `inside` has colour `in`; with `outside`, every other one that.
  ::testing::AssertionResult everyPixel(const Rect& inside, const Rgb& in, const Rgb* outside) const {
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) {
        // The far edges are exclusive: kPicture takes in x 80 to 719 and y 120 to 479.
        const bool within = x >= inside.x && x < inside.x + inside.width && y >= inside.y && y < inside.y + inside.height;
        // Without an outside colour the other pixels are skipped, which also keeps the next line
        // from following a null pointer.
        if (!within && outside == nullptr) continue;
        const Rgb& want = within ? in : *outside;
        const Rgb got = at(x, y);
        if (!near(got, want)) {
          // The first wrong pixel ends the scan, so a failure names one place and not up to
          // 480,000.
          return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got[0] << "," << got[1]
                                               << "," << got[2] << ", not " << want[0] << "," << want[1] << ","
                                               << want[2];
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  // A 320 x 180 rectangle over the whole scene.
  TvRenderFrame orangeScene() {
    // Each call adds another rectangle to the same scene; the tests call it once and change the
    // returned record for later draws.
    scene.rect(0, 0, 320, 180, kOrange[0], kOrange[1], kOrange[2]);
    return scene.frame();
  }

  EngineScene scene;
  std::vector<std::uint8_t> pixels_;
};

TEST_F(RendererDisplay, StartUpCompilesEveryProgramAndMakesTheTargets) {
  // SetUp captured this text while it made the renderer. The bloom target is half the scene on
  // each axis: 320 x 180 gives 160 x 90.
  EXPECT_EQ(createOutput, "FBOs created: scene 320x180, bloom 160x90\n");
  testing::internal::CaptureStdout();
  renderer->createFramebuffers({640, 360});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "FBOs created: scene 640x360, bloom 320x180\n");
}

TEST_F(RendererDisplay, TheSceneFillsTheLetterboxAndTheBarsStayGrey) {
  draw(orangeScene());
  EXPECT_TRUE(everyPixel(kPicture, kOrangeBytes, &kBars));
}

TEST_F(RendererDisplay, TexturesAppearUprightAtTheirWholeNumberScale) {
  // A 2 x 2 picture: red, green on top; blue, white below.
  scene.delegate.files["tiles.png"] = tavlo_test::solidPng(2, 2);
  // The file is registered first so that the host can give out a handle for it. The colours drawn
  // come from rgba below, stored under that same handle, because textures() looks textures up in
  // glTextures, where an unknown handle throws.
  const std::uint32_t handle = scene.delegate.getTexture("tiles").handle;
  const std::uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  glTextures[handle] = uploadTexture(rgba, 2, 2);
  const TvEntityId id = scene.engine.world.spawn(0);
  scene.engine.world.transforms[id.index] = {10, 20, 1, 1, 0};
  TvSpriteData& sprite = scene.engine.world.sprites[id.index];
  sprite = {};
  sprite.image = handle;
  sprite.sourceWidth = sprite.sourceHeight = 2;
  sprite.r = sprite.g = sprite.b = sprite.a = 1;
  draw(scene.frame());
  // Scene pixel (10, 20) is window pixels (100..101, 160..161).
  EXPECT_EQ(at(100, 160), (Rgb{255, 0, 0}));
  EXPECT_EQ(at(101, 161), (Rgb{255, 0, 0}));
  // The second texel starts at scene x 11, which is window x 80 + 11 * 2 = 102.
  EXPECT_EQ(at(102, 160), (Rgb{0, 255, 0}));
  EXPECT_EQ(at(100, 162), (Rgb{0, 0, 255}));
  EXPECT_EQ(at(103, 163), (Rgb{255, 255, 255}));
  // The diagonal neighbours just outside the sprite stay black, so its colours do not bleed past
  // its four by four window pixels.
  EXPECT_EQ(at(99, 160), (Rgb{0, 0, 0}));
  EXPECT_EQ(at(104, 164), (Rgb{0, 0, 0}));
}

TEST_F(RendererDisplay, ScanlinesDarkenEveryOtherPairOfSceneRowsFromTheBottom) {
  TvRenderFrame frame = orangeScene();
  frame.fx.scanlines = {1, {}, 1.0f};
  draw(frame);
  // A dark row keeps 0.85 of its colour: 204 becomes 173, 102 becomes 87 and 51 becomes 43.
  const Rgb dark = {static_cast<int>(std::lround(204 * 0.85)), static_cast<int>(std::lround(102 * 0.85)),
                    static_cast<int>(std::lround(51 * 0.85))};
  const int bottom = kPicture.y + kPicture.height - 1;
  for (int y = kPicture.y; y <= bottom; ++y) {
    // Two scene rows are four window rows. Counting up from row 479, rows 479 to 476 are dark, 475
    // to 472 plain, and so on.
    const bool darkBand = ((bottom - y) / 4) % 2 == 0;
    const Rgb want = darkBand ? dark : kOrangeBytes;
    ASSERT_TRUE(near(at(400, y), want)) << "row " << y;
    // The picture's first and last columns must match, so a band runs evenly across the whole
    // width.
    ASSERT_TRUE(near(at(80, y), at(719, y))) << "row " << y;
  }
  EXPECT_TRUE(near(at(400, 60), kBars));
}

TEST_F(RendererDisplay, MasterSwitchOffDrawsThePlainSceneWithEveryEffectOn) {
  TvRenderFrame frame = orangeScene();
  for (TvRenderEffect* effect : {&frame.fx.bloom, &frame.fx.scanlines, &frame.fx.curvature, &frame.fx.vignette,
                                 &frame.fx.aberration}) {
    *effect = {1, {}, 1.0f};
  }
  draw(frame);
  // With the switch on, the curvature blackens the picture's corners.
  EXPECT_EQ(at(kPicture.x, kPicture.y), (Rgb{0, 0, 0}));
  // Only the master switch changes between the two draws; the five effects stay on in the record.
  frame.fx.enabled = 0;
  draw(frame);
  EXPECT_TRUE(everyPixel(kPicture, kOrangeBytes, &kBars));
}

TEST_F(RendererDisplay, AHalfWhiteFlashMeetsTheSceneHalfway) {
  TvRenderFrame frame = orangeScene();
  frame.flash[0] = frame.flash[1] = frame.flash[2] = 1;
  frame.flash[3] = 0.5f;
  draw(frame);
  // The orange channels give (204 + 255) / 2 = 229.5, (102 + 255) / 2 = 178.5 and (51 + 255) / 2 =
  // 153.
  const Rgb midpoint = {230, 179, 153};  // (c + 255) / 2, rounded either way
  // The picture's first pixel, one in the middle and its last pixel; the bar checked afterwards
  // must not flash.
  for (const auto& [x, y] : {std::pair{80, 120}, std::pair{400, 300}, std::pair{719, 479}}) {
    const Rgb got = at(x, y);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], midpoint[c], 1) << x << "," << y << " channel " << c;
  }
  EXPECT_TRUE(near(at(40, 300), kBars));
}

TEST_F(RendererDisplay, BloomSpreadsBrightLightPastItsEdges) {
  // The square covers scene x 140 to 179 and y 70 to 109, so window row 300 passes through it.
  scene.rect(140, 70, 40, 40, 1, 1, 1);
  TvRenderFrame frame = scene.frame();
  draw(frame);
  // The square's edge at scene x 180 is window x 80 + 360 = 440.
  EXPECT_EQ(at(442, 300), (Rgb{0, 0, 0}));
  frame.fx.bloom = {1, {}, 1.0f};
  draw(frame);
  EXPECT_GT(at(442, 300)[0], 20);
  // Window x 600 lies 160 pixels, or 80 scene pixels, beyond the square's edge, where the glow
  // must have ended.
  EXPECT_EQ(at(600, 300), (Rgb{0, 0, 0}));
}

TEST_F(RendererDisplay, TheScreenshotIsTheBackBufferAsRgbTopRowFirst) {
  scene.rect(0, 0, 320, 90, kOrange[0], kOrange[1], kOrange[2]);  // the scene's upper half
  const TvRenderFrame frame = scene.frame();
  // Rendered without draw, so that presentFrame is the one to take the picture.
  renderer->renderFrame(&frame, drawableSize(window.window), textures());
  const char* dir = std::getenv("TEST_TMPDIR");
  const std::string path = std::string(dir != nullptr ? dir : "/tmp") + "/player_sdl_screenshot.png";
  std::string message;
  ASSERT_TRUE(presentFrame(window.window, path, message)) << message;

  int width = 0, height = 0, channels = 0;
  // Asking for 0 channels keeps the file's own count, so the check for 3 below shows that no alpha
  // was written.
  stbi_uc* png = stbi_load(path.c_str(), &width, &height, &channels, 0);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  EXPECT_EQ(channels, 3);
  // The orange half covers window rows 120 to 299. Row 200 is therefore orange and row 400 black,
  // and an upside-down file would swap them.
  const auto pixel = [&](int x, int y) {
    const stbi_uc* p = png + (y * width + x) * channels;
    return Rgb{p[0], p[1], p[2]};
  };
  EXPECT_TRUE(near(pixel(400, 200), kOrangeBytes));
  EXPECT_EQ(pixel(400, 400), (Rgb{0, 0, 0}));
  EXPECT_TRUE(near(pixel(10, 10), kBars));
  stbi_image_free(png);

  EXPECT_FALSE(presentFrame(window.window, "/nonexistent-folder/shot.png", message));
  EXPECT_EQ(message, "Cannot write screenshot: /nonexistent-folder/shot.png");
}

}  // namespace
