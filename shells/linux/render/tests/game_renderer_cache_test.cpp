// The game renderer's bookkeeping on the recording device: what a preparation
// encodes and uploads, what it keeps between frames, which batches draw, the sizes
// of its targets, and the game painter's placement rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gpu/testing/recording_device.h"
#include "shells/linux/render/game_painter.h"
#include "shells/linux/render/game_renderer.h"
#include "shells/linux/render/renderer.h"
#include "shells/linux/render/tests/frame_fixture.h"
#include "shells/linux/render/tests/game_frame_fixture.h"

namespace {

using tavlo_render::GamePainter;
using tavlo_render::GameRenderer;
using tavlo_render_test::GameFixture;

// Drives the game renderer against a device that logs its calls as text, so the tests assert on
// command counts and exact lines instead of pixels. A test prepares a hand-made frame, reads the
// log, clears it, changes one thing and prepares again. A frame is known by its handle and
// generation: a repeated pair is skipped, so tests raise the generation whenever they want new
// work. The last two tests stand apart from the fixture and cover failed creation and the
// painter's placement arithmetic.
class GameCache : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    game = GameRenderer::create(device, error);
    ASSERT_NE(game, nullptr) << error;
    // Creation makes a single 1x1 texture, the blank one bound where no picture can be shown. Its
    // handle is the text after the last space of the log line and is kept as a string to match
    // later binds. The log is then cleared so that tests count only their own commands.
    const std::vector<std::string> made = lines("createTexture rgbaBytes 1x1 -> ");
    ASSERT_EQ(made.size(), 1u);
    blank = made.front().substr(made.front().rfind(' ') + 1);
    device.clearLog();
  }

  bool logged(const std::string& line) const {
    return std::find(device.log().begin(), device.log().end(), line) != device.log().end();
  }
  std::vector<std::string> lines(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : device.log()) {
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
  }

  // Members are destroyed in reverse order, so the device, declared first, outlives the renderer
  // that uses it.
  tavlo_gpu::RecordingDevice device;
  std::unique_ptr<GameRenderer> game;
  std::string blank;
};

TEST_F(GameCache, TheSamePairTwiceEncodesNothingAndStillComposites) {
  GameFixture fixture(4, 4);
  fixture.solid(1, 1, 1, {255, 0, 0, 255});
  fixture.cover();
  fixture.batch(1, 0, 1);
  game->prepare(fixture.frame, fixture.source());
  EXPECT_EQ(device.count("beginPass"), 1u);
  EXPECT_EQ(device.count("drawIndexed"), 1u);

  device.clearLog();
  game->prepare(fixture.frame, fixture.source());
  EXPECT_TRUE(device.log().empty());

  game->composite(0, 0, 8, 8, 8, 8);
  EXPECT_EQ(device.count("drawFullScreenStrip"), 1u) << "the first preparation's picture is drawn";
  EXPECT_TRUE(logged("setTexture 0 " + blank)) << "bloom off binds blank for the bloom picture";
}

TEST_F(GameCache, TexturesAreKeptPerHandleAndUploadedAgainForANewGeneration) {
  GameFixture fixture(4, 4);
  fixture.solid(1, 1, 1, {255, 0, 0, 255});
  fixture.solid(2, 2, 2, {0, 255, 0, 255});
  fixture.cover(2);
  fixture.batch(1, 0, 1);
  fixture.batch(2, 1, 1);
  game->prepare(fixture.frame, fixture.source());
  EXPECT_EQ(device.count("createTexture rgbaBytes"), 2u);
  EXPECT_EQ(game->textureCount(), 2u);

  device.clearLog();
  // Only the frame's generation moves, so the scene is drawn again while both textures still match
  // their cached generations.
  fixture.frame.generation = 2;
  game->prepare(fixture.frame, fixture.source());
  EXPECT_EQ(device.count("createTexture"), 0u) << "unchanged textures stay";
  EXPECT_EQ(device.count("drawIndexed"), 2u);

  device.clearLog();
  fixture.frame.generation = 3;
  // This replaces the fixture's entry for id 2 with texture generation 2. Texture 1 stays at
  // generation 1 and is not uploaded, hence one creation and one destruction.
  fixture.solid(2, 2, 2, {0, 0, 255, 255}, 2);
  game->prepare(fixture.frame, fixture.source());
  EXPECT_EQ(device.count("createTexture rgbaBytes 2x2"), 1u) << "a new generation uploads again";
  EXPECT_EQ(device.count("destroyTexture"), 1u) << "and replaces its entry";
  EXPECT_EQ(game->textureCount(), 2u);

  device.clearLog();
  // The generation stays at 3; the new handle alone makes the pair differ. The ids and texture
  // generations are the same as before, but they belong to another game, so both are uploaded
  // again.
  fixture.frame.handle = 2;
  game->prepare(fixture.frame, fixture.source());
  EXPECT_EQ(device.count("destroyTexture"), 2u) << "another handle drops the old handle's textures";
  EXPECT_EQ(device.count("createTexture"), 2u);
  EXPECT_EQ(game->textureCount(), 2u);
}

TEST_F(GameCache, TheIndexBufferCoversAThousandQuadsAndOnlyGrows) {
  // Four-byte indices, six to a quad: 10 quads are raised to the minimum of 1024, giving 24576
  // bytes, and 1500 quads need 9000 indices, or 36000 bytes. The order of the rows matters, since
  // one renderer serves them in turn: the last row asks for 20 quads and must find the 1500
  // already covered.
  const struct {
    std::uint32_t quads;
    std::uint32_t covered;
    std::size_t indexBytes;  // of the index buffer made, 0 for none
  } frames[] = {{10, 1024, 1024 * 6 * 4}, {1500, 1500, 9000 * 4}, {20, 1500, 0}};
  std::uint32_t generation = 0;
  for (const auto& f : frames) {
    GameFixture fixture(4, 4);
    fixture.solid(1, 1, 1, {255, 255, 255, 255});
    fixture.cover(f.quads);
    fixture.batch(1, 0, f.quads);
    fixture.frame.generation = ++generation;
    device.clearLog();
    game->prepare(fixture.frame, fixture.source());
    EXPECT_EQ(game->indexQuads(), f.covered) << f.quads;
    if (f.indexBytes > 0) {
      EXPECT_EQ(device.count("createBuffer " + std::to_string(f.indexBytes) + " "), 1u) << f.quads;
    } else {
      EXPECT_EQ(device.count("createBuffer"), 0u) << "both buffers are large enough for " << f.quads;
    }
  }
}

TEST_F(GameCache, OnlyBatchesWithinTheFramesQuadsDraw) {
  GameFixture fixture(4, 4);
  fixture.solid(1, 1, 1, {255, 255, 255, 255});
  fixture.cover(3);
  fixture.batch(1, 0, 0);            // no quads
  fixture.batch(1, 2, 2);            // past the last quad
  fixture.batch(1, 0xFFFFFFFFu, 2);  // wraps a u32 back to quad 1
  fixture.batch(1, 1, 2);            // quads 1 and 2
  game->prepare(fixture.frame, fixture.source());
  // Quad 1 starts at index 1 * 6 = 6 and two quads take 12 indices, which are the last two numbers
  // of the line.
  const std::vector<std::string> drawn = lines("drawIndexed");
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_TRUE(drawn.front().ends_with(" 6 12")) << drawn.front() << ": from quad 1's first index, two quads";

  // A null list with a count draws none of it.
  TVUGameFrame noQuads = fixture.frame;
  // Each broken frame needs its own generation. With the pair already prepared it would be
  // skipped, and the zero draws below would prove nothing; the one pass counted shows that it
  // really ran.
  noQuads.generation = 2;
  noQuads.quads = nullptr;
  TVUGameFrame noBatches = fixture.frame;
  noBatches.generation = 3;
  noBatches.batches = nullptr;
  for (const TVUGameFrame* broken : {&noQuads, &noBatches}) {
    device.clearLog();
    game->prepare(*broken, fixture.source());
    EXPECT_EQ(device.count("drawIndexed"), 0u) << broken->generation;
    EXPECT_EQ(device.count("beginPass"), 1u) << "the scene is still cleared";
  }
}

TEST_F(GameCache, TexturesThatCannotBeShownBindBlank) {
  const struct {
    const char* name;
    std::uint32_t width, height;
    bool bytes;
  } cases[] = {{"no bytes", 1, 1, false},
               {"zero width", 0, 1, true},
               {"wider than the device's largest", tavlo_gpu::RecordingDevice::kMaxTextureSize + 1, 1, true}};
  std::uint32_t generation = 0;
  for (const auto& c : cases) {
    GameFixture fixture(4, 4);
    // The too-wide case still supplies only four bytes, so its size has to be refused before any
    // pixels are read.
    fixture.texture(1, c.width, c.height, c.bytes ? std::vector<std::uint8_t>(4, 255) : std::vector<std::uint8_t>{});
    fixture.cover();
    fixture.batch(1, 0, 1);
    fixture.batch(99, 0, 1);  // not given by the source at all
    fixture.frame.generation = ++generation;
    TVUGameFrame frame = fixture.frame;
    device.clearLog();
    const auto source = fixture.source();
    game->prepare(frame, [&](std::uint32_t id) {
      auto texture = source(id);
      // An empty vector may return a non-null data pointer, so the null is set here explicitly.
      if (texture && !c.bytes) texture->rgba = nullptr;
      return texture;
    });
    EXPECT_EQ(device.count("createTexture"), 0u) << c.name;
    // Two binds are expected because batch 1 has an unusable texture and batch 99 has none.
    EXPECT_EQ(device.count("setTexture 1 " + blank), 2u) << c.name;
  }

  // An owner that is gone, or holds no source, gives blank for every batch.
  GameFixture fixture(4, 4);
  fixture.solid(1, 1, 1, {255, 255, 255, 255});
  fixture.cover();
  fixture.batch(1, 0, 1);
  // The weak pointer outlives the block below, where the only owner is destroyed, so it has
  // expired by the time the renderer tries to lock it.
  std::weak_ptr<const GameRenderer::TextureSource> gone;
  {
    auto owner = std::make_shared<const GameRenderer::TextureSource>(fixture.source());
    gone = owner;
  }
  // The loop above used generations 1 to 3 of the same handle; 50 keeps this frame from being
  // taken for one already prepared.
  fixture.frame.generation = 50;
  device.clearLog();
  game->prepare(fixture.frame, gone);
  EXPECT_EQ(device.count("setTexture 1 " + blank), 1u);
  EXPECT_EQ(device.count("createTexture"), 0u);
}

TEST_F(GameCache, TargetSizesFollowTheFrame) {
  // Scene sides are at least 1. Bloom sides are half the scene's, rounded down and again at least
  // 1, so 3 gives 1 and 5 gives 2. The row count is half the frame's height without rounding: 3
  // gives 1.5, and an empty frame gives 0.
  const struct {
    std::uint32_t width, height;
    int scene, bloom;
    float rows;
  } sizes[] = {{0, 0, 1, 1, 0}, {3, 3, 3, 1, 1.5f}, {4, 4, 4, 2, 2}, {5, 5, 5, 2, 2.5f}, {320, 180, 320, 160, 90}};
  std::uint32_t generation = 0;
  for (const auto& s : sizes) {
    GameFixture fixture(s.width, s.height);
    fixture.frame.bloom = 1;
    fixture.frame.generation = ++generation;
    game->prepare(fixture.frame, fixture.source());
    EXPECT_EQ(game->sceneWidth(), s.scene) << s.width;
    // The frames are square except 320 x 180, so the expected width doubles as the height in the
    // other cases.
    EXPECT_EQ(game->sceneHeight(), s.scene == 320 ? 180 : s.scene) << s.width;
    EXPECT_EQ(game->bloomWidth(), s.bloom) << s.width;
    EXPECT_EQ(game->rows(), s.rows) << s.width;
  }
}

TEST_F(GameCache, BloomRunsThreePassesOnlyWhenOn) {
  GameFixture fixture(8, 8);
  fixture.frame.bloom = 0;
  game->prepare(fixture.frame, fixture.source());
  EXPECT_EQ(device.count("beginPass"), 1u) << "bloom 0: the scene alone";
  EXPECT_FALSE(game->bloomOn());

  device.clearLog();
  fixture.frame.generation = 2;
  fixture.frame.bloom = 0.5f;
  game->prepare(fixture.frame, fixture.source());
  EXPECT_EQ(device.count("beginPass"), 4u) << "scene, bright, two blurs";
  // The 8 x 8 scene halves to 4 x 4, and the three bloom passes share these two targets.
  EXPECT_EQ(device.count("createTarget 4x4"), 2u);
  EXPECT_TRUE(logged("setUniforms 0.25 0 0 0"));
  EXPECT_TRUE(game->bloomOn());

  device.clearLog();
  fixture.frame.generation = 3;
  fixture.frame.bloom = 0;
  game->prepare(fixture.frame, fixture.source());
  EXPECT_EQ(device.count("destroyTarget"), 0u) << "turning bloom off keeps its targets";
}

TEST_F(GameCache, ACompositeOutsideTheTargetOrWithoutFlashDrawsNoMore) {
  GameFixture fixture(4, 4);
  fixture.frame.flash[3] = 0;
  game->prepare(fixture.frame, fixture.source());
  device.clearLog();
  // The picture would start at 10 in a target only 8 wide. The log is not cleared before the next
  // composite, so the single strip counted there also confirms that this call added none.
  game->composite(10, 10, 4, 4, 8, 8);
  EXPECT_EQ(device.count("draw"), 0u) << "wholly outside";
  game->composite(-2, -2, 4, 4, 8, 8);
  // From -2 to 2 on both axes, only the 2 x 2 corner at the origin lies inside the target.
  EXPECT_TRUE(logged("setScissor 0 0 2 2"));
  EXPECT_EQ(device.count("drawFullScreenStrip"), 1u) << "no flash pass at flash alpha 0";
  // The last command puts the viewport back to the whole target, so whatever is drawn next in the
  // pass is not confined to the game's rectangle.
  EXPECT_EQ(device.log().back(), "setViewport 0 0 8 8");

  fixture.frame.generation = 2;
  fixture.frame.flash[3] = 1;
  game->prepare(fixture.frame, fixture.source());
  device.clearLog();
  game->composite(0, 0, 4, 4, 8, 8);
  // One strip draws the picture and the second lays the flash over it.
  EXPECT_EQ(device.count("drawFullScreenStrip"), 2u);
}

TEST(GameRendererCreation, AProgramThatFailsMakesNoGameAndTheRendererNeverTriesAgain) {
  tavlo_gpu::RecordingDevice device;
  std::string error;
  auto renderer = tavlo_render::Renderer::create(device, 1.0, nullptr, error);
  ASSERT_NE(renderer, nullptr) << error;
  // The refusal starts after the core renderer exists, so its own pipelines are already made and
  // only the game's fail.
  device.refuse("pipeline");
  testing::internal::CaptureStderr();
  EXPECT_EQ(GameRenderer::create(device, error), nullptr);
  // The renderer creates its game on first request, so this call is the one that tries, fails and
  // reports to stderr.
  EXPECT_EQ(renderer->game(), nullptr);
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("Tavlo: game shaders failed: "), std::string::npos) << logged;
  device.clearLog();
  // The failure is remembered: a second request returns null without compiling again, as the
  // cleared log shows.
  EXPECT_EQ(renderer->game(), nullptr);
  EXPECT_EQ(device.count("createPipeline"), 0u);
  EXPECT_EQ(GamePainter::create(device, error), nullptr);
}

TEST(GamePainterFit, TheLargestWholeScaleCentredOrScaledDownToFit) {
  // For 1000 x 600 the largest whole scale is 3, giving 960 x 540 with margins of 20 and 30. At
  // 639 wide, scale 2 misses by one pixel, so scale 1 is centred and the odd margin rounds down:
  // 319 / 2 is 159. A 300 x 300 view is narrower than the game, so the height becomes 180 * 300 /
  // 320, cut to 168, and y is 66. A view without area gives an empty rectangle.
  const struct {
    int vw, vh;
    tavlo_gpu::PixelRect expected;
  } views[] = {{1000, 600, {20, 30, 960, 540}}, {640, 360, {0, 0, 640, 360}}, {639, 400, {159, 110, 320, 180}},
               {300, 300, {0, 66, 300, 168}},   {0, 5, {0, 0, 0, 0}},         {-4, 100, {0, 0, 0, 0}}};
  for (const auto& v : views) {
    const tavlo_gpu::PixelRect got = GamePainter::fit(320, 180, v.vw, v.vh);
    EXPECT_EQ(got.x, v.expected.x) << v.vw << "x" << v.vh;
    EXPECT_EQ(got.y, v.expected.y) << v.vw << "x" << v.vh;
    EXPECT_EQ(got.width, v.expected.width) << v.vw << "x" << v.vh;
    EXPECT_EQ(got.height, v.expected.height) << v.vw << "x" << v.vh;
  }
  EXPECT_EQ(GamePainter::fit(0, 180, 100, 100).width, 0);
}

}  // namespace
