// tavlo-script language: the page of what the language refuses and does otherwise
// than Python is the one in docs/, it has an example for every construct the
// checker refuses, and every difference it shows is what python3 and Tavlo Script
// make of its programs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "script/front/diagnostics.h"
#include "script/front/token.h"
#include "tools/tavlo-script/language/behaviour_differences.h"
#include "tools/tavlo-script/tests/tool_runner.h"

namespace {

using tavlo_tool_test::read_file_text;
using tavlo_tool_test::run_shell;
using tavlo_tool_test::run_tool;
using tavlo_tool_test::source_path;
using tavlo_tool_test::ToolRun;
using tavlo_tool_test::write_temp;

TEST(LanguageCommand, TheDocsPageIsWhatTheCheckerSays) {
  const tavlo_tool_test::ToolRun run = run_tool("language");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(read_file_text(source_path("docs/language.md")), run.out)
      << "docs/language.md is out of date: write it again with `build/debug/bin/tavlo-script language > "
         "docs/language.md`";
  EXPECT_EQ(run_tool("language extra").status, 1);
}

TEST(LanguageCommand, EveryRefusedConstructHasItsExample) {
  const std::string page = run_tool("language").out;
  using tavlo_script::DiagnosticCode;
  using tavlo_script::TokenKind;
  const std::string refused(tavlo_script::default_message(DiagnosticCode::unsupported_construct));
  for (auto k = static_cast<std::uint8_t>(TokenKind::kw_class); k <= static_cast<std::uint8_t>(TokenKind::kw_nonlocal);
       ++k) {
    ASSERT_TRUE(tavlo_script::is_unsupported_keyword(static_cast<TokenKind>(k)));
    const std::string said = refused + ": " + tavlo_script::token_kind_name(k) + "\"";
    EXPECT_NE(page.find(said), std::string::npos) << said;
  }
  const std::string starParameters(tavlo_script::default_message(DiagnosticCode::unsupported_star_parameters));
  EXPECT_NE(page.find(starParameters), std::string::npos);
  // No example may pass the checker: each shows a refusal.
  EXPECT_EQ(page.find("is not refused."), std::string::npos);
}

// What python3 does with a program's files, written into a folder of their own.
tavlo_tool::ProgramOutcome python_outcome(const std::vector<tavlo_tool::ScriptFile>& files, const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  for (const tavlo_tool::ScriptFile& file : files) write_temp(name + "/" + std::string(file.name), std::string(file.text));
  const std::string errors = (folder / "stderr.txt").string();
  const ToolRun run =
      run_shell("cd '" + folder.string() + "' && PYTHONDONTWRITEBYTECODE=1 python3 main.py 2>'" + errors + "'");
  tavlo_tool::ProgramOutcome outcome;
  outcome.printed = run.out;
  // The exception that stopped it ends the traceback.
  std::string traceback = read_file_text(errors);
  while (traceback.ends_with('\n')) traceback.pop_back();
  if (run.status != 0) outcome.stopped = traceback.substr(traceback.rfind('\n') + 1);
  return outcome;
}

bool same_run(const tavlo_tool::ProgramOutcome& a, const tavlo_tool::ProgramOutcome& b) {
  return !a.refused && !b.refused && a.printed == b.printed && a.stopped == b.stopped;
}

// Python 3.11 is the oracle: each example does there what the page says it does, still
// does something else in Tavlo Script, and each rewritten program that both run prints
// the same in both.
TEST(LanguageCommand, EveryDifferenceOnThePageIsWhatPythonAndTavloScriptDo) {
  const std::string page = read_file_text(source_path("docs/language.md"));
  int n = 0;
  for (const tavlo_tool::BehaviourDifference& difference : tavlo_tool::behaviour_differences()) {
    SCOPED_TRACE(std::string(difference.title));
    const std::string name = "difference-" + std::to_string(++n);
    EXPECT_NE(page.find("### " + std::string(difference.title) + "\n"), std::string::npos)
        << "docs/language.md does not show this difference";
    EXPECT_NE(page.find("```python\n" + std::string(difference.example.back().text) + "```\n"), std::string::npos)
        << "docs/language.md does not show its program";

    const tavlo_tool::ProgramOutcome python = python_outcome(difference.example, name);
    EXPECT_EQ(python.printed, difference.python.printed);
    EXPECT_EQ(python.stopped, difference.python.stopped);
    EXPECT_FALSE(same_run(tavlo_tool::program_outcome(difference.example), python))
        << "Tavlo Script now does what Python does: this is no difference any more";

    if (!difference.rewritten_runs_in_python) continue;
    const tavlo_tool::ProgramOutcome rewritten = tavlo_tool::program_outcome(difference.rewritten);
    const tavlo_tool::ProgramOutcome rewritten_python = python_outcome(difference.rewritten, name + "-rewritten");
    EXPECT_TRUE(same_run(rewritten, rewritten_python))
        << "Tavlo Script: " << rewritten.printed << rewritten.stopped << rewritten.message
        << "\nPython: " << rewritten_python.printed << rewritten_python.stopped;
  }
  EXPECT_GT(n, 0);
}

}  // namespace
