/*
 * Checks the tree that the parse command prints, the diagnostics after it and the exit status: 0
 * without errors, 2 with them, 1 for an unreadable file or a wrong number of arguments. The tree
 * is printed even when there are errors, with the refused parts left out. The last case holds the
 * parser against Python's own on the sample scripts, to catch syntax accepted here but not there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/tavlo-script/tests/tool_runner.h"

namespace tavlo_tool_test {
namespace {

TEST(ParseCommand, PrintsIndentedTree) {
  std::string path = write_temp("parse_ok.py",
                                "'''Doc.'''\nSPEED: tune(1, 6) = 2\n"
                                "def f(a, b=1):\n    if a: return a[1:]\n    return rf'{b}\\n'\n");
  ToolRun run = run_tool("parse " + path);
  EXPECT_EQ(run.status, 0);
  // The annotation is printed after the value although it is written before it, and the absent
  // bounds of a[1:] show as null. The raw f-string holds one backslash, which the tree prints as
  // two.
  EXPECT_EQ(run.out,
            "(module\n"
            "  (expression statement (string 'Doc.'))\n"
            "  (assignment (targets (name SPEED)) (literal 2) (annotation (call (name tune) (literal 1) "
            "(literal 6))))\n"
            "  (function f (params a (b (default (literal 1))))\n"
            "    (body\n"
            "      (if (name a)\n"
            "        (body\n"
            "          (return (subscript (name a) (slice (literal 1) null null)))))\n"
            "      (return (f-string raw '{b}\\\\n')))))\n");
}

TEST(ParseCommand, TreeThenDiagnosticsAndStatus) {
  // Three kinds of error, reported in source order: a stray character, an unsupported construct
  // and a field without a type. C stays in the tree without its field, while the class is gone.
  std::string path = write_temp("parse_bad.py", "x = 1 $\nclass A: pass\ncomponent C:\n    hp = 3\n");
  ToolRun run = run_tool("parse " + path);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out,
            "(module\n"
            "  (assignment (targets (name x)) (literal 1))\n"
            "  (component C))\n" +
                path + ":1:7: error 4: invalid character: $\n" + path +
                ":2:1: error 22: this construct is not supported in Tavlo Script: class\n" + path +
                ":4:5: error 20: a component field needs a type annotation: hp\n");
}

TEST(ParseCommand, UnreadableFileAndWrongArguments) {
  ToolRun run = run_tool("parse /nonexistent/file.py", true);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("cannot read /nonexistent/file.py"), std::string::npos);
  EXPECT_EQ(run_tool("parse").status, 1);
  EXPECT_EQ(run_tool("parse a.py b.py").status, 1);
}

// Every sample script parses without an error, and the parser accepts nothing
// that Python would refuse: each accepted file without components (which are
// not Python) goes through Python's own parser too, all in one Python process.
TEST(ParseCommand, CorpusParsesAndStaysWithinPython) {
  std::vector<std::string> files = corpus_scripts();
  ASSERT_FALSE(files.empty());
  std::string python_files;
  for (const std::string& file : files) {
    ToolRun run = run_tool("parse '" + file + "'");
    EXPECT_EQ(run.status, 0) << file << "\n" << run.out;
    if (run.status != 0 || run.out.find("(component ") != std::string::npos) continue;
    python_files += " '" + file + "'";
  }
  // With no names to loop over, Python would exit 0 and the case would pass without comparing a
  // thing.
  ASSERT_FALSE(python_files.empty());
  const std::string command =
      "python3 -c 'import ast, sys\n"
      "refused = 0\n"
      "for name in sys.argv[1:]:\n"
      "    try:\n"
      "        ast.parse(open(name, encoding=\"utf-8\").read(), name)\n"
      "    except SyntaxError as error:\n"
      "        print(name, \"is refused by Python:\", error)\n"
      "        refused += 1\n"
      "sys.exit(1 if refused else 0)'" +
      python_files + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[1024];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  // pclose gives the wait status, which is 0 only for a normal exit with code 0.
  EXPECT_EQ(pclose(pipe), 0) << output;
}

}  // namespace
}  // namespace tavlo_tool_test
