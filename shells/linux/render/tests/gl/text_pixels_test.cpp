// Text drawn with the pinned interface fonts on an offscreen OpenGL context: where
// the ink lands against the measured metrics, alignment, the fading cut, substitutes,
// and glyphs surviving an atlas that starts over in the middle of a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gpu/driver_pin.h"
#include "platform/gpu/offscreen_context.h"
#include "shells/linux/render/renderer.h"
#include "shells/linux/render/tests/frame_fixture.h"
#include "shells/linux/render/tests/gl/offscreen_fixture.h"

namespace {

using namespace tavlo_render_test;

constexpr std::uint32_t kBlack = 0x000000FF;
constexpr float kSize = 13;

struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive pixels
  bool any() const { return right >= 0; }
};

// The box of every pixel that is not the black background, within columns [x0, x1).
Ink inkOf(const tavlo_render::Picture& picture, int x0 = 0, int x1 = 1 << 30) {
  Ink ink;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = std::max(x0, 0); x < std::min(x1, picture.width); ++x) {
      const Rgba p = pixelAt(picture, x, y);
      if (p[0] + p[1] + p[2] == 0) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

class TextPixels : public ::testing::TestWithParam<double> {
 protected:
  void SetUp() override {
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    std::string error;
    context = tavlo_gpu::OffscreenContext::create(error);
    ASSERT_NE(context, nullptr) << "no offscreen OpenGL context: " << error;
    tavlo_gpu::pinDriverLibraries();
    fonts = tavlo_render::FontSet::create(false, error);
    ASSERT_NE(fonts, nullptr) << error;
    renderer = tavlo_render::Renderer::create(context->device(), GetParam(), fonts, error);
    ASSERT_NE(renderer, nullptr) << error;
  }
  void TearDown() override {
    renderer.reset();
    context.reset();
  }

  tavlo_render::Picture draw(const std::string& pool, std::vector<TVUCommand> commands) {
    FrameFixture fixture(200, 40, kBlack);
    fixture.textLayer(1, pool, std::move(commands)).generation = ++generation;  // never the cached layer
    std::optional<tavlo_render::Picture> picture = renderer->pixels(fixture.get(), GetParam());
    EXPECT_TRUE(picture.has_value());
    return picture.value_or(tavlo_render::Picture{});
  }
  int px(float points) const { return static_cast<int>(std::lround(points * GetParam())); }

  std::unique_ptr<tavlo_gpu::OffscreenContext> context;
  std::uint32_t generation = 0;
  std::shared_ptr<tavlo_render::FontSet> fonts;
  std::unique_ptr<tavlo_render::Renderer> renderer;
};

TEST_P(TextPixels, InkStaysInsideTheMeasuredBox) {
  const TVUTextMetrics m = fonts->measure("Ag", 2, 0, kSize);
  const Ink ink = inkOf(draw("Ag", {text(0, 2, 0, kSize, 20, 25, kWhite)}));
  ASSERT_TRUE(ink.any());
  const double s = GetParam();
  EXPECT_GE(ink.left, std::floor(20 * s) - 1);
  EXPECT_LE(ink.right, std::ceil((20 + m.width) * s) + 1);
  EXPECT_GE(ink.top, std::floor((25 - m.ascent) * s) - 1);
  EXPECT_LE(ink.bottom, std::ceil((25 + m.descent) * s) + 1);
  EXPECT_GT(ink.bottom, px(25)) << "the g reaches below the baseline";
}

// A picture uploaded for the first time in the middle of a layer must leave the
// glyph atlas bound for the texts around it (a sprite view's layer row draws a
// layer thumbnail between its texts).
TEST_P(TextPixels, TextsBesideANewPictureStillReadTheAtlas) {
  constexpr std::uint32_t kPicture = 9;
  const std::uint32_t red[4] = {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF};
  renderer->setPixels([&red](std::uint32_t id) -> std::optional<TVUPixels> {
    if (id != kPicture) return std::nullopt;
    return TVUPixels{kPicture, 1, 2, 2, red};
  });
  const Ink alone = inkOf(draw("Ag", {text(0, 2, 0, kSize, 20, 25, kWhite)}), 0, 100);
  const tavlo_render::Picture both =
      draw("Ag", {text(0, 2, 0, kSize, 20, 25, kWhite), picture(kPicture, 150, 5, 190, 35)});
  const Ink beside = inkOf(both, 0, 100);
  ASSERT_TRUE(alone.any());
  EXPECT_EQ(beside.left, alone.left);
  EXPECT_EQ(beside.right, alone.right);
  EXPECT_EQ(beside.top, alone.top);
  EXPECT_EQ(beside.bottom, alone.bottom);
  EXPECT_EQ(pixelAt(both, px(170), px(20)), (Rgba{255, 0, 0, 255}));
}

TEST_P(TextPixels, AlignmentFlagsMoveTheInkByTheWidth) {
  const TVUTextMetrics m = fonts->measure("Ag", 2, 0, kSize);
  const Ink plain = inkOf(draw("Ag", {text(0, 2, 0, kSize, 100, 25, kWhite)}));
  const Ink centred = inkOf(draw("Ag", {text(0, 2, 0, kSize, 100, 25, kWhite, TVU_TEXT_CENTER)}));
  const Ink ended = inkOf(draw("Ag", {text(0, 2, 0, kSize, 100, 25, kWhite, TVU_TEXT_END)}));
  ASSERT_TRUE(plain.any() && centred.any() && ended.any());
  // The pen stays on whole points: the ink moves by the width rounded to a point, within a pixel.
  const double s = GetParam();
  EXPECT_NEAR(plain.left - centred.left, m.width / 2 * s, 1.0);
  EXPECT_NEAR(plain.left - ended.left, m.width * s, 1.0);
}

TEST_P(TextPixels, SpacesMakeNoInstanceAndNoInk) {
  FrameFixture fixture(200, 40, kBlack);
  EXPECT_EQ(renderer->layerInstances(fixture.textLayer(1, " A  B ", {text(0, 6, 0, kSize, 10, 25, kWhite)})).size(), 2u);
  EXPECT_FALSE(inkOf(draw("   ", {text(0, 3, 0, kSize, 10, 25, kWhite)})).any());
}

TEST_P(TextPixels, TheCutFadesBeforeItAndHidesWhatIsBeyond) {
  const std::string words = "Wide words run past the cut";
  const auto length = static_cast<std::uint32_t>(words.size());
  constexpr float kCut = 80;
  const tavlo_render::Picture plain = draw(words, {text(0, length, 0, kSize, 10, 25, kWhite)});
  const tavlo_render::Picture cut = draw(words, {text(0, length, 0, kSize, 10, 25, kWhite, TVU_CLIP_END, kCut)});
  EXPECT_TRUE(inkOf(plain, px(kCut)).any());
  EXPECT_FALSE(inkOf(cut, px(kCut)).any());
  const int unfaded = px(kCut - 8);
  for (int y = 0; y < cut.height; ++y) {
    for (int x = 0; x < unfaded; ++x) ASSERT_EQ(pixelAt(cut, x, y), pixelAt(plain, x, y)) << x << "," << y;
  }
}

TEST_P(TextPixels, SubstitutesDrawCharactersTheInterfaceFontLacks) {
  const std::string pool = "\xE6\x97\xA5\xE2\x98\x83";  // 日☃
  const TVUTextMetrics m = fonts->measure(pool.data(), pool.size(), 0, kSize);
  const tavlo_render::Picture picture = draw(pool, {text(0, 6, 0, kSize, 10, 25, kWhite)});
  const int middle = px(10 + m.width / 2);
  EXPECT_TRUE(inkOf(picture, 0, middle).any());
  EXPECT_TRUE(inkOf(picture, middle).any());
  // 日 met WenQuanYi Micro Hei first, then ☃ DejaVu Sans.
  EXPECT_EQ(renderer->fallbackNumber(*fonts->runFont(fonts->font(0, 0), {2, {}, {}}).face), 1u);
  EXPECT_EQ(renderer->fallbackNumber(*fonts->runFont(fonts->font(0, 0), {1, {}, {}}).face), 2u);
}

TEST_P(TextPixels, ALayerBuiltBeforeAResetKeepsItsGlyphsInThatFrame) {
  const std::string small = "Ag";
  std::string large;
  for (char c = 'A'; c <= 'Z'; ++c) large += c;
  for (char c = 'a'; c <= 'z'; ++c) large += c;
  FrameFixture alone(200, 40, kBlack);
  alone.textLayer(1, small, {text(0, 2, 0, kSize, 10, 25, kWhite)});
  const std::optional<tavlo_render::Picture> before = renderer->pixels(alone.get(), GetParam());
  ASSERT_TRUE(before.has_value());

  // A fresh renderer: layer 1 is built first, then layer 2's large glyphs fill the atlas.
  std::string error;
  renderer = tavlo_render::Renderer::create(context->device(), GetParam(), fonts, error);
  ASSERT_NE(renderer, nullptr) << error;
  FrameFixture both(200, 40, kBlack);
  both.textLayer(1, small, {text(0, 2, 0, kSize, 10, 25, kWhite)});
  TVULayer& filler = both.textLayer(2, large, {text(0, static_cast<std::uint32_t>(large.size()), 0, 900, 0, 900, kWhite)});
  filler.clip_x = 100;  // its glyphs stay out of layer 1's columns
  filler.clip_w = 100;
  const std::optional<tavlo_render::Picture> after = renderer->pixels(both.get(), GetParam());
  ASSERT_TRUE(after.has_value());
  EXPECT_GT(renderer->atlas().generation(), 0u);
  const int columns = px(100);
  for (int y = 0; y < after->height; ++y) {
    for (int x = 0; x < columns; ++x) ASSERT_EQ(pixelAt(*after, x, y), pixelAt(*before, x, y)) << x << "," << y;
  }
  EXPECT_TRUE(inkOf(*after, 0, columns).any());
}

INSTANTIATE_TEST_SUITE_P(Scales, TextPixels, ::testing::Values(1.0, 2.0));

}  // namespace
