#pragma once
// Parses a source text and renders the result compactly for table-driven tests.

#include <string>
#include <string_view>

#include "script/front/parser.h"
#include "script/front/syntax_tree_text.h"

namespace tavlo_script::test {

// "CODE@LINE:COL[DETAIL]" for each diagnostic, separated by spaces.
inline std::string diagnostics_text(const std::vector<Diagnostic>& diagnostics) {
  std::string out;
  for (const Diagnostic& d : diagnostics) {
    if (!out.empty()) out += ' ';
    out += std::to_string(static_cast<int>(d.code)) + "@" + std::to_string(d.span.line) + ":" +
           std::to_string(d.span.column);
    if (!d.message.empty()) out += "[" + std::string(d.message) + "]";
  }
  return out;
}

// One parse with its own symbol table and arena, kept alive with the tree.
struct Parsed {
  SymbolTable symbols{1024};
  Arena arena{4096, ArenaGrowth::growable};
  ParseResult result;

  explicit Parsed(std::string_view source) { result = parse(source, symbols, arena); }

  const ModuleNode* module() const { return result.module; }
  std::string tree() const { return syntax_tree_text(result.module, symbols, TreeLayout::single_line); }
  std::string diagnostics() const { return diagnostics_text(result.diagnostics); }
  std::string text(const Node* node) const {
    return syntax_tree_text(node, symbols, TreeLayout::single_line);
  }
  std::string_view name(Symbol symbol) const { return symbols.text(symbol); }

  // The first statement of the module, or null.
  const Node* first_statement() const {
    return module() != nullptr && module()->body.count > 0 ? module()->body[0] : nullptr;
  }
  // The value of a module made of one expression statement, or null.
  const Node* only_expression() const {
    if (module() == nullptr || module()->body.count != 1) return nullptr;
    const auto* statement = node_as<ExprStmtNode>(first_statement());
    return statement != nullptr ? statement->value : nullptr;
  }
};

}  // namespace tavlo_script::test
