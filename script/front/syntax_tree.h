#pragma once
// The syntax tree of one Tavlo Script module.
//
// The parser writes every node and every array hanging off a node into the
// Arena given to `parse`; nothing is freed one by one and nothing has virtual
// operations. After parsing the tree is read-only: the checker, the compiler,
// interface extraction and the code editor read it through `const Node*`.
//
// Reading a tree:
// - Every record starts with the header `Node` {kind, span}. Switch on `kind`
//   and downcast with `node_as<T>` (checked, null on mismatch) or static_cast.
// - A child pointer may be null: in the optional places marked below, and
//   anywhere in a tree parsed from text with errors, because a failed
//   sub-parse yields null and the parser goes on.
// - `Symbol` fields refer to the SymbolTable given to `parse`; a missing
//   symbol is SymbolTable::kEmpty.
// - Depth is bounded: the parser refuses (diagnostic 42) text nested deeper
//   than kMaxNesting levels of brackets, operators and blocks together, and
//   no tree it builds is deeper than a few times kMaxNesting nodes, so a
//   recursive walker needs no depth guard of its own.
//
// Span rule: a node's offset, line and column are those of its first token;
// its length runs to the end of the last token consumed for it (for a
// statement with an indented block, the dedent that closed the block).
// Attribute, subscript and call nodes start at the first token of their
// primary; a binary node at the first token of its whole chain; a
// conditional at its body's first token. A literal, name, string or f-string
// node has exactly its token's span (joined strings run first to last).

#include <cstdint>
#include <functional>

#include "script/front/source_span.h"
#include "script/front/symbol_table.h"
#include "script/values/value.h"

namespace tavlo_script {

// Deepest nesting of expressions and blocks together that the parser builds.
inline constexpr std::uint32_t kMaxNesting = 200;

// Every node kind once: X(kind, number, record type, display name). The number of
// each kind is fixed: tools and tests name kinds by number. The NodeKind
// enum, the display names and every switch over kinds that must handle them all
// (visit_node below, and through it the child walk and the tree writer) are built
// from this list.
// clang-format off
#define TAVLO_NODE_KINDS(X) \
  X(literal,              0,  LiteralNode,     "literal")              \
  X(string,               1,  StringNode,      "string")               \
  X(fstring,              2,  FStringNode,     "f-string")             \
  X(name,                 3,  NameNode,        "name")                 \
  X(attribute,            4,  AttributeNode,   "attribute")            \
  X(subscript,            5,  SubscriptNode,   "subscript")            \
  X(slice,                6,  SliceNode,       "slice")                \
  X(call,                 7,  CallNode,        "call")                 \
  X(tuple,                8,  TupleNode,       "tuple")                \
  X(list,                 9,  ListNode,        "list")                 \
  X(dict,                 10, DictNode,        "dict")                 \
  X(set,                  11, SetNode,         "set")                  \
  X(unary,                12, UnaryNode,       "unary")                \
  X(binary,               13, BinaryNode,      "binary")               \
  X(compare,              14, CompareNode,     "compare")              \
  X(boolop,               15, BoolOpNode,      "boolop")               \
  X(conditional,          16, ConditionalNode, "conditional")          \
  X(lambda,               17, LambdaNode,      "lambda")               \
  X(starred,              18, StarredNode,     "starred")              \
  X(comprehension_clause, 19, ClauseNode,      "comprehension clause") \
  X(list_comprehension,   20, ListCompNode,    "list comprehension")   \
  X(set_comprehension,    21, SetCompNode,     "set comprehension")    \
  X(dict_comprehension,   22, DictCompNode,    "dict comprehension")   \
  X(generator,            23, GeneratorNode,   "generator expression") \
  X(expression_statement, 24, ExprStmtNode,    "expression statement") \
  X(assignment,           25, AssignNode,      "assignment")           \
  X(augmented_assignment, 26, AugAssignNode,   "augmented assignment") \
  X(if_statement,         27, IfNode,          "if")                   \
  X(while_statement,      28, WhileNode,       "while")                \
  X(for_statement,        29, ForNode,         "for")                  \
  X(function,             30, FunctionNode,    "function")             \
  X(return_statement,     31, ReturnNode,      "return")               \
  X(pass_statement,       32, PassNode,        "pass")                 \
  X(break_statement,      33, BreakNode,       "break")                \
  X(continue_statement,   34, ContinueNode,    "continue")             \
  X(global_statement,     35, GlobalNode,      "global")               \
  X(import_statement,     36, ImportNode,      "import")               \
  X(from_import,          37, FromImportNode,  "from-import")          \
  X(assert_statement,     38, AssertNode,      "assert")               \
  X(del_statement,        39, DelNode,         "del")                  \
  X(try_statement,        40, TryNode,         "try")                  \
  X(raise_statement,      41, RaiseNode,       "raise")                \
  X(component,            42, ComponentNode,   "component")            \
  X(module,               43, ModuleNode,      "module")
// clang-format on

#define TAVLO_NODE_KIND_ENUMERATOR(kind, number, Type, text) kind = number,
enum class NodeKind : std::uint8_t { TAVLO_NODE_KINDS(TAVLO_NODE_KIND_ENUMERATOR) };
#undef TAVLO_NODE_KIND_ENUMERATOR

#define TAVLO_NODE_KIND_ONE(...) +1
inline constexpr std::uint8_t kNodeKindCount = 0 TAVLO_NODE_KINDS(TAVLO_NODE_KIND_ONE);
#undef TAVLO_NODE_KIND_ONE

enum class UnaryOp : std::uint8_t { minus = 0, plus = 1, logical_not = 2, invert = 3 };

// Augmented assignments use the same values: "+=" is add, through ">>=" at shift_right.
enum class BinaryOp : std::uint8_t {
  add = 0,
  subtract = 1,
  multiply = 2,
  divide = 3,
  floor_divide = 4,
  modulo = 5,
  power = 6,
  matmul = 7,
  bit_and = 8,
  bit_or = 9,
  bit_xor = 10,
  shift_left = 11,
  shift_right = 12,
};

enum class CompareOp : std::uint8_t {
  equal = 0,
  not_equal = 1,
  less = 2,
  less_equal = 3,
  greater = 4,
  greater_equal = 5,
  is = 6,
  is_not = 7,
  in = 8,
  not_in = 9,
};

enum class BoolOp : std::uint8_t { and_ = 0, or_ = 1 };

// Display names: "literal" … "module", "-" "+" "not" "~", "+" … ">>", "==" … "not in",
// "and" "or". A value past the last one gives "?".
const char* node_kind_name(NodeKind kind);
const char* unary_op_name(UnaryOp op);
const char* binary_op_name(BinaryOp op);
const char* compare_op_name(CompareOp op);
const char* bool_op_name(BoolOp op);

// An arena array with its count. Empty arrays have null items and count 0.
template <typename T>
struct ArenaArray {
  T* items = nullptr;
  std::uint32_t count = 0;

  T* begin() const { return items; }
  T* end() const { return items + count; }
  T& operator[](std::uint32_t i) const { return items[i]; }
  bool empty() const { return count == 0; }
};

struct Node;
using NodeList = ArenaArray<Node*>;
using SymbolList = ArenaArray<Symbol>;

struct Node {
  NodeKind kind = NodeKind::literal;
  SourceSpan span;
};

// A parameter of a def or lambda. Lambdas never have annotations.
struct Parameter {
  Symbol name = SymbolTable::kEmpty;
  Node* default_value = nullptr;  // or null
  SourceSpan span;                // the name token
  Node* annotation = nullptr;     // or null
};

// name = x or ** value at a call. span: from the name (or "**") to the end of the value.
struct KeywordArgument {
  Symbol name = SymbolTable::kEmpty;  // kEmpty for "**" value
  Node* value = nullptr;
  SourceSpan span;
};

// One item of an import (a dotted module name) or a from-import (an imported name).
struct ImportName {
  Symbol name = SymbolTable::kEmpty;   // the dotted name as one symbol; kEmpty when missing
  Symbol alias = SymbolTable::kEmpty;  // kEmpty without "as"
  SourceSpan span;
};

struct ExceptHandler {
  Node* type = nullptr;               // null for a bare "except"
  Symbol name = SymbolTable::kEmpty;  // kEmpty without "as"
  NodeList body;
  SourceSpan span;  // from "except" to the end of its block
};

struct ComponentField {
  Symbol name = SymbolTable::kEmpty;
  Node* annotation = nullptr;
  Node* default_value = nullptr;  // or null
  SourceSpan span;                // from the name to the end of the annotation or default
};

// --- Expressions -----------------------------------------------------------

// int or float from the token, True/False as a bool, None as nil.
struct LiteralNode : Node {
  static constexpr NodeKind kKind = NodeKind::literal;
  Value value;
};

// Adjacent string literals are joined into one node.
struct StringNode : Node {
  static constexpr NodeKind kKind = NodeKind::string;
  Symbol text = SymbolTable::kEmpty;  // the decoded text
};

// The compiler splits the text into literal pieces and fields; escapes in the
// literal pieces are decoded unless the f-string was raw (rf"…" or fr"…").
struct FStringNode : Node {
  static constexpr NodeKind kKind = NodeKind::fstring;
  Symbol text = SymbolTable::kEmpty;  // the raw text between the quotes
  bool raw = false;
};

struct NameNode : Node {
  static constexpr NodeKind kKind = NodeKind::name;
  Symbol name = SymbolTable::kEmpty;
};

struct AttributeNode : Node {
  static constexpr NodeKind kKind = NodeKind::attribute;
  Node* object = nullptr;
  Symbol attribute = SymbolTable::kEmpty;
};

struct SubscriptNode : Node {
  static constexpr NodeKind kKind = NodeKind::subscript;
  Node* object = nullptr;
  Node* index = nullptr;  // an expression, a slice, or a tuple for a comma-separated index
};

struct SliceNode : Node {
  static constexpr NodeKind kKind = NodeKind::slice;
  Node* lower = nullptr;  // each null when omitted
  Node* upper = nullptr;
  Node* step = nullptr;
};

struct CallNode : Node {
  static constexpr NodeKind kKind = NodeKind::call;
  Node* callee = nullptr;
  NodeList args;  // positional, starred ones as starred nodes
  ArenaArray<KeywordArgument> keywords;
};

struct TupleNode : Node {
  static constexpr NodeKind kKind = NodeKind::tuple;
  NodeList items;
};

struct ListNode : Node {
  static constexpr NodeKind kKind = NodeKind::list;
  NodeList items;
};

struct DictNode : Node {
  static constexpr NodeKind kKind = NodeKind::dict;
  NodeList keys;    // a null key marks an entry written as ** mapping
  NodeList values;  // same count as keys
};

struct SetNode : Node {
  static constexpr NodeKind kKind = NodeKind::set;
  NodeList items;
};

struct UnaryNode : Node {
  static constexpr NodeKind kKind = NodeKind::unary;
  UnaryOp op = UnaryOp::minus;
  Node* operand = nullptr;
};

struct BinaryNode : Node {
  static constexpr NodeKind kKind = NodeKind::binary;
  BinaryOp op = BinaryOp::add;
  Node* left = nullptr;
  Node* right = nullptr;
};

// a < b <= c is one node: left a, ops {<, <=}, comparators {b, c}.
struct CompareNode : Node {
  static constexpr NodeKind kKind = NodeKind::compare;
  Node* left = nullptr;
  CompareOp* ops = nullptr;  // one per comparator
  NodeList comparators;
};

struct BoolOpNode : Node {
  static constexpr NodeKind kKind = NodeKind::boolop;
  BoolOp op = BoolOp::and_;
  NodeList operands;  // two or more
};

// body if test else orelse
struct ConditionalNode : Node {
  static constexpr NodeKind kKind = NodeKind::conditional;
  Node* test = nullptr;
  Node* body = nullptr;
  Node* orelse = nullptr;
};

struct LambdaNode : Node {
  static constexpr NodeKind kKind = NodeKind::lambda;
  ArenaArray<Parameter> params;
  Node* body = nullptr;
};

struct StarredNode : Node {
  static constexpr NodeKind kKind = NodeKind::starred;
  Node* value = nullptr;
};

// One "for target in iterable if condition…" of a comprehension.
struct ClauseNode : Node {
  static constexpr NodeKind kKind = NodeKind::comprehension_clause;
  Node* target = nullptr;
  Node* iterable = nullptr;
  NodeList conditions;
};

struct ListCompNode : Node {
  static constexpr NodeKind kKind = NodeKind::list_comprehension;
  Node* element = nullptr;
  NodeList clauses;  // comprehension clause nodes
};

struct SetCompNode : Node {
  static constexpr NodeKind kKind = NodeKind::set_comprehension;
  Node* element = nullptr;
  NodeList clauses;
};

struct DictCompNode : Node {
  static constexpr NodeKind kKind = NodeKind::dict_comprehension;
  Node* key = nullptr;
  Node* value = nullptr;
  NodeList clauses;
};

struct GeneratorNode : Node {
  static constexpr NodeKind kKind = NodeKind::generator;
  Node* element = nullptr;
  NodeList clauses;
};

// --- Statements ------------------------------------------------------------

struct ExprStmtNode : Node {
  static constexpr NodeKind kKind = NodeKind::expression_statement;
  Node* value = nullptr;
  Node* annotation = nullptr;  // set only for a bare annotation: target ":" expression
};

struct AssignNode : Node {
  static constexpr NodeKind kKind = NodeKind::assignment;
  NodeList targets;  // several for a = b = value, in source order
  Node* value = nullptr;
  Node* annotation = nullptr;  // set only for target ":" annotation "=" value
};

struct AugAssignNode : Node {
  static constexpr NodeKind kKind = NodeKind::augmented_assignment;
  BinaryOp op = BinaryOp::add;
  Node* target = nullptr;
  Node* value = nullptr;
};

// "elif" becomes a one-element orelse holding an if node.
struct IfNode : Node {
  static constexpr NodeKind kKind = NodeKind::if_statement;
  Node* test = nullptr;
  NodeList body;
  NodeList orelse;
};

struct WhileNode : Node {
  static constexpr NodeKind kKind = NodeKind::while_statement;
  Node* test = nullptr;
  NodeList body;
  NodeList orelse;
};

struct ForNode : Node {
  static constexpr NodeKind kKind = NodeKind::for_statement;
  Node* target = nullptr;
  Node* iterable = nullptr;
  NodeList body;
  NodeList orelse;
};

struct FunctionNode : Node {
  static constexpr NodeKind kKind = NodeKind::function;
  Symbol name = SymbolTable::kEmpty;
  ArenaArray<Parameter> params;
  NodeList body;
  Symbol docstring = SymbolTable::kEmpty;  // kEmpty without one; the docstring statement stays in the body
  Node* returns = nullptr;                 // the annotation after "->", or null
};

struct ReturnNode : Node {
  static constexpr NodeKind kKind = NodeKind::return_statement;
  Node* value = nullptr;  // null for a bare return
};

struct PassNode : Node {
  static constexpr NodeKind kKind = NodeKind::pass_statement;
};

struct BreakNode : Node {
  static constexpr NodeKind kKind = NodeKind::break_statement;
};

struct ContinueNode : Node {
  static constexpr NodeKind kKind = NodeKind::continue_statement;
};

struct GlobalNode : Node {
  static constexpr NodeKind kKind = NodeKind::global_statement;
  SymbolList names;
};

struct ImportNode : Node {
  static constexpr NodeKind kKind = NodeKind::import_statement;
  ArenaArray<ImportName> names;  // name = dotted module name
};

struct FromImportNode : Node {
  static constexpr NodeKind kKind = NodeKind::from_import;
  Symbol module = SymbolTable::kEmpty;  // the dotted module name
  ArenaArray<ImportName> names;         // name = imported name
  bool star = false;                    // "from m import *", with no names
};

struct AssertNode : Node {
  static constexpr NodeKind kKind = NodeKind::assert_statement;
  Node* test = nullptr;
  Node* message = nullptr;  // or null
};

struct DelNode : Node {
  static constexpr NodeKind kKind = NodeKind::del_statement;
  NodeList targets;
};

// Parsed so that the checker and compiler can refuse it with their own words.
struct TryNode : Node {
  static constexpr NodeKind kKind = NodeKind::try_statement;
  NodeList body;
  ArenaArray<ExceptHandler> handlers;
  NodeList orelse;
  NodeList finalbody;
};

struct RaiseNode : Node {
  static constexpr NodeKind kKind = NodeKind::raise_statement;
  Node* exception = nullptr;  // or null
  Node* cause = nullptr;      // after "from", or null
};

struct ComponentNode : Node {
  static constexpr NodeKind kKind = NodeKind::component;
  Symbol name = SymbolTable::kEmpty;
  ArenaArray<ComponentField> fields;  // in declaration order
};

struct ModuleNode : Node {
  static constexpr NodeKind kKind = NodeKind::module;
  NodeList body;
  Symbol docstring = SymbolTable::kEmpty;
};

// The node as T when it is one (by kind), else null. Null in, null out.
template <typename T>
const T* node_as(const Node* node) {
  return node != nullptr && node->kind == T::kKind ? static_cast<const T*>(node) : nullptr;
}

// The number a literal, or a sign (+ or -) applied to one, stands for: true with
// the int or float in out, false for anything else. Minus wraps an int and flips a
// float's sign bit, so -0.0 and the most negative int come out as written.
bool fold_number(const Node* node, Value* out);

// Calls fn with the node as its own record type (const LiteralNode& for a literal,
// and so on), chosen by kind; does nothing for a kind outside the list.
template <typename Fn>
void visit_node(const Node& node, Fn&& fn) {
  switch (node.kind) {
#define TAVLO_NODE_CASE(kind, number, Type, text) \
  case NodeKind::kind: fn(static_cast<const Type&>(node)); return;
    TAVLO_NODE_KINDS(TAVLO_NODE_CASE)
#undef TAVLO_NODE_CASE
  }
}

// Calls fn once for each non-null direct child of node, in this fixed order,
// and does nothing for a null node. It does not descend: call it again from fn
// to walk a subtree.
//   attribute, unary, starred, expression statement (value, not the
//   annotation), return: the one child
//   tuple, list, set, boolop, del: the items in order
//   subscript: object, index       binary: left, right
//   augmented assignment: target, value     assert: test, message
//   slice: lower, upper, step      conditional: test, body, orelse
//   compare: left, then the comparators
//   call: callee, the positional args, then each keyword argument's value
//   dict: the keys (null keys skipped), then the values
//   list/set comprehension, generator expression: element, then the clauses
//   dict comprehension: key, value, then the clauses
//   comprehension clause: target, iterable, then the conditions
//   assignment: the targets, then the value (not the annotation)
//   if, while: test, the body, then the orelse
//   for: target, iterable, the body, then the orelse
//   function: the body only (not defaults or annotations)
//   lambda: the body only (not defaults)
//   try: the body; per handler its type then its body; the orelse; the finalbody
//   literal, string, f-string, name, pass, break, continue, global, import,
//   from-import: none
//   raise, component, module: none (a module's walker iterates its body itself)
void for_each_child(const Node* node, const std::function<void(const Node*)>& fn);

}  // namespace tavlo_script
