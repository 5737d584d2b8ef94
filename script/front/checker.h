#pragma once
// The package checker: the code editor's full diagnosis of a project's scripts without
// compiling them. It reports scope and statement mistakes, misused components, unknown
// names and module members, calls that do not fit a def, tune() settings changed
// outside their line, the rules for mechanics, and which newer application version the
// package needs.

#include <cstdint>
#include <string>
#include <vector>

#include "script/front/compiler.h"
#include "script/front/diagnostics.h"
#include "script/front/symbol_table.h"

namespace tavlo_script {

struct CheckOptions {
  // Modules named here byte for byte are mechanics and get the mechanic rules.
  std::vector<std::string> mechanic_modules;
  // The oldest application version that must run the package; empty checks nothing.
  std::string target_version;
};

struct CheckResult {
  // Every finding in the order made; the module field is the position in the input list.
  std::vector<Diagnostic> diagnostics;
  std::uint32_t errors = 0;
  std::uint32_t warnings = 0;
  // The newest version that a feature used by the package needs, empty when none.
  std::string needs_version;
  // What needs it: the first use that raised needs_version to its final value.
  std::string needs_feature;
};

// Checks every module with a tree; modules without one keep their position but are not
// project modules. Details are interned in `symbols`, which must outlive the result.
// The walk's recursion follows the tree's depth, which the parser bounds.
CheckResult check_package(const std::vector<PackageModule>& modules, SymbolTable& symbols,
                          const CheckOptions& options);
CheckResult check_package(const std::vector<PackageModule>& modules, SymbolTable& symbols);

// One module checked as a package of one module named "main"; null gives an empty result.
CheckResult check(const ModuleNode* module, SymbolTable& symbols);

}  // namespace tavlo_script
