#include "script/front/syntax_tree_text.h"

#include "script/vm/value_text.h"

namespace tavlo_script {

namespace {

class TreeWriter {
 public:
  TreeWriter(const SymbolTable& symbols, TreeLayout layout) : symbols_(symbols), layout_(layout) {}

  std::string take() { return std::move(out_); }

  // `depth` is the indentation of the line the node starts on.
  void node(const Node* n, int depth) {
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
    if (n == nullptr) return;
    out_ += " (";
    out_ += label;
    child(n, depth);
    out_ += ')';
  }
  // A statement list: the label on a new line, then each statement one level deeper.
  void statements(const char* label, const NodeList& list, int depth) {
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

  void import_names(const ArenaArray<ImportName>& names) {
    for (const ImportName& item : names) {
      if (item.alias == SymbolTable::kEmpty) {
        symbol(item.name);
        continue;
      }
      out_ += " (";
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
      default: word("None"); break;
    }
  }

  void quoted(Symbol text) {
    out_ += ' ';
    detail::append_quoted(out_, symbols_.text(text));
  }

  void fields(const Node* n, int depth) {
    switch (n->kind) {
      case NodeKind::literal: literal(static_cast<const LiteralNode*>(n)->value); break;
      case NodeKind::string: quoted(static_cast<const StringNode*>(n)->text); break;
      case NodeKind::fstring: {
        auto* f = static_cast<const FStringNode*>(n);
        if (f->raw) word("raw");
        quoted(f->text);
        break;
      }
      case NodeKind::name: symbol(static_cast<const NameNode*>(n)->name); break;
      case NodeKind::attribute: {
        auto* a = static_cast<const AttributeNode*>(n);
        symbol(a->attribute);
        child(a->object, depth);
        break;
      }
      case NodeKind::subscript: {
        auto* s = static_cast<const SubscriptNode*>(n);
        child(s->object, depth);
        child(s->index, depth);
        break;
      }
      case NodeKind::slice: {
        auto* s = static_cast<const SliceNode*>(n);
        child(s->lower, depth);
        child(s->upper, depth);
        child(s->step, depth);
        break;
      }
      case NodeKind::call: {
        auto* c = static_cast<const CallNode*>(n);
        child(c->callee, depth);
        children(c->args, depth);
        for (const KeywordArgument& k : c->keywords) {
          out_ += " (keyword";
          if (k.name == SymbolTable::kEmpty) {
            word("**");
          } else {
            symbol(k.name);
          }
          child(k.value, depth);
          out_ += ')';
        }
        break;
      }
      case NodeKind::tuple: children(static_cast<const TupleNode*>(n)->items, depth); break;
      case NodeKind::list: children(static_cast<const ListNode*>(n)->items, depth); break;
      case NodeKind::set: children(static_cast<const SetNode*>(n)->items, depth); break;
      case NodeKind::dict: {
        auto* d = static_cast<const DictNode*>(n);
        for (std::uint32_t i = 0; i < d->keys.count && i < d->values.count; ++i) {
          out_ += " (entry";
          if (d->keys[i] == nullptr) {
            word("**");
          } else {
            child(d->keys[i], depth);
          }
          child(d->values[i], depth);
          out_ += ')';
        }
        break;
      }
      case NodeKind::unary: {
        auto* u = static_cast<const UnaryNode*>(n);
        word(unary_op_name(u->op));
        child(u->operand, depth);
        break;
      }
      case NodeKind::binary: {
        auto* b = static_cast<const BinaryNode*>(n);
        word(binary_op_name(b->op));
        child(b->left, depth);
        child(b->right, depth);
        break;
      }
      case NodeKind::compare: {
        auto* c = static_cast<const CompareNode*>(n);
        child(c->left, depth);
        for (std::uint32_t i = 0; i < c->comparators.count; ++i) {
          word(compare_op_name(c->ops[i]));
          child(c->comparators[i], depth);
        }
        break;
      }
      case NodeKind::boolop: {
        auto* b = static_cast<const BoolOpNode*>(n);
        word(bool_op_name(b->op));
        children(b->operands, depth);
        break;
      }
      case NodeKind::conditional: {
        auto* c = static_cast<const ConditionalNode*>(n);
        child(c->test, depth);
        child(c->body, depth);
        child(c->orelse, depth);
        break;
      }
      case NodeKind::lambda: {
        auto* l = static_cast<const LambdaNode*>(n);
        parameters(l->params, depth);
        child(l->body, depth);
        break;
      }
      case NodeKind::starred: child(static_cast<const StarredNode*>(n)->value, depth); break;
      case NodeKind::comprehension_clause: {
        auto* c = static_cast<const ClauseNode*>(n);
        child(c->target, depth);
        child(c->iterable, depth);
        children(c->conditions, depth);
        break;
      }
      case NodeKind::list_comprehension: {
        auto* c = static_cast<const ListCompNode*>(n);
        child(c->element, depth);
        children(c->clauses, depth);
        break;
      }
      case NodeKind::set_comprehension: {
        auto* c = static_cast<const SetCompNode*>(n);
        child(c->element, depth);
        children(c->clauses, depth);
        break;
      }
      case NodeKind::generator: {
        auto* c = static_cast<const GeneratorNode*>(n);
        child(c->element, depth);
        children(c->clauses, depth);
        break;
      }
      case NodeKind::dict_comprehension: {
        auto* c = static_cast<const DictCompNode*>(n);
        child(c->key, depth);
        child(c->value, depth);
        children(c->clauses, depth);
        break;
      }
      case NodeKind::expression_statement: {
        auto* s = static_cast<const ExprStmtNode*>(n);
        child(s->value, depth);
        labelled("annotation", s->annotation, depth);
        break;
      }
      case NodeKind::assignment: {
        auto* a = static_cast<const AssignNode*>(n);
        out_ += " (targets";
        children(a->targets, depth);
        out_ += ')';
        child(a->value, depth);
        labelled("annotation", a->annotation, depth);
        break;
      }
      case NodeKind::augmented_assignment: {
        auto* a = static_cast<const AugAssignNode*>(n);
        out_ += ' ';
        out_ += binary_op_name(a->op);
        out_ += '=';
        child(a->target, depth);
        child(a->value, depth);
        break;
      }
      case NodeKind::if_statement: {
        auto* s = static_cast<const IfNode*>(n);
        child(s->test, depth);
        statements("body", s->body, depth);
        optional_statements("orelse", s->orelse, depth);
        break;
      }
      case NodeKind::while_statement: {
        auto* s = static_cast<const WhileNode*>(n);
        child(s->test, depth);
        statements("body", s->body, depth);
        optional_statements("orelse", s->orelse, depth);
        break;
      }
      case NodeKind::for_statement: {
        auto* s = static_cast<const ForNode*>(n);
        child(s->target, depth);
        child(s->iterable, depth);
        statements("body", s->body, depth);
        optional_statements("orelse", s->orelse, depth);
        break;
      }
      case NodeKind::function: {
        auto* f = static_cast<const FunctionNode*>(n);
        symbol(f->name);
        parameters(f->params, depth);
        labelled("returns", f->returns, depth);
        statements("body", f->body, depth);
        break;
      }
      case NodeKind::return_statement: {
        const Node* value = static_cast<const ReturnNode*>(n)->value;
        if (value != nullptr) child(value, depth);
        break;
      }
      case NodeKind::global_statement:
        for (Symbol s : static_cast<const GlobalNode*>(n)->names) symbol(s);
        break;
      case NodeKind::import_statement: import_names(static_cast<const ImportNode*>(n)->names); break;
      case NodeKind::from_import: {
        auto* f = static_cast<const FromImportNode*>(n);
        symbol(f->module);
        if (f->star) word("*");
        import_names(f->names);
        break;
      }
      case NodeKind::assert_statement: {
        auto* a = static_cast<const AssertNode*>(n);
        child(a->test, depth);
        if (a->message != nullptr) child(a->message, depth);
        break;
      }
      case NodeKind::del_statement: children(static_cast<const DelNode*>(n)->targets, depth); break;
      case NodeKind::try_statement: {
        auto* t = static_cast<const TryNode*>(n);
        statements("body", t->body, depth);
        for (const ExceptHandler& h : t->handlers) {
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
        optional_statements("orelse", t->orelse, depth);
        optional_statements("finally", t->finalbody, depth);
        break;
      }
      case NodeKind::raise_statement: {
        auto* r = static_cast<const RaiseNode*>(n);
        if (r->exception != nullptr) child(r->exception, depth);
        labelled("from", r->cause, depth);
        break;
      }
      case NodeKind::component: {
        auto* c = static_cast<const ComponentNode*>(n);
        symbol(c->name);
        for (const ComponentField& f : c->fields) {
          line(depth + 1);
          out_ += "(field";
          symbol(f.name);
          child(f.annotation, depth + 1);
          labelled("default", f.default_value, depth + 1);
          out_ += ')';
        }
        break;
      }
      case NodeKind::module:
        for (const Node* s : static_cast<const ModuleNode*>(n)->body) {
          line(depth + 1);
          node(s, depth + 1);
        }
        break;
      default: break;  // pass, break, continue
    }
  }

  const SymbolTable& symbols_;
  TreeLayout layout_;
  std::string out_;
};

}  // namespace

std::string syntax_tree_text(const Node* node, const SymbolTable& symbols, TreeLayout layout) {
  TreeWriter writer(symbols, layout);
  writer.node(node, 0);
  return writer.take();
}

}  // namespace tavlo_script
