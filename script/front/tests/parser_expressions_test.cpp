/*
 * Checks how the parser handles expressions: the tree it builds, the diagnostics it reports and
 * the source span of each node. Three tables drive parameterised tests, one test per row, and two
 * plain tests read node fields directly. Each test parses its text into a Parsed, which owns the
 * symbols and the arena behind the tree, so node pointers are good only while that object lives.
 */
#include <gtest/gtest.h>

#include "script/front/tests/parse_text.h"

namespace tavlo_script {
namespace {

using test::Parsed;

struct ExpressionCase {
  const char* source;  // one expression statement
  const char* tree;    // of the expression
};

class ExpressionShapes : public testing::TestWithParam<ExpressionCase> {};

TEST_P(ExpressionShapes, Tree) {
  const ExpressionCase& c = GetParam();
  Parsed parsed(c.source);
  // Checked along with the tree, since a parser that recovers from an error could still yield a
  // plausible shape.
  EXPECT_EQ(parsed.diagnostics(), "");
  EXPECT_EQ(parsed.text(parsed.only_expression()), c.tree);
}

// Rows read as source, then tree. In "-2 ** 2" the power binds tighter than the minus before it,
// yet "2 ** -1" accepts a minus after it. Chained comparisons form one node, as does a run of the
// same "or", while arithmetic nests to the left and "**" to the right. Parentheses leave no trace,
// a comma makes the tuple, and "{}" is a dict. Adjacent plain strings are joined, and an f-string
// keeps its body undecoded, so the backslash is still there.
const ExpressionCase kShapes[] = {
    // Precedence and associativity.
    {"-2 ** 2", "(unary - (binary ** (literal 2) (literal 2)))"},
    {"2 ** 3 ** 2", "(binary ** (literal 2) (binary ** (literal 3) (literal 2)))"},
    {"2 ** -1", "(binary ** (literal 2) (unary - (literal 1)))"},
    {"a.b ** c[0]", "(binary ** (attribute b (name a)) (subscript (name c) (literal 0)))"},
    {"1 + 2 * 3 - 4", "(binary - (binary + (literal 1) (binary * (literal 2) (literal 3))) (literal 4))"},
    {"a // b % c @ d", "(binary @ (binary % (binary // (name a) (name b)) (name c)) (name d))"},
    {"a | b ^ c & d << e + f",
     "(binary | (name a) (binary ^ (name b) (binary & (name c) (binary << (name d) (binary + (name e) (name f))))))"},
    {"a >> b << c", "(binary << (binary >> (name a) (name b)) (name c))"},
    {"~-+a", "(unary ~ (unary - (unary + (name a))))"},
    {"not a == b", "(unary not (compare (name a) == (name b)))"},
    {"a < b < c", "(compare (name a) < (name b) < (name c))"},
    {"a == b != c <= d >= e > f", "(compare (name a) == (name b) != (name c) <= (name d) >= (name e) > (name f))"},
    {"a is not b is c", "(compare (name a) is not (name b) is (name c))"},
    {"a not in b in c", "(compare (name a) not in (name b) in (name c))"},
    {"a + 1 < b * 2", "(compare (binary + (name a) (literal 1)) < (binary * (name b) (literal 2)))"},
    {"a or b and not c or d", "(boolop or (name a) (boolop and (name b) (unary not (name c))) (name d))"},
    {"a if b else c if d else e", "(conditional (name b) (name a) (conditional (name d) (name c) (name e)))"},
    {"lambda: a or b", "(lambda (params) (boolop or (name a) (name b)))"},
    {"lambda x, y=1: x if y else 0",
     "(lambda (params x (y (default (literal 1)))) (conditional (name y) (name x) (literal 0)))"},
    // Atoms and displays.
    {"(1, 2.5, True, False, None)",
     "(tuple (literal 1) (literal 2.5) (literal True) (literal False) (literal None))"},
    {"()", "(tuple)"},
    {"((1))", "(literal 1)"},
    {"(1,)", "(tuple (literal 1))"},
    {"'a' \"b\" '''c'''", "(string 'abc')"},
    {"f'a{x}\\n'", "(f-string 'a{x}\\\\n')"},
    {"rf'a{x}\\n'", "(f-string raw 'a{x}\\\\n')"},
    {"Fr'''{x}'''", "(f-string raw '{x}')"},
    {"f'''{x}'''", "(f-string '{x}')"},
    {"[]", "(list)"},
    {"[1, *a,]", "(list (literal 1) (starred (name a)))"},
    {"{}", "(dict)"},
    {"{1}", "(set (literal 1))"},
    {"{1, 2,}", "(set (literal 1) (literal 2))"},
    {"{'k': 1, **a,}", "(dict (entry (string 'k') (literal 1)) (entry ** (name a)))"},
    {"{**a, 'k': 1}", "(dict (entry ** (name a)) (entry (string 'k') (literal 1)))"},
    // Comprehensions.
    {"[x for x in y]", "(list comprehension (name x) (comprehension clause (name x) (name y)))"},
    {"[a for a, b in c if a if b for d in a]",
     "(list comprehension (name a) (comprehension clause (tuple (name a) (name b)) (name c) (name a) (name b)) "
     "(comprehension clause (name d) (name a)))"},
    {"{x for x in y}", "(set comprehension (name x) (comprehension clause (name x) (name y)))"},
    {"{k: v for k in d}", "(dict comprehension (name k) (name v) (comprehension clause (name k) (name d)))"},
    {"(x for x in y or z)",
     "(generator expression (name x) (comprehension clause (name x) (boolop or (name y) (name z))))"},
    // Trailers.
    {"a.b.c(d)[e]", "(subscript (call (attribute c (attribute b (name a))) (name d)) (name e))"},
    {"f(x for x in y)", "(call (name f) (generator expression (name x) (comprehension clause (name x) (name y))))"},
    {"f(*a, k=1, **d)", "(call (name f) (starred (name a)) (keyword k (literal 1)) (keyword ** (name d)))"},
    {"f(a, k=b,)", "(call (name f) (name a) (keyword k (name b)))"},
    {"x[1:2]", "(subscript (name x) (slice (literal 1) (literal 2) null))"},
    {"x[::2]", "(subscript (name x) (slice null null (literal 2)))"},
    {"x[:]", "(subscript (name x) (slice null null null))"},
    {"x[1:]", "(subscript (name x) (slice (literal 1) null null))"},
    {"x[:-1:]", "(subscript (name x) (slice null (unary - (literal 1)) null))"},
    {"x[1, 2]", "(subscript (name x) (tuple (literal 1) (literal 2)))"},
    {"x[a,]", "(subscript (name x) (tuple (name a)))"},
    {"*a", "(starred (name a))"},
};

// The table must be defined above this line. TEST_P only describes the test; this is what creates
// a run for each row.
INSTANTIATE_TEST_SUITE_P(Cases, ExpressionShapes, testing::ValuesIn(kShapes));

// The expected text has the form CODE@LINE:COL[DETAIL], with lines and columns counted from 1 and
// several diagnostics separated by a space.
struct ErrorCase {
  const char* source;
  const char* diagnostics;
};

class ExpressionErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(ExpressionErrors, Diagnostics) {
  const ErrorCase& c = GetParam();
  Parsed parsed(c.source);
  // The whole list is compared, so an extra follow-on diagnostic fails the row just as a missing
  // one does.
  EXPECT_EQ(parsed.diagnostics(), c.diagnostics);
}

const ErrorCase kErrors[] = {
    {"f(a, x for x in y)\n", "12@1:8[)]"},
    {"f(x for x in y, z)\n", "12@1:15[)]"},
    {"x[1:2, 3]\n", "12@1:6[]]"},
    {"[1, 2\n", "10@1:1 12@2:1[]]"},
    {"{1: 2, 3}\n", "15@1:9[:]"},
    {"lambda x y\n", "15@1:10[:]"},
    {"a if b\n", "12@1:7[else]"},
    {"[x for x y]\n", "12@1:10[in]"},
    {"x.\n", "14@1:3[identifier]"},
    {"x = ...\n", "13@1:5[...]"},
    {"(x := 1)\n", "12@1:4[)]"},
    {"x = (:= 1)\n", "13@1:6[:=]"},
    {"x = yield 1\n", "22@1:5[yield]"},
    {"x = await y\n", "22@1:5[await]"},
    {"'a' f'b'\n", "17@1:5[f-string]"},
    {"lambda a, a: a\n", "19@1:11[a]"},
    {"lambda a=1, b: a\n", "12@1:13[b]"},
    {"lambda *a: a\n", "23@1:8[*]"},
    {"f(**)\n", "13@1:5[)]"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExpressionErrors, testing::ValuesIn(kErrors));

// Covers what the rendered tree leaves out, such as spans and the symbol stored for a "**"
// argument.
TEST(ExpressionNodes, FieldsBeyondTheText) {
  Parsed parsed("f(*a, k=1, **d)\n");
  const auto* call = node_as<CallNode>(parsed.only_expression());
  // node_as gives null for another kind of node, so the test must stop here before reading fields.
  ASSERT_NE(call, nullptr);
  ASSERT_EQ(call->keywords.count, 2u);
  EXPECT_EQ(parsed.name(call->keywords[0].name), "k");
  // An argument spread with "**" has no name of its own; the empty symbol is what marks it.
  EXPECT_EQ(call->keywords[1].name, SymbolTable::kEmpty);
  EXPECT_EQ(call->keywords[0].span.column, 7u);  // from the name
  EXPECT_EQ(call->keywords[0].span.length, 3u);  // to the end of the value
  EXPECT_EQ(call->keywords[1].span.column, 12u);  // from the "**"

  Parsed compare("a is not b not in c\n");
  const auto* chain = node_as<CompareNode>(compare.only_expression());
  ASSERT_NE(chain, nullptr);
  // The left operand is not among the comparators, so two operators go with two comparators,
  // ops[i] standing before comparators[i]. "is not" and "not in" each count as one operator.
  ASSERT_EQ(chain->comparators.count, 2u);
  EXPECT_EQ(chain->ops[0], CompareOp::is_not);
  EXPECT_EQ(chain->ops[1], CompareOp::not_in);
}

// Columns count from 1, and the length runs through the last character of the node.
struct SpanCase {
  const char* source;
  std::uint32_t column;
  std::uint32_t length;
};

class ExpressionSpans : public testing::TestWithParam<SpanCase> {};

// A node starts at its first token and ends at the last token consumed while building it, which
// need not belong to a child's span. In "x + (y)" the name y covers one column, but the sum has
// length 7 because the closing parenthesis was consumed.
TEST_P(ExpressionSpans, FirstTokenToLastConsumed) {
  const SpanCase& c = GetParam();
  Parsed parsed(c.source);
  const Node* node = parsed.only_expression();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->span.column, c.column);
  EXPECT_EQ(node->span.length, c.length);
}

const SpanCase kSpans[] = {
    {"(1)", 2, 1},              // parentheses add no node and no span
    {"x + (y)", 1, 7},          // a binary chain ends at the last token consumed
    {"'a'  'b'", 1, 8},         // joined strings run first to last
    {"a.b(c)[d]", 1, 9},        // trailers start at the primary
    {"a if b else c", 1, 13},   // a conditional starts at its body
    {"-x ** 2", 1, 7},          // a unary node spans its operand
    {"f(x for x in y)", 1, 15},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExpressionSpans, testing::ValuesIn(kSpans));

// The element is parsed before "for" shows that this is a generator, and the node's span starts
// only at "for": column 5, length 10. The element x at column 3 thus lies outside its parent's
// span, so code that uses spans cannot assume that children nest inside their parents.
TEST(ExpressionSpans, GeneratorArgumentStartsAtFor) {
  Parsed parsed("f(x for x in y)\n");
  const auto* call = node_as<CallNode>(parsed.only_expression());
  ASSERT_NE(call, nullptr);
  ASSERT_EQ(call->args.count, 1u);
  EXPECT_EQ(call->args[0]->span.column, 5u);
  EXPECT_EQ(call->args[0]->span.length, 10u);  // "for x in y"
}

}  // namespace
}  // namespace tavlo_script
