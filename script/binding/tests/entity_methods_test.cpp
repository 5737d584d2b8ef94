/*
 * Checks the entity methods that start and stop tweens and animations, and the has query. Small
 * script functions make the calls, and the tests then inspect the World's own lists of tweens and
 * animations, or tick the engine to see the values move. Refused arguments raise a TypeError,
 * while calls on a dead entity succeed and at most warn. Entries made before a refusal stay in the
 * lists, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "script/binding/tests/engine_ticker.h"

namespace tavlo_script::binding_test {
namespace {

// Each function makes one kind of call, so a test picks the form by name and passes only the
// values that vary.
const char* const kMethods =
    "def tween_x(e):\n    e.tween('x', to=100, duration=1)\n"
    "def no_property(e):\n    e.tween()\n"
    "def no_target(e):\n    e.tween('x')\n"
    "def with_duration(e, d):\n    e.tween('x', to=1, duration=d)\n"
    "def with_delay(e, d):\n    e.tween('x', to=1, delay=d)\n"
    "def second_unknown(e):\n    e.tween('x', 'q', to=1)\n"
    "def by(e, b, d):\n    e.tween('x', by=b, delay=d)\n"
    "def from_start(e):\n    e.tween('y', start=4, to=8, delay=1, ease='out_quad')\n"
    "def keywords(e):\n    e.tween(alpha=0.5, x=5, duration=2)\n"
    "def animate_unknown(e):\n    e.animate('x', 'q', by=1)\n"
    "def wobble(e):\n    e.animate('zoom', 'x', by=2, speed=3)\n"
    "def spin(e):\n    e.animate('rotation', center=1)\n"
    "def cancel_tween(e, p):\n    e.tweens.cancel(p)\n"
    "def cancel_animations(e):\n    e.animations.cancel()\n"
    "def cancel_animation(e, p):\n    e.animations.cancel(p)\n"
    "def cancel_all(e):\n    e.cancel('anything')\n"
    "def has(e, name):\n    return e.has(name)\n"
    "def mark(e):\n    e.Stats = {'hp': 1}\n";

class EntityMethods : public ::testing::Test {
 protected:
  // Refers to the World's own list, so a later call shows later changes. References to its
  // elements last only until the list changes.
  const std::vector<TvTween>& tweens() { return game.world().tweens(); }

  Game game{kMethods};
};

TEST_F(EntityMethods, TweenRefusalsNameTheirCause) {
  const TvEntityId e = game.spawn();
  // NaN compares false with 0 either way, so it is neither > 0 nor >= 0 and is refused both as a
  // duration and as a delay.
  const Value nan = Value::number(std::nan(""));
  const struct {
    const char* function;
    std::vector<Value> extra;
    const char* outcome;
  } cases[] = {
      {"no_property", {}, "TypeError: tween requires a property"},
      {"no_target", {}, "TypeError: tween requires 'to' or 'by'"},
      {"with_duration", {Value::integer(0)}, "TypeError: duration must be > 0"},
      {"with_duration", {Value::number(1e-50)}, "TypeError: duration must be > 0"},  // 0 as a float32
      {"with_duration", {nan}, "TypeError: duration must be > 0"},
      {"with_delay", {nan}, "TypeError: delay must be >= 0"},
      {"with_delay", {Value::number(-0.5)}, "TypeError: delay must be >= 0"},
      {"animate_unknown", {}, "TypeError: animate cannot animate 'q'"},
      {"cancel_tween", {game.values().s("q")}, "TypeError: cannot cancel 'q'"},
  };
  for (const auto& c : cases) {
    std::vector<Value> args{Game::entity(e)};
    // The entity comes first, then whatever else the function takes.
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    EXPECT_EQ(game.outcome(c.function, args), c.outcome) << c.function;
  }
  // None of the refused tween calls left an entry behind.
  EXPECT_TRUE(tweens().empty());
  // The animation of x, named before the unknown q, stays.
  ASSERT_EQ(game.world().animations().size(), 1u);

  // Properties are handled from left to right without undoing: the tween of x is already made when
  // 'q' is refused, and it stays.
  EXPECT_EQ(game.outcome("second_unknown", {Game::entity(e)}), "TypeError: tween cannot animate 'q'");
  ASSERT_EQ(tweens().size(), 1u);
  EXPECT_EQ(tweens()[0].property, TvTweenProp::X);
}

TEST_F(EntityMethods, TweenStartsTargetsAndFlags) {
  const TvEntityId e = game.spawn();
  game.world().transforms[e.index].x = 7;
  // Without a delay the offset is resolved at the call: from is the current 7, to is 7 + 10 = 17,
  // and no flag is needed.
  ASSERT_EQ(game.outcome("by", {Game::entity(e), Value::integer(10), Value::integer(0)}), "ok");
  ASSERT_EQ(tweens().size(), 1u);
  EXPECT_EQ(tweens()[0].from, 7.0f);
  EXPECT_EQ(tweens()[0].to, 17.0f);
  EXPECT_EQ(tweens()[0].startFlags, 0);

  // With a delay the current value may still change before the start, so the tween keeps the bare
  // offset 10 and two flags instead of 17. It is added beside the first tween of x and does not
  // replace it.
  ASSERT_EQ(game.outcome("by", {Game::entity(e), Value::integer(10), Value::integer(1)}), "ok");
  ASSERT_EQ(tweens().size(), 2u);
  EXPECT_EQ(tweens()[1].to, 10.0f);
  EXPECT_EQ(tweens()[1].delay, 1.0f);
  EXPECT_EQ(tweens()[1].startFlags, kTvTweenRelative | kTvTweenFromCurrent);

  ASSERT_EQ(game.outcome("from_start", {Game::entity(e)}), "ok");
  // A reference into the list, so it must not be used after cancelTweens below.
  const TvTween& y = tweens().back();
  EXPECT_EQ(y.property, TvTweenProp::Y);
  EXPECT_EQ(y.from, 4.0f);
  EXPECT_EQ(y.startFlags, 0);  // a given start is kept even with a delay
  EXPECT_EQ(y.ease, TvEaseType::OutQuad);

  // Empties the list so that the keyword tweens sit at index 0 and 1.
  game.world().cancelTweens(e);
  ASSERT_TRUE(tweens().empty());
  ASSERT_EQ(game.outcome("keywords", {Game::entity(e)}), "ok");
  ASSERT_EQ(tweens().size(), 2u);
  EXPECT_EQ(tweens()[0].property, TvTweenProp::X);  // keyword order does not matter
  EXPECT_EQ(tweens()[0].to, 5.0f);
  EXPECT_EQ(tweens()[1].property, TvTweenProp::A);
  // The one duration applies to the tweens of all properties in the call; this is the second of
  // them.
  EXPECT_EQ(tweens()[1].duration, 2.0f);
}

// A duration of 1 takes 30 ticks. With no ease given the path is linear, so x is 100 x 15 / 30 =
// 50 after 15 ticks, just below 100 after 29, and exactly 100 from the thirtieth on.
TEST_F(EntityMethods, TweenReachesItsTargetOnTheThirtiethTick) {
  const TvEntityId e = game.spawn();
  constexpr std::uint32_t kStart = 3;
  Ticker ticker(game, [&](std::uint32_t frame) {
    if (frame == kStart) {
      EXPECT_EQ(game.outcome("tween_x", {Game::entity(e)}), "ok");
    }
  });
  // Runs ten frames past the end, to show that x neither overshoots nor falls back.
  for (std::uint32_t frame = 0; frame <= kStart + 40; ++frame) {
    ticker.tick();
    const float x = game.world().transforms[e.index].x;
    if (frame == kStart + 15) {
      EXPECT_EQ(x, 50.0f);
    } else if (frame == kStart + 29) {
      EXPECT_LT(x, 100.0f);
    } else if (frame >= kStart + 30) {
      EXPECT_EQ(x, 100.0f) << frame;
    }
  }
}

TEST_F(EntityMethods, AnimateAndCancel) {
  const TvEntityId e = game.spawn();
  game.world().transforms[e.index].x = 6;
  // One call makes an animation for each property named, in that order, with the same amplitude
  // and speed.
  ASSERT_EQ(game.outcome("wobble", {Game::entity(e)}), "ok");
  ASSERT_EQ(game.outcome("spin", {Game::entity(e)}), "ok");
  const auto& animations = game.world().animations();
  ASSERT_EQ(animations.size(), 3u);
  EXPECT_EQ(animations[0].property, TvTweenProp::Zoom);
  EXPECT_EQ(animations[0].base, 1.0f);  // no camera: zoom counts as 1
  // Without a center the base is the current value, here the x of 6 set above.
  EXPECT_EQ(animations[1].base, 6.0f);
  EXPECT_EQ(animations[1].amplitude, 2.0f);
  EXPECT_EQ(animations[1].rate, 3.0f);
  EXPECT_EQ(animations[1].spin, 0);
  // Rotation given no 'by' spins instead of swinging; its base is the center passed in, and its
  // rate falls back to 1.
  EXPECT_EQ(animations[2].spin, 1);
  EXPECT_EQ(animations[2].base, 1.0f);
  EXPECT_EQ(animations[2].rate, 1.0f);

  // A name cancels only that property, leaving x and rotation; without a name, as below,
  // everything goes.
  ASSERT_EQ(game.outcome("cancel_animation", {Game::entity(e), game.values().s("zoom")}), "ok");
  ASSERT_EQ(animations.size(), 2u);
  for (const TvAnimation& left : animations) EXPECT_NE(left.property, TvTweenProp::Zoom);
  ASSERT_EQ(game.outcome("cancel_animations", {Game::entity(e)}), "ok");
  EXPECT_TRUE(animations.empty());

  ASSERT_EQ(game.outcome("tween_x", {Game::entity(e)}), "ok");
  ASSERT_EQ(game.outcome("spin", {Game::entity(e)}), "ok");
  // Cancelling a property that has no tween is no error and leaves the tween of x alone, unlike
  // the unknown 'q' above.
  ASSERT_EQ(game.outcome("cancel_tween", {Game::entity(e), game.values().s("y")}), "ok");
  EXPECT_EQ(tweens().size(), 1u);
  // cancel on the entity itself clears both lists, though its argument names no property.
  ASSERT_EQ(game.outcome("cancel_all", {Game::entity(e)}), "ok");
  EXPECT_TRUE(tweens().empty());
  EXPECT_TRUE(animations.empty());
}

TEST_F(EntityMethods, HasAnswersForBuiltinAndScriptComponentsAndDeadEntitiesOnlyWarn) {
  const TvEntityId e = game.spawn();
  auto has = [&](const char* name) { return game.repr(game.call("has", {Game::entity(e), game.values().s(name)}).value); };
  EXPECT_EQ(has("camera"), "False");
  EXPECT_EQ(has("Stats"), "False");
  // The camera is put into the World directly and Stats is assigned by the script, so has must
  // look in both places.
  game.world().cameras[e] = TvCameraData{};
  ASSERT_EQ(game.outcome("mark", {Game::entity(e)}), "ok");
  EXPECT_EQ(has("camera"), "True");
  EXPECT_EQ(has("Stats"), "True");

  game.world().destroy(e);
  // Asking a dead entity is answered with False and logs nothing; only the tween call below warns.
  EXPECT_EQ(has("camera"), "False");
  EXPECT_TRUE(game.log_at(kTvLogWarning).empty());
  EXPECT_EQ(game.outcome("tween_x", {Game::entity(e)}), "ok");
  EXPECT_TRUE(tweens().empty());
  const std::vector<std::string> warnings = game.log_at(kTvLogWarning);
  ASSERT_EQ(warnings.size(), 1u);
  // rfind from position 0 tests for a prefix, so whatever follows in the message is not compared.
  EXPECT_EQ(warnings[0].rfind("calling 'tween' on an entity that isn't there", 0), 0u);
}

}  // namespace
}  // namespace tavlo_script::binding_test
