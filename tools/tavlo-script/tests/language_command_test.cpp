// tavlo-script language: the page of what the language refuses is the one in
// docs/, and it has an example for every construct the checker refuses.
#include <gtest/gtest.h>

#include <string>

#include "script/front/diagnostics.h"
#include "script/front/token.h"
#include "tools/tavlo-script/tests/tool_runner.h"

namespace {

using tavlo_tool_test::read_file_text;
using tavlo_tool_test::run_tool;
using tavlo_tool_test::source_path;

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
  EXPECT_EQ(page.find("\"no diagnostic"), std::string::npos);
}

}  // namespace
