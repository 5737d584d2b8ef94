/*
 * Runs the built tool's tokens command on small scripts and checks the token lines, the
 * diagnostics and the exit status. Scripts written by write_temp or found by source_path go to
 * run_tool, which captures standard output; standard error is dropped unless it is merged in.
 */
#include <gtest/gtest.h>

#include "tools/tavlo-script/tests/tool_runner.h"

namespace tavlo_tool_test {
namespace {

TEST(TokensCommand, PrintsTokensWithValues) {
  // The script itself holds 'it\'s', seven characters, so the string at column 15 puts the newline
  // token at column 22.
  std::string path = write_temp("tokens_ok.py", "x = 1.5 + 2\ns = f'a{x}' + 'it\\'s'\n");
  ToolRun run = run_tool("tokens " + path);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "1:1 identifier x\n1:3 =\n1:5 float 1.5\n1:9 +\n1:11 int 2\n1:12 newline\n"
            "2:1 identifier s\n2:3 =\n2:5 f-string 'a{x}'\n2:13 +\n2:15 string \"it's\"\n2:22 newline\n"
            "3:1 end of file\n");
}

TEST(TokensCommand, ErrorsExitTwoWarningsDoNot) {
  std::string bad = write_temp("tokens_bad.py", "a = $\n");
  ToolRun run = run_tool("tokens " + bad);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find(bad + ":1:5: error 4: invalid character: $\n"), std::string::npos) << run.out;

  std::string warn = write_temp("tokens_warn.py", "a = '\\q'\n");
  run = run_tool("tokens " + warn);
  EXPECT_EQ(run.status, 0);
  // Column 6 is the backslash, one past the opening quote at column 5.
  EXPECT_NE(run.out.find(warn + ":1:6: warning 3: unrecognised escape sequence\n"), std::string::npos) << run.out;
}

TEST(TokensCommand, UnreadableFileExitsOne) {
  ToolRun run = run_tool("tokens /nonexistent/file.py", true);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("cannot read /nonexistent/file.py"), std::string::npos);
  EXPECT_EQ(run_tool("tokens").status, 1);
  EXPECT_EQ(run_tool("no-such-command").status, 1);
}

TEST(TokensCommand, SampleScriptTokenizesCleanly) {
  ToolRun run = run_tool("tokens " + source_path("samples/bounce.py"));
  EXPECT_EQ(run.status, 0);
  // Token texts are printed too, so an identifier containing "error" in the sample would also fail
  // this check.
  EXPECT_EQ(run.out.find("error"), std::string::npos);
  EXPECT_NE(run.out.find("end of file\n"), std::string::npos);
}

}  // namespace
}  // namespace tavlo_tool_test
