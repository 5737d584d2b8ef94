// Sprite operations: inverses, applying the layer kinds to a picture, refusals,
// and the operations the diff of two layer lists gives.
#include "editor/pixel/sprite_op.h"

#include <gtest/gtest.h>

#include "editor/pixel/tests/sprite_fixture.h"

namespace tvu::pixel {
namespace {

using testing::kSide;

// Fills the whole square with one colour. Each call makes its own pixel buffer, while copying a
// Layer shares the buffer; the pixel test further down depends on that difference.
Layer layerOf(uint32_t uid, uint32_t colour, const char* name = "L") {
  Layer layer;
  layer.uid = uid;
  layer.name = name;
  layer.pixels = makePixels(kSide, kSide, colour);
  return layer;
}

// nextUid starts at 10, above the uids 1 to 3 that the tests put in by hand, so a change to it can
// only come from an applied operation.
Image imageOf(std::vector<Layer> layers) {
  Image image;
  image.width = kSide;
  image.height = kSide;
  image.layers = std::move(layers);
  image.nextUid = 10;
  image.composite.assign(kSide * kSide, 0);
  return image;
}

// Keeps the list order, so one comparison checks both which layers are left and where they stand.
std::vector<uint32_t> uidsOf(const Image& image) {
  std::vector<uint32_t> uids;
  for (const Layer& layer : image.layers) uids.push_back(layer.uid);
  return uids;
}

// Pixel buffers match when they are the same pointer, two nulls included, or when both exist and
// hold equal words. A null against a buffer is a difference, and the null test comes before the
// dereference.
bool sameState(const LayerState& a, const LayerState& b) {
  return a.uid == b.uid && a.name == b.name && a.visible == b.visible && a.opacity == b.opacity &&
         a.locked == b.locked && (a.pixels == b.pixels || (a.pixels && b.pixels && *a.pixels == *b.pixels));
}

// The list sizes are compared before the loops, which index b with a's positions and would run
// past its end otherwise.
bool sameOp(const SpriteOp& a, const SpriteOp& b) {
  if (a.kind != b.kind || a.setting != b.setting || a.index != b.index || a.to != b.to ||
      a.tiles.size() != b.tiles.size() || !sameState(a.layerBefore, b.layerBefore) ||
      !sameState(a.layerAfter, b.layerAfter) || a.widthBefore != b.widthBefore || a.widthAfter != b.widthAfter ||
      a.heightBefore != b.heightBefore || a.heightAfter != b.heightAfter || a.textBefore != b.textBefore ||
      a.textAfter != b.textAfter || !(a.clipBefore == b.clipBefore) || !(a.clipAfter == b.clipAfter) ||
      a.layersBefore.size() != b.layersBefore.size() || a.layersAfter.size() != b.layersAfter.size()) {
    return false;
  }
  for (size_t i = 0; i < a.tiles.size(); ++i) {
    const TileChange& x = a.tiles[i];
    const TileChange& y = b.tiles[i];
    if (x.uid != y.uid || x.tileX != y.tileX || x.tileY != y.tileY || x.before != y.before || x.after != y.after) return false;
  }
  for (size_t i = 0; i < a.layersBefore.size(); ++i) {
    if (!sameState(a.layersBefore[i], b.layersBefore[i])) return false;
  }
  return true;
}

TEST(SpriteOps, TheInverseOfTheInverseIsTheOperation) {
  SpriteOp op;
  // The two sides of each pair get different values, such as index 1 and to 2, so that a swap
  // leaves a visible trace.
  op.setting = 3;
  op.index = 1;
  op.to = 2;
  // The tiles differ in place and in length, which lets the last check tell a reversed list from
  // rows swapped in place.
  op.tiles = {{1, 0, 0, {1, 2}, {3, 4}}, {1, 1, 0, {5}, {6}}};
  op.layerBefore = layerState(layerOf(1, 0x11u), true);
  op.layerAfter = layerState(layerOf(1, 0x22u, "M"), false);
  op.widthBefore = 4;
  op.heightBefore = 5;
  op.widthAfter = 6;
  op.heightAfter = 7;
  op.layersBefore = {layerState(layerOf(1, 0x11u), true)};
  op.layersAfter = {layerState(layerOf(2, 0x33u), true), layerState(layerOf(3, 0x44u), true)};
  op.textBefore = "8";
  op.textAfter = "16";
  op.clipBefore = {1, "walk", 12, {0, 1}};
  op.clipAfter = {1, "run", 8, {2}};
  // Walks the kinds as consecutive numbers. A kind numbered after kOpSetClip is not covered until
  // this bound moves.
  for (uint8_t kind = kOpTiles; kind <= kOpSetClip; ++kind) {
    op.kind = kind;
    const SpriteOp once = op.inverse();
    // Without this check an inverse() that returned a plain copy would pass the next line.
    // int{kind} prints a number where a uint8_t would print a character.
    EXPECT_FALSE(sameOp(once, op)) << int{kind};
    EXPECT_TRUE(sameOp(once.inverse(), op)) << int{kind};
  }
  // The second tile goes from 5 to 6. In the inverse it comes first and goes from 6 to 5, so its
  // after row is 5.
  op.kind = kOpTiles;
  EXPECT_EQ(op.inverse().tiles[0].after, (std::vector<uint32_t>{5}));  // tile order reversed, rows swapped
}

TEST(SpriteOps, ReorderingGivesOneMove) {
  const std::vector<Layer> before = {layerOf(1, 0xAu), layerOf(2, 0xBu), layerOf(3, 0xCu)};
  // From 1, 2, 3 to 3, 1, 2. Moving layers 1 and 2 back would also get there, but taking layer 3
  // from index 2 to index 0 does it in one step.
  const std::vector<Layer> after = {before[2], before[0], before[1]};
  const std::vector<SpriteOp> ops = diffLayers(before, kSide, kSide, after, kSide, kSide);
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].kind, kOpMoveLayer);
  EXPECT_EQ(ops[0].layerBefore.uid, 3u);
  EXPECT_EQ(ops[0].index, 2);
  EXPECT_EQ(ops[0].to, 0);
  Image image = imageOf(before);
  ASSERT_TRUE(applyToImage(image, ops[0]));
  EXPECT_EQ(uidsOf(image), (std::vector<uint32_t>{3, 1, 2}));
}

// A picture refuses to lose its last layer, so removing layer 1 before adding layer 2 would fail.
// Undoing from the back keeps the same rule: layer 1 returns first, and only then does layer 2 go.
TEST(SpriteOps, ReplacingTheOnlyLayerAddsFirstAndUndoesInReverse) {
  const std::vector<Layer> before = {layerOf(1, 0xAAu)};
  const std::vector<Layer> after = {layerOf(2, 0xBBu)};
  const std::vector<SpriteOp> ops = diffLayers(before, kSide, kSide, after, kSide, kSide);
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].kind, kOpAddLayer);
  EXPECT_EQ(ops[0].index, 0);
  EXPECT_EQ(ops[1].kind, kOpRemoveLayer);
  EXPECT_EQ(ops[1].layerBefore.uid, 1u);

  Image image = imageOf({layerOf(1, 0xAAu)});
  for (const SpriteOp& op : ops) ASSERT_TRUE(applyToImage(image, op));
  EXPECT_EQ(uidsOf(image), (std::vector<uint32_t>{2}));
  for (auto op = ops.rbegin(); op != ops.rend(); ++op) ASSERT_TRUE(applyToImage(image, op->inverse()));
  ASSERT_EQ(uidsOf(image), (std::vector<uint32_t>{1}));
  EXPECT_EQ((*image.layers[0].pixels)[0], 0xAAu);
  // The active index has to point at a layer that exists after the count went from one to two and
  // back, twice.
  EXPECT_EQ(image.active, 0);
}

TEST(SpriteOps, AttributesAndPixelsDiffSeparately) {
  std::vector<Layer> before = {layerOf(1, 0xAu), layerOf(2, 0xBu)};
  // The copied layers share their pixel buffers with the old list, so opacity is the only
  // difference to find.
  std::vector<Layer> after = before;
  after[1].opacity = 0.5f;
  std::vector<SpriteOp> ops = diffLayers(before, kSide, kSide, after, kSide, kSide);
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].kind, kOpLayerAttributes);
  EXPECT_EQ(ops[0].layerAfter.opacity, 0.5f);
  // An attribute operation carries no picture; changed pixels travel as tiles.
  EXPECT_EQ(ops[0].layerAfter.pixels, nullptr);

  // A new buffer differing in one pixel: one tile, clipped at the picture's edge.
  after = before;
  // The buffer is copied before the write. Writing through the shared one would change both lists,
  // and the diff would find nothing.
  after[0].pixels = copyPixels(before[0].pixels);
  (*after[0].pixels)[19 * kSide + 19] = 0xFFu;
  ops = diffLayers(before, kSide, kSide, after, kSide, kSide);
  ASSERT_EQ(ops.size(), 1u);
  ASSERT_EQ(ops[0].tiles.size(), 1u);
  // Tiles are 16 pixels wide, so pixel 19 lies in tile 1, and a side of 20 leaves 4 pixels there.
  EXPECT_EQ(ops[0].tiles[0].tileX, 1);
  EXPECT_EQ(ops[0].tiles[0].tileY, 1);
  EXPECT_EQ(ops[0].tiles[0].after.size(), 16u);  // 4 x 4
  // 16 words before and 16 after, at 4 bytes each, make 128 bytes.
  EXPECT_EQ(ops[0].bytes(), 2 * 16 * sizeof(uint32_t));

  ops = diffLayers(before, kSide, kSide, before, kSide, kSide);
  EXPECT_TRUE(ops.empty());
  // The layer list changes too, but a new size gives one resize that holds both old layers whole,
  // not separate removals and tiles.
  ops = diffLayers(before, kSide, kSide, {layerOf(1, 0u)}, 8, 8);
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].kind, kOpResize);
  EXPECT_EQ(ops[0].layersBefore.size(), 2u);
}

TEST(SpriteOps, OperationsThatDoNotFitFail) {
  Image image = imageOf({layerOf(1, 0xAu)});
  SpriteOp remove;
  remove.kind = kOpRemoveLayer;
  remove.layerBefore.uid = 1;
  EXPECT_FALSE(applyToImage(image, remove));  // the last layer stays
  SpriteOp add;
  add.kind = kOpAddLayer;
  add.layerBefore = layerState(layerOf(1, 0xBu), true);
  EXPECT_FALSE(applyToImage(image, add));  // its uid is taken
  add.layerBefore.pixels = makePixels(3, 3, 0);
  // Uid 5 is free, so the 3 x 3 buffer is the only reason left to refuse.
  add.layerBefore.uid = 5;
  EXPECT_FALSE(applyToImage(image, add));  // the wrong size
  SpriteOp tiles;
  tiles.kind = kOpTiles;
  tiles.tiles = {{1, 1, 1, {}, std::vector<uint32_t>(256, 0)}};  // a whole tile where only 4 x 4 is left
  EXPECT_FALSE(applyToImage(image, tiles));
  SpriteOp none;
  EXPECT_FALSE(applyToImage(image, none));
  SpriteOp setting;
  setting.kind = kOpSetting;
  EXPECT_FALSE(applyToImage(image, setting));
  // None of the refusals may leave a trace in the layer list.
  EXPECT_EQ(uidsOf(image), (std::vector<uint32_t>{1}));

  add.layerBefore = layerState(layerOf(40, 0xBu), true);
  // An index past the end is accepted and puts the layer last. Uid 40 is above nextUid, which
  // moves to 41 so that a later layer cannot take a uid in use.
  add.index = 99;
  ASSERT_TRUE(applyToImage(image, add));
  EXPECT_EQ(uidsOf(image), (std::vector<uint32_t>{1, 40}));
  EXPECT_EQ(image.nextUid, 41);
}

}  // namespace
}  // namespace tvu::pixel
