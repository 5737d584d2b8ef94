// Tweens and animations advanced by the Engine's tick (1/30 s as float32 each tick).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/testing/test_delegate.h"

namespace {

constexpr float kPi = 3.1415927f;

class Tweens : public ::testing::Test {
 protected:
  Tweens() {
    testing::internal::CaptureStdout();
    engine.start();
    testing::internal::GetCapturedStdout();
    entity = world.spawn(0);
    world.transforms[entity.index] = {0, 0, 1, 1, 0};
  }
  void tick(int count = 1) {
    for (int i = 0; i < count; ++i) engine.update(TvInputData{}, nullptr);
  }
  float& x() { return world.transforms[entity.index].x; }
  TvTween linearX(float from, float to, float duration) {
    return {.entity = entity, .property = TvTweenProp::X, .from = from, .to = to, .duration = duration};
  }

  TestDelegate host;
  Engine engine{&host};
  World& world = engine.world;
  TvEntityId entity;
};

TEST_F(Tweens, ALinearTweenIsHalfwayAfterFifteenTicksAndEndsExactlyOnTheThirtieth) {
  world.addTween(linearX(0, 100, 1));
  tick(15);
  EXPECT_EQ(x(), 50.0f);  // fifteen float32 steps of 0.033333335 sum to exactly 0.5
  tick(14);
  EXPECT_LT(x(), 100.0f);
  ASSERT_EQ(world.tweens().size(), 1u);
  tick();  // thirty steps sum to 1.0000004: the end is written and the tween goes
  EXPECT_EQ(x(), 100.0f);
  EXPECT_TRUE(world.tweens().empty());
}

TEST_F(Tweens, DurationZeroSetsTheEndAtOnceAndRelativeEndsCountFromTheCurrentValue) {
  world.addTween(linearX(0, 70, 0));
  tick();
  EXPECT_EQ(x(), 70.0f);
  EXPECT_TRUE(world.tweens().empty());

  x() = 5;
  TvTween relative = linearX(0, 10, 0.5f);
  relative.startFlags = kTvTweenFromCurrent | kTvTweenRelative;
  world.addTween(relative);
  tick(15);
  EXPECT_EQ(x(), 15.0f);
  EXPECT_TRUE(world.tweens().empty());
}

TEST_F(Tweens, ATweenWithoutDelayReplacesTheRunningOneAtOnce) {
  world.addTween(linearX(0, 100, 1));
  tick(5);
  TvTween back = linearX(0, -100, 1);
  back.startFlags = kTvTweenFromCurrent;
  world.addTween(back);
  ASSERT_EQ(world.tweens().size(), 1u);
  EXPECT_EQ(world.tweens()[0].to, -100.0f);
  const float before = x();
  tick();
  EXPECT_LT(x(), before);
}

TEST_F(Tweens, ADelayedTweenLetsTheRunningOneGoOnUntilItsDelayRunsOut) {
  world.addTween(linearX(0, 100, 2));
  TvTween later = linearX(0, -50, 1);
  later.startFlags = kTvTweenFromCurrent;
  later.delay = 1;
  world.addTween(later);
  tick(29);
  ASSERT_EQ(world.tweens().size(), 2u);
  EXPECT_NEAR(x(), 29.0f / 60.0f * 100.0f, 1e-3f);  // the first still drives x

  // The second takes over when its delay runs out (the float32 remainder may need one more tick).
  int ticks = 0;
  while (world.tweens().size() == 2 && ticks < 2) {
    tick();
    ++ticks;
  }
  ASSERT_EQ(world.tweens().size(), 1u);
  EXPECT_EQ(world.tweens()[0].to, -50.0f);
  EXPECT_NEAR(world.tweens()[0].from, 50.0f, 2.0f);  // where the first had brought x
  EXPECT_LT(x(), world.tweens()[0].from);
  tick(30);
  EXPECT_FLOAT_EQ(x(), -50.0f);  // (to - from) + from need not be exact for this start
  EXPECT_TRUE(world.tweens().empty());
}

TEST_F(Tweens, AZoomTweenWithoutCameraRunsOutWritingNothing) {
  TvTween zoom{.entity = entity, .property = TvTweenProp::Zoom, .startFlags = kTvTweenFromCurrent, .to = 3, .duration = 0.2f};
  world.addTween(zoom);
  const TvTransform transform = world.transforms[entity.index];
  tick(6);
  EXPECT_EQ(world.transforms[entity.index], transform);
  EXPECT_EQ(world.sprites[entity.index], TvSpriteData{});
  EXPECT_TRUE(world.cameras.empty());
  EXPECT_TRUE(world.tweens().empty());

  // With a camera the same tween starts from its zoom and reaches the end.
  world.cameras[entity].zoom = 1;
  world.addTween(zoom);
  tick(3);
  EXPECT_GT(world.cameras[entity].zoom, 1.0f);
  tick(3);
  EXPECT_EQ(world.cameras[entity].zoom, 3.0f);
}

TEST_F(Tweens, ColourTweensDriveTheTextColourOnlyWhenThereIsNoSprite) {
  const TvEntityId label = entity;
  const TvEntityId badge = world.spawn(0);
  const TvEntityId bare = world.spawn(0);
  world.texts[label] = TvTextData{};
  world.texts[badge] = TvTextData{};
  world.sprites[badge.index].image = 3;
  for (const TvEntityId id : {label, badge, bare}) {
    world.addTween({.entity = id, .property = TvTweenProp::A, .to = 0.5f});
    world.addTween({.entity = id, .property = TvTweenProp::G, .to = 0.25f});
  }
  tick();
  EXPECT_EQ(world.texts[label].a, 0.5f);
  EXPECT_EQ(world.texts[label].g, 0.25f);
  EXPECT_EQ(world.sprites[label.index].a, 0.0f);
  EXPECT_EQ(world.sprites[badge.index].a, 0.5f);
  EXPECT_EQ(world.sprites[badge.index].g, 0.25f);
  EXPECT_EQ(world.texts[badge].a, 0.0f);
  EXPECT_EQ(world.sprites[bare.index].a, 0.5f);
  EXPECT_EQ(world.texts.count(bare), 0u);
}

TEST_F(Tweens, TweensOfAFreedSlotGoWithoutWriting) {
  const TvEntityId gone = world.spawn(0);
  world.addTween(linearX(0, 100, 1));
  world.addTween({.entity = gone, .property = TvTweenProp::X, .to = 100, .duration = 1});
  world.destroy(gone);
  world.addTween({.entity = gone, .property = TvTweenProp::Y, .to = 100, .duration = 1});
  tick();
  ASSERT_EQ(world.tweens().size(), 1u);
  EXPECT_EQ(world.tweens()[0].entity, entity);
  EXPECT_EQ(world.transforms[gone.index], TvTransform{});
}

TEST_F(Tweens, AnOscillationAndASpin) {
  world.addAnimation({.entity = entity, .property = TvTweenProp::Y, .base = 10, .amplitude = 5, .rate = kPi});
  world.transforms[entity.index].rotation = 10;
  world.addAnimation({.entity = entity, .property = TvTweenProp::Rotation, .spin = 1, .rate = 90});
  const float dt = 1.0f / 30.0f;
  tick();
  EXPECT_EQ(world.transforms[entity.index].rotation, 10.0f + 90.0f * dt);
  tick(14);
  EXPECT_EQ(world.transforms[entity.index].y, 15.0f);
  EXPECT_EQ(world.animations().size(), 2u);  // animations never end by themselves
}

TEST_F(Tweens, AnimationsAndTweensOfOnePropertyReplaceEachOther) {
  world.addTween(linearX(0, 100, 1));
  world.addTween({.entity = entity, .property = TvTweenProp::Y, .to = 100, .duration = 1});
  world.addAnimation({.entity = entity, .property = TvTweenProp::X, .base = 1, .amplitude = 2, .rate = 3});
  ASSERT_EQ(world.tweens().size(), 1u);
  EXPECT_EQ(world.tweens()[0].property, TvTweenProp::Y);

  // A second animation of the property replaces the first, time included.
  world.addAnimation({.entity = entity, .property = TvTweenProp::X, .spin = 1, .rate = 30, .time = 7});
  ASSERT_EQ(world.animations().size(), 1u);
  EXPECT_EQ(world.animations()[0].time, 7.0f);
  EXPECT_EQ(world.animations()[0].spin, 1);

  // A tween of the property ends its animation when it starts.
  world.addTween(linearX(0, 100, 1));
  EXPECT_TRUE(world.animations().empty());
  world.cancelTweens(entity);
  EXPECT_TRUE(world.tweens().empty());
}

// Adding skips the walk of the lists for entities that were never given a tween or an
// animation; what they were given must still be found after a copy, a move, another
// entity's adds, and for a slot that a new entity took over.
TEST_F(Tweens, ReplacingStillFindsTheRunningOnesAfterCopiesMovesAndSlotReuse) {
  const TvEntityId other = world.spawn(0);
  world.addTween(linearX(0, 100, 1));
  world.addAnimation({.entity = entity, .property = TvTweenProp::Y, .base = 1, .amplitude = 2, .rate = 3});
  world.addTween({.entity = other, .property = TvTweenProp::X, .to = 5, .duration = 1});

  World copy;  // copied over, as the snapshot ring copies
  copy = world;
  copy.addTween(linearX(0, -100, 1));
  copy.addTween({.entity = entity, .property = TvTweenProp::Y, .to = 9, .duration = 1});
  EXPECT_EQ(copy.tweens().size(), 3u);  // entity's x and y, other's x
  EXPECT_TRUE(copy.animations().empty());

  World moved = std::move(copy);
  moved.addAnimation({.entity = entity, .property = TvTweenProp::X, .spin = 1, .rate = 30});
  moved.addAnimation({.entity = entity, .property = TvTweenProp::X, .spin = 1, .rate = 60});
  ASSERT_EQ(moved.animations().size(), 1u);
  EXPECT_EQ(moved.animations()[0].rate, 60.0f);
  EXPECT_EQ(moved.tweens().size(), 2u);

  // The original is untouched by what its copies did.
  EXPECT_EQ(world.tweens().size(), 2u);
  EXPECT_EQ(world.animations().size(), 1u);

  // A destroyed entity's slot, taken by a new one, starts without tweens or animations.
  world.destroy(entity);
  const TvEntityId reused = world.spawn(0);
  ASSERT_EQ(reused.index, entity.index);
  world.addTween({.entity = reused, .property = TvTweenProp::X, .to = 1, .duration = 1});
  world.addTween({.entity = reused, .property = TvTweenProp::X, .to = 2, .duration = 1});
  ASSERT_EQ(world.tweens().size(), 2u);  // other's, and reused's second
  EXPECT_TRUE(world.animations().empty());
}

}  // namespace
