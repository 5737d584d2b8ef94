#pragma once
// Checks script texts as a package and renders the findings compactly for
// table-driven tests: "CODE@MODULE:LINE:COL[DETAIL]" separated by spaces.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "script/front/checker.h"
#include "script/front/parser.h"
#include "script/front/tests/parse_text.h"

namespace tavlo_script::test {

// A package parsed from (module name, source) pairs and checked, kept alive with its trees.
// A module whose source is null did not parse.
struct Checked {
  SymbolTable symbols{1024};
  Arena arena{65536, ArenaGrowth::growable};
  std::vector<PackageModule> package;
  CheckResult result;

  Checked(const std::vector<std::pair<std::string, const char*>>& sources, const CheckOptions& options = {}) {
    for (const auto& [name, source] : sources) {
      const ModuleNode* node = nullptr;
      if (source != nullptr) {
        ParseResult parsed = parse(source, symbols, arena);
        EXPECT_EQ(diagnostics_text(parsed.diagnostics), "") << source;
        node = parsed.module;
      }
      package.push_back(PackageModule{name, node});
    }
    result = check_package(package, symbols, options);
  }
  explicit Checked(const char* main_source, const CheckOptions& options = {})
      : Checked({{"main", main_source}}, options) {}

  std::string text() const {
    std::string out;
    for (const Diagnostic& d : result.diagnostics) {
      if (!out.empty()) out += ' ';
      const std::string module = d.module < package.size() ? package[d.module].name : "?";
      out += std::to_string(static_cast<int>(d.code)) + "@" + module + ":" + std::to_string(d.span.line) + ":" +
             std::to_string(d.span.column);
      if (!d.message.empty()) out += "[" + std::string(d.message) + "]";
    }
    return out;
  }
};

struct CheckCase {
  std::string source;
  const char* expected;
};

// Each source alone as module main, beside the given other modules.
inline void expect_findings(const std::vector<CheckCase>& cases,
                            const std::vector<std::pair<std::string, const char*>>& others = {},
                            const CheckOptions& options = {}) {
  for (const CheckCase& c : cases) {
    std::vector<std::pair<std::string, const char*>> sources = {{"main", c.source.c_str()}};
    sources.insert(sources.end(), others.begin(), others.end());
    Checked checked(sources, options);
    EXPECT_EQ(checked.text(), c.expected) << c.source;
  }
}

}  // namespace tavlo_script::test
