#include <gtest/gtest.h>

#include <string>

#include "script/front/tests/check_text.h"

namespace tavlo_script {
namespace {

using test::Checked;

// The mechanic "score" beside an ordinary module "player".
std::string mechanic_findings(const char* source) {
  CheckOptions options;
  options.mechanic_modules = {"other", "score"};
  Checked checked({{"score", source}, {"player", "speed = 1\n"}}, options);
  return checked.text();
}

TEST(CheckerMechanics, StorageKeysStartWithTheMechanicsName) {
  const struct {
    const char* source;
    const char* expected;
  } cases[] = {
      {"def f(n):\n"
       "    storage.save(\"score.best\", 1)\n"
       "    storage.load(f\"score.{n}\")\n"
       "    storage.has(\"score.\" + str(n) + \"x\")\n"
       "    storage.delete(KEY)\n"
       "KEY = \"score.top\"\n",
       ""},
      {"def f(n):\n"
       "    storage.save(\"best\", 1)\n"
       "    storage.load(n)\n"
       "    storage.has(\"score.\" * 2)\n"
       "    storage.delete(f\"{n}.score\")\n"
       "    storage.save(\"score\")\n"
       "    storage.load(OTHER + \"score.\")\n"
       "OTHER = \"best\"\n",
       "54@score:2:18[score.] 54@score:3:18[score.] 54@score:4:17[score.] 54@score:5:20[score.] "
       "54@score:6:18[score.] 54@score:7:18[score.]"},
      // Without a key, and clearing, which takes no key at all.
      {"def f():\n    storage.save()\n    storage.clear()\n", "54@score:2:5[score.] 54@score:3:5[score.]"},
      // Other storage members and a mechanic's own storage are not the engine's keys.
      {"def f():\n    return storage.keys()\n", ""},
      {"storage = {}\ndef f():\n    storage.save(\"best\")\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(mechanic_findings(c.source), c.expected) << c.source;
}

TEST(CheckerMechanics, LoadTimeUseNetworkAndPrinting) {
  const struct {
    const char* source;
    const char* expected;
  } cases[] = {
      // Another module at load time, even inside a block; not inside a def or lambda.
      {"x = player.speed\nif True:\n    y = [player]\n", "53@score:1:5[player] 53@score:3:10[player]"},
      {"def f(a=player):\n    return player.speed\ng = lambda: player\nme = score\n", "53@score:1:9[player]"},
      {"def f():\n    return net.send(1)\nnet.join()\n", "55@score:2:12[net] 55@score:3:1[net]"},
      {"net = 3\ndef f():\n    return net\n", ""},
      {"print(1)\ndef f():\n    print(2)\n    print(3)\n", "56@score:1:1"},
      {"def print(x):\n    pass\nprint(1)\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(mechanic_findings(c.source), c.expected) << c.source;
}

TEST(CheckerMechanics, OnlyModulesNamedAsMechanics) {
  const char* kSource = "x = tiles.speed\nprint(net)\nstorage.clear()\n";
  Checked ordinary({{"score", kSource}, {"tiles", "speed = 1\n"}});
  EXPECT_EQ(ordinary.text(), "37@score:1:5[tiles]");
  CheckOptions options;
  options.mechanic_modules = {"scor", "score.py", "Score"};
  Checked near_names({{"score", kSource}, {"tiles", "speed = 1\n"}}, options);
  EXPECT_EQ(near_names.text(), ordinary.text());
  // A mechanic's load-time read is reported as the mechanic's, not as reading a later module.
  options.mechanic_modules = {"score"};
  Checked mechanic({{"score", kSource}, {"tiles", "speed = 1\n"}}, options);
  EXPECT_EQ(mechanic.text(),
            "53@score:1:5[tiles] 56@score:2:1 55@score:2:7[net] 54@score:3:1[score.]");
}

}  // namespace
}  // namespace tavlo_script
