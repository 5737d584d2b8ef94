// The mouse and the touches of one tick, against the tick before.

#include <gtest/gtest.h>

#include <SDL2/SDL_mouse.h>

#include <vector>

#include "shells/desktop/input_pointer.h"

namespace {

// Checks how one tick's mouse and finger samples become an input record, given the record of the
// tick before. The mouse test hands fillMouse a previous record made by hand. The touch tests
// share a fixture that keeps each result as the next tick's previous record, so the order of tick
// calls is what makes a finger start, move, lift or vanish.
constexpr TvVector2i kDrawable = {800, 600};

TEST(InputMouse, PositionMovementAndButtons) {
  TvInputData previous{};
  previous.mouseX = 10;
  previous.mouseY = 20;
  TvInputData record{};
  // Movement is the new position minus the previous one: 15.5 - 10 = 5.5 and 12 - 20 = -8.
  fillMouse(record, previous, {15.5f, 12}, SDL_BUTTON_LMASK | SDL_BUTTON_X2MASK);
  EXPECT_EQ(record.mouseX, 15.5f);
  EXPECT_EQ(record.mouseY, 12.0f);
  EXPECT_EQ(record.mouseDX, 5.5f);
  EXPECT_EQ(record.mouseDY, -8.0f);
  const int down[kTvMouseButtons] = {1, 0, 0, 0, 1};
  for (int b = 0; b < kTvMouseButtons; ++b) {
    EXPECT_EQ(record.mouseButtons[b].down, down[b]) << b;
    EXPECT_EQ(record.mouseButtons[b].value, static_cast<float>(down[b])) << b;
  }
  EXPECT_EQ(record.wheel, 0.0f);
  EXPECT_EQ(record.mouseInside, 0);
}

class InputTouches : public ::testing::Test {
 protected:
  // One tick with these fingers; the result becomes the next tick's previous record.
  const TvInputData& tick(const std::vector<FingerSample>& fingers) {
    // The last result has to be saved before current_ is cleared. The returned reference is to
    // current_ itself, so a later tick changes what an earlier reference shows.
    previous_ = current_;
    current_ = {};
    fillTouches(current_, previous_, fingers, kDrawable, letterbox(kDrawable, {320, 180}));
    return current_;
  }

 private:
  TvInputData previous_{};
  TvInputData current_{};
};

TEST_F(InputTouches, AFingerStartsMovesAndIsListedOnceAfterLifting) {
  // (0.1 * 800, 0.2 * 600) = (80, 120) is the scene's top left.
  const TvInputData& first = tick({{7, 0.1f, 0.2f, 0.5f}});
  ASSERT_EQ(first.touchCount, 1);
  EXPECT_EQ(first.touches[0].id, 7);
  EXPECT_EQ(first.touches[0].x, 0.0f);
  EXPECT_EQ(first.touches[0].y, 0.0f);
  EXPECT_EQ(first.touches[0].pressure, 0.5f);
  EXPECT_EQ(first.touches[0].started, 1);
  EXPECT_EQ(first.touches[0].dx, 0.0f);

  // The scene is drawn at scale 2 from (80, 120), so this is (100 - 80) / 2 = 10 and (150 - 120) /
  // 2 = 15.
  const TvInputData& moved = tick({{7, 0.125f, 0.25f, 0.5f}});  // (100, 150) in the window
  ASSERT_EQ(moved.touchCount, 1);
  EXPECT_EQ(moved.touches[0].started, 0);
  EXPECT_EQ(moved.touches[0].x, 10.0f);
  EXPECT_EQ(moved.touches[0].y, 15.0f);
  EXPECT_EQ(moved.touches[0].dx, 10.0f);
  EXPECT_EQ(moved.touches[0].dy, 15.0f);

  const TvInputData& lifted = tick({});
  ASSERT_EQ(lifted.touchCount, 1);
  EXPECT_EQ(lifted.touches[0].ended, 1);
  EXPECT_EQ(lifted.touches[0].started, 0);
  EXPECT_EQ(lifted.touches[0].x, 10.0f);
  EXPECT_EQ(lifted.touches[0].dx, 0.0f);
  EXPECT_EQ(lifted.touches[0].dy, 0.0f);

  // The previous record holds only an ended touch, which is not carried on a second time.
  EXPECT_EQ(tick({}).touchCount, 0);
}

TEST_F(InputTouches, AnIdComingBackAfterItEndedStartsANewTouch) {
  tick({{3, 0.1f, 0.2f, 1}});
  // This record still lists id 3, as ended. Were it taken for the finger's last position, dx below
  // would be 160, not 0.
  tick({});
  const TvInputData& again = tick({{3, 0.5f, 0.5f, 1}});
  ASSERT_EQ(again.touchCount, 1);
  EXPECT_EQ(again.touches[0].started, 1);
  EXPECT_EQ(again.touches[0].dx, 0.0f);
}

TEST_F(InputTouches, IdsKeepTheirLowThirtyBits) {
  const TvInputData& record = tick({{std::int64_t{0x7FFFFFFF}, 0, 0, 0}, {std::int64_t{0x1C0000005}, 0, 0, 0}});
  ASSERT_EQ(record.touchCount, 2);
  // Masking 0x7FFFFFFF to thirty bits clears bit 30; in the next id bits 30 to 32 go, leaving 5.
  EXPECT_EQ(record.touches[0].id, 0x3FFFFFFF);
  EXPECT_EQ(record.touches[1].id, 5);
}

TEST_F(InputTouches, TenTouchesAtMostAndLiftedOnesOnlyWhereRoomIsLeft) {
  std::vector<FingerSample> eleven;
  for (int i = 0; i < 11; ++i) eleven.push_back({i, 0.5f, 0.5f, 1});
  const TvInputData& crowded = tick(eleven);
  ASSERT_EQ(crowded.touchCount, 10);
  // Fingers are kept in the order given, so the eleventh, id 10, is dropped.
  EXPECT_EQ(crowded.touches[9].id, 9);

  // Ten other fingers now: the ten that lifted find no room.
  std::vector<FingerSample> others;
  for (int i = 20; i < 30; ++i) others.push_back({i, 0.5f, 0.5f, 1});
  const TvInputData& replaced = tick(others);
  ASSERT_EQ(replaced.touchCount, 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(replaced.touches[i].ended, 0) << i;

  // Eight stay: two of the lifted ones are listed as ended.
  others.resize(8);
  // Fingers 20 to 27 fill eight slots first, which leaves two for the lifted 28 and 29.
  const TvInputData& fewer = tick(others);
  ASSERT_EQ(fewer.touchCount, 10);
  EXPECT_EQ(fewer.touches[8].id, 28);
  EXPECT_EQ(fewer.touches[8].ended, 1);
  EXPECT_EQ(fewer.touches[9].id, 29);
  EXPECT_EQ(fewer.touches[9].ended, 1);
}

}  // namespace
