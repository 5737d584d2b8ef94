#pragma once
// The last step of interface extraction: one more walk over a module for what no
// declaration states. Components implied by dict displays assigned to attributes,
// the keys of storage calls, and the engine names the module reaches, cut to the
// longest dotted prefix the engine interface table knows. Names are followed
// lexically and nothing is evaluated.

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "script/front/module_interface.h"

namespace tavlo_script {

// What the top level of the module binds, as interface extraction collected it.
struct TopLevelNames {
  // Functions, components and plain-name assignment targets: they hide engine globals.
  std::unordered_set<Symbol> defined;
  // The last dict display or string literal assigned to a name.
  std::unordered_map<Symbol, const DictNode*> dicts;
  std::unordered_map<Symbol, std::string_view> strings;
  // Declared components are never inferred again.
  std::unordered_set<std::string_view> declared_components;
};

// Appends the inferred components to `interface.components` and fills `storage`
// and `uses`, each sorted ascending by bytes without duplicates.
void scan_module_usage(const ModuleNode& module, const SymbolTable& symbols, const TopLevelNames& names,
                       ModuleInterface& interface);

}  // namespace tavlo_script
