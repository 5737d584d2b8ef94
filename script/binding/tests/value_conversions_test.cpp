/*
 * Pins down how loosely typed script values turn into engine data: bit masks, float arrays,
 * colours and the state of a tween, along with the lookups from script names to engine constants.
 * Each test makes its own Game with an empty script and passes hand-built values straight to the
 * conversions, so the tests share no state. Within a test the output variables carry over from
 * call to call, so the order of the checks matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "script/binding/name_tables.h"
#include "script/binding/tests/game_fixture.h"

namespace tavlo_script::binding_test {
namespace {

TEST(ValueConversions, MasksAreBuiltFromBitNumbers) {
  Game game("");
  vm_test::ValueBuilder v = game.values();
  // An integer n gives the bit 1 << n for 0 to 31 and nothing outside that range. A sequence joins
  // the bits of its integer items, so (0, 1, 40) gives 1 | 2 = 3, and floats or strings in it add
  // nothing. A vector's lanes are truncated instead: 31.9 means bit 31, and NaN counts as bit 0.
  const struct {
    Value value;
    std::uint32_t mask;
  } cases[] = {
      {Value::integer(3), 8u},
      {Value::integer(0), 1u},
      {Value::integer(31), 0x80000000u},
      {Value::integer(32), 0u},
      {Value::integer(-1), 0u},
      {Value::integer(std::int64_t{1} << 40), 0u},
      {Value::integer(-(std::int64_t{1} << 40)), 0u},
      {v.list({Value::integer(0), Value::integer(1), Value::integer(40)}), 3u},
      {v.tuple({Value::integer(2), Value::number(3.0), v.s("4")}), 4u},
      {Value::vec2(1e30f, 3.0f), 8u},
      {Value::vec2(-1e30f, 31.9f), 0x80000000u},
      {Value::vec2(std::nanf(""), 1.0f), 3u},
      {Value::number(3.0), 0u},
      {v.s("3"), 0u},
  };
  for (const auto& c : cases) EXPECT_EQ(game.host->mask_from(c.value), c.mask) << game.repr(c.value);
}

TEST(ValueConversions, NumbersComeFromVectorsSequencesAndPairs) {
  Game game("");
  vm_test::ValueBuilder v = game.values();
  const float rgba[] = {0.1f, 0.2f, 0.3f, 0.4f};
  const Value color = game.engine_value("Color", rgba);
  float out[4] = {9, 9, 9, 9};
  EXPECT_EQ(game.host->numbers_from(color, out, 4), 4u);
  EXPECT_EQ(out[3], 0.4f);
  EXPECT_EQ(game.host->numbers_from(color, out, 2), 2u);
  // An item that is not a number still takes its lane, as 0, so the result counts items and later
  // ones keep their positions.
  EXPECT_EQ(game.host->numbers_from(v.list({Value::integer(7), v.s("x"), Value::boolean(true)}), out, 4), 3u);
  EXPECT_EQ(out[0], 7.0f);
  EXPECT_EQ(out[1], 0.0f);
  EXPECT_EQ(out[2], 1.0f);
  EXPECT_EQ(game.host->numbers_from(Value::vec2(5.0f, 6.0f), out, 1), 1u);
  EXPECT_EQ(out[0], 5.0f);
  EXPECT_EQ(game.host->numbers_from(Value::integer(3), out, 4), 0u);
}

TEST(ValueConversions, ColoursFillMissingLanesAndRefuseOtherValues) {
  Game game("");
  vm_test::ValueBuilder v = game.values();
  float r = 9, g = 9, b = 9, a = 9;
  // Success with no items: the missing colour lanes become 0 but alpha becomes 1.
  ASSERT_TRUE(game.host->color_from(v.tuple({}), &r, &g, &b, &a));
  EXPECT_EQ(std::vector<float>({r, g, b, a}), std::vector<float>({0, 0, 0, 1}));
  ASSERT_TRUE(game.host->color_from(
      v.list({Value::number(0.5), Value::integer(1), Value::integer(0), Value::number(0.25), Value::integer(7)}), &r, &g,
      &b, &a));
  EXPECT_EQ(std::vector<float>({r, g, b, a}), std::vector<float>({0.5f, 1, 0, 0.25f}));
  const float rgba[] = {0.1f, 0.2f, 0.3f, 0.4f};
  ASSERT_TRUE(game.host->color_from(game.engine_value("Color", rgba), &r, &g, &b, &a));
  EXPECT_EQ(std::vector<float>({r, g, b, a}), std::vector<float>({0.1f, 0.2f, 0.3f, 0.4f}));
  // A refused value must leave the outputs alone, so r still holds the 0.1 written by the Color
  // check just above.
  for (Value refused : {Value::integer(5), v.s("red"), Value{}}) {
    EXPECT_FALSE(game.host->color_from(refused, &r, &g, &b, &a));
    EXPECT_EQ(r, 0.1f);
  }
}

TEST(ValueConversions, TweenCurrentReadsTheTweenedPropertyOrADefault) {
  Game game("");
  const TvEntityId e = game.spawn();
  game.world().transforms[e.index].x = 12.0f;
  // With no tween running, the result is a default for the property and not the entity's own
  // value: x is 12 here, yet 0 comes back.
  TweenCurrent x = tween_current(*game.host, script_entity(e), TvTweenProp::X);
  EXPECT_FALSE(x.running);
  EXPECT_EQ(x.value, 0.0f);
  EXPECT_EQ(tween_current(*game.host, script_entity(e), TvTweenProp::Zoom).value, 1.0f);

  TvTween tween;
  tween.entity = e;
  tween.property = TvTweenProp::X;
  tween.duration = 1.0f;
  tween.to = 20.0f;
  game.world().addTween(tween);
  x = tween_current(*game.host, script_entity(e), TvTweenProp::X);
  EXPECT_TRUE(x.running);
  EXPECT_EQ(x.value, game.world().transforms[e.index].x);

  TvTweenProp prop;
  ASSERT_TRUE(tween_prop_for("alpha", &prop));
  EXPECT_EQ(prop, TvTweenProp::A);
  EXPECT_FALSE(tween_prop_for("scale", &prop));
  EXPECT_EQ(ease_for("in_out_bounce"), TvEaseType::InOutBounce);
  EXPECT_EQ(ease_for("bouncy"), TvEaseType::Linear);
  EXPECT_EQ(builtin_bit_for("mesh"), kTvBuiltinMesh);
  EXPECT_EQ(builtin_bit_for("Sprite"), 0u);
}

}  // namespace
}  // namespace tavlo_script::binding_test
