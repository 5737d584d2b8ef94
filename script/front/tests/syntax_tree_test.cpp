/*
 * Checks the display names of node kinds and operators, and which direct children for_each_child
 * visits in which order. For the children, a short source is parsed, one node is picked from it,
 * and the labels of its children are joined into a text that a table row states.
 */
#include <gtest/gtest.h>

#include <string>

#include "script/front/tests/parse_text.h"

namespace tavlo_script {
namespace {

using test::Parsed;

// Numbers are cast to the enums on purpose, which pins their order and their ends: 43 is the last
// node kind, and 44 must give "?". Adding a kind or an operator moves these limits, and the
// numbers here have to move with them.
TEST(SyntaxTreeNames, DisplayNamesAndOutOfRange) {
  EXPECT_STREQ(node_kind_name(NodeKind::literal), "literal");
  EXPECT_STREQ(node_kind_name(NodeKind::comprehension_clause), "comprehension clause");
  EXPECT_STREQ(node_kind_name(NodeKind::generator), "generator expression");
  EXPECT_STREQ(node_kind_name(NodeKind::from_import), "from-import");
  EXPECT_STREQ(node_kind_name(static_cast<NodeKind>(43)), "module");
  EXPECT_STREQ(node_kind_name(static_cast<NodeKind>(44)), "?");
  EXPECT_STREQ(unary_op_name(static_cast<UnaryOp>(2)), "not");
  EXPECT_STREQ(unary_op_name(static_cast<UnaryOp>(4)), "?");
  EXPECT_STREQ(binary_op_name(static_cast<BinaryOp>(7)), "@");
  EXPECT_STREQ(binary_op_name(static_cast<BinaryOp>(12)), ">>");
  EXPECT_STREQ(binary_op_name(static_cast<BinaryOp>(13)), "?");
  EXPECT_STREQ(compare_op_name(static_cast<CompareOp>(7)), "is not");
  EXPECT_STREQ(compare_op_name(static_cast<CompareOp>(9)), "not in");
  EXPECT_STREQ(compare_op_name(static_cast<CompareOp>(10)), "?");
  EXPECT_STREQ(bool_op_name(BoolOp::or_), "or");
}

// A child written as its name when it is a name node, else as its kind.
std::string child_label(const Parsed& parsed, const Node* node) {
  if (const auto* name = node_as<NameNode>(node)) return std::string(parsed.name(name->name));
  // Reads the kind straight from the node, so it relies on for_each_child leaving out absent
  // children.
  return node_kind_name(node->kind);
}

std::string children_of(const Parsed& parsed, const Node* node) {
  std::string out;
  for_each_child(node, [&](const Node* child) {
    if (!out.empty()) out += ", ";
    out += child_label(parsed, child);
  });
  return out;
}

struct ChildCase {
  const char* source;
  const char* children;  // of the first statement, or of its value when `of_value`
  bool of_value;
};

class ForEachChild : public testing::TestWithParam<ChildCase> {};

TEST_P(ForEachChild, VisitsDirectChildrenInOrder) {
  const ChildCase& c = GetParam();
  Parsed parsed(c.source);
  // Faulty source can leave null parts in the tree, so a row must parse cleanly before its
  // children mean anything.
  ASSERT_EQ(parsed.diagnostics(), "");
  const Node* node = parsed.first_statement();
  if (c.of_value) node = parsed.only_expression();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(children_of(parsed, node), c.children);
}

// The order is not always that of the source: a conditional gives its test first, and a dict gives
// its keys before its values. Some parts are not visited at all: annotations, parameter defaults,
// the operands of raise and the fields of a component. A walker that needs those has to fetch them
// from the node itself.
const ChildCase kChildCases[] = {
    {"f(a, *b, k=c, **d)\n", "f, a, starred, c, d", true},
    {"{**a, 'k': v}\n", "string, a, v", true},  // the null key is skipped, its value is not
    {"a < b <= c\n", "a, b, c", true},
    {"a and b and c\n", "a, b, c", true},
    {"x[lo:hi:st]\n", "x, slice", true},
    {"x[::st]\n", "x, slice", true},
    {"a if t else b\n", "t, a, b", true},
    {"[e for t in it if c]\n", "e, comprehension clause", true},
    {"{k: v for t in it}\n", "k, v, comprehension clause", true},
    {"lambda p=d: body\n", "body", true},
    {"-a\n", "a", true},
    {"x: T\n", "x", false},
    {"x: T = v\n", "x, v", false},
    {"a = b = v\n", "a, b, v", false},
    {"a += v\n", "a, v", false},
    {"assert t, m\n", "t, m", false},
    {"del a, b\n", "a, b", false},
    {"return v\n", "v", false},
    {"if t:\n  pass\nelif u:\n  pass\n", "t, pass, if", false},
    {"while t:\n  pass\nelse:\n  x\n", "t, pass, expression statement", false},
    {"for x in it:\n  pass\nelse:\n  pass\n", "x, it, pass, pass", false},
    {"def f(a=d) -> r:\n  pass\n", "pass", false},
    {"try:\n  pass\nexcept E:\n  x\nelse:\n  pass\nfinally:\n  y\n",
     "pass, E, expression statement, pass, expression statement", false},
    {"raise E from c\n", "", false},
    {"component C:\n  hp: int = 3\n", "", false},
    {"import m\n", "", false},
};

// No name function is given, so GoogleTest numbers the rows from 0, and inserting a row shifts the
// names of those after it.
INSTANTIATE_TEST_SUITE_P(Kinds, ForEachChild, testing::ValuesIn(kChildCases));

TEST(ForEachChildEdges, ModuleAndNullGiveNothing) {
  Parsed parsed("x = 1\n");
  ASSERT_NE(parsed.module(), nullptr);
  // The module does have a statement here, but for_each_child does not visit a module's body. A
  // walker that starts at the root must loop over the body itself.
  EXPECT_EQ(children_of(parsed, parsed.module()), "");
  EXPECT_EQ(children_of(parsed, nullptr), "");
}

}  // namespace
}  // namespace tavlo_script
