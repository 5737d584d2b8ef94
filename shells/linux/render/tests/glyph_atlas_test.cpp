// Shelf packing, resets and keys of the glyph atlas, over a rasteriser that answers
// chosen boxes, on the recording device.
#include <gtest/gtest.h>

#include <map>

#include "platform/gpu/testing/recording_device.h"
#include "shells/linux/render/glyph_atlas.h"

namespace {

using tavlo_render::AtlasGlyph;
using tavlo_render::Font;
using tavlo_render::GlyphAtlas;
using tavlo_render::kAtlasSize;

// Glyph id -> box width x rows in pixels (no ink unless set), counting its calls.
class ChosenBoxes final : public tavlo_render::GlyphRasteriser {
 public:
  explicit ChosenBoxes(std::map<std::uint16_t, std::pair<int, int>>& boxes, int& calls) : boxes_(boxes), calls_(calls) {}
  bool rasterise(const Font&, std::uint16_t glyph, double, tavlo_fonts::GlyphBitmap& out) override {
    ++calls_;
    out = {};
    const auto found = boxes_.find(glyph);
    if (found == boxes_.end()) return true;
    out.width = found->second.first;
    out.rows = found->second.second;
    out.bottom = -2;
    return true;
  }

 private:
  std::map<std::uint16_t, std::pair<int, int>>& boxes_;
  int& calls_;
};

class GlyphAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    atlas = GlyphAtlas::create(device, 2.0, std::make_unique<ChosenBoxes>(boxes, calls), error);
    ASSERT_NE(atlas, nullptr) << error;
  }
  // Cell corner in pixels.
  static std::pair<int, int> cellOf(const AtlasGlyph& glyph) {
    return {static_cast<int>(glyph.uv[0] * kAtlasSize), static_cast<int>(glyph.uv[1] * kAtlasSize)};
  }

  tavlo_gpu::RecordingDevice device;
  std::map<std::uint16_t, std::pair<int, int>> boxes;
  int calls = 0;
  std::unique_ptr<GlyphAtlas> atlas;
  const Font font{nullptr, 13};
};

TEST_F(GlyphAtlasTest, FirstCellAndItsPlaceAroundThePen) {
  boxes[1] = {10, 12};
  const AtlasGlyph* glyph = atlas->glyph(1, font, 7);
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(cellOf(*glyph), std::make_pair(1, 1));
  EXPECT_FLOAT_EQ(glyph->uv[2] * kAtlasSize, 13);  // 10 + 2
  EXPECT_FLOAT_EQ(glyph->uv[3] * kAtlasSize, 15);
  // Box left 0, bottom -2 at scale 2: the cell reaches a pixel past the box each way.
  EXPECT_FLOAT_EQ(glyph->rect[0], -0.5f);
  EXPECT_FLOAT_EQ(glyph->rect[2], 5.5f);
  EXPECT_FLOAT_EQ(glyph->rect[3], 1.5f);
  EXPECT_FLOAT_EQ(glyph->rect[1], -5.5f);  // a 14-row cell whose bottom is 1.5 points below the pen
  EXPECT_EQ(device.count("uploadTexture 1 1 1 12 14"), 1u);
  EXPECT_EQ(atlas->glyph(1, font, 7), glyph);
  EXPECT_EQ(calls, 1) << "a stored glyph is not rasterised again";
}

TEST_F(GlyphAtlasTest, ShelfEdgeAndNewShelf) {
  boxes[1] = {10, 20};    // cell 12 x 22 at (1, 1); the shelf goes on at x 14
  boxes[2] = {2031, 5};   // cell 2033 wide: 14 + 2033 + 1 = 2048 stays on the shelf
  boxes[3] = {2032, 5};   // a pixel wider: a new shelf under glyph 1's 22 rows
  ASSERT_NE(atlas->glyph(1, font, 0), nullptr);
  const AtlasGlyph* fits = atlas->glyph(2, font, 0);
  ASSERT_NE(fits, nullptr);
  EXPECT_EQ(cellOf(*fits), std::make_pair(14, 1));
  EXPECT_EQ(static_cast<int>(fits->uv[2] * kAtlasSize) - 1, 2046) << "its last column";

  atlas->reset();
  ASSERT_NE(atlas->glyph(1, font, 0), nullptr);
  const AtlasGlyph* wider = atlas->glyph(3, font, 0);
  ASSERT_NE(wider, nullptr);
  EXPECT_EQ(cellOf(*wider), std::make_pair(1, 24));
}

TEST_F(GlyphAtlasTest, AFullAtlasStartsOverAndOversizedBoxesAreAbsent) {
  boxes[1] = {2000, 1000};  // rows 1 to 1002
  boxes[2] = {2000, 1001};  // rows 1004 to 2006: nothing 100 rows tall fits under it
  boxes[3] = {2000, 100};
  ASSERT_NE(atlas->glyph(1, font, 0), nullptr);
  ASSERT_NE(atlas->glyph(2, font, 0), nullptr);
  EXPECT_EQ(atlas->generation(), 0u);
  const auto texturesBefore = device.count("createTexture r8");
  const AtlasGlyph* third = atlas->glyph(3, font, 0);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(atlas->generation(), 1u);
  EXPECT_EQ(cellOf(*third), std::make_pair(1, 1));
  EXPECT_EQ(device.count("createTexture r8"), texturesBefore + 1);
  EXPECT_EQ(atlas->entryCount(), 1u) << "earlier keys are gone";

  boxes[4] = {10, 2045};
  EXPECT_EQ(atlas->glyph(4, font, 0), nullptr);
  EXPECT_EQ(atlas->generation(), 1u);
  EXPECT_EQ(atlas->entryCount(), 1u);

  // With resets held back a full atlas leaves the glyph out.
  ASSERT_NE(atlas->glyph(1, font, 0), nullptr);
  atlas->allowReset(false);
  EXPECT_EQ(atlas->glyph(2, font, 0), nullptr);
  EXPECT_EQ(atlas->generation(), 1u);
  atlas->allowReset(true);

  // A reset with no texture to be had keeps the old texture and entries.
  device.refuse("texture");
  EXPECT_EQ(atlas->glyph(2, font, 0), nullptr);
  EXPECT_EQ(atlas->generation(), 1u);
  EXPECT_NE(atlas->glyph(1, font, 0), nullptr);
}

TEST_F(GlyphAtlasTest, SpacesAndKeys) {
  const AtlasGlyph* space = atlas->glyph(9, font, 0);  // no box
  ASSERT_NE(space, nullptr);
  EXPECT_TRUE(space->empty());
  EXPECT_EQ(space->uv[2], 0);
  EXPECT_EQ(atlas->entryCount(), 1u);
  boxes[1] = {4, 4};
  EXPECT_EQ(cellOf(*atlas->glyph(1, font, 0)), std::make_pair(1, 1)) << "the space took no room";

  const AtlasGlyph* other = atlas->glyph(1, font, 1);  // another size key
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(cellOf(*other), std::make_pair(8, 1));
}

TEST_F(GlyphAtlasTest, SetScaleResetsOnlyOnAChange) {
  boxes[1] = {4, 4};
  atlas->glyph(1, font, 0);
  atlas->setScale(2.0);
  EXPECT_EQ(atlas->entryCount(), 1u);
  EXPECT_EQ(atlas->generation(), 0u);
  atlas->setScale(1.0);
  EXPECT_EQ(atlas->entryCount(), 0u);
  EXPECT_EQ(atlas->generation(), 1u);
  EXPECT_EQ(atlas->scale(), 1.0);
}

}  // namespace
