// Text from the editor and from assistants can nest without limit; the parser
// must refuse it with diagnostic 42 instead of running out of stack, and hand
// later walkers a tree of bounded depth.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "script/front/tests/parse_text.h"
#include "script/front/tests/small_stack.h"

namespace tavlo_script {
namespace {

using test::on_small_stack;
using test::Parsed;

std::string repeat(const std::string& text, int count) {
  std::string out;
  out.reserve(text.size() * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

std::string nested_blocks(int depth) {
  std::string out;
  for (int i = 0; i < depth; ++i) out += std::string(static_cast<std::size_t>(i), ' ') + "if x:\n";
  return out + std::string(static_cast<std::size_t>(depth), ' ') + "pass\n";
}

// Deepest chain of nodes below `root`, walked without recursion.
std::size_t tree_depth(const Node* root) {
  std::size_t deepest = 0;
  std::vector<std::pair<const Node*, std::size_t>> pending;
  if (root != nullptr) pending.emplace_back(root, 1);
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, depth);
    for_each_child(node, [&](const Node* child) { pending.emplace_back(child, depth + 1); });
    if (const auto* module = node_as<ModuleNode>(node)) {
      for (const Node* statement : module->body) pending.emplace_back(statement, depth + 1);
    }
  }
  return deepest;
}

struct DeepCase {
  const char* name;
  std::string source;
};

class DeepNesting : public testing::TestWithParam<DeepCase> {};

TEST_P(DeepNesting, RefusedWith42OnASmallStack) {
  const DeepCase& c = GetParam();
  std::string diagnostics;
  std::size_t depth = 0;
  std::size_t text_size = 0;
  on_small_stack([&] {
    Parsed parsed(c.source);
    diagnostics = parsed.diagnostics();
    depth = tree_depth(parsed.module());
    text_size = parsed.tree().size();  // a recursive walker over the bounded tree
  });
  EXPECT_NE(diagnostics.find("42@"), std::string::npos) << diagnostics.substr(0, 200);
  // A level holds at most a few nodes stacked on one another (a display, a
  // conditional, a boolean operation, a comparison).
  EXPECT_LE(depth, 5 * kMaxNesting);
  EXPECT_GT(text_size, 0u);
}

constexpr int kDeep = 10000;

// [(… < 1 or 2) if 3 else 4]: several nodes stacked on each level.
std::string stacked_levels(int levels) {
  return repeat("[(", levels) + "x" + repeat(" < 1 or 2) if 3 else 4]", levels) + "\n";
}

// x + (x + (… ) + x + x …) + x + x …: every chain lifts the subtree it wraps
// first, so chains must pay for what they lift.
std::string chains_of_chains(int levels, int terms) {
  return repeat("x + (", levels) + "x" + repeat(")" + repeat(" + x", terms), levels) + "\n";
}

const DeepCase kDeepCases[] = {
    {"parentheses", repeat("(", kDeep) + "x" + repeat(")", kDeep) + "\n"},
    {"unclosed_parentheses", repeat("(", kDeep) + "\n"},
    {"lists", repeat("[", kDeep) + repeat("]", kDeep) + "\n"},
    {"sets", repeat("{", kDeep) + "1" + repeat("}", kDeep) + "\n"},
    {"dict_values", repeat("{1: ", kDeep) + "1" + repeat("}", kDeep) + "\n"},
    {"calls", repeat("f(", kDeep) + repeat(")", kDeep) + "\n"},
    {"subscripts", repeat("x[", kDeep) + "0" + repeat("]", kDeep) + "\n"},
    {"comprehensions", repeat("[x for x in ", kDeep) + "y" + repeat("]", kDeep) + "\n"},
    {"negations", repeat("-", kDeep) + "x\n"},
    {"nots", repeat("not ", kDeep) + "x\n"},
    {"stars", repeat("* ", kDeep) + "x\n"},
    {"powers", "x" + repeat(" ** x", kDeep) + "\n"},
    {"sum_chain", "x" + repeat(" + x", kDeep) + "\n"},
    {"attribute_chain", "x" + repeat(".a", kDeep) + "\n"},
    {"call_chain", "x" + repeat("()", kDeep) + "\n"},
    {"lambdas", repeat("lambda: ", kDeep) + "x\n"},
    {"conditionals", repeat("x if y else ", kDeep) + "x\n"},
    {"default_values", repeat("def f(a=(", 1) + repeat("lambda a=", kDeep) + "1" + "): pass\n"},
    {"blocks", nested_blocks(1000)},  // its indentation grows with the square of the depth
    {"elif_chain", "if x: pass\n" + repeat("elif x: pass\n", kDeep) + "else: pass\n"},
    {"mixed", repeat("-[f(a.b[(", kDeep / 4) + "\n"},
    {"chains_of_chains", chains_of_chains(60, 70)},
    {"stacked_levels", stacked_levels(3000)},
    {"calls_of_call_chains", repeat("f(x", 60) + repeat(")" + repeat("()", 32), 60) + "\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DeepNesting, testing::ValuesIn(kDeepCases),
                         [](const testing::TestParamInfo<DeepCase>& info) { return info.param.name; });

TEST(DeepNesting, ParsesOnAfterTheRefusedLine) {
  Parsed parsed(repeat("(", kDeep) + "\n" + ")\n" + "y = 1\n");  // the bracket swallows the line below
  EXPECT_NE(parsed.diagnostics().find("42@1:"), std::string::npos);

  Parsed blocks(nested_blocks(kMaxNesting + 20) + "y = 1\n");
  EXPECT_EQ(blocks.diagnostics().substr(0, 3), "42@");
  ASSERT_NE(blocks.module(), nullptr);
  ASSERT_EQ(blocks.module()->body.count, 2u);
  EXPECT_EQ(blocks.text(blocks.module()->body[1]), "(assignment (targets (name y)) (literal 1))");
}

TEST(DeepNesting, OrdinaryDepthsAreAccepted) {
  const std::string cases[] = {
      repeat("(", 60) + "x" + repeat(")", 60) + "\n",
      repeat("[", 60) + repeat("]", 60) + "\n",
      "x" + repeat(" + x", 120) + "\n",
      "x" + repeat(".a", 120) + "\n",
      nested_blocks(60),
      "if x: pass\n" + repeat("elif x: pass\n", 100) + "else: pass\n",
  };
  for (const std::string& source : cases) {
    Parsed parsed(source);
    EXPECT_EQ(parsed.diagnostics(), "") << source.substr(0, 60);
  }
}

}  // namespace
}  // namespace tavlo_script
