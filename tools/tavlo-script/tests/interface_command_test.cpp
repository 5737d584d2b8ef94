/*
 * Checks the JSON that the interface command derives from a single script. One case compares the
 * full text, one looks at a script with a syntax error, and the last hands the output for a whole
 * set of scripts to Python's JSON reader. The JSON goes to standard output and diagnostics to
 * standard error, so a caller can redirect the first without mixing the two.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/tavlo-script/tests/tool_runner.h"

namespace tavlo_tool_test {
namespace {

TEST(InterfaceCommand, PrintsTheInterfaceJson) {
  // Nothing here calls jump, so the storage key, the Bag component and the uses entry must come
  // from reading the function body. The label of SPEED is its trailing comment, and the step of 1
  // is filled in, as tune gives only the bounds.
  std::string path = write_temp("interface_ok.py",
                                "'''A hero.'''\n"
                                "SPEED: tune(1, 6) = 2  # Run speed\n"
                                "def jump(height=2):\n"
                                "    '''Jumps.'''\n"
                                "    storage.save('best', height)\n"
                                "    e.Bag = {'items': []}\n");
  ToolRun run = run_tool("interface " + path);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "{\n"
            "  \"doc\": \"A hero.\",\n"
            "  \"functions\": [\n"
            "    {\"name\": \"jump\", \"signature\": \"jump(height=2)\", \"doc\": \"Jumps.\"}\n"
            "  ],\n"
            "  \"components\": [\n"
            "    {\"name\": \"Bag\", \"fields\": {\"items\": \"list\"}}\n"
            "  ],\n"
            "  \"settings\": [\n"
            "    {\"name\": \"SPEED\", \"kind\": \"number\", \"min\": 1, \"max\": 6, \"step\": 1, \"default\": 2, "
            "\"label\": \"Run speed\"}\n"
            "  ],\n"
            "  \"storage\": [\"best\"],\n"
            "  \"uses\": [\"storage.save\"]\n"
            "}\n");
}

TEST(InterfaceCommand, SyntaxErrorsGoToStandardErrorAfterTheJson) {
  std::string path = write_temp("interface_bad.py", "def ok(): pass\nx = = 1\n");
  ToolRun run = run_tool_apart("interface " + path, "interface_bad");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out.substr(0, 2), "{\n");
  EXPECT_NE(run.out.find("{\"name\": \"ok\", \"signature\": \"ok()\", \"doc\": \"\"}"), std::string::npos);
  EXPECT_NE(run.err.find(path + ":2:"), std::string::npos) << run.err;
}

TEST(InterfaceCommand, UnreadableFileAndWrongArguments) {
  ToolRun run = run_tool("interface /nonexistent/file.py", true);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("cannot read /nonexistent/file.py"), std::string::npos);
  EXPECT_EQ(run_tool("interface").status, 1);
  EXPECT_EQ(run_tool("interface a.py b.py").status, 1);
}

// Every sample script, and one whose texts hold control bytes, quotes, backslashes
// and bytes that are not UTF-8, gives text that Python's JSON reader takes, with
// the six members in their order.
TEST(InterfaceCommand, OutputIsStrictJson) {
  std::vector<std::string> files = corpus_scripts();
  // This has to come before the push_back, which would hide an empty corpus.
  ASSERT_FALSE(files.empty());
  // A single backslash puts the byte itself in the file, a double one leaves an escape for the
  // script to decode, so control characters arrive both ways.
  files.push_back(write_temp("interface_bytes.py",
                             "\"\"\"Doc \x01 \x7f \xff\xfe \xc3\xa9 \\x01 \\t\r\n  \xe2\x9c\"\"\"\n"
                             "X: tune() = True  # label \xff \x1b \"quoted\" \\\n"
                             "storage.save(\"k\\x00\\x1b\\\"\\\\ \xed\xa0\x80\", 1)\n"
                             "def f(a=\"\xff\", b='\\\\'):\n"
                             "    \"\"\"\xc0\xaf\"\"\"\n"
                             "    e.Bag = {'\xf8': 1}\n"));
  // One Python run reads every output: starting Python is the slow part.
  std::string outputs;
  std::string expected;
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string json = std::string(::testing::TempDir()) + "interface_" + std::to_string(i) + ".json";
    // The redirection is part of the command text, so the JSON lands in a numbered file and not in
    // run.out.
    ToolRun run = run_tool("interface '" + files[i] + "' > '" + json + "'");
    EXPECT_EQ(run.status, 0) << files[i];
    outputs += " '" + json + "'";
    expected += "doc,functions,components,settings,storage,uses\n";
  }
  // 2>&1 puts a Python error in check.out, where the comparison shows it.
  ToolRun check =
      run_shell("python3 '" + source_path("tools/tavlo-script/tests/strict_json.py") + "'" + outputs + " 2>&1");
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(check.out, expected);
}

}  // namespace
}  // namespace tavlo_tool_test
