// The rasteriser over a hand-made frame: one layer of each kind of placement
// and every command kind it draws.
#include "tools/tavlo-view/raster.h"

#include <gtest/gtest.h>

#include <vector>

#include "editor/kit/command_buffer.h"

namespace tavlo_view {
namespace {

// Colours are packed 0xRRGGBBAA with the alpha in the low byte, so kBlack is opaque and a word
// such as 0x0000001F is black at 31 / 255. Canvas pixels are compared in the same order.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kBlue = 0x0000FFFF;
constexpr uint32_t kGreen = 0x00FF00FF;
constexpr uint32_t kBlack = 0x000000FF;

// Layers over a white 40 × 40 frame; each test fills the buffers it needs.
class RasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (tvu::CommandBuffer& b : buffers) b.init(nullptr);
    frame.background = kWhite;
    frame.width = 40;
    frame.height = 40;
    frame.pixels_per_tick = 1;
  }
  void TearDown() override {
    for (tvu::CommandBuffer& b : buffers) b.destroy();
  }
  // Makes layer i of buffer i with a clip and flags.
  TVULayer& layer(uint32_t i, float cx, float cy, float cw, float ch, uint32_t flags = 0) {
    // There are four slots, so i must be 0 to 3. The layer is reset before it is filled, and the
    // reference is returned so that a test can set one more field, such as offset_x or
    // origin_tick, on the same line.
    TVULayer& l = layers[i];
    l = TVULayer{};
    l.id = i + 1;
    l.flags = flags;
    l.clip_x = cx;
    l.clip_y = cy;
    l.clip_w = cw;
    l.clip_h = ch;
    // The highest index made so far decides how many layers are drawn; a skipped lower index would
    // count as an empty layer.
    used = std::max(used, i + 1);
    return l;
  }
  Canvas draw(float scale = 1, const PixelsLookup& lookup = nullptr) {
    for (uint32_t i = 0; i < used; ++i) {
      // The command and text pointers are taken here and not in layer(), because tests add
      // commands after making the layer. A test may also change the frame and draw again without
      // rebuilding anything.
      layers[i].commands = buffers[i].commands;
      layers[i].command_count = buffers[i].count;
      layers[i].text = buffers[i].text.data;
      layers[i].text_length = buffers[i].text.count;
    }
    frame.layers = layers;
    frame.layer_count = used;
    const auto side = static_cast<uint32_t>(40 * scale);
    return rasterise(frame, side, side, scale, lookup);
  }

  tvu::CommandBuffer buffers[4];
  TVULayer layers[4] = {};
  uint32_t used = 0;
  TVUFrame frame{};
};

TEST_F(RasterTest, FillOutlineAndLineCoverWhatTheyShould) {
  layer(0, 0, 0, 40, 40);
  buffers[0].rect(2, 2, 10, 10, 0, kRed);
  buffers[0].stroke(20, 2, 30, 12, 0, kBlue);
  buffers[0].line(2, 20, 12, 20, 2, kGreen);
  buffers[0].image(30, 30, 38, 38, 0, 7);  // reserved: skipped
  const Canvas c = draw();
  struct Pixel {
    uint32_t x, y, colour;
  };
  // The rectangle from 2 to 10 covers pixels 2 to 9. The line is centred on y = 20 and two points
  // wide, so it covers rows 19 and 20 and leaves 18 and 21 white.
  const Pixel expected[] = {
      {2, 2, kRed},     {9, 9, kRed},    {1, 5, kWhite},  {10, 5, kWhite},                   // fill, edges exclusive
      {20, 5, kBlue},   {29, 5, kBlue},  {25, 2, kBlue},  {25, 11, kBlue}, {21, 5, kWhite},  // one-point outline
      {5, 19, kGreen},  {5, 20, kGreen}, {5, 18, kWhite}, {5, 21, kWhite},                   // two points wide
      {34, 34, kWhite},
  };
  for (const Pixel& p : expected) EXPECT_EQ(c.at(p.x, p.y), p.colour) << p.x << ", " << p.y;
}

TEST_F(RasterTest, TheGamePictureIsFilledAfterItsLayersAndUnderTheRest) {
  layer(0, 0, 0, 40, 40);
  buffers[0].rect(0, 0, 40, 40, 0, kBlack);  // under the picture
  layer(1, 0, 0, 40, 40);
  buffers[1].rect(0, 0, 4, 4, 0, kRed);       // also under it
  layer(2, 0, 0, 40, 40);
  buffers[2].rect(20, 20, 24, 24, 0, kBlue);  // over it
  frame.game_handle = 7;
  frame.game_x = 2;
  frame.game_y = 3;
  frame.game_w = 28;
  frame.game_h = 30;
  // Layers 0 and 1 come before the picture and layer 2 after it. At scale 2 the picture covers x
  // from 2 * 2 = 4 to (2 + 28) * 2 = 60 and y from 3 * 2 = 6 to (3 + 30) * 2 = 66, with the far
  // edges exclusive.
  frame.game_layer = 2;
  Canvas c = draw(2);
  EXPECT_EQ(c.at(4, 6), kGameFill);
  EXPECT_EQ(c.at(59, 65), kGameFill);
  EXPECT_EQ(c.at(60, 40), kBlack);  // right of it
  EXPECT_EQ(c.at(10, 65), kGameFill);
  EXPECT_EQ(c.at(10, 66), kBlack);  // below it
  EXPECT_EQ(c.at(3, 10), kBlack);
  EXPECT_EQ(c.at(42, 42), kBlue);

  frame.game_layer = 9;  // past the last layer: over everything
  EXPECT_EQ(draw(2).at(42, 42), kGameFill);
  frame.game_handle = 0;  // no picture placed
  EXPECT_EQ(draw(2).at(10, 10), kBlack);
}

TEST_F(RasterTest, ClipScrollAndOffsetPlaceTheLayers) {
  layer(0, 0, 30, 5, 10);  // clipped to x 0..5
  buffers[0].rect(0, 30, 20, 40, 0, kBlack);
  layer(1, 0, 0, 40, 40, TVU_LAYER_SCROLL_Y).offset_x = 2;
  buffers[1].rect(30, 30, 35, 35, 0, kRed);
  // The scroll moves just the layer flagged TVU_LAYER_SCROLL_Y: the red square lands on x 32 to 37
  // and y 20 to 25, while the black one stays at y 30 and is cut by its clip at x = 5.
  frame.scroll_y = 10;
  // On the time line: x = timeline_x + (t - (scroll_tick - origin_tick)) * pixels_per_tick + x.
  layer(2, 0, 0, 40, 40, TVU_LAYER_SCROLL_X).origin_tick = 1;
  buffers[2].rectT(3, 0, 3, 4, 2, 6, 0, kGreen);
  frame.timeline_x = 4;
  frame.scroll_tick = 3;
  frame.pixels_per_tick = 3;
  const Canvas c = draw();
  EXPECT_EQ(c.at(6, 3), kWhite);
  EXPECT_EQ(c.at(7, 3), kGreen);  // 4 + (3 - 2) * 3 + 0 = 7 .. 11
  EXPECT_EQ(c.at(10, 3), kGreen);
  EXPECT_EQ(c.at(11, 3), kWhite);
  EXPECT_EQ(c.at(2, 32), kBlack);
  EXPECT_EQ(c.at(6, 32), kWhite);
  EXPECT_EQ(c.at(33, 22), kRed);  // moved up 10 and right 2
  EXPECT_EQ(c.at(31, 22), kWhite);
  EXPECT_EQ(c.at(33, 32), kWhite);
}

TEST_F(RasterTest, CompositingIsTheThemesOver) {
  layer(0, 0, 0, 40, 40);
  buffers[0].rect(0, 0, 10, 10, 0, 0x0000001F);
  buffers[0].rect(20, 20, 30, 30, 0, kRed);
  buffers[0].rect(20, 20, 30, 30, 0, 0x0000FF80);
  const Canvas c = draw();
  // Black at alpha 0x1F over white leaves 255 - 31 = 224 = 0xE0 in each channel.
  EXPECT_EQ(c.at(5, 5), 0xE0E0E0FFu);
  // Blue at alpha 0x80 over red keeps 127 = 0x7F of the red and adds 128 = 0x80 of blue; the
  // result stays opaque.
  EXPECT_EQ(c.at(25, 25), 0x7F0080FFu);
}

TEST_F(RasterTest, TextIsAFaintBoxOfItsMeasuredSizeAlignedAndCut) {
  layer(0, 0, 0, 40, 40);
  buffers[0].textAt(2, 10, 0, 13, 0, "ab", kBlack);                                           // 14 wide, 8 up, 2 down
  buffers[0].textAt(30, 30, 0, 13, TVU_TEXT_END, "a", kBlack);                                // 23 .. 30
  // Four characters of 7 points are 28 wide, so centred on 20 they would span 6 to 34. Setting x1
  // with TVU_CLIP_END cuts the box at 22 but leaves its start at 6.
  buffers[0].textAt(20, 20, 0, 13, TVU_TEXT_CENTER | TVU_CLIP_END, "abcd", kBlack)->x1 = 22;  // 6 .. 22
  const Canvas c = draw();
  const uint32_t faint = c.at(2, 2);
  EXPECT_NE(faint, kWhite);
  EXPECT_NE(faint, kBlack);
  EXPECT_EQ(c.at(15, 11), faint);
  EXPECT_EQ(c.at(16, 5), kWhite);
  EXPECT_EQ(c.at(2, 12), kWhite);
  EXPECT_EQ(c.at(23, 25), faint);
  EXPECT_EQ(c.at(22, 25), kWhite);
  EXPECT_EQ(c.at(6, 15), faint);
  EXPECT_EQ(c.at(21, 15), faint);
  EXPECT_EQ(c.at(22, 15), kWhite);
  EXPECT_EQ(c.at(5, 15), kWhite);
}

TEST_F(RasterTest, PicturesComeFromTheViewAndScaleNearestNeighbour) {
  layer(0, 0, 0, 40, 40);
  buffers[0].pixels(0, 0, 8, 4, 5);
  buffers[0].pixels(20, 20, 28, 28, 6);  // unknown id: nothing
  const uint32_t rgba[2] = {kRed, kBlue};
  const TVUPixels picture{5, 1, 2, 1, rgba};
  // The two picture pixels are stretched over 8 × 4 points, which is 16 × 8 pixels at scale 2.
  // Each fills 8 columns with a hard edge between columns 7 and 8, since nothing is blended. The
  // lookup answers null for id 6, and that command leaves the ground white.
  const Canvas c = draw(2, [&](uint32_t id) { return id == 5 ? &picture : nullptr; });
  ASSERT_EQ(c.width, 80u);
  EXPECT_EQ(c.at(0, 0), kRed);
  EXPECT_EQ(c.at(7, 7), kRed);
  EXPECT_EQ(c.at(8, 0), kBlue);
  EXPECT_EQ(c.at(15, 7), kBlue);
  EXPECT_EQ(c.at(16, 0), kWhite);
  EXPECT_EQ(c.at(0, 8), kWhite);
  EXPECT_EQ(c.at(45, 45), kWhite);
}

}  // namespace
}  // namespace tavlo_view
