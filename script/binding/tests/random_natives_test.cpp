/*
 * Calls the random natives by name, and the bounded draw beneath them directly, and pins the exact
 * values they give. The generator's state lives in each game's host and a new game starts from the
 * same state, so a test that needs the beginning of the sequence makes a new Game. Answers are
 * compared as text, which tells an integer, a float and a refusal apart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "script/binding/native_family.h"
#include "script/binding/tests/game_fixture.h"
#include "script/binding/tests/native_call_args.h"

namespace tavlo_script::binding_test {
namespace {

using vm_test::ValueBuilder;

// The result's repr, or "error: " and the message.
std::string outcome(Game& game, std::string_view name, const CallArgs& args) {
  Value out;
  std::string error;
  if (!call_in_family(*game.host, random_natives(), name, args, &out, &error)) return "error: " + error;
  return game.repr(out);
}

std::string draws(Game& game, std::string_view name, int count, std::vector<Value> args = {}) {
  std::string text;
  // The arguments are copied for each draw, while the state in game moves on from one draw to the
  // next.
  for (int i = 0; i < count; ++i) text += (i ? " " : "") + outcome(game, name, CallArgs(args));
  return text;
}

constexpr std::string_view kFirstThree = "0.7474827780388296 0.45001747412607074 0.7345654733944684";

TEST(RandomNatives, AnUnseededRunDrawsTheSameNumbersEveryTime) {
  Game game("");
  EXPECT_EQ(draws(game, "random.random", 3), kFirstThree);

  // A new game, because the three draws above have already moved the state of the first one.
  Game dice("");
  EXPECT_EQ(draws(dice, "random.randint", 10, {ValueBuilder::i(1), ValueBuilder::i(6)}), "6 1 4 4 6 3 2 6 1 5");

  Game cards("");
  ValueBuilder v = cards.values();
  const Value list = v.list({v.i(1), v.i(2), v.i(3), v.i(4), v.i(5)});
  EXPECT_EQ(outcome(cards, "random.shuffle", CallArgs({list})), "None");
  // The shuffle works in place and answers None, so the order is read from the list that was
  // passed.
  EXPECT_EQ(cards.repr(list), "[5, 3, 2, 4, 1]");

  // uniform takes one draw: the first one of a run.
  Game uniform("");
  Value out;
  std::string error;
  ASSERT_TRUE(call_in_family(*uniform.host, random_natives(), "random.uniform",
                             CallArgs({ValueBuilder::i(10), ValueBuilder::i(0)}), &out, &error));
  // The bounds may come in falling order: from 10 to 0 the first draw of about 0.7475 gives 10 -
  // 7.475, about 2.525.
  EXPECT_DOUBLE_EQ(out.f, (0.0 - 10.0) * 0.7474827780388296 + 10.0);
}

TEST(RandomNatives, SeedingStartsASequenceOver) {
  Game game("");
  // Moves the state away from its start, so that only the seeding can bring the first three
  // numbers back.
  draws(game, "random.random", 5);
  EXPECT_EQ(outcome(game, "random.seed", CallArgs({ValueBuilder::i(0xEDA4BABA)})), "None");
  EXPECT_EQ(draws(game, "random.random", 3), kFirstThree);

  EXPECT_EQ(outcome(game, "random.seed", CallArgs({ValueBuilder::i(42)})), "None");
  EXPECT_EQ(draws(game, "random.random", 1), "0.00046644266694784164");
  // Only the low 32 bits of a seed count.
  outcome(game, "random.seed", CallArgs({ValueBuilder::i((std::int64_t{7} << 32) + 42)}));
  EXPECT_EQ(draws(game, "random.random", 1), "0.00046644266694784164");
}

TEST(RandomNatives, RandintRefusesRangesItCannotDrawFrom) {
  Game game("");
  const Value a0 = ValueBuilder::i(0);
  struct Case {
    std::int64_t a, b;
    std::string expected;
  };
  // From INT64_MIN to INT64_MAX, and from -1 to INT64_MAX, the difference does not fit a signed
  // 64-bit integer; such a range must be refused and not wrap round to a small one. A range of the
  // single value INT64_MAX has to work at the very edge.
  const Case cases[] = {
      {5, 5, "5"},
      {2, 1, "error: randint(a, b): a must be <= b"},
      {0, 4294967295, "error: randint(a, b): the range is too wide (at most 2**32 values)"},
      {INT64_MIN, INT64_MAX, "error: randint(a, b): the range is too wide (at most 2**32 values)"},
      {-1, INT64_MAX, "error: randint(a, b): the range is too wide (at most 2**32 values)"},
      {INT64_MAX, INT64_MAX, "9223372036854775807"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome(game, "random.randint", CallArgs({ValueBuilder::i(c.a), ValueBuilder::i(c.b)})), c.expected)
        << c.a << ".." << c.b;
  }
  for (int i = 0; i < 20; ++i) {
    const std::string drawn = outcome(game, "random.randint", CallArgs({a0, ValueBuilder::i(4294967294)}));
    // Stops here on a refusal, because stoll would throw on the error text.
    ASSERT_EQ(drawn.find("error"), std::string::npos) << drawn;
    EXPECT_LE(std::stoll(drawn), 4294967294LL);
  }
  // A lone value still takes a draw, so the sequence moves on.
  Game lone("");
  outcome(lone, "random.randint", CallArgs({ValueBuilder::i(5), ValueBuilder::i(5)}));
  EXPECT_NE(draws(lone, "random.random", 3), kFirstThree);
  // Arguments that are no ints count as 0.
  EXPECT_EQ(outcome(game, "random.randint", CallArgs({ValueBuilder::f(3.5), ValueBuilder::i(0)})), "0");
}

TEST(RandomNatives, ChoiceAndShuffleTakeOnlyTheirSequences) {
  Game game("");
  ValueBuilder v = game.values();
  // A list is used because it is a heap object, so the same pointer proves that the same element
  // came back.
  const Value inner = v.list({v.i(1)});
  Value out;
  std::string error;
  ASSERT_TRUE(
      call_in_family(*game.host, random_natives(), "random.choice", CallArgs({v.tuple({inner})}), &out, &error));
  EXPECT_EQ(out.o, inner.o);  // the element itself, not a copy

  struct Case {
    std::string_view name;
    Value arg;
    std::string expected;
  };
  // An empty sequence and a value of the wrong type have messages of their own. A text is refused
  // by choice, and shuffling an empty list is no error.
  const Case cases[] = {
      {"random.choice", v.list({}), "error: random.choice on an empty sequence"},
      {"random.choice", v.tuple({}), "error: random.choice on an empty sequence"},
      {"random.choice", v.i(3), "error: random.choice needs a sequence"},
      {"random.choice", v.s("ab"), "error: random.choice needs a sequence"},
      {"random.shuffle", v.tuple({v.i(1), v.i(2)}), "error: random.shuffle needs a list"},
      {"random.shuffle", v.list({}), "None"},
      {"random.nope", Value{}, "error: random.nope is not part of the engine yet"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(game, c.name, CallArgs({c.arg})), c.expected) << c.name;
}

TEST(RandomNatives, RandomBelowStaysBelowItsBound) {
  Game game("");
  // The bounds take in 1, where 0 is the sole answer, powers of two and their neighbours, and the
  // largest 32-bit value.
  for (std::uint32_t n : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 1000u, 0xFFFFFFFFu}) {
    for (int i = 0; i < 200; ++i) ASSERT_LT(tvRandomBelow(game.host->random_state, n), n) << n;
  }
  // Every value below a small bound comes up.
  std::vector<int> seen(5);
  // The state is the same in each run at this point, so this check cannot fail by chance.
  for (int i = 0; i < 200; ++i) ++seen[tvRandomBelow(game.host->random_state, 5)];
  for (int count : seen) EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace tavlo_script::binding_test
