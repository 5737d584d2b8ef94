// Glyph instances of text commands on the recording device with the pinned fonts:
// what makes no instance, keys of substitutes, and the layer cache across atlas resets.
#include <gtest/gtest.h>

#include "platform/gpu/testing/recording_device.h"
#include "shells/linux/render/renderer.h"
#include "shells/linux/render/tests/frame_fixture.h"

namespace {

using namespace tavlo_render_test;
using tavlo_render::Renderer;

constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// Here the renderer holds a font set, so text commands do make instances. The log is not cleared
// after creation, so a test that counts device calls clears it first.
class TextInstances : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    fonts = tavlo_render::FontSet::create(false, error);
    ASSERT_NE(fonts, nullptr) << error;
    renderer = Renderer::create(device, 1.0, fonts, error);
    ASSERT_NE(renderer, nullptr) << error;
  }
  // Builds a layer of one command over the given pool and counts its instances without drawing a
  // frame. The fixture lives for this call alone, so the size is taken before it goes.
  std::size_t instancesOf(const std::string& pool, const TVUCommand& command) {
    FrameFixture fixture(100, 40, 0);
    return renderer->layerInstances(fixture.textLayer(1, pool, {command})).size();
  }

  tavlo_gpu::RecordingDevice device;
  // Shared with the renderer, so a test can shape the same text itself and compare the glyphs.
  std::shared_ptr<tavlo_render::FontSet> fonts;
  std::unique_ptr<Renderer> renderer;
};

TEST_F(TextInstances, OneInstancePerInkedGlyphOnly) {
  EXPECT_EQ(instancesOf("A B", text(0, 3, 0, 13, 0, 20, kWhite)), 2u) << "spaces make no instance";
  EXPECT_EQ(instancesOf("   ", text(0, 3, 0, 13, 0, 20, kWhite)), 0u);
  EXPECT_EQ(instancesOf("AB", text(1, 2, 0, 13, 0, 20, kWhite)), 0u) << "bytes past the pool draw nothing";
  // An offset of 0xFFFFFFFF plus a length of 2 would wrap to 1 in 32 bits and look valid, so the
  // check must not rely on that sum.
  EXPECT_EQ(instancesOf("AB", text(0xFFFFFFFF, 2, 0, 13, 0, 20, kWhite)), 0u);
  EXPECT_EQ(instancesOf("AB", text(0, 0, 0, 13, 0, 20, kWhite)), 0u);
  // Stays off for the rest of the test, so this case has to come last.
  renderer->drawsText = false;
  EXPECT_EQ(instancesOf("AB", text(0, 2, 0, 13, 0, 20, kWhite)), 0u);
}

TEST_F(TextInstances, GlyphInstancesCarryTheCutAndThePenPoint) {
  FrameFixture fixture(100, 40, 0);
  const TVULayer& layer = fixture.textLayer(1, "I", {text(0, 1, 0, 13, 10.4f, 20.6f, kWhite, TVU_CLIP_END, 50)});
  const std::vector<tavlo_render::Instance>& instances = renderer->layerInstances(layer);
  ASSERT_EQ(instances.size(), 1u);
  const tavlo_render::Instance& glyph = instances[0];
  EXPECT_EQ(glyph.params[0], tavlo_render::kShaderGlyphCut);
  EXPECT_EQ(glyph.params[3], 50);
  // The pen sits on whole points, (10, 21), and the cell around it as the atlas placed it.
  tavlo_fonts::ShapedLine line;
  fonts->line("I", 1, 0, 13, line);
  // The key is the size in sixteenths, 13 x 16 = 208. Font 0 and no substitute add no further
  // bits.
  const tavlo_render::AtlasGlyph* cell = renderer->atlas().stored(line.runs.at(0).glyphs.at(0), 13 * 16);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(glyph.offsets[0], 10 + cell->rect[0]);
  // Offsets run left, right, top, bottom while the cell's rect runs left, top, right, bottom,
  // hence the crossed indices.
  EXPECT_EQ(glyph.offsets[1], 10 + cell->rect[2]);
  EXPECT_EQ(glyph.offsets[2], 21 + cell->rect[1]);
  EXPECT_EQ(glyph.offsets[3], 21 + cell->rect[3]);
  EXPECT_EQ(glyph.uv[0], cell->uv[0]);
}

TEST_F(TextInstances, ResetTextRebuildsEveryCachedLayer) {
  FrameFixture fixture(100, 40, 0);
  fixture.textLayer(1, "Ag", {text(0, 2, 0, 13, 0, 20, kWhite)});
  fixture.layer(2, {rect(0, 0, 5, 5, kWhite)});
  ASSERT_TRUE(renderer->pixels(fixture.get(), 1.0));
  device.clearLog();
  ASSERT_TRUE(renderer->pixels(fixture.get(), 1.0));
  EXPECT_EQ(device.count("createBuffer"), 0u) << "cached";
  renderer->resetText();
  ASSERT_TRUE(renderer->pixels(fixture.get(), 1.0));
  // The rectangle layer is rebuilt too, although it uses no glyph: the reset applies to the cache
  // as a whole.
  EXPECT_EQ(device.count("createBuffer"), 2u);
  EXPECT_EQ(device.count("uploadTexture"), 2u + 1u) << "a fresh atlas and the two glyphs again";
  device.clearLog();
  renderer->setScale(1.0);
  ASSERT_TRUE(renderer->pixels(fixture.get(), 1.0));
  EXPECT_EQ(device.count("createBuffer"), 0u) << "the same scale keeps the atlas";
}

TEST_F(TextInstances, ALayerTooBigForOneAtlasUsesOnlyItsOwnCells) {
  std::string letters;
  for (char c = 'A'; c <= 'Z'; ++c) letters += c;
  for (char c = 'a'; c <= 'z'; ++c) letters += c;
  constexpr float kHuge = 600;
  FrameFixture fixture(100, 40, 0);
  const TVULayer& layer = fixture.textLayer(1, letters, {text(0, 52, 0, kHuge, 0, 700, kWhite)});
  const std::vector<tavlo_render::Instance> instances = renderer->layerInstances(layer);
  // The first pass filled the atlas and reset it, which raised the generation. The second pass ran
  // with resets off and kept what fitted.
  EXPECT_GT(renderer->atlas().generation(), 0u);
  ASSERT_FALSE(instances.empty());
  EXPECT_LT(instances.size(), letters.size()) << "a full atlas leaves the rest out";

  // Each drawn glyph's uv is the stored cell of its own key.
  tavlo_fonts::ShapedLine line;
  fonts->line(letters.data(), letters.size(), 0, kHuge, line);
  // A second run would mean a substitute font, whose cells have other keys than the one computed
  // next.
  ASSERT_EQ(line.runs.size(), 1u);
  // 600 x 16 = 9600, well under the largest size key, so the size is not clamped.
  const std::uint64_t part = static_cast<std::uint64_t>(kHuge * 16);  // font 0, no substitute
  std::size_t next = 0;
  const tavlo_render::GlyphAtlas& atlas = renderer->atlas();
  for (const std::uint16_t glyph : line.runs[0].glyphs) {
    const tavlo_render::AtlasGlyph* stored = atlas.stored(glyph, part);
    // Skips the same glyphs that appendText skips, those without a cell or without ink, so next
    // stays in step with the instances.
    if (stored == nullptr || stored->empty()) continue;
    ASSERT_LT(next, instances.size());
    for (int k = 0; k < 4; ++k) EXPECT_EQ(instances[next].uv[k], stored->uv[k]) << "glyph " << glyph;
    ++next;
  }
  EXPECT_EQ(next, instances.size());
}

}  // namespace
