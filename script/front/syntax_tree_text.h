#pragma once
// A syntax tree as an S-expression text, for tools and tests.
//
// Each node is "(KIND-NAME fields… children…)" with the display names of
// node_kind_name. Names are written bare, strings quoted, literals as Python
// writes them, operators by their display names, and a missing child as
// "null". Statement lists are labelled groups such as (body …), (orelse …):
//   (module
//     (function step (params x (y (default (literal 1))))
//       (body
//         (return (binary + (name x) (name y))))))
// In the indented layout every statement starts a line of its own, two
// spaces deeper than its parent; the single-line layout puts one space there.

#include <string>

#include "script/front/symbol_table.h"
#include "script/front/syntax_tree.h"

namespace tavlo_script {

enum class TreeLayout : std::uint8_t { indented, single_line };

std::string syntax_tree_text(const Node* node, const SymbolTable& symbols, TreeLayout layout);

}  // namespace tavlo_script
