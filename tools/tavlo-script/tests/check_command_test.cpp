/*
 * Runs the check command on small scripts and compares the exit status and the printed findings
 * with exact text. Status 0 covers clean files and files with warnings only, 2 means an error was
 * found, and 1 means the command could not do its work. Passing true to run_tool lets run.out hold
 * the error messages as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/tavlo-script/tests/tool_runner.h"

namespace tavlo_tool_test {
namespace {

TEST(CheckCommand, CleanSampleNeedsNothing) {
  ToolRun run = run_tool("check " + source_path("samples/bounce.py"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "0 errors, 0 warnings, needs nothing\n");
}

// Syntax errors and the checker's findings, each in its own file, then the count.
TEST(CheckCommand, FindingsOfEveryFileTargetAndMechanics) {
  std::string broken = write_temp("check_broken.py", "x = 1 $\n");
  std::string game = write_temp("check_game.py", "import math\ndef f():\n    return world.near(1)\n");
  std::string score = write_temp("check_score.py", "def f():\n    storage.save(\"best\", 1)\n");
  const std::string files = broken + " " + game + " " + score;

  ToolRun plain = run_tool("check " + files);
  EXPECT_EQ(plain.status, 2);
  // The count line asks for 26.8 because of world.near, yet without a target that is no finding.
  // The key "best" passes here, since keys are tied to a name only for a mechanic.
  EXPECT_EQ(plain.out, broken + ":1:7: error 4: invalid character: $\n" + game +
                           ":1:1: warning 35: imports are unnecessary in Tavlo Script: every module in the project is "
                           "already in scope\n"
                           "1 errors, 1 warnings, needs 26.8\n");

  // A target of 26.7 is below the 26.8 that world.near needs, so the same call becomes an error.
  ToolRun gated = run_tool("check " + game + " " + score + " --target 26.7 --mechanic check_score");
  EXPECT_EQ(gated.status, 2);
  EXPECT_EQ(gated.out, game +
                           ":1:1: warning 35: imports are unnecessary in Tavlo Script: every module in the project is "
                           "already in scope\n" +
                           game + ":3:12: error 62: this needs a newer Tavlo: world.near|26.8\n" + score +
                           ":2:18: error 54: a mechanic's storage keys are written out and start with its own name, "
                           "like \"score.best\": check_score.\n"
                           "2 errors, 1 warnings, needs 26.8\n");

  ToolRun warned = run_tool("check " + game);
  EXPECT_EQ(warned.status, 0);
}

TEST(CheckCommand, WrongArgumentsAndUnreadableFiles) {
  // The usage text tells a refused argument from an unreadable file, as both give status 1.
  for (const char* args : {"check", "check --target", "check x.py --mechanic", "check x.py --verbose"}) {
    ToolRun run = run_tool(args, true);
    EXPECT_EQ(run.status, 1) << args;
    EXPECT_NE(run.out.find("usage: tavlo-script check"), std::string::npos) << args;
  }
  ToolRun missing = run_tool("check /nonexistent/file.py", true);
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find("cannot read /nonexistent/file.py"), std::string::npos);
}

}  // namespace
}  // namespace tavlo_tool_test
