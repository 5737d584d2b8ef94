/*
 * Turns enum values into display text, folds signed number literals into a value, and lists the
 * direct children of a node. The name functions share one bounds-checked table lookup, so the
 * string tables must stay in step with the enums in the header. The child walk goes from
 * for_each_child through visit_node, which picks the record type, to the matching children_of
 * overload, which hands each child to visit. Nulls are dropped in visit, so the overloads pass
 * optional fields on unchecked. Nothing here keeps state or changes the tree.
 */
#include "script/front/syntax_tree.h"

#include <bit>

namespace tavlo_script {

namespace {

// The strings land in list order while the lookup goes by number, so the list must run 0, 1, 2 and
// on, without gaps or swaps.
#define TAVLO_NODE_KIND_TEXT(kind, number, Type, text) text,
constexpr const char* kNodeKindNames[kNodeKindCount] = {TAVLO_NODE_KINDS(TAVLO_NODE_KIND_TEXT)};
#undef TAVLO_NODE_KIND_TEXT

// Each record type names its own kind, and each kind sits at its number.
#define TAVLO_NODE_KIND_CHECK(kind, number, Type, text) \
  static_assert(Type::kKind == NodeKind::kind && static_cast<std::uint8_t>(NodeKind::kind) == number);
// node_as and visit_node downcast with static_cast on the strength of the kind alone; a record
// type paired with another kind would be read with the wrong layout.
TAVLO_NODE_KINDS(TAVLO_NODE_KIND_CHECK)
#undef TAVLO_NODE_KIND_CHECK

constexpr const char* kUnaryOpNames[] = {"-", "+", "not", "~"};
// Position is the enumerator's value: floor_divide is 4 and finds "//". An operator added to the
// enum without a string at its place here would print as "?" or under a neighbour's name.
constexpr const char* kBinaryOpNames[] = {"+", "-", "*", "/", "//", "%", "**", "@", "&", "|", "^", "<<", ">>"};
constexpr const char* kCompareOpNames[] = {"==", "!=", "<", "<=", ">", ">=", "is", "is not", "in", "not in"};
constexpr const char* kBoolOpNames[] = {"and", "or"};

// N is deduced from the table, so the bound follows its length. With the four unary names, invert
// (3) gives "~" and a value of 4 gives "?".
template <std::size_t N, typename E>
const char* name_in(const char* const (&names)[N], E value) {
  auto index = static_cast<std::size_t>(value);
  return index < N ? names[index] : "?";
}

using ChildFn = std::function<void(const Node*)>;

void visit(const Node* node, const ChildFn& fn) {
  if (node != nullptr) fn(node);
}

// An empty list has null items and count 0, so begin equals end and nothing is dereferenced. Null
// elements, such as the key of a ** entry, are dropped by the single-node overload.
void visit(const NodeList& list, const ChildFn& fn) {
  for (const Node* node : list) visit(node, fn);
}

// The direct children of each record type, in the order for_each_child promises.
// Every type in the node list has its own overload, so a new kind must say what
// its children are.
void children_of(const LiteralNode&, const ChildFn&) {}
void children_of(const StringNode&, const ChildFn&) {}
void children_of(const FStringNode&, const ChildFn&) {}
void children_of(const NameNode&, const ChildFn&) {}
void children_of(const AttributeNode& n, const ChildFn& fn) { visit(n.object, fn); }
void children_of(const SubscriptNode& n, const ChildFn& fn) {
  visit(n.object, fn);
  visit(n.index, fn);
}
void children_of(const SliceNode& n, const ChildFn& fn) {
  visit(n.lower, fn);
  visit(n.upper, fn);
  visit(n.step, fn);
}
// Keyword arguments are plain records rather than nodes, so only their values can be handed to fn;
// the names are not reported.
void children_of(const CallNode& n, const ChildFn& fn) {
  visit(n.callee, fn);
  visit(n.args, fn);
  for (const KeywordArgument& keyword : n.keywords) visit(keyword.value, fn);
}
void children_of(const TupleNode& n, const ChildFn& fn) { visit(n.items, fn); }
void children_of(const ListNode& n, const ChildFn& fn) { visit(n.items, fn); }
// The two lists are walked one after the other: {a: 1, b: 2} gives a, b, 1, 2. With a ** entry fn
// sees fewer keys than values, so a caller that needs pairs must index both lists itself.
void children_of(const DictNode& n, const ChildFn& fn) {
  visit(n.keys, fn);
  visit(n.values, fn);
}
void children_of(const SetNode& n, const ChildFn& fn) { visit(n.items, fn); }
void children_of(const UnaryNode& n, const ChildFn& fn) { visit(n.operand, fn); }
void children_of(const BinaryNode& n, const ChildFn& fn) {
  visit(n.left, fn);
  visit(n.right, fn);
}
void children_of(const CompareNode& n, const ChildFn& fn) {
  visit(n.left, fn);
  visit(n.comparators, fn);
}
void children_of(const BoolOpNode& n, const ChildFn& fn) { visit(n.operands, fn); }
void children_of(const ConditionalNode& n, const ChildFn& fn) {
  visit(n.test, fn);
  visit(n.body, fn);
  visit(n.orelse, fn);
}
void children_of(const LambdaNode& n, const ChildFn& fn) { visit(n.body, fn); }
void children_of(const StarredNode& n, const ChildFn& fn) { visit(n.value, fn); }
void children_of(const ClauseNode& n, const ChildFn& fn) {
  visit(n.target, fn);
  visit(n.iterable, fn);
  visit(n.conditions, fn);
}
void children_of(const ListCompNode& n, const ChildFn& fn) {
  visit(n.element, fn);
  visit(n.clauses, fn);
}
void children_of(const SetCompNode& n, const ChildFn& fn) {
  visit(n.element, fn);
  visit(n.clauses, fn);
}
void children_of(const DictCompNode& n, const ChildFn& fn) {
  visit(n.key, fn);
  visit(n.value, fn);
  visit(n.clauses, fn);
}
void children_of(const GeneratorNode& n, const ChildFn& fn) {
  visit(n.element, fn);
  visit(n.clauses, fn);
}
void children_of(const ExprStmtNode& n, const ChildFn& fn) { visit(n.value, fn); }
void children_of(const AssignNode& n, const ChildFn& fn) {
  visit(n.targets, fn);
  visit(n.value, fn);
}
void children_of(const AugAssignNode& n, const ChildFn& fn) {
  visit(n.target, fn);
  visit(n.value, fn);
}
// An elif arrives as an ordinary if node in orelse, so a walker that recurses handles the chain
// without a special case.
void children_of(const IfNode& n, const ChildFn& fn) {
  visit(n.test, fn);
  visit(n.body, fn);
  visit(n.orelse, fn);
}
void children_of(const WhileNode& n, const ChildFn& fn) {
  visit(n.test, fn);
  visit(n.body, fn);
  visit(n.orelse, fn);
}
void children_of(const ForNode& n, const ChildFn& fn) {
  visit(n.target, fn);
  visit(n.iterable, fn);
  visit(n.body, fn);
  visit(n.orelse, fn);
}
void children_of(const FunctionNode& n, const ChildFn& fn) { visit(n.body, fn); }
void children_of(const ReturnNode& n, const ChildFn& fn) { visit(n.value, fn); }
void children_of(const PassNode&, const ChildFn&) {}
void children_of(const BreakNode&, const ChildFn&) {}
void children_of(const ContinueNode&, const ChildFn&) {}
void children_of(const GlobalNode&, const ChildFn&) {}
void children_of(const ImportNode&, const ChildFn&) {}
void children_of(const FromImportNode&, const ChildFn&) {}
void children_of(const AssertNode& n, const ChildFn& fn) {
  visit(n.test, fn);
  visit(n.message, fn);
}
void children_of(const DelNode& n, const ChildFn& fn) { visit(n.targets, fn); }
// Handlers are not nodes either, so their parts are reported in place, which keeps the walk in
// source order. A bare except has a null type and contributes only its body.
void children_of(const TryNode& n, const ChildFn& fn) {
  visit(n.body, fn);
  for (const ExceptHandler& handler : n.handlers) {
    visit(handler.type, fn);
    visit(handler.body, fn);
  }
  visit(n.orelse, fn);
  visit(n.finalbody, fn);
}
// Their readers walk these themselves.
void children_of(const RaiseNode&, const ChildFn&) {}
void children_of(const ComponentNode&, const ChildFn&) {}
void children_of(const ModuleNode&, const ChildFn&) {}

}  // namespace

const char* node_kind_name(NodeKind kind) { return name_in(kNodeKindNames, kind); }
const char* unary_op_name(UnaryOp op) { return name_in(kUnaryOpNames, op); }
const char* binary_op_name(BinaryOp op) { return name_in(kBinaryOpNames, op); }
const char* compare_op_name(CompareOp op) { return name_in(kCompareOpNames, op); }
const char* bool_op_name(BoolOp op) { return name_in(kBoolOpNames, op); }

// Works from the inside out: the recursion reaches the literal and stores it in out, then each
// sign is applied on the way back. For -(-5) out goes 5, -5, 5. out is written only when the
// result is true, and a null node gives false.
bool fold_number(const Node* node, Value* out) {
  if (const auto* literal = node_as<LiteralNode>(node)) {
    // True, False and None are literals too, but do not count as numbers, so -True is not folded.
    if (literal->value.tag != Tag::integer && literal->value.tag != Tag::number) return false;
    *out = literal->value;
    return true;
  }
  const auto* unary = node_as<UnaryNode>(node);
  if (unary == nullptr || (unary->op != UnaryOp::minus && unary->op != UnaryOp::plus)) return false;
  if (!fold_number(unary->operand, out)) return false;
  if (unary->op == UnaryOp::minus) {
    if (out->tag == Tag::integer) {
      // Negating the most negative int64 as a signed value would overflow, which is undefined.
      // Unsigned subtraction wraps instead: 5 becomes 2^64 - 5, which converts back to -5, and the
      // most negative value maps to itself.
      out->i = static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(out->i));
    } else {
      // Subtracting from zero would turn 0.0 into +0.0; flipping bit 63, the sign of an IEEE
      // double, gives -0.0.
      out->f = std::bit_cast<double>(std::bit_cast<std::uint64_t>(out->f) ^ (std::uint64_t{1} << 63));
    }
  }
  return true;
}

void for_each_child(const Node* node, const std::function<void(const Node*)>& fn) {
  if (node == nullptr) return;
  // The generic lambda is instantiated once per record type, so the overload is chosen at compile
  // time. Capturing fn by reference is fine because the visit finishes before this function
  // returns.
  visit_node(*node, [&fn](const auto& record) { children_of(record, fn); });
}

}  // namespace tavlo_script
