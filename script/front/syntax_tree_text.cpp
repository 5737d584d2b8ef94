/*
 * Writes a syntax tree as nested parenthesised text, one "(kind …)" form per node.
 * TreeWriter::node writes the brackets and the kind name, then visit_node selects the fields
 * overload for the record type, which comes back to node for each child it prints. The pieces are
 * appended to one string in the order they are met. Expressions stay on the current line and pass
 * depth on unchanged; statement lists, except handlers, component fields and module statements
 * start lines of their own and raise it.
 */
#include "script/front/syntax_tree_text.h"

#include "script/values/value_text.h"

namespace tavlo_script {

namespace {

// The helpers that add a piece after the kind name write the separator in front of it, never
// behind, so pieces can be chained or left out without stray blanks before a closing bracket.
class TreeWriter {
 public:
  TreeWriter(const SymbolTable& symbols, TreeLayout layout) : symbols_(symbols), layout_(layout) {}

  // Moves the buffer out, so it belongs after the last write.
  std::string take() { return std::move(out_); }

  // `depth` is the indentation of the line the node starts on.
  void node(const Node* n, int depth) {
    // Writing the word keeps the positions of the remaining children readable when one is missing,
    // as in a tree parsed from text with errors.
    if (n == nullptr) {
      out_ += "null";
      return;
    }
    out_ += '(';
    out_ += node_kind_name(n->kind);
    fields(n, depth);
    out_ += ')';
  }

 private:
  // Both layouts go through here, so they differ only in white space. At depth 2 the indented
  // layout writes a newline and four blanks, the single-line layout one blank.
  void line(int depth) {
    if (layout_ == TreeLayout::single_line) {
      out_ += ' ';
      return;
    }
    out_ += '\n';
    out_.append(static_cast<std::size_t>(depth) * 2, ' ');
  }

  void word(std::string_view text) {
    out_ += ' ';
    out_ += text;
  }
  // A missing symbol shows as "?", so it still takes up its place in the output.
  void symbol(Symbol s) { word(s == SymbolTable::kEmpty ? std::string_view("?") : symbols_.text(s)); }
  void child(const Node* n, int depth) {
    out_ += ' ';
    node(n, depth);
  }
  void children(const NodeList& list, int depth) {
    for (const Node* n : list) child(n, depth);
  }
  // " (label child)" when the child is there.
  void labelled(const char* label, const Node* n, int depth) {
    // An absent optional part leaves no trace, unlike child, which would write "null".
    if (n == nullptr) return;
    out_ += " (";
    out_ += label;
    child(n, depth);
    out_ += ')';
  }
  // A statement list: the label on a new line, then each statement one level deeper.
  void statements(const char* label, const NodeList& list, int depth) {
    // The label sits one level below the owner and the statements two. For an if at depth 0,
    // "(body" is indented by two blanks and each statement by four. An empty list still writes its
    // label, as "(body)".
    line(depth + 1);
    out_ += '(';
    out_ += label;
    for (const Node* n : list) {
      line(depth + 2);
      node(n, depth + 2);
    }
    out_ += ')';
  }
  void optional_statements(const char* label, const NodeList& list, int depth) {
    if (!list.empty()) statements(label, list, depth);
  }

  // A parameter with neither annotation nor default is just its name; otherwise it gets its own
  // brackets. For a, b=1 the result is "(params a (b (default (literal 1))))", and no parameters
  // give "(params)".
  void parameters(const ArenaArray<Parameter>& params, int depth) {
    out_ += " (params";
    for (const Parameter& p : params) {
      if (p.annotation == nullptr && p.default_value == nullptr) {
        symbol(p.name);
        continue;
      }
      out_ += " (";
      out_ += symbols_.text(p.name);
      labelled("annotation", p.annotation, depth);
      labelled("default", p.default_value, depth);
      out_ += ')';
    }
    out_ += ')';
  }

  // An item is bracketed only when it has an alias: import a.b as c, d gives "(a.b as c) d" after
  // the kind name.
  void import_names(const ArenaArray<ImportName>& names) {
    for (const ImportName& item : names) {
      if (item.alias == SymbolTable::kEmpty) {
        symbol(item.name);
        continue;
      }
      out_ += " (";
      // Same fallback as symbol, written out here because symbol would put a blank after the
      // opening bracket.
      out_ += item.name == SymbolTable::kEmpty ? std::string_view("?") : symbols_.text(item.name);
      word("as");
      symbol(item.alias);
      out_ += ')';
    }
  }

  void literal(const Value& value) {
    switch (value.tag) {
      case Tag::boolean: word(value.b ? "True" : "False"); break;
      case Tag::integer: word(std::to_string(value.i)); break;
      case Tag::number: word(detail::format_float(value.f)); break;
      // nil arrives here and prints as None, as would any tag not listed above.
      default: word("None"); break;
    }
  }

  void quoted(Symbol text) {
    out_ += ' ';
    detail::append_quoted(out_, symbols_.text(text));
  }

  // Entry point of the dispatch: this overload takes a pointer, the ones below take references to
  // record types, so the call inside the lambda resolves to one of those and not back to this one.
  void fields(const Node* n, int depth) {
    visit_node(*n, [this, depth](const auto& record) { fields(record, depth); });
  }

  // The fields of each record type after its kind; every type in the node list
  // has its own overload.
  void fields(const LiteralNode& n, int) { literal(n.value); }
  void fields(const StringNode& n, int) { quoted(n.text); }
  void fields(const FStringNode& n, int) {
    if (n.raw) word("raw");
    quoted(n.text);
  }
  void fields(const NameNode& n, int) { symbol(n.name); }
  // The attribute name comes before its object: a.b gives "(attribute b (name a))".
  void fields(const AttributeNode& n, int depth) {
    symbol(n.attribute);
    child(n.object, depth);
  }
  void fields(const SubscriptNode& n, int depth) {
    child(n.object, depth);
    child(n.index, depth);
  }
  // Omitted bounds are written as "null" so that the three positions stay distinct: 1: gives
  // "(slice (literal 1) null null)".
  void fields(const SliceNode& n, int depth) {
    child(n.lower, depth);
    child(n.upper, depth);
    child(n.step, depth);
  }
  // f(x, k=1) gives "(call (name f) (name x) (keyword k (literal 1)))"; the keyword bracket
  // separates named values from positional ones.
  void fields(const CallNode& n, int depth) {
    child(n.callee, depth);
    children(n.args, depth);
    for (const KeywordArgument& k : n.keywords) {
      out_ += " (keyword";
      if (k.name == SymbolTable::kEmpty) {
        word("**");
      } else {
        symbol(k.name);
      }
      child(k.value, depth);
      out_ += ')';
    }
  }
  void fields(const TupleNode& n, int depth) { children(n.items, depth); }
  void fields(const ListNode& n, int depth) { children(n.items, depth); }
  void fields(const SetNode& n, int depth) { children(n.items, depth); }
  // Keys and values are paired by index, with both counts bounding the loop. {a: 1, **b} gives
  // "(dict (entry (name a) (literal 1)) (entry ** (name b)))".
  void fields(const DictNode& n, int depth) {
    for (std::uint32_t i = 0; i < n.keys.count && i < n.values.count; ++i) {
      out_ += " (entry";
      if (n.keys[i] == nullptr) {
        word("**");
      } else {
        child(n.keys[i], depth);
      }
      child(n.values[i], depth);
      out_ += ')';
    }
  }
  void fields(const UnaryNode& n, int depth) {
    word(unary_op_name(n.op));
    child(n.operand, depth);
  }
  void fields(const BinaryNode& n, int depth) {
    word(binary_op_name(n.op));
    child(n.left, depth);
    child(n.right, depth);
  }
  // ops has no count of its own and must hold one operator per comparator. a < b <= c gives
  // "(compare (name a) < (name b) <= (name c))".
  void fields(const CompareNode& n, int depth) {
    child(n.left, depth);
    for (std::uint32_t i = 0; i < n.comparators.count; ++i) {
      word(compare_op_name(n.ops[i]));
      child(n.comparators[i], depth);
    }
  }
  void fields(const BoolOpNode& n, int depth) {
    word(bool_op_name(n.op));
    children(n.operands, depth);
  }
  void fields(const ConditionalNode& n, int depth) {
    child(n.test, depth);
    child(n.body, depth);
    child(n.orelse, depth);
  }
  void fields(const LambdaNode& n, int depth) {
    parameters(n.params, depth);
    child(n.body, depth);
  }
  void fields(const StarredNode& n, int depth) { child(n.value, depth); }
  void fields(const ClauseNode& n, int depth) {
    child(n.target, depth);
    child(n.iterable, depth);
    children(n.conditions, depth);
  }
  void fields(const ListCompNode& n, int depth) {
    child(n.element, depth);
    children(n.clauses, depth);
  }
  void fields(const SetCompNode& n, int depth) {
    child(n.element, depth);
    children(n.clauses, depth);
  }
  void fields(const GeneratorNode& n, int depth) {
    child(n.element, depth);
    children(n.clauses, depth);
  }
  void fields(const DictCompNode& n, int depth) {
    child(n.key, depth);
    child(n.value, depth);
    children(n.clauses, depth);
  }
  void fields(const ExprStmtNode& n, int depth) {
    child(n.value, depth);
    labelled("annotation", n.annotation, depth);
  }
  // The bracket around the targets marks where they end and the value begins: a = b = 1 gives
  // "(assignment (targets (name a) (name b)) (literal 1))".
  void fields(const AssignNode& n, int depth) {
    out_ += " (targets";
    children(n.targets, depth);
    out_ += ')';
    child(n.value, depth);
    labelled("annotation", n.annotation, depth);
  }
  // Built by hand because the operator and "=" must touch, as in "+="; word would put a blank
  // between them.
  void fields(const AugAssignNode& n, int depth) {
    out_ += ' ';
    out_ += binary_op_name(n.op);
    out_ += '=';
    child(n.target, depth);
    child(n.value, depth);
  }
  // body is written even when empty, orelse only when it has statements. An elif therefore shows
  // as an if nested inside orelse, two levels deeper.
  void fields(const IfNode& n, int depth) {
    child(n.test, depth);
    statements("body", n.body, depth);
    optional_statements("orelse", n.orelse, depth);
  }
  void fields(const WhileNode& n, int depth) {
    child(n.test, depth);
    statements("body", n.body, depth);
    optional_statements("orelse", n.orelse, depth);
  }
  void fields(const ForNode& n, int depth) {
    child(n.target, depth);
    child(n.iterable, depth);
    statements("body", n.body, depth);
    optional_statements("orelse", n.orelse, depth);
  }
  // The docstring field is not written separately, since its statement already appears in the
  // body.
  void fields(const FunctionNode& n, int depth) {
    symbol(n.name);
    parameters(n.params, depth);
    labelled("returns", n.returns, depth);
    statements("body", n.body, depth);
  }
  // A bare return prints as "(return)", because a missing value is normal here and "null" would
  // suggest a lost child.
  void fields(const ReturnNode& n, int depth) {
    if (n.value != nullptr) child(n.value, depth);
  }
  void fields(const PassNode&, int) {}
  void fields(const BreakNode&, int) {}
  void fields(const ContinueNode&, int) {}
  void fields(const GlobalNode& n, int) {
    for (Symbol s : n.names) symbol(s);
  }
  void fields(const ImportNode& n, int) { import_names(n.names); }
  void fields(const FromImportNode& n, int) {
    symbol(n.module);
    if (n.star) word("*");
    import_names(n.names);
  }
  void fields(const AssertNode& n, int depth) {
    child(n.test, depth);
    if (n.message != nullptr) child(n.message, depth);
  }
  void fields(const DelNode& n, int depth) { children(n.targets, depth); }
  // Each handler opens its own line at depth + 1 and passes that depth on, so its body label lands
  // at depth + 2 and its statements at depth + 3.
  void fields(const TryNode& n, int depth) {
    statements("body", n.body, depth);
    for (const ExceptHandler& h : n.handlers) {
      line(depth + 1);
      out_ += "(except";
      if (h.type != nullptr) child(h.type, depth + 1);
      if (h.name != SymbolTable::kEmpty) {
        out_ += " (as";
        symbol(h.name);
        out_ += ')';
      }
      statements("body", h.body, depth + 1);
      out_ += ')';
    }
    optional_statements("orelse", n.orelse, depth);
    optional_statements("finally", n.finalbody, depth);
  }
  void fields(const RaiseNode& n, int depth) {
    if (n.exception != nullptr) child(n.exception, depth);
    labelled("from", n.cause, depth);
  }
  // The annotation goes through child, so a missing one shows as "null", while an absent default
  // is simply left out.
  void fields(const ComponentNode& n, int depth) {
    symbol(n.name);
    for (const ComponentField& f : n.fields) {
      line(depth + 1);
      out_ += "(field";
      symbol(f.name);
      child(f.annotation, depth + 1);
      labelled("default", f.default_value, depth + 1);
      out_ += ')';
    }
  }
  // Statements follow directly, without a body label, and so sit only one level deep. The module's
  // docstring field is not printed.
  void fields(const ModuleNode& n, int depth) {
    for (const Node* s : n.body) {
      line(depth + 1);
      node(s, depth + 1);
    }
  }

  // Held by reference, so the table must outlive the writer; it must also be the one the tree was
  // parsed with, since symbols mean nothing in another.
  const SymbolTable& symbols_;
  TreeLayout layout_;
  std::string out_;
};

}  // namespace

// A null node gives the text "null". The text starts at depth 0 and gets no newline at its end.
std::string syntax_tree_text(const Node* node, const SymbolTable& symbols, TreeLayout layout) {
  TreeWriter writer(symbols, layout);
  writer.node(node, 0);
  return writer.take();
}

}  // namespace tavlo_script
