// Selection masks: rectangles clipped to the picture, union, difference,
// inversion, equality, and masks of another size.
#include "editor/pixel/selection.h"

#include <gtest/gtest.h>

namespace tvu::pixel {
namespace {

TEST(Selection, Cases) {
  // The box is left, top, right, bottom, the last two exclusive. Clipping leaves 0 to 2 on both
  // sides, so four mask bytes are set.
  const Selection corner = Selection::rect({-4, -4, 2, 2}, 8, 8);
  EXPECT_EQ(corner.box, (IRect{0, 0, 2, 2}));
  EXPECT_TRUE(corner.isRect());
  EXPECT_EQ(std::count(corner.mask->begin(), corner.mask->end(), 1), 4);
  EXPECT_TRUE(Selection::rect({9, 9, 12, 12}, 8, 8).empty());

  Selection joined = corner;
  joined.add(Selection::rect({4, 0, 8, 4}, 8, 8));
  EXPECT_EQ(joined.box, (IRect{0, 0, 8, 4}));
  // The two parts cover 4 + 16 = 20 of the box's 32 pixels.
  EXPECT_FALSE(joined.isRect());
  EXPECT_EQ((*corner.mask)[4], 0);  // the old mask is never written

  Selection self = joined;
  self.subtract(joined);
  EXPECT_TRUE(self.empty());
  EXPECT_EQ(self.mask, nullptr);

  Selection none;
  none.invert(8, 8);
  EXPECT_EQ(none.box, (IRect{0, 0, 8, 8}));
  Selection other = Selection::rect({0, 0, 2, 2}, 4, 4);
  other.invert(8, 8);  // made for another size: everything
  EXPECT_EQ(other.box, (IRect{0, 0, 8, 8}));
  EXPECT_TRUE(other.isRect());
  other.invert(8, 8);
  EXPECT_TRUE(other.empty());
  Selection inverted = corner;
  inverted.invert(8, 8);
  // Taking out a corner leaves pixels along all four sides, so the box stays whole and the hole
  // shows in the mask alone.
  EXPECT_EQ(inverted.box, (IRect{0, 0, 8, 8}));
  EXPECT_EQ((*inverted.mask)[0], 0);

  EXPECT_EQ(Selection::rect({1, 1, 3, 3}, 8, 8), Selection::rect({1, 1, 3, 3}, 8, 8));
  // The picture's size is part of equality, so the same rectangle on a wider picture differs.
  EXPECT_FALSE(Selection::rect({1, 1, 3, 3}, 8, 8) == Selection::rect({1, 1, 3, 3}, 9, 8));
  EXPECT_EQ(Selection{}, Selection::rect({9, 9, 9, 9}, 8, 8));
  EXPECT_FALSE(Selection{} == corner);
}

TEST(Selection, AMaskOfAnotherSizeIsTakenWholeOrChangesNothing) {
  const Selection small = Selection::rect({0, 0, 2, 2}, 4, 4);
  Selection big = Selection::rect({4, 4, 8, 8}, 8, 8);
  // The 4 x 4 mask cannot be laid over an 8 x 8 one, so subtracting it does nothing, while adding
  // it replaces mask and size together.
  big.subtract(small);
  EXPECT_EQ(big, Selection::rect({4, 4, 8, 8}, 8, 8));
  big.add(small);
  EXPECT_EQ(big, small);
  EXPECT_EQ(big.width, 4);
}

}  // namespace
}  // namespace tvu::pixel
