/*
 * Checks which tree the parser builds for statements, which diagnostics it reports and where, and
 * which source spans it records. Two tables, one of accepted programs and one of faulty ones, feed
 * a single parameterized test that parses a source and compares the printed tree and the printed
 * diagnostics. The remaining tests read results directly: docstring symbols, span offsets and
 * lengths, the entry point that takes tokens, and the outcome of parsing into an arena of limited
 * size.
 */
#include <gtest/gtest.h>

#include "script/front/tests/parse_text.h"
#include "script/front/tokenizer.h"

namespace tavlo_script {
namespace {

using test::Parsed;

struct StatementCase {
  const char* name;
  const char* source;
  const char* tree;
  const char* diagnostics;
};

// Has no state of its own. It lets the two tables below run through the same test body under
// separate prefixes, so a failing row shows up under Shapes or under Errors.
class StatementCases : public testing::TestWithParam<StatementCase> {};

TEST_P(StatementCases, TreeAndDiagnostics) {
  const StatementCase& c = GetParam();
  Parsed parsed(c.source);
  // Both comparisons are EXPECT, not ASSERT, so a row with a wrong tree still shows its
  // diagnostics, which often tell why the tree came out differently.
  EXPECT_EQ(parsed.tree(), c.tree);
  EXPECT_EQ(parsed.diagnostics(), c.diagnostics);
}

// GoogleTest takes only letters, digits and underscores here and refuses duplicates within one
// instantiation, so a new row needs a name that is unique in its table and has no spaces or
// dashes.
std::string case_name(const testing::TestParamInfo<StatementCase>& info) { return info.param.name; }

// Accepted programs, so the rows expect no diagnostics. Several trees pin choices that later
// passes depend on: an elif is an if node inside the orelse of the one before it, "x, = t" has a
// tuple of one as its target, and an annotation without a value gives an expression statement, not
// an assignment. A pass inside a component adds no field.
const StatementCase kStatementShapes[] = {
    {"empty", "", "(module)", ""},
    {"blank_lines_and_comments", "\n# note\n\nx\n\n", "(module (expression statement (name x)))", ""},
    {"semicolons", "x = 1; y = 2\n",
     "(module (assignment (targets (name x)) (literal 1)) (assignment (targets (name y)) (literal 2)))", ""},
    {"trailing_semicolon", "x = 1;\n", "(module (assignment (targets (name x)) (literal 1)))", ""},
    {"chained_assignment", "a = b = 3\n", "(module (assignment (targets (name a) (name b)) (literal 3)))", ""},
    {"tuple_and_starred_targets", "a, *b = c, d = t\n",
     "(module (assignment (targets (tuple (name a) (starred (name b))) (tuple (name c) (name d))) (name t)))", ""},
    {"single_trailing_comma_target", "x, = t\n", "(module (assignment (targets (tuple (name x))) (name t)))", ""},
    {"annotated_assignment", "x: int = 3\n",
     "(module (assignment (targets (name x)) (literal 3) (annotation (name int))))", ""},
    {"annotation_only", "x: int\n", "(module (expression statement (name x) (annotation (name int))))", ""},
    {"setting_line", "SPEED: tune(1, 6) = 2\n",
     "(module (assignment (targets (name SPEED)) (literal 2) "
     "(annotation (call (name tune) (literal 1) (literal 6)))))",
     ""},
    {"augmented_operators",
     "a += 1\na -= 1\na *= 1\na /= 1\na //= 1\na %= 1\na **= 1\na @= 1\na &= 1\na |= 1\na ^= 1\na <<= 1\n"
     "a >>= 1\n",
     "(module (augmented assignment += (name a) (literal 1)) (augmented assignment -= (name a) (literal 1)) "
     "(augmented assignment *= (name a) (literal 1)) (augmented assignment /= (name a) (literal 1)) "
     "(augmented assignment //= (name a) (literal 1)) (augmented assignment %= (name a) (literal 1)) "
     "(augmented assignment **= (name a) (literal 1)) (augmented assignment @= (name a) (literal 1)) "
     "(augmented assignment &= (name a) (literal 1)) (augmented assignment |= (name a) (literal 1)) "
     "(augmented assignment ^= (name a) (literal 1)) (augmented assignment <<= (name a) (literal 1)) "
     "(augmented assignment >>= (name a) (literal 1)))",
     ""},
    {"elif_chain", "if a: pass\nelif b: pass\nelse: pass\n",
     "(module (if (name a) (body (pass)) (orelse (if (name b) (body (pass)) (orelse (pass))))))", ""},
    {"inline_block_of_two", "if x: a = 1; b = 2\n",
     "(module (if (name x) (body (assignment (targets (name a)) (literal 1)) "
     "(assignment (targets (name b)) (literal 2)))))",
     ""},
    {"nested_blocks", "while a:\n  for x, y in p, q:\n    break\n  else:\n    continue\nelse:\n  pass\n",
     "(module (while (name a) (body (for (tuple (name x) (name y)) (tuple (name p) (name q)) (body (break)) "
     "(orelse (continue)))) (orelse (pass))))",
     ""},
    {"def_with_annotations", "def f(a, b: int = 2) -> str:\n  return a\n",
     "(module (function f (params a (b (annotation (name int)) (default (literal 2)))) (returns (name str)) "
     "(body (return (name a)))))",
     ""},
    {"return_forms", "def f():\n  return\n  return 1, 2\n  return;\n",
     "(module (function f (params) (body (return) (return (tuple (literal 1) (literal 2))) (return))))", ""},
    {"simple_keywords", "global a, b\ndel a, b[0]\nassert x, 'm'\nraise E from c\nraise\n",
     "(module (global a b) (del (name a) (subscript (name b) (literal 0))) (assert (name x) (string 'm')) "
     "(raise (name E) (from (name c))) (raise))",
     ""},
    {"imports", "import a.b as c, d\nfrom m import (x, y as z,)\nfrom p.q import *\n",
     "(module (import (a.b as c) d) (from-import m x (y as z)) (from-import p.q *))", ""},
    {"try_whole_form", "try:\n  pass\nexcept E as e:\n  pass\nexcept:\n  pass\nelse:\n  pass\nfinally:\n  pass\n",
     "(module (try (body (pass)) (except (name E) (as e) (body (pass))) (except (body (pass))) "
     "(orelse (pass)) (finally (pass))))",
     ""},
    {"component_fields", "component Player:\n  speed: float = 2\n  hp: int\n  pass\n",
     "(module (component Player (field speed (name float) (default (literal 2))) (field hp (name int))))", ""},
    {"component_then_statement", "component A:\n  pass\nx = 1\n",
     "(module (component A) (assignment (targets (name x)) (literal 1)))", ""},
};

INSTANTIATE_TEST_SUITE_P(Shapes, StatementCases, testing::ValuesIn(kStatementShapes), case_name);

const StatementCase kStatementErrors[] = {
    // The first error of a line is the only one reported; the line is skipped.
    {"expected_end_of_line", "x = 1 y\n", "(module (assignment (targets (name x)) (literal 1)))",
     "17@1:7[identifier]"},
    {"one_diagnostic_per_line", "x = 1 + / 2 / 3\ny = 1 1 1\nz = 3\n",
     "(module (assignment (targets (name x)) (binary + (literal 1) (binary / (binary / null (literal 2)) (literal 3)))) "
     "(assignment (targets (name y)) (literal 1)) "
     "(assignment (targets (name z)) (literal 3)))",
     "13@1:9[/] 17@2:7[int]"},
    // A token the tokenizer could not read carries its mark alone; the rest of the line is skipped.
    {"lexical_diagnostics_alone", "x = 1 $ 2\ny = 2 3\n",
     "(module (assignment (targets (name x)) (literal 1)) (assignment (targets (name y)) (literal 2)))",
     "4@1:7[$] 17@2:7[int]"},
    {"assign_to_literal", "1 = x\n", "(module (assignment (targets (literal 1)) (name x)))", "18@1:1"},
    {"assign_to_call_in_chain", "a = f() = 3\n", "(module (assignment (targets (name a) (call (name f))) (literal 3)))",
     "18@1:1"},
    {"augmented_to_call", "f() += 1\n", "(module (augmented assignment += (call (name f)) (literal 1)))", "18@1:1"},
    {"augmented_to_tuple_of_literals", "(1, 2) -= x\n",
     "(module (augmented assignment -= (tuple (literal 1) (literal 2)) (name x)))", "18@1:1"},
    {"for_target_call", "for f() in x: pass\n", "(module (for (call (name f)) (name x) (body (pass))))", "18@1:1"},
    {"def_without_name", "def (x): pass\ny = 1\n", "(module (assignment (targets (name y)) (literal 1)))",
     "14@1:5[identifier]"},
    {"def_without_name_at_end", "def (x): pass\n", "(module)", "14@1:5[identifier]"},
    {"missing_indented_block", "while x:\ny = 1\nz = 2\n",
     "(module (while (name x) (body)) (assignment (targets (name z)) (literal 2)))", "16@2:1[indent]"},
    {"missing_colon", "if x\n  y\n",
     "(module (if (name x) (body)) (expression statement null) (expression statement (name y)) "
     "(expression statement null))",
     "15@1:5[:] 13@2:1[indent] 13@3:1[dedent]"},
    {"each_block_line_reports", "if 1 +:\n  a = /\n  b = /\n",
     "(module (if (binary + (literal 1) null) (body (assignment (targets (name a)) (binary / null null)) "
     "(assignment (targets (name b)) (binary / null null)))))",
     "13@1:7[:] 13@2:7[/] 13@3:7[/]"},
    {"duplicate_parameter", "def f(a, b, a): pass\n", "(module (function f (params a b a) (body (pass))))",
     "19@1:13[a]"},
    {"star_parameters", "def f(a, *args, **kw): pass\n", "(module (function f (params a) (body (pass))))",
     "23@1:10[*]"},
    {"keyword_only_marker", "def f(*, a): pass\n", "(module (function f (params a) (body (pass))))", "23@1:7[*]"},
    {"plain_after_defaulted_parameter", "def f(a=1, b): pass\n",
     "(module (function f (params (a (default (literal 1))) b) (body (pass))))", "12@1:12[b]"},
    {"def_missing_parenthesis", "def f: pass\n", "(module (function f (params) (body (pass))))", "12@1:6[(]"},
    {"class_refused_body_parsed", "class A:\n  x = 1\ny = 2\n",
     "(module (expression statement null) (assignment (targets (name x)) (literal 1)) (expression statement null) "
     "(assignment (targets (name y)) (literal 2)))",
     "22@1:1[class] 13@2:1[indent] 13@3:1[dedent]"},
    {"decorator_refused_def_kept", "@tool\ndef f(): pass\n", "(module (function f (params) (body (pass))))",
     "22@1:1[decorator]"},
    {"unsupported_statements", "with x: pass\nnonlocal y\nyield 3\nasync = 1\n", "(module)",
     "22@1:1[with] 22@2:1[nonlocal] 22@3:1[yield] 22@4:1[async]"},
    {"stray_else", "else: pass\nx\n", "(module (expression statement null) (expression statement (name x)))",
     "13@1:1[else]"},
    {"compound_after_colon_on_one_line", "if a: if b: pass\n", "(module (if (name a) (body (expression statement (conditional (name b) null null)))))", "13@1:7[if]"},
    {"relative_import", "from .m import x\n", "(module (from-import ?))", "14@1:6[identifier]"},
    {"from_without_import", "from m x\n", "(module (from-import m x))", "12@1:8[import]"},
    {"import_list_unclosed", "from m import (a, b\n", "(module (from-import m a b))", "10@1:15 12@2:1[)]"},
    {"alias_missing", "import a as\n", "(module (import a))", "14@1:12[identifier]"},
    {"global_needs_names", "global 1\n", "(module (global))", "14@1:8[identifier]"},
    {"except_name_missing", "try:\n  pass\nexcept E as:\n  pass\n",
     "(module (try (body (pass)) (except (name E) (body (pass)))))", "14@3:12[identifier]"},
    {"component_field_without_annotation", "component P:\n  speed = 2\n  hp: int\n",
     "(module (component P (field hp (name int))))", "20@2:3[speed]"},
    {"component_refuses_def_and_keeps_later_fields",
     "component P:\n  hp: int\n  def f(self):\n    return 1\n  late: int\nx = 1\n",
     "(module (component P (field hp (name int)) (field late (name int))) (assignment (targets (name x)) (literal 1)))",
     "21@3:3[def]"},
    {"component_refuses_docstring", "component P:\n  'doc'\n  hp: int\n", "(module (component P (field hp (name int))))",
     "21@2:3[string]"},
    {"component_field_line_ends", "component P:\n  hp: int 3\n  mp: int\n",
     "(module (component P (field hp (name int)) (field mp (name int))))", "17@2:11[newline]"},
    {"component_on_one_line", "component P: hp: int\nx = 1\n", "(module (assignment (targets (name x)) (literal 1)))",
     "17@1:14[newline]"},
    {"component_without_name", "component: pass\n", "(module)", "14@1:10[identifier]"},
};

INSTANTIATE_TEST_SUITE_P(Errors, StatementCases, testing::ValuesIn(kStatementErrors), case_name);

// A docstring is recorded as a symbol on the module or function node, in addition to the string
// statement itself. It counts only when the first statement is a bare, plain string.
TEST(ParserDocstrings, FirstPlainStringOnly) {
  Parsed module_doc("'''About.'''\nx = 1\n");
  ASSERT_NE(module_doc.module(), nullptr);
  EXPECT_EQ(module_doc.name(module_doc.module()->docstring), "About.");
  EXPECT_EQ(module_doc.module()->body.count, 2u);  // the docstring statement stays

  // Adjacent literals join into one string with nothing between them, so the docstring is the
  // joined text and not just its first piece.
  Parsed function_doc("def f():\n  'Does.' 'More.'\n  return 1\n");
  const auto* f = node_as<FunctionNode>(function_doc.first_statement());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(function_doc.name(f->docstring), "Does.More.");

  // None of these begins with a bare plain string: they are an assignment, an f-string, a name
  // with a string as annotation, a tuple that starts with a string, and an empty source. The
  // docstring must then be kEmpty, which stands for no symbol and differs from the symbol of an
  // empty text.
  for (const char* source : {"x = 'no'\n", "f'no'\n", "x: 'no'\n", "('no', 1)\n", ""}) {
    Parsed parsed(source);
    ASSERT_NE(parsed.module(), nullptr) << source;
    EXPECT_EQ(parsed.module()->docstring, SymbolTable::kEmpty) << source;
  }
}

// Pins where spans begin and end, counted in bytes from the start of the source. Lines and columns
// count from 1, offsets from 0.
TEST(ParserSpans, StatementsAndModule) {
  const char* source = "if a:\n    b = 1\nx = 2\n";
  Parsed parsed(source);
  ASSERT_EQ(parsed.module()->body.count, 2u);
  const Node* if_node = parsed.module()->body[0];
  // An indented block ends with the dedent that closed it, at the start of "x".
  EXPECT_EQ(if_node->span.offset, 0u);
  // The line "if a:" takes 6 bytes with its newline and the indented line takes 10, so the block
  // runs to offset 16, where "x" begins. The span therefore takes in the newline after "b = 1".
  EXPECT_EQ(if_node->span.length, 16u);
  const Node* assign = parsed.module()->body[1];
  EXPECT_EQ(assign->span.line, 3u);
  EXPECT_EQ(assign->span.column, 1u);
  // A simple statement stops before its newline: "x = 2" is 5 bytes, from offset 16 to 21. The
  // newline at offset 21 belongs to the module's span only, which makes that one 22 long.
  EXPECT_EQ(assign->span.length, 5u);
  EXPECT_EQ(parsed.module()->span.length, 22u);  // up to the last newline

  // With no statement to take a span from, the module gets an empty one at the end of the source:
  // the comment is 16 bytes and its newline the 17th.
  Parsed empty("# only a comment\n");
  ASSERT_NE(empty.module(), nullptr);
  EXPECT_TRUE(empty.module()->body.empty());
  EXPECT_EQ(empty.module()->span.offset, 17u);  // the end-of-file token
  EXPECT_EQ(empty.module()->span.length, 0u);
}

// Fields and import names are entries in their parent's list and carry spans of their own, so a
// message can point at one of them instead of the whole statement. A field's span runs from its
// name through its default value, an import name's through its alias.
TEST(ParserSpans, ComponentFieldsAndImportNames) {
  Parsed parsed("component P:\n  hp: int = 3\nimport a.b as c\n");
  const auto* component = node_as<ComponentNode>(parsed.module()->body[0]);
  ASSERT_NE(component, nullptr);
  ASSERT_EQ(component->fields.count, 1u);
  EXPECT_EQ(component->fields[0].span.column, 3u);
  EXPECT_EQ(component->fields[0].span.length, 11u);  // "hp: int = 3"
  const auto* import = node_as<ImportNode>(parsed.module()->body[1]);
  ASSERT_NE(import, nullptr);
  EXPECT_EQ(import->names[0].span.column, 8u);
  EXPECT_EQ(import->names[0].span.length, 8u);  // "a.b as c"
}

// parse_tokens works from a token array without the source text, so it has to cope with an array
// that lacks even the end-of-file token.
TEST(ParseTokens, TakesTokensAloneAndSurvivesAnEmptyArray) {
  SymbolTable symbols(64);
  Arena arena(1024, ArenaGrowth::growable);
  TokenizeResult tokens = tokenize("x = (\n", symbols);
  // The newline inside the open bracket, at 1:6, does not end the statement. The parser meets its
  // newline token only at 2:1, past the end of the text, and finds it where a value was expected.
  ParseResult result = parse_tokens(tokens.tokens, symbols, arena);
  // Only the parser's own diagnostic: the tokenizer's stay with the tokenizer.
  EXPECT_EQ(test::diagnostics_text(result.diagnostics), "13@2:1[newline]");

  // Symbols and arena are shared with the call above, but the diagnostics belong to one result:
  // the earlier error must not turn up here. An empty array still gives a module node, with an
  // empty body.
  ParseResult nothing = parse_tokens({}, symbols, arena);
  ASSERT_NE(nothing.module, nullptr);
  EXPECT_TRUE(nothing.module->body.empty());
  EXPECT_TRUE(nothing.diagnostics.empty());
}

// However early a fixed arena runs out, the result is either the whole tree
// or no root at all, never a tree with pieces quietly missing.
TEST(ParserMemory, FullArenaGivesWholeTreeOrNoRoot) {
  // Mixes nodes of many kinds and lists of different lengths, so that memory can run out at many
  // different points. The "+" at the end lacks its right operand, so there is also a diagnostic to
  // compare.
  const char* source = "def f(a, b):\n  return [a + b for a in b if a < b < 3]\nx = {1: f(1, 2), **d} +\n";
  Parsed whole(source);
  ASSERT_NE(whole.module(), nullptr);
  bool saw_no_root = false;
  bool saw_whole = false;
  // Tries 256 sizes, from 16 to 4096 bytes in steps of 16. The arena and the symbol table are new
  // in each round, so nothing left by a smaller size can help a larger one.
  for (std::uint64_t size = 16; size <= 4096; size += 16) {
    SymbolTable symbols(64);
    Arena arena(size, ArenaGrowth::fixed);
    ParseResult result = parse(source, symbols, arena);
    // Checked before looking at the root: the diagnostics have to be the same at every size, even
    // when no tree could be kept.
    EXPECT_EQ(test::diagnostics_text(result.diagnostics), whole.diagnostics()) << size;
    if (result.module == nullptr) {
      saw_no_root = true;
    } else {
      saw_whole = true;
      // The tree is printed with this round's symbol table, because its nodes hold ids from that
      // table and not from the one inside "whole".
      EXPECT_EQ(syntax_tree_text(result.module, symbols, TreeLayout::single_line), whole.tree()) << size;
    }
  }
  // Both outcomes must have occurred, otherwise the loop proved only half of the rule. If nodes
  // grow until 4096 bytes no longer hold this tree, the second check fails and the upper limit has
  // to rise.
  EXPECT_TRUE(saw_no_root);
  EXPECT_TRUE(saw_whole);
}

}  // namespace
}  // namespace tavlo_script
