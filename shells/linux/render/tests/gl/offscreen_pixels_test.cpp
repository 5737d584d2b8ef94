// Frames drawn on the GPU and read back: sizes, clears, shapes, layers and pictures.
#include <gtest/gtest.h>

#include "shells/linux/render/tests/frame_fixture.h"
#include "shells/linux/render/tests/gl/offscreen_fixture.h"

namespace {

using tavlo_render::Picture;
using tavlo_render::Renderer;
using tavlo_render_test::FrameFixture;
using tavlo_render_test::line;
using tavlo_render_test::picture;
using tavlo_render_test::pixelAt;
using tavlo_render_test::rect;
using tavlo_render_test::Rgba;

// Draws small frames on the GPU, reads them back and compares the pixels with colours worked out
// by hand. A test fills a FrameFixture with a background and layers of commands in points, passes
// it to the shared renderer with a scale, and checks the returned Picture pixel by pixel or
// through mismatches. OffscreenPictures registers a pixel source before its tests draw picture
// commands. The last two tests place several frames in one picture through the static
// Renderer::pixels. Colours go in packed with red in the high byte and alpha in the low one, and
// come back as four separate bytes.
constexpr std::uint32_t kBlue = 0x0000FFFF;
constexpr std::uint32_t kRed = 0xFF0000FF;

// The pixels of a picture inside [x0, x1) x [y0, y1) that differ from `inside`, and
// those outside it that differ from `outside`, as "x,y" texts.
std::string mismatches(const Picture& picture, int x0, int y0, int x1, int y1, Rgba inside, Rgba outside) {
  std::string found;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
      if (pixelAt(picture, x, y) != (in ? inside : outside)) found += std::to_string(x) + "," + std::to_string(y) + " ";
    }
  }
  // Empty when every pixel matches, so a test compares with "" and a failure prints the
  // coordinates that are wrong.
  return found;
}

TEST_F(OffscreenRender, APictureHasTheFramesSizeInPixelsAndIsOpaque) {
  FrameFixture fixture(100, 50, 0x11223300);
  // Both the background (alpha 0) and this rectangle (alpha 0x80) are see-through, so an opaque
  // result cannot come from the input colours.
  fixture.layer(1, {rect(10, 10, 40, 40, 0xFF000080)});
  const std::optional<Picture> picture = renderer->pixels(fixture.get(), 2.0);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 200);
  EXPECT_EQ(picture->height, 100);
  // 200 x 100 pixels of 4 bytes each; the loop below starts at byte 3 and steps by 4 to visit just
  // the alphas.
  ASSERT_EQ(picture->bytes.size(), 80000u);
  for (std::size_t i = 3; i < picture->bytes.size(); i += 4) ASSERT_EQ(picture->bytes[i], 255) << "byte " << i;
}

TEST_F(OffscreenRender, TheClearColourReadsBack) {
  FrameFixture fixture(4, 4, 0x336699FF);
  const std::optional<Picture> picture = renderer->pixels(fixture.get(), 1.0);
  ASSERT_TRUE(picture);
  EXPECT_EQ(pixelAt(*picture, 0, 0), (Rgba{0x33, 0x66, 0x99, 0xFF}));
  EXPECT_EQ(pixelAt(*picture, 3, 3), (Rgba{0x33, 0x66, 0x99, 0xFF}));
}

TEST_F(OffscreenRender, ARectangleCoversExactlyItsPixels) {
  FrameFixture fixture(8, 8, kBlue);
  fixture.layer(1, {rect(2, 2, 6, 6, kRed)});
  const std::optional<Picture> one = renderer->pixels(fixture.get(), 1.0);
  ASSERT_TRUE(one);
  EXPECT_EQ(mismatches(*one, 2, 2, 6, 6, kRedPixel, kBluePixel), "");
  // At scale 2 the edges at 2 and 6 points land on pixels 4 and 12, still without a blended
  // border.
  const std::optional<Picture> two = renderer->pixels(fixture.get(), 2.0);
  ASSERT_TRUE(two);
  EXPECT_EQ(mismatches(*two, 4, 4, 12, 12, kRedPixel, kBluePixel), "");
}

TEST_F(OffscreenRender, TranslucentColourBlendsOverWhatIsBelow) {
  FrameFixture fixture(8, 8, kWhite);
  fixture.layer(1, {rect(0, 0, 8, 8, 0xFF000080)});
  const std::optional<Picture> picture = renderer->pixels(fixture.get(), 1.0);
  ASSERT_TRUE(picture);
  const Rgba pixel = pixelAt(*picture, 4, 4);
  EXPECT_EQ(pixel[0], 255);
  // Alpha 0x80 is 128/255, so white keeps 255 * 127/255 = 127 of its green and blue; the tolerance
  // of 1 allows for rounding.
  EXPECT_NEAR(pixel[1], 127, 1);
  EXPECT_NEAR(pixel[2], 127, 1);
  EXPECT_EQ(pixel[3], 255);
}

TEST_F(OffscreenRender, AnOutlineIsARingOnePointWide) {
  FrameFixture fixture(8, 8, kBlue);
  fixture.layer(1, {rect(2, 2, 6, 6, kRed, 0, TVU_RECT_OUTLINE)});
  const std::optional<Picture> picture = renderer->pixels(fixture.get(), 1.0);
  ASSERT_TRUE(picture);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The box from 2 to 6 covers pixels 2 to 5. The ring is its outer pixels, and the 2 x 2
      // block at 3 and 4 must stay blue.
      const bool inBox = x >= 2 && x <= 5 && y >= 2 && y <= 5;
      const bool onRing = inBox && (x == 2 || x == 5 || y == 2 || y == 5);
      EXPECT_EQ(pixelAt(*picture, x, y), onRing ? kRedPixel : kBluePixel) << x << "," << y;
    }
  }
}

TEST_F(OffscreenRender, ARadiusBeyondHalfTheSideMakesACircle) {
  FrameFixture fixture(8, 8, kBlue);
  fixture.layer(1, {rect(0, 0, 8, 8, kRed, 100)});
  const std::optional<Picture> picture = renderer->pixels(fixture.get(), 1.0);
  ASSERT_TRUE(picture);
  // A radius of 100 acts as 4, half the side. The centre of pixel 0,0 is about 4.95 from the
  // middle at 4,4 and so outside, while that of pixel 3,3 is about 0.7 away.
  EXPECT_EQ(pixelAt(*picture, 0, 0), kBluePixel);
  EXPECT_EQ(pixelAt(*picture, 7, 7), kBluePixel);
  EXPECT_EQ(pixelAt(*picture, 3, 3), kRedPixel);
  EXPECT_EQ(pixelAt(*picture, 0, 4)[0], pixelAt(*picture, 7, 4)[0]) << "the circle is symmetric";
}

TEST_F(OffscreenRender, ALineFillsItsWidthBetweenItsEnds) {
  FrameFixture fixture(8, 8, kBlue);
  fixture.layer(1, {line(1, 4, 7, 4, 2, kRed)});
  const std::optional<Picture> picture = renderer->pixels(fixture.get(), 1.0);
  ASSERT_TRUE(picture);
  // Width 2 around y 4 gives rows 3 and 4. The columns run from 1 to 6, so the ends add nothing
  // beyond the given points.
  EXPECT_EQ(mismatches(*picture, 1, 3, 7, 5, kRedPixel, kBluePixel), "");
}

TEST_F(OffscreenRender, LayersAreClippedScrolledPannedAndPlacedOnTheTimeLine) {
  // One row of the table: set adjusts the frame and layer after they are built and before they are
  // drawn, and the red box is half open, as mismatches takes it.
  struct Case {
    const char* name;
    void (*set)(TVUFrame&, TVULayer&);
    TVUCommand command;
    int x0, y0, x1, y1;  // the red pixels
  };
  const Case cases[] = {
      {"clip", [](TVUFrame&, TVULayer& l) { l.clip_w = 4; }, rect(0, 0, 8, 8, kRed), 0, 0, 4, 8},
      {"vertical scroll",
       [](TVUFrame& f, TVULayer& l) {
         // The flag ties the layer to the frame's scroll_y: rows 4 to 6 move up by 2. The next
         // case leaves it out and expects no movement.
         l.flags = TVU_LAYER_SCROLL_Y;
         f.scroll_y = 2;
       },
       rect(2, 4, 4, 6, kRed), 2, 2, 4, 4},
      {"scroll without the flag", [](TVUFrame& f, TVULayer&) { f.scroll_y = 2; }, rect(2, 4, 4, 6, kRed), 2, 4, 4, 6},
      {"pan", [](TVUFrame&, TVULayer& l) { l.offset_x = 3; }, rect(2, 4, 4, 6, kRed), 5, 4, 7, 6},
      {"time line",
       [](TVUFrame& f, TVULayer& l) {
         // Tick 1.5 lands at timeline_x + (1.5 - scroll_tick) * pixels_per_tick = 1 + 0.5 * 2 = 2,
         // so the rectangle's 0 to 2 becomes 2 to 4.
         l.flags = TVU_LAYER_SCROLL_X;
         f.timeline_x = 1;
         f.pixels_per_tick = 2;
         f.scroll_tick = 1;
       },
       [] {
         TVUCommand c = rect(0, 0, 2, 8, kRed);
         // Equal ticks shift both edges by the same amount, which keeps the width at 2.
         c.t0 = c.t1 = 1.5f;
         return c;
       }(),
       2, 0, 4, 8},
      {"one pixel", [](TVUFrame&, TVULayer&) {}, rect(0, 0, 1, 1, kRed), 0, 0, 1, 1},
  };
  std::uint32_t id = 0;
  for (const Case& c : cases) {
    FrameFixture fixture(8, 8, kBlue);
    // A new id each time: one renderer serves every case, and it caches layers by id.
    TVULayer& layer = fixture.layer(++id, {c.command});
    c.set(fixture.frame, layer);
    const std::optional<Picture> picture = renderer->pixels(fixture.get(), 1.0);
    ASSERT_TRUE(picture) << c.name;
    EXPECT_EQ(mismatches(*picture, c.x0, c.y0, c.x1, c.y1, kRedPixel, kBluePixel), "") << c.name;
  }
}

class OffscreenPictures : public OffscreenRender {
 protected:
  void SetUp() override {
    // The base creates the renderer, so it has to run before setPixels.
    OffscreenRender::SetUp();
    // The callback reads words through this; TearDown resets the renderer before the fixture
    // object goes. An unknown id gets no pixels, which the missing picture test relies on.
    renderer->setPixels([this](std::uint32_t id) -> std::optional<TVUPixels> {
      if (id != kPicture) return std::nullopt;
      return TVUPixels{kPicture, 1, 2, 2, words};
    });
  }

  static constexpr std::uint32_t kPicture = 5;
  // Red, green / blue, transparent.
  const std::uint32_t words[4] = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0x00000000};
};

TEST_F(OffscreenPictures, APictureScalesByNearestPixelsOverTheBackground) {
  constexpr std::uint32_t kGrey = 0x808080FF;
  FrameFixture fixture(4, 4, kGrey);
  fixture.layer(1, {picture(kPicture, 0, 0, 4, 4)});
  const std::optional<Picture> picture = renderer->pixels(fixture.get(), 1.0);
  ASSERT_TRUE(picture);
  // Each source pixel fills a 2 x 2 block with no mixed colours at the seams. The transparent one
  // lets the grey background, 0x80 = 128, show.
  const Rgba blocks[2][2] = {{{255, 0, 0, 255}, {0, 255, 0, 255}}, {{0, 0, 255, 255}, {128, 128, 128, 255}}};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(pixelAt(*picture, x, y), blocks[y / 2][x / 2]) << x << "," << y;
  }
}

TEST_F(OffscreenPictures, ATintHalvesAlphaAndAMissingPictureLeavesTheBackground) {
  FrameFixture fixture(8, 4, kWhite);
  // The tint keeps the colour and brings alpha to 128/255, so red over white reads about 255, 127,
  // 127. The second id is one the callback does not know.
  fixture.layer(1, {picture(kPicture, 0, 0, 4, 4, 0xFFFFFF80), picture(kPicture + 1, 4, 0, 8, 4)});
  const std::optional<Picture> picture = renderer->pixels(fixture.get(), 1.0);
  ASSERT_TRUE(picture);
  const Rgba red = pixelAt(*picture, 0, 0);
  EXPECT_EQ(red[0], 255);
  EXPECT_NEAR(red[1], 127, 1);
  EXPECT_NEAR(red[2], 127, 1);
  for (int y = 0; y < 4; ++y) {
    for (int x = 4; x < 8; ++x) EXPECT_EQ(pixelAt(*picture, x, y), (Rgba{255, 255, 255, 255})) << x << "," << y;
  }
}

TEST_F(OffscreenRender, PartsShareOnePictureEachInItsPlace) {
  FrameFixture left(32, 48, kRed);
  FrameFixture right(32, 48, 0x00FF00FF);
  right.layer(1, {rect(0, 0, 1, 1, kWhite)});
  // The third part starts at x 100, past the 64 pixel width, and must neither fail the call nor
  // disturb the others.
  const Renderer::Part parts[] = {{renderer.get(), &left.get(), 0, 0, true},
                                  {renderer.get(), &right.get(), 32, 0, true},
                                  {renderer.get(), &right.get(), 100, 0, true}};
  const std::optional<Picture> picture = Renderer::pixels(parts, 64, 48, 1.0);
  ASSERT_TRUE(picture);
  EXPECT_EQ(pixelAt(*picture, 0, 0), kRedPixel);
  EXPECT_EQ(pixelAt(*picture, 31, 47), kRedPixel);
  // The white dot from the right frame's own corner shows that its layers move with the part.
  EXPECT_EQ(pixelAt(*picture, 32, 0), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(pixelAt(*picture, 33, 0), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(pixelAt(*picture, 63, 47), (Rgba{0, 255, 0, 255}));
}

TEST_F(OffscreenRender, APartsFillHonoursItsBackgroundsAlpha) {
  FrameFixture under(8, 8, kWhite);
  FrameFixture over(4, 8, 0x0000FF80);
  // Later parts draw over earlier ones: the half-transparent blue covers columns 4 to 7 and leaves
  // about 127 of the white's red there.
  const Renderer::Part parts[] = {{renderer.get(), &under.get(), 0, 0, true},
                                  {renderer.get(), &over.get(), 4, 0, true}};
  const std::optional<Picture> picture = Renderer::pixels(parts, 8, 8, 1.0);
  ASSERT_TRUE(picture);
  EXPECT_EQ(pixelAt(*picture, 0, 0), (Rgba{255, 255, 255, 255}));
  const Rgba blended = pixelAt(*picture, 6, 4);
  EXPECT_NEAR(blended[0], 127, 1);
  EXPECT_EQ(blended[2], 255);
}

}  // namespace
