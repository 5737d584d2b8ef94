#include <gtest/gtest.h>

#include "script/front/tests/check_text.h"

namespace tavlo_script {
namespace {

using test::CheckCase;
using test::expect_findings;

TEST(CheckerStatements, PlacementOfReturnBreakContinueAndGlobal) {
  expect_findings({
      {"return 1\n", "26@main:1:1"},
      {"while True:\n    def f():\n        return 1\n", ""},
      // A def clears the loop depth: its break is not the loop's.
      {"while True:\n    def f():\n        break\n", "27@main:3:9"},
      {"while False:\n    pass\nelse:\n    break\n", "27@main:4:5"},
      {"for i in range(3):\n    continue\ncontinue\n", "28@main:3:1"},
      {"for i in range(3):\n    f = lambda: [j for j in range(i)]\n    break\n", ""},
      {"x = 1\nglobal x\n", "33@main:2:1"},
      {"x = 1\ndef f():\n    global x\n    x = 2\n", ""},
  });
}

TEST(CheckerStatements, ExceptionsAreRefusedButTheirBodiesChecked) {
  expect_findings({
      // The handler's exception expression is not looked at; its body is.
      {"try:\n    x = 1\nexcept Oops as e:\n    print(e, nope)\nelse:\n    a = more\nfinally:\n    b = last\n",
       "45@main:1:1[try] 25@main:4:14[nope] 25@main:6:9[more] 25@main:8:9[last]"},
      {"raise ValueError(bad)\n", "45@main:1:1[raise] 25@main:1:18[bad]"},
      {"raise\n", "45@main:1:1[raise]"},
  });
}

TEST(CheckerStatements, StrayTuneAnnotations) {
  expect_findings({
      {"def f():\n    S: tune(1, 6) = 2\n", "46@main:2:5"},
      {"def f():\n    S: tune()\n", "46@main:2:5"},
      {"if True:\n    S: tune(1, 6) = 2\n", "46@main:2:5"},
      // At the top level the settings reader reports it, once.
      {"obj.speed: tune(1, 6) = 2\n", "46@main:1:1 25@main:1:1[obj]"},
      // Valid settings, and a top-level setting with a mistake of its own (reported once).
      {"S: tune(1, 6) = 2\nT: tune() = True\n", ""},
      {"S: tune(1, 6)\n", "50@main:1:1[S]"},
      {"S: tune(6, 1) = 2\n", "48@main:1:4[S]"},
      // Other annotations are not tune(): the value and targets are checked as ever.
      {"x: int = y\n", "25@main:1:10[y]"},
  });
}

TEST(CheckerStatements, ComponentFieldsAndDuplicates) {
  expect_findings({
      {"component C:\n"
       "    a: list[int]\n"
       "    b: dict[str, Vector2]\n"
       "    c: list[list[int]]\n"
       "    d: dict[str]\n"
       "    e: Sprite\n"
       "    f: a.b\n"
       "    g: dict[int, str, bool]\n"
       "    a: Color = nowhere\n"
       "    h: list[Entity]\n",
       "31@main:4:5[c] 31@main:5:5[d] 31@main:6:5[e] 31@main:7:5[f] 31@main:8:5[g] 30@main:9:5[a]"},
      {"component C:\n    x: int\ncomponent C:\n    y: float\n", "29@main:3:1[C]"},
      // A field can be both a duplicate and of a bad type.
      {"component C:\n    x: int\n    x: Sprite\n", "30@main:3:5[x] 31@main:3:5[x]"},
  });
}

TEST(CheckerStatements, Imports) {
  const std::vector<std::pair<std::string, const char*>> player = {{"player", "speed = 1\n"}};
  expect_findings(
      {
          {"import math\n", "35@main:1:1"},
          {"import foo\n", "35@main:1:1"},
          {"import os\n", "32@main:1:8[os]"},
          {"import foo, os\n", "32@main:1:13[os]"},
          {"import os.path\n", "32@main:1:8[os]"},
          {"from foo import x\n", "32@main:1:1[foo]"},
          {"from os import path\n", "32@main:1:1[os]"},
          {"from os.path import join\n", "32@main:1:1[os.path]"},
          {"from struct import pack\n", "32@main:1:1[struct]"},
          {"from tavlo import Vector2\n", "35@main:1:1"},
          {"from math import sqrt\n", "35@main:1:1"},
          // What a from-import of a project module binds is that module's member.
          {"from player import speed as s\nprint(s)\n", "35@main:1:1"},
          {"import player as p\nprint(p.speed)\n", "35@main:1:1"},
          {"from player import *\nprint(speed)\n", "35@main:1:1"},
          {"from nowhere import *\nprint(speed)\n", "32@main:1:1[nowhere] 25@main:2:7[speed]"},
          // Inside a block only refused modules are reported.
          {"if True:\n    import os\n    from json import loads\n    from foo import bar\n    import foo\n",
           "32@main:2:12[os] 32@main:3:5[json]"},
      },
      player);
}

TEST(CheckerStatements, SettingsAreChangedOnlyOnTheirLine) {
  expect_findings({
      {"SPEED: tune(1, 6) = 2\nSPEED = 3\n", "52@main:2:1[SPEED]"},
      {"SPEED: tune(1, 6) = 2\nSPEED: tune(1, 6) = 3\n", "52@main:2:1[SPEED]"},
      {"SPEED: tune(1, 6) = 2\nSPEED += 1\nx, [SPEED, *y] = 1, [2, 3]\n",
       "52@main:2:1[SPEED] 52@main:3:5[SPEED]"},
      // Inside a def or a block it is a local or left alone.
      {"SPEED: tune(1, 6) = 2\ndef f():\n    SPEED = 3\nif True:\n    SPEED = 4\n", ""},
      {"SPEED = 3\nSPEED: tune(1, 6) = 2\n", "52@main:1:1[SPEED]"},
  });
}

// A name of the project's modules bound where it hides that module.
TEST(CheckerStatements, HiddenModules) {
  const std::vector<std::pair<std::string, const char*>> modules = {{"player", "x = 1\n"}, {"enemy", "y = 2\n"}};
  expect_findings(
      {
          {"player = 3\n", "61@main:1:1[player|]"},
          {"def run(player):\n    pass\n", "61@main:1:9[player|run]"},
          {"def run():\n    a, [player] = 1, [2]\n", "61@main:2:9[player|run]"},
          {"for player in range(2):\n    pass\n", "61@main:1:5[player|]"},
          {"def player():\n    pass\n", "61@main:1:1[player|]"},
          {"if True:\n    while False:\n        player = 1\n", "61@main:3:9[player|]"},
          // The first binding in statement order, and a statement's over a parameter.
          {"def run(player):\n    player = 2\n", "61@main:2:5[player|run]"},
          {"player = 3\nenemy = 4\nplayer = 5\n", "61@main:1:1[player|] 61@main:2:1[enemy|]"},
          // Bound only where the search does not look, or not hiding anything.
          {"import player\n", "35@main:1:1"},
          {"try:\n    player = 1\nexcept E:\n    pass\n", "45@main:1:1[try]"},
          {"def run():\n    global player\n    player = 1\n", ""},
          {"main = 1\n", ""},
      },
      modules);
}

}  // namespace
}  // namespace tavlo_script
