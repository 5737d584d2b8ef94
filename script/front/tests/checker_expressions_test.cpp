#include <gtest/gtest.h>

#include "script/front/tests/check_text.h"

namespace tavlo_script {
namespace {

using test::CheckCase;
using test::Checked;
using test::expect_findings;

const std::vector<std::pair<std::string, const char*>> kPlayer = {
    {"player", "speed = 1\ndef run():\n    return speed\ndef hit(target, amount=1):\n    return amount\n"}};

TEST(CheckerNames, Resolution) {
  expect_findings(
      {
          {"print(len([1]), __name__, world, Exception, Vector2)\n", ""},
          // Module names are collected before the walk.
          {"def f():\n    return later\nlater = 1\n", ""},
          {"print(nowhere)\n", "25@main:1:7[nowhere]"},
          {"x = tune\n", "46@main:1:5[tune]"},
          {"def f(a, b=c):\n    return a + b + d\n", "25@main:1:12[c] 25@main:2:20[d]"},
          {"f = lambda a, b=c: a + b + d\n", "25@main:1:17[c] 25@main:1:28[d]"},
          // The first iterable of a comprehension is read outside it; its names stay inside.
          {"z = [x for x in x]\n", "25@main:1:17[x]"},
          {"x = [i for i in range(3) if i]\ny = i\n", "25@main:2:5[i]"},
          {"x = {k: v for k, v in [(1, 2)] for w in range(k) if w}\n", ""},
          {"x = 1\ndel x, y[0]\n", "25@main:2:8[y]"},
          {"x = {**y}\n", "25@main:1:8[y]"},
      },
      kPlayer);
}

// Reading another module: its members, and at load time only the ones that ran before.
TEST(CheckerNames, ModuleMembers) {
  expect_findings(
      {
          {"x = player.speed\n", "37@main:1:5[player]"},
          {"def f():\n    return player.speed\n", ""},
          {"x = player.missing\n", "36@main:1:5[missing] 37@main:1:5[player]"},
          {"def f():\n    return player.missing\n", "36@main:2:12[missing]"},
          // A module's own name never runs after it.
          {"x = 1\ny = main.x\n", ""},
          // A local of the module's name is not the module.
          {"def f(player):\n    return player.missing\n", "61@main:1:7[player|f]"},
          // Assigning a member is not reading it.
          {"player.other = 2\n", ""},
      },
      kPlayer);
  Checked earlier({{"zed", "x = player.speed\n"}, kPlayer[0]});
  EXPECT_EQ(earlier.text(), "");
  // Names compare byte by byte; a prefix sorts first.
  Checked prefix({{"play", "x = player.speed\n"}, kPlayer[0]});
  EXPECT_EQ(prefix.text(), "37@play:1:5[player]");
}

TEST(CheckerCalls, SignaturesOfADefWithDefaults) {
  const char* kMove = "def move(x, y, speed=1):\n    pass\n";
  auto with_move = [kMove](const char* call) { return std::string(kMove) + call; };
  expect_findings({
      {with_move("move(1, 2)\nmove(y=2, x=1)\nmove(1, 2, speed=3)\n"), ""},
      {with_move("move(1)\n"), "59@main:3:1[move|y|x, y, speed]"},
      {with_move("move(x=1)\n"), "59@main:3:1[move|y|x, y, speed]"},
      {with_move("move(speed=1)\n"), "59@main:3:1[move|x|x, y, speed]"},
      {with_move("move(1, 2, 3, 4)\n"), "58@main:3:15[move|4|x, y, speed]"},
      {with_move("move(1, 2, z=3)\n"), "57@main:3:12[move|z|x, y, speed]"},
      {with_move("move(1, 2, x=5)\n"), "60@main:3:12[move|x|x, y, speed]"},
      {with_move("move(1, y=2, y=3)\n"), "60@main:3:14[move|y|x, y, speed]"},
      {with_move("move(1, 2, 3, 4, q=1)\n"),
       "58@main:3:15[move|4|x, y, speed] 57@main:3:18[move|q|x, y, speed]"},
      // Spread calls are known only when they run.
      {with_move("a = [1]\nmove(*a)\nk = {}\nmove(**k)\nmove(1, 2, 3, 4, *a)\n"), ""},
      // Whatever a def around the call binds under the name is what is called.
      {with_move("def g():\n    move = print\n    move(1)\ndef h(move):\n    move()\n"), ""},
      {with_move("def g():\n    return lambda move: move()\n"), ""},
      // Bound more than once at the top level: not checked anywhere.
      {with_move("def move(a):\n    pass\nmove()\n"), ""},
      {with_move("move = print\nmove()\n"), ""},
      {with_move("if True:\n    move = print\nmove()\n"), ""},
      {with_move("def g():\n    global move\nmove()\n"), ""},
      // Arguments are checked as ever.
      {with_move("move(1, nope)\n"), "25@main:3:9[nope]"},
  });
}

TEST(CheckerCalls, ThroughAProjectModule) {
  expect_findings(
      {
          {"def f():\n    player.run(1)\n    player.hit(amount=2)\n",
           "58@main:2:16[player.run|1|] 59@main:3:5[player.hit|target|target, amount]"},
          {"def f(player):\n    player.run(1)\n", "61@main:1:7[player|f]"},
      },
      kPlayer);
}

// Every gate that fires needs 26.8; with a target before that each use is reported.
TEST(CheckerVersionGates, FeaturesNeedingANewerVersion) {
  CheckOptions options;
  options.target_version = "26.7";
  expect_findings(
      {
          {"world.near(1)\n", "62@main:1:1[world.near|26.8]"},
          {"world.spawn(1)\nprint(world.near)\n", "62@main:2:7[world.near|26.8]"},
          {"Rect(1, pivot=2)\n", "62@main:1:9[Rect(pivot=)|26.8]"},
          {"Sound(pitch=2, volume=1)\n", "62@main:1:7[Sound(pitch=)|26.8]"},
          {"def f(e):\n    return e.sound.pitch\n", "62@main:2:12[.sound.pitch|26.8]"},
          {"def f(m):\n    m.map.things = m.map.rows + m.map.get(1)\n",
           "62@main:2:20[.map.rows|26.8] 62@main:2:33[.map.get|26.8] 62@main:2:5[.map.things|26.8]"},
          {"def f(e):\n    return world.get(e) is None\n", "62@main:2:12[world.get() is None|26.8]"},
          {"def f(e):\n    x = world.get(e)\n    return None != x\n", "62@main:3:12[world.get() is None|26.8]"},
          {"def f(e):\n    x = world.get(e)\n    x = 3\n    return x == None\n", ""},
          {"def f(e):\n    return world.get(e) < None\n", ""},
          // A local of the engine's name is the local.
          {"def f(world, Rect):\n    Rect(pivot=1)\n    return world.near(1)\n", ""},
          {"def f(e):\n    return e.near + world.all()\n", ""},
      },
      {}, options);
}

TEST(CheckerVersionGates, OwnNamesAndComponents) {
  CheckOptions options;
  options.target_version = "26.7";
  Checked own({{"main", "player = 3\nprint(player)\n"}, {"player", "player = 1\n"}, {"zed", "x = player.player\n"}},
              options);
  EXPECT_EQ(own.text(),
            "61@main:1:1[player|] 62@main:2:7[main.player|26.8] 62@zed:1:5[player.player|26.8]");

  const char* kComponents = "component Health:\n    hp: int\ncomponent Stats:\n    Health: int\n";
  auto with_components = [kComponents](const char* code) { return std::string(kComponents) + code; };
  expect_findings(
      {
          {with_components("def f(e):\n    return e.Health.Health\n"), "62@main:6:12[Health.Health|26.8]"},
      // A component's own field of the name is the field.
      {with_components("def f(e):\n    return e.Stats.Health + e.Health.hp\n"), ""},
      {with_components("def f(e):\n    s = e.Stats\n    h = s\n    return s.Health\n"), "62@main:8:12[s.Health|26.8]"},
      // Members of the engine's and the project's namespaces are not components.
      {with_components("def f(e):\n    return world.Health.Health + main.Health.Health\n"), ""},
      },
      {}, options);
}

TEST(CheckerVersionGates, TargetVersionAndNeeds) {
  const struct {
    const char* target;
    bool reported;
  } targets[] = {{"", false}, {"26.8", false}, {"26.8.0", false}, {"26.10", false}, {"27", false},
                 {"26.7", true},  {"26", true},    {"25.99", true},  {"26.x", true}};
  for (const auto& t : targets) {
    CheckOptions options;
    options.target_version = t.target;
    Checked checked("def f(e):\n    return e.sound.pitch + world.near(1)\n", options);
    EXPECT_EQ(checked.text(), t.reported ? "62@main:2:12[.sound.pitch|26.8] 62@main:2:28[world.near|26.8]" : "")
        << t.target;
    EXPECT_EQ(checked.result.errors, t.reported ? 2u : 0u);
    // The first use that raised the needed version names it.
    EXPECT_EQ(checked.result.needs_version, "26.8") << t.target;
    EXPECT_EQ(checked.result.needs_feature, ".sound.pitch") << t.target;
  }
  Checked plain("x = world.spawn(1)\n");
  EXPECT_EQ(plain.result.needs_version, "");
  EXPECT_EQ(plain.result.needs_feature, "");
}

}  // namespace
}  // namespace tavlo_script
