#pragma once
// Turns the parsed modules of one package into one compiled Module: every module body,
// def and lambda as a function prototype, with the package's components, tune()
// settings, entry function and the diagnostics of whatever could not be encoded.

#include <string>
#include <unordered_map>
#include <vector>

#include "script/front/module.h"
#include "script/front/symbol_table.h"
#include "script/front/syntax_tree.h"

namespace tavlo_script {

// One module of a package. Its position in the package is the module index that
// diagnostics carry; a module that did not parse has no node.
struct PackageModule {
  std::string name;
  const ModuleNode* node = nullptr;
};

// Never fails outright: every problem is a diagnostic of the result, and a result
// with diagnostics must not be run. The symbol table is the one the modules were
// parsed with; it receives module, builtin and engine names. Packages may be compiled
// on several threads at once, each with its own symbol table: the trees parsed from
// f-string fields go into a scratch arena of the calling thread, reset by its next call.
Module compile_package(const std::vector<PackageModule>& modules, SymbolTable& symbols);

// Only the components of a package, declared and implied: each name with its fields'
// names in field order. Problems with them are left to the checker.
std::unordered_map<std::string, std::vector<std::string>> package_components(
    const std::vector<PackageModule>& modules, SymbolTable& symbols);

}  // namespace tavlo_script
