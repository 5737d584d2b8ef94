// Pixel pictures: rectangles, buffers, layers and the blend that composites them.
#include "editor/pixel/pixel_image.h"

#include <gtest/gtest.h>

#include "editor/pixel/tests/sprite_fixture.h"

namespace tvu::pixel {
namespace {

using testing::kRed;
constexpr uint32_t kBlack = 0x000000FFu;

// Channels are cut off, not rounded: 255 * 0.5 is 127.5 and becomes 127, or 7F. Over an empty word
// the colour stays full and the alpha is halved; over opaque black it is the other way round.
TEST(PixelBlend, OverFollowsTheWorkedValues) {
  EXPECT_EQ(over(kRed, 0.5f, 0), 0xFF00007Fu);           // (255, 0, 0, 127)
  EXPECT_EQ(over(kRed, 0.5f, kBlack), 0x7F0000FFu);      // (127, 0, 0, 255)
  EXPECT_EQ(over(kRed, 0.0f, kBlack), kBlack);           // no opacity leaves the word below
  EXPECT_EQ(over(0x123456FFu, 1.0f, 0xABCDEF80u), 0x123456FFu);
  // Alpha 1 at half opacity rounds down to nothing, which is 0 whatever the colour.
  EXPECT_EQ(over(0xFFFFFF01u, (1 / 255.0f) * 0.5f, 0), 0u);
}

TEST(PixelRect, UniteIntersectAndBuffers) {
  struct Case {
    IRect a;
    IRect b;
    IRect united;
    IRect crossed;
  };
  // Rectangles are x0, y0, x1, y1 with the far edges left out, so {0, 0, 4, 4} and {4, 0, 8, 4}
  // touch without sharing a pixel. An empty one adds nothing to a union, and a crossing without
  // pixels comes back as all zeros.
  const Case cases[] = {
      {{0, 0, 0, 0}, {2, 3, 5, 7}, {2, 3, 5, 7}, {0, 0, 0, 0}},
      {{2, 3, 5, 7}, {0, 0, 0, 0}, {2, 3, 5, 7}, {0, 0, 0, 0}},
      {{0, 0, 4, 4}, {4, 0, 8, 4}, {0, 0, 8, 4}, {0, 0, 0, 0}},  // touching edges do not overlap
      {{0, 0, 4, 4}, {2, 2, 6, 6}, {0, 0, 6, 6}, {2, 2, 4, 4}},
      {{5, 5, 5, 9}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}},  // two empties give the other
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.unite(c.b), c.united) << c.a.x0 << "," << c.a.y0 << " " << c.b.x0 << "," << c.b.y0;
    EXPECT_EQ(c.a.intersect(c.b), c.crossed) << c.a.x0 << "," << c.a.y0 << " " << c.b.x0 << "," << c.b.y0;
  }
  // A negative width gives an empty buffer, not a null one, so the result can be dereferenced.
  EXPECT_TRUE(makePixels(-3, 5, kRed)->empty());
  const Pixels original = makePixels(2, 2, kRed);
  // Pixels is a shared handle, and plain assignment would share the buffer; copyPixels has to give
  // a buffer of its own, so clearing a pixel in the copy leaves the original red.
  const Pixels copy = copyPixels(original);
  (*copy)[0] = 0;
  EXPECT_EQ((*original)[0], kRed);
}

TEST(PixelImage, ResetNumbersLayersOnAndReadsInsideOnly) {
  Image image;
  image.reset(3, 2, nullptr, nullptr);
  const uint32_t afterFirst = image.generation;
  const Pixels shared = makePixels(3, 2, kRed);
  // The second reset replaces the first layer but counts on, so the new layer has uid 2 and does
  // not reuse 1.
  image.reset(3, 2, shared, nullptr);
  ASSERT_EQ(image.layers.size(), 1u);
  EXPECT_EQ(image.layers[0].uid, 2u);
  EXPECT_EQ(image.layers[0].name, "Background");
  EXPECT_EQ(image.layers[0].pixels, shared);  // shared, not copied
  EXPECT_EQ(image.generation, afterFirst + 1);
  EXPECT_EQ(image.composited(2, 1), kRed);
  EXPECT_EQ(image.get(-1, 0), 0u);
  EXPECT_EQ(image.get(image.width, 0), 0u);
  EXPECT_EQ(image.get(0, image.height), 0u);
  EXPECT_EQ(image.get(1, 1), kRed);
  // A touch is clipped to the picture. One wholly outside leaves nothing dirty, and {2, 1, 9, 9}
  // shrinks to {2, 1, 3, 2} in this 3 x 2 image.
  image.touch({-5, -5, -1, -1});
  EXPECT_TRUE(image.dirty.empty());
  image.touch({2, 1, 9, 9});
  EXPECT_EQ(image.dirty, (IRect{2, 1, 3, 2}));
}

TEST(PixelImage, LayersCompositeBottomFirst) {
  Image image;
  image.reset(2, 1, makePixels(2, 1, 0x10203040u), nullptr);
  Layer upper;
  upper.uid = 9;
  upper.pixels = makePixels(2, 1, 0x808080FFu);
  (*upper.pixels)[1] = 0;  // a clear pixel leaves the one below
  image.layers.push_back(upper);
  // The layers are changed directly, which marks nothing dirty, so a touch has to come before each
  // recomposite in this test.
  image.touch(image.bounds());
  image.recomposite();
  EXPECT_EQ(image.composite, (std::vector<uint32_t>{0x808080FFu, 0x10203040u}));

  // Hiding a layer and giving it opacity 0 must have the same result: the lower layer's words come
  // through unchanged.
  for (const auto& [visible, opacity] : {std::pair{false, 1.0f}, std::pair{true, 0.0f}}) {
    image.layers[1].visible = visible;
    image.layers[1].opacity = opacity;
    image.touch(image.bounds());
    image.recomposite();
    EXPECT_EQ(image.composite, (std::vector<uint32_t>{0x10203040u, 0x10203040u})) << visible << " " << opacity;
  }
  image.layers[1].visible = true;
  image.layers[1].opacity = 0.5f;
  image.touch(image.bounds());
  image.recomposite();
  EXPECT_EQ(image.composited(0, 0), over(0x808080FFu, 0.5f, 0x10203040u));
}

}  // namespace
}  // namespace tvu::pixel
