/*
 * Compares the bytecode listing of the dis command with exact text, so a change to instruction
 * sizes, stack depths or code generation shows up here. The listing comes first, one block for
 * each module body and function, and the diagnostics follow it. The status is 0 for a full
 * listing, 2 with diagnostics and 1 when a file cannot be read or none is given.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/tavlo-script/tests/tool_runner.h"

namespace tavlo_tool_test {
namespace {

TEST(DisCommand, CompilesTheFilesAsOnePackage) {
  std::string game = write_temp("dis_game.py", "x = dis_helper.double(2)\n");
  std::string helper = write_temp("dis_helper.py", "def double(n):\n    return n * 2\n");
  ToolRun run = run_tool("dis " + game + " " + helper);
  EXPECT_EQ(run.status, 0);
  // The game finds dis_helper.double although the helper comes second on the command line. Offsets
  // grow by the size of each instruction: load_global takes 3, so the next one is at 3, and
  // load_small_int takes 2, which puts the call at 5.
  EXPECT_EQ(run.out,
            "dis_game/0  locals=0 stack=2\n"
            "   0  load_global dis_helper.double\n"
            "   3  load_small_int 2\n"
            "   5  call 1\n"
            "   7  store_global dis_game.x\n"
            "  10  return_nil\n"
            "\n"
            "dis_helper/0  locals=0 stack=1\n"
            "   0  make_function 2 defaults=0 captures=0\n"
            "   5  store_global dis_helper.double\n"
            "   8  return_nil\n"
            "\n"
            "double/1  locals=1 stack=2\n"
            "   0  load_local 0\n"
            "   2  load_small_int 2\n"
            "   4  multiply\n"
            "   5  return\n"
            "   6  return_nil\n"
            "\n");
}

// Syntax errors leave their module out; compile errors name the file they are in.
TEST(DisCommand, DiagnosticsOfEveryFileAndStatus) {
  std::string broken = write_temp("dis_broken.py", "x = 1 $\n");
  std::string refused = write_temp("dis_refused.py", "y = 1\ntry:\n    pass\nexcept E:\n    pass\n");
  ToolRun run = run_tool("dis " + broken + " " + refused);
  EXPECT_EQ(run.status, 2);
  // The assignment before try is still listed: a compile error drops the refused statement, not
  // the module.
  EXPECT_EQ(run.out,
            "dis_refused/0  locals=0 stack=1\n"
            "   0  load_small_int 1\n"
            "   2  store_global dis_refused.y\n"
            "   5  return_nil\n"
            "\n" +
                broken + ":1:7: error 4: invalid character: $\n" + refused +
                ":2:1: error 45: Tavlo Script has no exceptions: use e.has(Component) to test for a component, and "
                "check a value rather than catching a failure: try\n");
}

TEST(DisCommand, UnreadableFileAndWrongArguments) {
  EXPECT_EQ(run_tool("dis").status, 1);
  ToolRun run = run_tool("dis /nonexistent/file.py", true);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("cannot read /nonexistent/file.py"), std::string::npos);
}

}  // namespace
}  // namespace tavlo_tool_test
