/*
 * Checks the report of the infer command, which works out variable types over all the given files
 * together and names those that stay unknown or conflicting. Such findings leave the status at 0;
 * a syntax error gives 2, and an unreadable file or a missing argument gives 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/tavlo-script/tests/tool_runner.h"

namespace tavlo_tool_test {
namespace {

// The sample's y is reset to an int height inside step, and simulate is only called
// inside an f-string field, which pins nothing.
TEST(InferCommand, ReportsTheSample) {
  ToolRun run = run_tool("infer " + source_path("samples/bounce.py"));
  EXPECT_EQ(run.status, 0);
  // The kinds add up to the total: 13 + 1 + 1 + 0 = 15. The unknown parameter is the unknown
  // variable counted again.
  EXPECT_EQ(run.out,
            "passes: 3\n"
            "converged: yes\n"
            "variables: 15 (unboxable 13, unknown 1, conflicting 1, other types 0, unknown parameters 1)\n"
            "bounce:8: step.y: conflicting: used as both int and float -- a native build monomorphises this\n"
            "bounce:20: simulate.ticks: unknown: a parameter, and no call site pins it down\n");
}

TEST(InferCommand, ModulesOfSeveralFilesAndSyntaxErrors) {
  // base(2) pins n to int from the other module, and speed gets that int first and 0.5 later, so n
  // is the unboxable variable and speed the conflicting one.
  std::string game = write_temp("infer_game.py", "speed = infer_tuning.base(2)\nspeed = 0.5\n");
  std::string tuning = write_temp("infer_tuning.py", "def base(n):\n    return n\n");
  std::string broken = write_temp("infer_broken.py", "x = 1 $\n");
  ToolRun run = run_tool("infer " + game + " " + tuning + " " + broken);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out,
            "passes: 3\n"
            "converged: yes\n"
            "variables: 2 (unboxable 1, unknown 0, conflicting 1, other types 0, unknown parameters 0)\n"
            "infer_game:1: <module>.speed: conflicting: used as both int and float -- a native build "
            "monomorphises this\n" +
                broken + ":1:7: error 4: invalid character: $\n");
}

TEST(InferCommand, UnreadableFileAndWrongArguments) {
  EXPECT_EQ(run_tool("infer").status, 1);
  ToolRun run = run_tool("infer /nonexistent/file.py", true);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("cannot read /nonexistent/file.py"), std::string::npos);
}

}  // namespace
}  // namespace tavlo_tool_test
