// The renderer's bookkeeping on the recording device: which layers are built and
// uploaded, what a frame draws, and what creation failures report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/gpu/testing/recording_device.h"
#include "shells/linux/render/renderer.h"
#include "shells/linux/render/tests/frame_fixture.h"

namespace {

using tavlo_render::Batch;
using tavlo_render::Renderer;
using tavlo_render_test::FrameFixture;
using tavlo_render_test::picture;
using tavlo_render_test::rect;

// Colours pack red in the top byte down to alpha in the lowest, so 0x0000FFFF is opaque blue.
constexpr std::uint32_t kBlue = 0x0000FFFF;
constexpr std::uint32_t kRed = 0xFF0000FF;

// Gives each test its own device and renderer at scale 1. The tests draw a frame with pixels(),
// then count the lines the device logged; a short text such as "createBuffer" also counts the
// longer lines that carry a size. The font set is null, so text commands make no instances here.
class RendererCache : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    renderer = Renderer::create(device, 1.0, nullptr, error);
    ASSERT_NE(renderer, nullptr) << error;
    // Creation makes textures and a pipeline of its own. Dropping those lines lets the counts in a
    // test start at the first frame.
    device.clearLog();
  }

  // Declared before the renderer so that it is destroyed after it: the renderer releases its
  // device objects when it goes.
  tavlo_gpu::RecordingDevice device;
  std::unique_ptr<Renderer> renderer;
};

// Draws the same three layers three times. The first frame fills the cache, the second must reuse
// it in full, and the third must replace the one buffer whose layer has a new generation.
TEST_F(RendererCache, RaisingOneLayersGenerationUploadsThatLayerAlone) {
  FrameFixture fixture(8, 8, kBlue);
  fixture.layer(1, {rect(0, 0, 1, 1, kRed)});
  // The reference is used after layer 3 is added, so the fixture has to keep its layers in place
  // while it grows.
  TVULayer& second = fixture.layer(2, {rect(0, 0, 2, 2, kRed), rect(2, 2, 3, 3, kRed)});
  fixture.layer(3, {rect(0, 0, 3, 3, kRed)});
  ASSERT_TRUE(renderer->pixels(fixture.get(), 1.0));
  EXPECT_EQ(device.count("createBuffer"), 3u);
  EXPECT_EQ(device.count("drawInstancedStrips"), 3u);

  device.clearLog();
  ASSERT_TRUE(renderer->pixels(fixture.get(), 1.0));
  EXPECT_EQ(device.count("createBuffer"), 0u) << "unchanged layers are served from the cache";
  EXPECT_EQ(device.count("drawInstancedStrips"), 3u);

  device.clearLog();
  // The commands are left as they are: the generation alone tells the renderer that a layer is
  // stale, so a caller that edits commands has to raise it.
  second.generation = 2;
  ASSERT_TRUE(renderer->pixels(fixture.get(), 1.0));
  EXPECT_EQ(device.count("createBuffer"), 1u);
  EXPECT_EQ(device.count("createBuffer 192"), 1u) << "two instances of 96 bytes";
  EXPECT_EQ(device.count("destroyBuffer"), 1u) << "the layer's earlier buffer goes";
}

TEST_F(RendererCache, APanMovesALayerWithoutBuildingItAgain) {
  FrameFixture fixture(8, 8, kBlue);
  TVULayer& layer = fixture.layer(1, {rect(0, 0, 2, 2, kRed)});
  ASSERT_TRUE(renderer->pixels(fixture.get(), 1.0));
  device.clearLog();
  // The generation is not raised, since an offset is not part of the built instances.
  layer.offset_x = 3;
  ASSERT_TRUE(renderer->pixels(fixture.get(), 1.0));
  EXPECT_EQ(device.count("createBuffer"), 0u);
  // The 3 in this line is the new offset_x. It travels as a uniform, which is why the buffer can
  // stay as it was.
  EXPECT_EQ(device.count("setUniforms 8 8 1 0 0 0 0 0 0 3 0 0"), 1u);
}

TEST_F(RendererCache, AnEmptyClipDrawsNothingAndKeepsItsEntry) {
  FrameFixture fixture(8, 8, kBlue);
  TVULayer& layer = fixture.layer(1, {rect(0, 0, 2, 2, kRed)});
  // A zero width leaves no area to draw, yet the layer still counts as part of the frame and so
  // must not be evicted.
  layer.clip_w = 0;
  ASSERT_TRUE(renderer->pixels(fixture.get(), 1.0));
  EXPECT_EQ(device.count("drawInstancedStrips"), 0u);
  EXPECT_EQ(renderer->cachedLayerCount(), 1u);
  device.clearLog();
  ASSERT_TRUE(renderer->pixels(fixture.get(), 1.0));
  EXPECT_EQ(device.count("createBuffer"), 0u);
  EXPECT_EQ(device.count("drawInstancedStrips"), 0u);

  // A clip wholly outside the frame is empty too.
  layer.clip_w = 4;
  // The clip now spans x from 20 to 24 on a frame 8 wide: it has a width of its own but shares no
  // pixel with the frame.
  layer.clip_x = 20;
  device.clearLog();
  ASSERT_TRUE(renderer->pixels(fixture.get(), 1.0));
  EXPECT_EQ(device.count("drawInstancedStrips"), 0u);
  EXPECT_EQ(device.count("createBuffer"), 0u);
}

// A cached layer lives as long as frames keep naming it. The second frame names none, so both
// entries and their buffers have to go.
TEST_F(RendererCache, AFrameWithoutLayersClearsAndEmptiesTheCache) {
  FrameFixture fixture(8, 8, kBlue);
  fixture.layer(1, {rect(0, 0, 2, 2, kRed)});
  fixture.layer(2, {rect(0, 0, 2, 2, kRed)});
  ASSERT_TRUE(renderer->pixels(fixture.get(), 1.0));
  EXPECT_EQ(renderer->cachedLayerCount(), 2u);

  // The bytes 0x33, 0x66 and 0x99 are 51, 102 and 153 of 255, which gives the 0.2, 0.4 and 0.6
  // expected below. The alpha byte is 0 on purpose, to show that the clear ignores it.
  FrameFixture empty(8, 8, 0x33669900);
  device.clearLog();
  ASSERT_TRUE(renderer->pixels(empty.get(), 1.0));
  EXPECT_EQ(renderer->cachedLayerCount(), 0u);
  EXPECT_EQ(device.count("destroyBuffer"), 2u);
  // An assertion and not an expectation, because the search result below is dereferenced and needs
  // a logged pass to point at.
  ASSERT_EQ(device.count("beginPass"), 1u);
  const auto pass = std::find_if(device.log().begin(), device.log().end(),
                                 [](const std::string& line) { return line.starts_with("beginPass"); });
  EXPECT_TRUE(pass->ends_with(" 8x8 clear 0.200 0.400 0.600 1.000")) << *pass << ": the clear takes the background as opaque";
  EXPECT_EQ(device.count("drawInstancedStrips"), 0u);
}

TEST_F(RendererCache, VolatileLayersAreBuiltEveryFrameIntoTheRing) {
  FrameFixture fixture(8, 8, kBlue);
  fixture.layer(1, {rect(0, 0, 2, 2, kRed)}, TVU_LAYER_VOLATILE);
  ASSERT_TRUE(renderer->pixels(fixture.get(), 1.0));
  ASSERT_TRUE(renderer->pixels(fixture.get(), 1.0));
  // Volatile layers bypass the cache, so their generation plays no part and nothing has to be
  // evicted for them.
  EXPECT_EQ(renderer->cachedLayerCount(), 0u);
  EXPECT_EQ(device.count("createBuffer 65536"), 2u) << "two slots of the ring, each made once";
  EXPECT_EQ(device.count("updateBuffer"), 2u);
  device.clearLog();
  for (int frame = 0; frame < tavlo_render::kOverlaySlots; ++frame) ASSERT_TRUE(renderer->pixels(fixture.get(), 1.0));
  // Two slots exist from the frames above. Going once more round the ring makes the remaining
  // kOverlaySlots - 2 buffers, and the last two frames must come back to the slots already made.
  EXPECT_EQ(device.count("createBuffer"), tavlo_render::kOverlaySlots - 2u) << "the ring never grows past its slots";
}

TEST_F(RendererCache, BatchesSplitOnlyWhereTwoPicturesMeet) {
  constexpr std::uint32_t p1 = 0x80000001;
  constexpr std::uint32_t p2 = 0x80000002;
  std::vector<Batch> batches;
  // Key 0 marks an instance without a picture, which fits into any batch. The first batch opens
  // with zeros, takes p1 at index 2 and keeps the zero at 3; p2 at index 4 differs from p1 and
  // opens the second, which also takes the trailing zero.
  tavlo_render::makeBatches({0, 0, p1, 0, p2, p2, 0}, batches);
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0].start, 0u);
  EXPECT_EQ(batches[0].count, 4u);
  EXPECT_EQ(batches[0].texture, p1);
  EXPECT_EQ(batches[1].start, 4u);
  EXPECT_EQ(batches[1].count, 3u);
  EXPECT_EQ(batches[1].texture, p2);

  // The vector still holds two batches from the call above, so this also checks that makeBatches
  // clears its output.
  tavlo_render::makeBatches({}, batches);
  EXPECT_TRUE(batches.empty());
}

TEST_F(RendererCache, EachBatchDrawsFromItsFirstInstance) {
  FrameFixture fixture(8, 8, kBlue);
  // No pixel source is set, so neither picture has pixels. The batches still split by picture: the
  // first three commands share one and picture 2 opens the next.
  fixture.layer(1, {rect(0, 0, 1, 1, kRed), picture(1, 0, 0, 2, 2), rect(0, 0, 1, 1, kRed), picture(2, 2, 2, 4, 4)});
  ASSERT_TRUE(renderer->pixels(fixture.get(), 1.0));
  // Handles 1 to 3 are the blank texture, the pipeline and the glyph atlas.
  EXPECT_EQ(device.count("drawInstancedStrips 4 0 3"), 1u);
  // The second batch starts at byte 288, which is three instances of 96 bytes, and holds one
  // instance.
  EXPECT_EQ(device.count("drawInstancedStrips 4 288 1"), 1u);
}

TEST_F(RendererCache, AMovedPictureGenerationUploadsAgainUnderACachedLayer) {
  // The source below captures this by reference, so raising it between frames is seen at the next
  // lookup.
  std::uint32_t generation = 1;
  const std::uint32_t pixels[4] = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0};
  renderer->setPixels([&](std::uint32_t id) -> std::optional<TVUPixels> {
    // Picture 8 is in the layer but has no pixels, which exercises the fallback to the blank
    // texture.
    if (id != 7) return std::nullopt;
    return TVUPixels{7, generation, 2, 2, pixels};
  });
  FrameFixture fixture(8, 8, kBlue);
  fixture.layer(1, {picture(7, 0, 0, 4, 4), picture(8, 4, 4, 8, 8)});
  ASSERT_TRUE(renderer->pixels(fixture.get(), 1.0));
  ASSERT_TRUE(renderer->pixels(fixture.get(), 1.0));
  EXPECT_EQ(device.count("createTexture rgba8 2x2"), 1u);
  EXPECT_EQ(device.count("uploadTexture"), 1u);

  device.clearLog();
  generation = 2;
  ASSERT_TRUE(renderer->pixels(fixture.get(), 1.0));
  // The layer's own generation has not moved, so its instances stay. Just the texture is made
  // again, and the old one is destroyed.
  EXPECT_EQ(device.count("createBuffer"), 0u);
  EXPECT_EQ(device.count("createTexture rgba8 2x2"), 1u);
  EXPECT_EQ(device.count("uploadTexture"), 1u);
  EXPECT_EQ(device.count("destroyTexture"), 1u);
  // The missing picture 8 draws with the blank texture (made first, handle 1).
  EXPECT_EQ(device.count("setTexture 1 1"), 1u);
}

// Uploading a picture in the middle of a layer can displace the atlas binding. The test takes the
// stretch of the log between the upload and the next draw and looks there for the atlas being
// bound again.
TEST_F(RendererCache, TheGlyphAtlasIsBoundAgainAfterAPictureIsMadeMidDraw) {
  const std::uint32_t pixels[4] = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0};
  renderer->setPixels([&](std::uint32_t id) -> std::optional<TVUPixels> { return TVUPixels{id, 1, 2, 2, pixels}; });
  FrameFixture fixture(8, 8, kBlue);
  fixture.layer(1, {rect(0, 0, 1, 1, kRed), picture(7, 0, 0, 4, 4), rect(4, 4, 5, 5, kRed)});
  ASSERT_TRUE(renderer->pixels(fixture.get(), 1.0));
  const std::vector<std::string>& log = device.log();
  const auto upload = std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("uploadTexture"); });
  ASSERT_NE(upload, log.end());
  // Starting at the upload skips earlier draws, so this is the first draw that could sample the
  // wrong texture.
  const auto draw = std::find_if(upload, log.end(), [](const std::string& l) { return l.starts_with("drawInstancedStrips"); });
  ASSERT_NE(draw, log.end());
  // Handle 3 is the glyph atlas, unit 0 its unit.
  EXPECT_NE(std::find(upload, draw, "setTexture 0 3"), draw) << "the picture's upload left the atlas unbound";
}

TEST_F(RendererCache, ASizeThatRoundsToNothingIsAbsentBeforeAnyDeviceCall) {
  FrameFixture fixture(8, 8, kBlue);
  fixture.layer(1, {rect(0, 0, 1, 1, kRed)});
  // Each row fails for its own reason: 0.4 x 1 and 0.2 x 2 both round to 0 pixels, then come a
  // negative width, a zero scale, NaN, infinity, and a width one past the device's largest
  // texture.
  const struct {
    float width, height;
    double scale;
  } cases[] = {{0.4f, 8, 1.0}, {8, 0.2f, 2.0}, {-4, 8, 1.0}, {8, 8, 0.0},
               {std::numeric_limits<float>::quiet_NaN(), 8, 1.0}, {std::numeric_limits<float>::infinity(), 8, 1.0},
               {tavlo_gpu::RecordingDevice::kMaxTextureSize + 1.0f, 8, 1.0}};
  for (const auto& c : cases) {
    fixture.frame.width = c.width;
    fixture.frame.height = c.height;
    EXPECT_FALSE(renderer->pixels(fixture.get(), c.scale)) << c.width << " x " << c.height << " at " << c.scale;
    // The same sizes go through the static form that draws several parts, which has to refuse them
    // as well.
    Renderer::Part part{renderer.get(), &fixture.get(), 0, 0, true};
    EXPECT_FALSE(Renderer::pixels(std::span(&part, 1), c.width, c.height, c.scale));
  }
  // The streamed front() is evaluated only when the expectation fails, which means the log has a
  // line to show.
  EXPECT_TRUE(device.log().empty()) << device.log().front();
  // The size is valid here; the list without parts is what gets refused.
  EXPECT_FALSE(Renderer::pixels({}, 8, 8, 1.0));
}

TEST_F(RendererCache, MalformedFramesDrawNothingAndNeverFail) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  FrameFixture fixture(8, 8, kBlue);
  TVUCommand unknown = rect(0, 0, 2, 2, kRed);
  unknown.kind = 9;
  TVUCommand image = rect(0, 0, 2, 2, kRed);
  image.kind = TVU_CMD_IMAGE;
  TVUCommand text = rect(0, 0, 2, 2, kRed);
  text.kind = TVU_CMD_TEXT;
  // Six commands that must each yield nothing: an unknown kind, an image and a text made from a
  // plain rectangle, and rectangles with a NaN or infinite value. Text also yields nothing because
  // the renderer has no fonts.
  fixture.layer(1, {unknown, image, text, rect(nan, 0, 2, 2, kRed), rect(0, 0, inf, 2, kRed), rect(0, 0, 1, 1, kRed, nan)});
  ASSERT_TRUE(renderer->pixels(fixture.get(), 1.0));
  EXPECT_EQ(device.count("createBuffer"), 0u) << "no command of the layer makes an instance";

  TVULayer& clipped = fixture.layer(2, {rect(0, 0, 2, 2, kRed)});
  clipped.clip_w = nan;
  TVULayer& panned = fixture.layer(3, {rect(0, 0, 2, 2, kRed)});
  panned.offset_y = inf;
  TVULayer& empty = fixture.layer(4, {});
  empty.commands = nullptr;
  // The count claims five commands behind a null pointer, so the pointer has to be tested before
  // the count is used.
  empty.command_count = 5;
  device.clearLog();
  ASSERT_TRUE(renderer->pixels(fixture.get(), 1.0));
  EXPECT_EQ(device.count("drawInstancedStrips"), 0u);

  // A copy, so that the null pointer does not reach the fixture's own frame, which is used again
  // below.
  TVUFrame nullLayers = fixture.get();
  nullLayers.layers = nullptr;
  nullLayers.layer_count = 3;
  device.clearLog();
  ASSERT_TRUE(renderer->pixels(nullLayers, 1.0));
  EXPECT_EQ(device.count("drawInstancedStrips"), 0u);

  TVUFrame scrolled = fixture.get();
  scrolled.scroll_y = nan;
  device.clearLog();
  ASSERT_TRUE(renderer->pixels(scrolled, 1.0));
  EXPECT_EQ(device.count("drawInstancedStrips"), 0u);
}

TEST(RendererCreation, ARefusedCreationGivesNoRendererAndItsLine) {
  const struct {
    const char* refused;
    const char* line;
  } cases[] = {
      {"pipeline", "Tavlo: no renderer: shader compilation failed on recording device: refused by the recording device\n"},
      {"texture", "Tavlo: no renderer: no texture on recording device\n"},
  };
  for (const auto& c : cases) {
    tavlo_gpu::RecordingDevice device;
    // Set before create(), which makes its device objects itself. With pipelines refused the blank
    // texture already exists, so that case also covers releasing what came earlier.
    device.refuse(c.refused);
    std::string error;
    ::testing::internal::CaptureStderr();
    const std::unique_ptr<Renderer> renderer = Renderer::create(device, 2.0, nullptr, error);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(renderer, nullptr);
    EXPECT_EQ(printed, c.line);
    // The caller's error is the printed line without its prefix and newline, so the two reports
    // cannot drift apart.
    EXPECT_EQ("Tavlo: no renderer: " + error + "\n", c.line);
    EXPECT_EQ(device.live(), 0u) << "what was made before the failure is released";
  }
}

TEST(RendererCreation, ARendererReleasesEverythingItMade) {
  tavlo_gpu::RecordingDevice device;
  {
    std::string error;
    std::unique_ptr<Renderer> renderer = Renderer::create(device, 1.0, nullptr, error);
    ASSERT_NE(renderer, nullptr);
    const std::uint32_t pixels[1] = {0xFFFFFFFF};
    renderer->setPixels([&](std::uint32_t) { return std::optional<TVUPixels>(TVUPixels{1, 1, 1, 1, pixels}); });
    FrameFixture fixture(8, 8, kBlue);
    fixture.layer(1, {picture(1, 0, 0, 4, 4)});
    // Puts a ring buffer among the things to release, beside the cached layer's buffer and the
    // picture's texture.
    fixture.layer(2, {rect(0, 0, 4, 4, kRed)}, TVU_LAYER_VOLATILE);
    ASSERT_TRUE(renderer->pixels(fixture.get(), 1.0));
    // Shows that there was something to release, without which the zero below would prove little.
    EXPECT_GT(device.live(), 2u);
  }
  EXPECT_EQ(device.live(), 0u);
}

}  // namespace

namespace {

// A window that cannot be drawn into: not current, or of no size.
class UnusableSurface : public tavlo_gpu::Surface {
 public:
  explicit UnusableSurface(bool current) : current_(current) {}
  // Both sizes are set to 0 before the answer is formed, so it is false even for a surface that
  // counts as current.
  bool makeCurrent(int& width, int& height) override {
    width = 0;
    height = 0;
    return current_ && width > 0 && height > 0;
  }
  void present() override { ++presented; }
  // Lets the test see that a refused draw does not go on to present.
  int presented = 0;

 private:
  bool current_;
};

TEST_F(RendererCache, AWindowThatCannotBeDrawnIntoAnswersFalse) {
  FrameFixture fixture(8, 8, kBlue);
  fixture.layer(1, {rect(0, 0, 1, 1, kRed)});
  const Renderer::Part part{renderer.get(), &fixture.get(), 0, 0, true};
  for (const bool current : {false, true}) {
    UnusableSurface surface(current);
    EXPECT_FALSE(renderer->draw(fixture.get(), surface, 1.0));
    EXPECT_FALSE(Renderer::drawParts(std::span(&part, 1), surface, 1.0));
    EXPECT_EQ(surface.presented, 0);
  }
  // Neither call may build or upload a layer before the surface has been made current.
  EXPECT_TRUE(device.log().empty());
}

}  // namespace
