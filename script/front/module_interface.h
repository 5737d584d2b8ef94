#pragma once
// What other code and tools may know of a script module without running it: its
// docstring, public functions, components, tune() settings, the storage keys it
// touches and the engine names it uses. Read straight from the syntax tree as the
// parser left it; nothing is compiled, checked or reported.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/front/symbol_table.h"
#include "script/front/syntax_tree.h"
#include "script/values/value.h"

namespace tavlo_script {

struct InterfaceFunction {
  std::string name;
  std::string signature;  // "move(dx, dy: float = 0, wrap=False) -> bool"
  std::string doc;        // cleaned
};

struct InterfaceField {
  std::string name;
  std::string type;  // the annotation as written, or "any"
};

struct InterfaceComponent {
  std::string name;
  std::vector<InterfaceField> fields;
};

struct InterfaceSetting {
  std::string name;
  std::uint8_t kind = 0;  // 0 number, 1 switch
  double min = 0.0;
  double max = 0.0;
  double step = 0.0;
  Value default_value;  // bool, int or float; any other tag means none
  std::string label;    // the comment after the setting on its line
};

struct ModuleInterface {
  std::string doc;
  std::vector<InterfaceFunction> functions;    // public top-level functions, in source order
  std::vector<InterfaceComponent> components;  // declared ones in source order, then inferred ones
  std::vector<InterfaceSetting> settings;      // valid top-level settings, in source order
  std::vector<std::string> storage;            // storage keys, ascending by bytes, unique
  std::vector<std::string> uses;               // engine names, ascending by bytes, unique
};

// A docstring without its common indentation (taken from the second line on, tabs
// counting one column) and without blank lines at either end; lines lose trailing
// spaces, tabs and carriage returns.
std::string clean_docstring(std::string_view text);

// `source` is the text the module was parsed from and `symbols` the table it was
// interned into. A null module gives the empty interface.
ModuleInterface extract_interface(const ModuleNode* module, std::string_view source, const SymbolTable& symbols);

}  // namespace tavlo_script
