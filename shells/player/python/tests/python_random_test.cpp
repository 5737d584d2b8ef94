// The `random` object of the `tavlo` module: its sequence from a boot and from seeds
// (the games' shared generator), its range checks and its errors.
#include <gtest/gtest.h>

#include "shells/player/python/tests/python_fixture.h"

namespace python_test {
namespace {

// Prints what `expression` gives, or the type and text of what it raised.
constexpr const char* kShow =
    "from tavlo import random\n"
    "def show(f):\n"
    "    try:\n"
    "        print(f())\n"
    "    except Exception as e:\n"
    "        print(type(e).__name__ + ': ' + str(e))\n";

// Seeding sets the sequence outright, so each list holds whatever was drawn before it. 2**40 + 42
// gives the same list as 42: their low 32 bits are equal, and the higher bit makes no difference.
// The exact numbers pin the generator, and a change to how it draws would alter what games get
// from their seeds.
TEST_F(PythonPlayerTest, RandomDrawsTheSharedSequenceFromABootAndFromSeeds) {
  std::unique_ptr<Player> player = startGame({{"main.py", std::string(kShow) +
                                                              "show(lambda: random.random())\n"
                                                              "random.seed(0xEDA4BABA)\n"
                                                              "show(lambda: [random.randint(1, 6) for i in range(5)])\n"
                                                              "random.seed(42)\n"
                                                              "show(lambda: [random.randint(1, 6) for i in range(5)])\n"
                                                              "random.seed(2**40 + 42)\n"
                                                              "show(lambda: [random.randint(1, 6) for i in range(5)])\n"
                                                              "random.seed(7)\n"
                                                              "show(lambda: [random.randint(0, 99) for i in range(5)])\n"}});
  // The first value is drawn before any seed call, so it pins the state that a boot starts from.
  EXPECT_EQ(tick(*player).out,
            "0.7474828\n[6, 1, 4, 4, 6]\n[5, 1, 5, 3, 6]\n[5, 1, 5, 3, 6]\n[52, 21, 56, 99, 94]\n");
  EXPECT_FALSE(player->engine()->hasError);
}

// Both passes expect the same draw. A generator state that outlived the player would give the
// second boot the next number of the sequence instead.
TEST_F(PythonPlayerTest, ABootStartsTheSequenceAfresh) {
  const Files game = {{"main.py", "from tavlo import random\nprint(random.randint(1, 6))\n"}};
  for (int boot = 0; boot < 2; ++boot) {
    std::unique_ptr<Player> player = startGame(game);
    EXPECT_EQ(tick(*player).out, "6\n");
  }
}

// Each line passes a lambda, so an error is raised inside show's try and the next line still runs.
// Where a value is drawn, the check holds for any draw: a range of one value, as in randint(3, 3)
// and range(10, 11), or a test of bounds or membership.
TEST_F(PythonPlayerTest, RandomRangesAndErrors) {
  std::unique_ptr<Player> player = startGame({{"main.py", std::string(kShow) +
                                                              "show(lambda: random.randint(3, 3))\n"
                                                              "show(lambda: random.randint(5, 4))\n"
                                                              "show(lambda: 0 <= random.randint(0, 2**32 - 2) < 2**32)\n"
                                                              "show(lambda: random.randint(0, 2**32 - 1))\n"
                                                              "show(lambda: random.randint(0, 2**62))\n"
                                                              "show(lambda: random.randint(0, 1.5))\n"
                                                              "show(lambda: random.seed('a'))\n"
                                                              "show(lambda: random.choice([]))\n"
                                                              "show(lambda: random.choice('xyz') in 'xyz')\n"
                                                              "show(lambda: random.choice(range(10, 11)))\n"
                                                              "show(lambda: random.choice(5))\n"
                                                              "show(lambda: type(random)())\n"}});
  // 2**62 is one past the largest small int of a 64-bit MicroPython, so it ends in the overflow
  // error and not in the range check. The empty choice raises an IndexError without text, which
  // leaves nothing after the colon and space.
  EXPECT_EQ(tick(*player).out,
            "3\n"
            "ValueError: randint(a, b): a must be <= b\n"
            "True\n"
            "ValueError: randint(a, b): the range is too wide (at most 2**32 values)\n"
            "OverflowError: small int overflow\n"
            "TypeError: can't convert float to int\n"
            "TypeError: can't convert str to int\n"
            "IndexError: \n"
            "True\n"
            "10\n"
            "TypeError: object of type 'int' has no len()\n"
            "TypeError: cannot create 'tavlo.Random' instances\n");
  // Exceptions that the game catches itself leave no error on the engine.
  EXPECT_FALSE(player->engine()->hasError);
}

}  // namespace
}  // namespace python_test
