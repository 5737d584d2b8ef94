// The game's picture as the GPU draws it on Mesa: which way up it lands, what each
// post effect does to a plain grey picture, captures at a whole scale, and the game
// inside a core frame at its layer position.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shells/linux/render/game_painter.h"
#include "shells/linux/render/png_file.h"
#include "shells/linux/render/renderer.h"
#include "shells/linux/render/tests/frame_fixture.h"
#include "shells/linux/render/tests/game_frame_fixture.h"
#include "shells/linux/render/tests/gl/offscreen_fixture.h"

namespace {

using tavlo_render::GamePainter;
using tavlo_render::GameRenderer;
using tavlo_render::Picture;
using tavlo_render::Renderer;
using tavlo_render_test::FrameFixture;
using tavlo_render_test::GameFixture;
using tavlo_render_test::pixelAt;
using tavlo_render_test::Rgba;

// Renders small hand-made games on a real GL context and checks the pixels read back. Pictures
// come by three routes: compositing into a target of the test's own, the painter's capture at a
// whole scale, and the core renderer drawing the game among a frame's layers. The painter keeps
// the last prepared handle and generation, so tests that change a game's content must raise its
// generation to see it. Sources stay tiny or flat in colour, which lets expected values be worked
// out by hand.
constexpr Rgba kGreenPixel{0, 255, 0, 255};

// Writes a picture for people to look at when TAVLO_GAME_PICTURES names a folder.
void keepPicture(const Picture& picture, const std::string& name) {
  const char* folder = std::getenv("TAVLO_GAME_PICTURES");
  if (folder == nullptr) return;
  tavlo_render::png::write(picture.bytes, picture.width, picture.height, std::string(folder) + "/" + name + ".png");
}

class GamePixels : public OffscreenRender {
 protected:
  void SetUp() override {
    OffscreenRender::SetUp();
    // A failed ASSERT in the base setup returns only from that function, so without this check the
    // code below would go on to use a context that may not exist.
    if (HasFatalFailure()) return;
    std::string error;
    painter = GamePainter::create(context->device(), error);
    ASSERT_NE(painter, nullptr) << error;
  }

  void TearDown() override {
    // The painter was made on the context's device, so it is released before the base fixture
    // tears down.
    painter.reset();
    OffscreenRender::TearDown();
  }

  // The game prepared and composited over the whole of a width x height target.
  Picture composite(const GameFixture& game, int width, int height) {
    tavlo_gpu::Device& device = context->device();
    // Preparing opens passes on its own targets, so it has to finish before the pass on this
    // target begins; compositing then only draws into the open pass.
    painter->game().prepare(game.frame, game.source());
    const tavlo_gpu::Handle target = device.createTarget(width, height);
    EXPECT_NE(target, tavlo_gpu::kNoHandle);
    tavlo_gpu::PassDescription pass;
    pass.target = target;
    pass.width = width;
    pass.height = height;
    device.beginPass(pass);
    painter->game().composite(0, 0, width, height, width, height);
    device.endPass();
    // The pixels are read after the pass has ended and before the target is destroyed.
    Picture picture{device.readPixels(target, width, height), width, height};
    device.destroyTarget(target);
    return picture;
  }

  std::unique_ptr<GamePainter> painter;
};

// A 4 x 2 game whose top row is red and bottom row blue.
GameFixture redOverBlue() {
  GameFixture game(4, 2);
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < 4; ++i) rgba.insert(rgba.end(), {255, 0, 0, 255});
  for (int i = 0; i < 4; ++i) rgba.insert(rgba.end(), {0, 0, 255, 255});
  game.texture(7, 4, 2, rgba);
  game.cover();
  game.batch(7, 0, 1);
  // The frame points into the fixture's own containers. Moving a vector or deque hands its storage
  // over, so those pointers remain good when the game is returned by value; a copy would leave
  // them pointing into the original.
  return game;
}

// Four by two game pixels at scale 2 give 8 x 4, so output rows 0 and 1 are red and rows 2 and 3
// blue. Exact equality, also along the border between the colours, fails if the scaling blends
// neighbouring pixels or flips the picture.
void expectRedOverBlue(const Picture& picture, const std::string& what) {
  ASSERT_EQ(picture.width, 8) << what;
  ASSERT_EQ(picture.height, 4) << what;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(pixelAt(picture, x, y), y < 2 ? kRedPixel : kBluePixel) << what << " at " << x << "," << y;
    }
  }
}

TEST_F(GamePixels, ThePictureLandsTopUpInSharpBlocks) {
  GameFixture game = redOverBlue();
  const Picture composited = composite(game, 8, 4);
  keepPicture(composited, "game-orientation");
  expectRedOverBlue(composited, "composite");

  // A new generation makes the capture draw the scene itself instead of reusing the one composited
  // above.
  game.frame.generation = 2;
  const std::optional<Picture> captured = painter->capture(game.frame, game.source(), 2);
  ASSERT_TRUE(captured.has_value());
  expectRedOverBlue(*captured, "capture at scale 2");

  // Pure red and blue lie below the bright ramp: bloom adds nothing to them.
  game.frame.generation = 3;
  game.frame.bloom = 1;
  const std::optional<Picture> bloomed = painter->capture(game.frame, game.source(), 2);
  ASSERT_TRUE(bloomed.has_value());
  expectRedOverBlue(*bloomed, "capture with bloom 1");
}

TEST_F(GamePixels, EffectsOnAGreyPicture) {
  using Expected = std::function<std::optional<std::array<int, 3>>(int x, int y)>;
  const auto everywhere = [](int value) -> Expected {
    return [value](int, int) { return std::array<int, 3>{value, value, value}; };
  };
  struct Case {
    const char* name;
    void (*set)(TVUGameFrame&);
    Expected expected;  // nothing: the pixel is not checked
  };
  // Each case turns on one effect over grey 128 and shows it at scale 2. The flash can be worked
  // by hand: half way from 128 to 255 is about 191 in red, and half way to 0 is 64 in green and
  // blue. The last case, with no effect set, is the baseline that proves the grey itself arrives
  // unchanged.
  const Case cases[] = {
      {"scanlines", [](TVUGameFrame& f) { f.scanlines = 1; },
       [](int, int y) { return std::optional(std::array<int, 3>{y < 4 ? 109 : 128, y < 4 ? 109 : 128, y < 4 ? 109 : 128}); }},
      {"flash", [](TVUGameFrame& f) { f.flash[0] = 1, f.flash[3] = 0.5f; },
       [](int, int) { return std::optional(std::array<int, 3>{191, 64, 64}); }},
      {"curvature",
       [](TVUGameFrame& f) { f.curvature = 1; },
       [](int x, int y) -> std::optional<std::array<int, 3>> {
         // The warp pushes the corner off the picture, which leaves it black, while the pixel next
         // to the centre still shows the plain grey.
         if (x == 0 && y == 0) return std::array<int, 3>{0, 0, 0};
         if (x == 3 && y == 3) return std::array<int, 3>{128, 128, 128};
         return std::nullopt;
       }},
      {"vignette",
       [](TVUGameFrame& f) { f.vignette = 1; },
       [](int x, int y) -> std::optional<std::array<int, 3>> {
         // The darkening grows towards the corners: 30 remains of 128 there, but 126 beside the
         // centre. The pixels between are left unchecked.
         if (x == 0 && y == 0) return std::array<int, 3>{30, 30, 30};
         if (x == 3 && y == 3) return std::array<int, 3>{126, 126, 126};
         return std::nullopt;
       }},
      {"bloom", [](TVUGameFrame& f) { f.bloom = 1; }, everywhere(136)},
      {"no bloom", [](TVUGameFrame&) {}, everywhere(128)},
  };
  std::uint32_t generation = 0;
  for (const Case& c : cases) {
    GameFixture game(4, 4);
    game.solid(1, 4, 4, {128, 128, 128, 255});
    game.cover();
    game.batch(1, 0, 1);
    // One painter serves the whole loop, so a repeated generation would leave the first case's
    // picture in place.
    game.frame.generation = ++generation;
    c.set(game.frame);
    const Picture picture = composite(game, 8, 8);
    keepPicture(picture, std::string("game-") + c.name);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const auto expected = c.expected(x, y);
        if (!expected) continue;
        const Rgba got = pixelAt(picture, x, y);
        for (int channel = 0; channel < 3; ++channel) {
          // One step of tolerance allows for rounding of blended values such as 191.5; the alpha
          // below has to be exact.
          EXPECT_NEAR(got[channel], (*expected)[channel], 1) << c.name << " at " << x << "," << y;
        }
        EXPECT_EQ(got[3], 255) << c.name;
      }
    }
  }
}

TEST_F(GamePixels, APreparedPairIsNotDrawnAgainAndMissingTexturesAreBlackAtTheirAlpha) {
  GameFixture game(4, 4);
  game.solid(1, 1, 1, {255, 255, 255, 255});
  game.cover(2);
  game.batch(1, 0, 1);
  game.batch(99, 1, 1);  // no such texture
  // Only the second quad, the one with the missing texture, is made half transparent. Black at 0.5
  // over white leaves 127.5.
  game.quadAlpha(1, 0.5f);
  const Picture first = composite(game, 4, 4);
  for (int channel = 0; channel < 3; ++channel) {
    EXPECT_NEAR(pixelAt(first, 1, 1)[channel], 128, 1) << "black at half alpha over white";
  }

  // The same pair with other pixels behind it: the first picture stays.
  GameFixture changed(4, 4);
  // This game has the same handle and frame generation as the first, so its green is ignored until
  // the frame's generation rises. The texture's generation is 2 from the start because id 1 is
  // already cached at 1 for this handle, and the white pixel would otherwise be used again.
  changed.solid(1, 1, 1, {0, 255, 0, 255}, 2);
  changed.cover();
  changed.batch(1, 0, 1);
  const Picture again = composite(changed, 4, 4);
  EXPECT_EQ(pixelAt(again, 1, 1), pixelAt(first, 1, 1));
  changed.frame.generation = 2;
  EXPECT_EQ(pixelAt(composite(changed, 4, 4), 1, 1), kGreenPixel);
}

TEST_F(GamePixels, CapturesAreWholeScalesOfTheGame) {
  GameFixture game(320, 180);
  // The texture's alpha of 40 must not reach the capture, whose alpha bytes are checked below.
  game.solid(1, 1, 1, {10, 20, 30, 40});
  game.cover();
  game.batch(1, 0, 1);
  const std::optional<Picture> doubled = painter->capture(game.frame, game.source(), 2);
  ASSERT_TRUE(doubled.has_value());
  EXPECT_EQ(doubled->width, 640);
  EXPECT_EQ(doubled->height, 360);
  // 640 * 360 pixels of four bytes are 921600.
  ASSERT_EQ(doubled->bytes.size(), 921600u);
  bool opaque = true;
  for (std::size_t at = 3; at < doubled->bytes.size(); at += 4) opaque = opaque && doubled->bytes[at] == 255;
  EXPECT_TRUE(opaque);

  // Scales are clamped to 1 through 8: 0 and -3 capture at 320 wide, and 9 captures at 8 * 320 =
  // 2560.
  const struct {
    int scale;
    int width;
  } scales[] = {{0, 320}, {-3, 320}, {9, 2560}};
  for (const auto& s : scales) {
    const std::optional<Picture> captured = painter->capture(game.frame, game.source(), s.scale);
    ASSERT_TRUE(captured.has_value()) << s.scale;
    EXPECT_EQ(captured->width, s.width) << s.scale;
  }
  // A game without width has no pixels to capture, so the answer is empty rather than a picture of
  // size 0.
  game.frame.width = 0;
  EXPECT_FALSE(painter->capture(game.frame, game.source(), 2).has_value());
  game.frame.width = 4000;  // 32,000 pixels at scale 8: past the largest target
  EXPECT_FALSE(painter->capture(game.frame, game.source(), 8).has_value());
}

// A checkered floor with a bright sprite on it, every effect at work: the picture a
// person looks at, and the effects together keep the corners black and the middle lit.
TEST_F(GamePixels, EveryEffectTogether) {
  GameFixture game(64, 36);
  std::vector<std::uint8_t> checker;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Integer division groups the texels into 4 x 4 blocks, and blocks whose column and row add
      // up to an odd number are the bright ones. The 8 x 8 texture is then stretched over the
      // whole 64 x 36 scene.
      const std::uint8_t v = ((x / 4 + y / 4) % 2) ? 200 : 60;
      checker.insert(checker.end(), {v, static_cast<std::uint8_t>(v / 2), static_cast<std::uint8_t>(255 - v), 255});
    }
  }
  game.texture(1, 8, 8, checker);
  game.solid(2, 1, 1, {255, 250, 200, 255});
  game.cover();
  // The sprite is 12 x 12 and centred on (32, 18), the middle of the scene. Its batch comes after
  // the floor's, so it is drawn on top.
  game.quad(26, 12, 38, 24);
  game.batch(1, 0, 1);
  game.batch(2, 1, 1);
  game.frame.bloom = 1;
  game.frame.scanlines = 0.6f;
  game.frame.curvature = 0.5f;
  game.frame.vignette = 0.8f;
  game.frame.aberration = 1;
  game.frame.flash[2] = 1;
  game.frame.flash[3] = 0.1f;
  const std::optional<Picture> captured = painter->capture(game.frame, game.source(), 4);
  ASSERT_TRUE(captured.has_value());
  keepPicture(*captured, "game-every-effect");
  const Rgba corner = pixelAt(*captured, 0, 0);
  EXPECT_EQ(corner[0] + corner[1], 0) << "warped off the picture: black under the flash";
  // The flash is blue at alpha 0.1, so over black it leaves 25.5 in blue and nothing in red or
  // green.
  EXPECT_NEAR(corner[2], 26, 1);
  // At scale 4 the scene's middle is near (128, 72), so this pixel lies well inside the sprite.
  const Rgba middle = pixelAt(*captured, 128, 73);
  EXPECT_GT(middle[0], 200) << "the sprite, bloomed";
}

// A core frame with an opaque green rectangle over the top half of the game.
class GameInFrames : public GamePixels {
 protected:
  void SetUp() override {
    GamePixels::SetUp();
    if (HasFatalFailure()) return;
    game.solid(1, 1, 1, {255, 0, 0, 255});
    game.cover();
    game.batch(1, 0, 1);
    // The callback hands out a pointer to the fixture's own frame, and the texture source below
    // also refers to the fixture's game, so the game must stay in place for as long as the
    // renderer may ask for either.
    renderer->setGameFrame([this] { return &game.frame; });
    renderer->setGameTexture(game.source());
  }
  GameFixture game{4, 4};
};

TEST_F(GameInFrames, TheGameLayerPutsTheGameUnderOrOverTheLayers) {
  // The frame has a single layer. Game layer 0 puts the game beneath it, 1 puts it above, and 5,
  // past the last layer, still draws it on top.
  for (const std::uint32_t gameLayer : {0u, 1u, 5u}) {
    FrameFixture frame(8, 8, 0x000000FF);
    frame.layer(1, {tavlo_render_test::rect(0, 0, 8, 4, 0x00FF00FF)});
    frame.frame.game_handle = 1;
    frame.frame.game_generation = 1;
    frame.frame.game_w = 8;
    frame.frame.game_h = 8;
    frame.frame.game_layer = gameLayer;
    // The green rectangle covers only the top half, so the order of drawing shows there; the
    // bottom half is red from the game in each case.
    const Rgba top = gameLayer == 0 ? kGreenPixel : kRedPixel;
    const std::optional<Picture> one = renderer->pixels(frame.get(), 1.0);
    ASSERT_TRUE(one.has_value());
    keepPicture(*one, "game-layer-" + std::to_string(gameLayer));
    EXPECT_EQ(pixelAt(*one, 3, 1), top) << "layer " << gameLayer;
    EXPECT_EQ(pixelAt(*one, 3, 6), kRedPixel) << "layer " << gameLayer;

    // As one part of two, placed 8 points across.
    FrameFixture left(8, 8, 0x0000FFFF);
    // One renderer draws both parts. The left frame has no game and stays blue, and the right one
    // starts at x 8, so pixel 11 of the joined picture is pixel 3 of that frame and must match the
    // single picture.
    const Renderer::Part parts[] = {{renderer.get(), &left.get(), 0, 0, true},
                                    {renderer.get(), &frame.get(), 8, 0, true}};
    const std::optional<Picture> both = Renderer::pixels(parts, 16, 8, 1.0);
    ASSERT_TRUE(both.has_value());
    EXPECT_EQ(pixelAt(*both, 3, 1), kBluePixel);
    EXPECT_EQ(pixelAt(*both, 11, 1), top) << "layer " << gameLayer;
    EXPECT_EQ(pixelAt(*both, 11, 6), kRedPixel) << "layer " << gameLayer;
  }

  // Without a game handle in the frame, or with no picture from the source, no game.
  FrameFixture frame(8, 8, 0x000000FF);
  frame.frame.game_w = 8;
  frame.frame.game_h = 8;
  // The game's rectangle is set but the handle is still 0, so just the frame's opaque black
  // background shows.
  EXPECT_EQ(pixelAt(*renderer->pixels(frame.get(), 1.0), 3, 6), (Rgba{0, 0, 0, 255}));
  frame.frame.game_handle = 1;
  // Now the frame names a game but the source returns null, which must leave the background as it
  // was.
  renderer->setGameFrame([] { return nullptr; });
  EXPECT_EQ(pixelAt(*renderer->pixels(frame.get(), 1.0), 3, 6), (Rgba{0, 0, 0, 255}));
}

}  // namespace
