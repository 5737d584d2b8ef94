#include "script/front/syntax_tree.h"

namespace tavlo_script {

namespace {

constexpr const char* kNodeKindNames[kNodeKindCount] = {
    "literal", "string", "f-string", "name", "attribute", "subscript", "slice", "call", "tuple", "list",
    "dict", "set", "unary", "binary", "compare", "boolop", "conditional", "lambda", "starred",
    "comprehension clause", "list comprehension", "set comprehension", "dict comprehension",
    "generator expression", "expression statement", "assignment", "augmented assignment", "if", "while",
    "for", "function", "return", "pass", "break", "continue", "global", "import", "from-import", "assert",
    "del", "try", "raise", "component", "module"};

constexpr const char* kUnaryOpNames[] = {"-", "+", "not", "~"};
constexpr const char* kBinaryOpNames[] = {"+", "-", "*", "/", "//", "%", "**", "@", "&", "|", "^", "<<", ">>"};
constexpr const char* kCompareOpNames[] = {"==", "!=", "<", "<=", ">", ">=", "is", "is not", "in", "not in"};
constexpr const char* kBoolOpNames[] = {"and", "or"};

template <std::size_t N, typename E>
const char* name_in(const char* const (&names)[N], E value) {
  auto index = static_cast<std::size_t>(value);
  return index < N ? names[index] : "?";
}

void visit(const Node* node, const std::function<void(const Node*)>& fn) {
  if (node != nullptr) fn(node);
}

void visit(const NodeList& list, const std::function<void(const Node*)>& fn) {
  for (const Node* node : list) visit(node, fn);
}

}  // namespace

const char* node_kind_name(NodeKind kind) { return name_in(kNodeKindNames, kind); }
const char* unary_op_name(UnaryOp op) { return name_in(kUnaryOpNames, op); }
const char* binary_op_name(BinaryOp op) { return name_in(kBinaryOpNames, op); }
const char* compare_op_name(CompareOp op) { return name_in(kCompareOpNames, op); }
const char* bool_op_name(BoolOp op) { return name_in(kBoolOpNames, op); }

void for_each_child(const Node* node, const std::function<void(const Node*)>& fn) {
  if (node == nullptr) return;
  switch (node->kind) {
    case NodeKind::attribute: visit(static_cast<const AttributeNode*>(node)->object, fn); break;
    case NodeKind::unary: visit(static_cast<const UnaryNode*>(node)->operand, fn); break;
    case NodeKind::starred: visit(static_cast<const StarredNode*>(node)->value, fn); break;
    case NodeKind::expression_statement: visit(static_cast<const ExprStmtNode*>(node)->value, fn); break;
    case NodeKind::return_statement: visit(static_cast<const ReturnNode*>(node)->value, fn); break;
    case NodeKind::tuple: visit(static_cast<const TupleNode*>(node)->items, fn); break;
    case NodeKind::list: visit(static_cast<const ListNode*>(node)->items, fn); break;
    case NodeKind::set: visit(static_cast<const SetNode*>(node)->items, fn); break;
    case NodeKind::boolop: visit(static_cast<const BoolOpNode*>(node)->operands, fn); break;
    case NodeKind::del_statement: visit(static_cast<const DelNode*>(node)->targets, fn); break;
    case NodeKind::subscript: {
      auto* n = static_cast<const SubscriptNode*>(node);
      visit(n->object, fn);
      visit(n->index, fn);
      break;
    }
    case NodeKind::binary: {
      auto* n = static_cast<const BinaryNode*>(node);
      visit(n->left, fn);
      visit(n->right, fn);
      break;
    }
    case NodeKind::augmented_assignment: {
      auto* n = static_cast<const AugAssignNode*>(node);
      visit(n->target, fn);
      visit(n->value, fn);
      break;
    }
    case NodeKind::assert_statement: {
      auto* n = static_cast<const AssertNode*>(node);
      visit(n->test, fn);
      visit(n->message, fn);
      break;
    }
    case NodeKind::slice: {
      auto* n = static_cast<const SliceNode*>(node);
      visit(n->lower, fn);
      visit(n->upper, fn);
      visit(n->step, fn);
      break;
    }
    case NodeKind::conditional: {
      auto* n = static_cast<const ConditionalNode*>(node);
      visit(n->test, fn);
      visit(n->body, fn);
      visit(n->orelse, fn);
      break;
    }
    case NodeKind::compare: {
      auto* n = static_cast<const CompareNode*>(node);
      visit(n->left, fn);
      visit(n->comparators, fn);
      break;
    }
    case NodeKind::call: {
      auto* n = static_cast<const CallNode*>(node);
      visit(n->callee, fn);
      visit(n->args, fn);
      for (const KeywordArgument& keyword : n->keywords) visit(keyword.value, fn);
      break;
    }
    case NodeKind::dict: {
      auto* n = static_cast<const DictNode*>(node);
      visit(n->keys, fn);
      visit(n->values, fn);
      break;
    }
    case NodeKind::list_comprehension: {
      auto* n = static_cast<const ListCompNode*>(node);
      visit(n->element, fn);
      visit(n->clauses, fn);
      break;
    }
    case NodeKind::set_comprehension: {
      auto* n = static_cast<const SetCompNode*>(node);
      visit(n->element, fn);
      visit(n->clauses, fn);
      break;
    }
    case NodeKind::generator: {
      auto* n = static_cast<const GeneratorNode*>(node);
      visit(n->element, fn);
      visit(n->clauses, fn);
      break;
    }
    case NodeKind::dict_comprehension: {
      auto* n = static_cast<const DictCompNode*>(node);
      visit(n->key, fn);
      visit(n->value, fn);
      visit(n->clauses, fn);
      break;
    }
    case NodeKind::comprehension_clause: {
      auto* n = static_cast<const ClauseNode*>(node);
      visit(n->target, fn);
      visit(n->iterable, fn);
      visit(n->conditions, fn);
      break;
    }
    case NodeKind::assignment: {
      auto* n = static_cast<const AssignNode*>(node);
      visit(n->targets, fn);
      visit(n->value, fn);
      break;
    }
    case NodeKind::if_statement: {
      auto* n = static_cast<const IfNode*>(node);
      visit(n->test, fn);
      visit(n->body, fn);
      visit(n->orelse, fn);
      break;
    }
    case NodeKind::while_statement: {
      auto* n = static_cast<const WhileNode*>(node);
      visit(n->test, fn);
      visit(n->body, fn);
      visit(n->orelse, fn);
      break;
    }
    case NodeKind::for_statement: {
      auto* n = static_cast<const ForNode*>(node);
      visit(n->target, fn);
      visit(n->iterable, fn);
      visit(n->body, fn);
      visit(n->orelse, fn);
      break;
    }
    case NodeKind::function: visit(static_cast<const FunctionNode*>(node)->body, fn); break;
    case NodeKind::lambda: visit(static_cast<const LambdaNode*>(node)->body, fn); break;
    case NodeKind::try_statement: {
      auto* n = static_cast<const TryNode*>(node);
      visit(n->body, fn);
      for (const ExceptHandler& handler : n->handlers) {
        visit(handler.type, fn);
        visit(handler.body, fn);
      }
      visit(n->orelse, fn);
      visit(n->finalbody, fn);
      break;
    }
    default: break;  // leaves, and the kinds whose children are walked by their readers
  }
}

}  // namespace tavlo_script
