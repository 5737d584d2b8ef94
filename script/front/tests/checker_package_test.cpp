/*
 * Exercises the checker on whole packages: empty and unparsed ones, a single module, several that
 * use each other, too many modules, the samples folder, and text nested as deep as the parser
 * allows. Sources go through Checked, or straight to check and check_package, and the findings are
 * compared as text. Checked's text reads code@module:line:column[detail], while diagnostics_text
 * leaves the module name out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "script/front/tests/check_text.h"
#include "script/front/tests/read_text_file.h"
#include "script/front/tests/small_stack.h"
#include "test-support/test_paths.h"

namespace tavlo_script {
namespace {

using test::Checked;

TEST(CheckerPackage, EmptyAndUnparsedPackages) {
  Checked empty(std::vector<std::pair<std::string, const char*>>{});
  EXPECT_TRUE(empty.result.diagnostics.empty());
  EXPECT_EQ(empty.result.errors + empty.result.warnings, 0u);
  EXPECT_EQ(empty.result.needs_version, "");

  // A module that did not parse keeps its place but is no project module.
  Checked unparsed({{"a", nullptr}, {"b", "x = a.y\ny = b.x\nreturn\n"}});
  // Module a has no tree, so b cannot name it, while b.x on the next line finds b's own global and
  // draws nothing.
  EXPECT_EQ(unparsed.text(), "25@b:1:5[a] 26@b:3:1");
  ASSERT_EQ(unparsed.result.diagnostics.size(), 2u);
  EXPECT_EQ(unparsed.result.diagnostics[0].module, 1u);

  SymbolTable symbols(256);
  CheckResult none = check(nullptr, symbols);
  EXPECT_TRUE(none.diagnostics.empty());
  EXPECT_EQ(none.errors, 0u);
}

TEST(CheckerPackage, CheckTakesOneModuleAsMain) {
  test::Parsed parsed("import math\nx = 1\ny = main.x + main.z\nbreak\n");
  CheckResult result = check(parsed.module(), parsed.symbols);
  EXPECT_EQ(test::diagnostics_text(result.diagnostics), "35@1:1 36@3:14[z] 27@4:1");
  EXPECT_EQ(result.errors, 2u);
  EXPECT_EQ(result.warnings, 1u);
  // Details live in the caller's symbol table.
  EXPECT_EQ(parsed.symbols.find("z"), parsed.symbols.find(result.diagnostics[1].message));
}

// Findings land in the module where they are, and package-wide tables span modules.
TEST(CheckerPackage, SeveralModules) {
  CheckOptions options;
  // world.near needs 26.8, so this lower target draws finding 62; the same version and feature end
  // up in the result's needs fields.
  options.target_version = "26.0";
  Checked checked({{"enemy", "component Health:\n    hp: int\ndef hurt(e, n):\n    e.Health.hp -= n\n"},
                   {"game", "import math\nHEALTH: tune(1, 9) = 3\ndef tick(e):\n    enemy.hurt(e)\n"
                            "    return world.near(e)\n"},
                   {"hud", "component Health:\n    hp: int\nHEALTH = game.HEALTH\nprint(missing)\n"}},
                  options);
  // Findings follow package order. The second Health is reported in hud, not in enemy where the
  // first stands, and the short call to enemy.hurt is reported at the call in game, naming the
  // missing n.
  EXPECT_EQ(checked.text(),
            "35@game:1:1 59@game:4:5[enemy.hurt|n|e, n] 62@game:5:12[world.near|26.8] "
            "29@hud:1:1[Health] 25@hud:4:7[missing]");
  EXPECT_EQ(checked.result.errors, 3u);
  EXPECT_EQ(checked.result.warnings, 2u);
  EXPECT_EQ(checked.result.needs_version, "26.8");
  EXPECT_EQ(checked.result.needs_feature, "world.near");
}

// Diagnostics name their module with 16 bits: a larger package is refused, not misreported.
TEST(CheckerPackage, MoreModulesThanDiagnosticsCanName) {
  SymbolTable symbols(1 << 20);
  // One module more than 16 bits can number: the last index is 65536, and 65535 is the highest
  // that fits.
  std::vector<PackageModule> modules(65537);
  for (std::size_t i = 0; i < modules.size(); ++i) modules[i].name = "m" + std::to_string(i);
  CheckResult result = check_package(modules, symbols);
  EXPECT_EQ(test::diagnostics_text(result.diagnostics), "43@1:1[module count above 65536]");
  EXPECT_EQ(result.errors, 1u);
}

TEST(CheckerPackage, SamplesCheckWithoutErrors) {
  std::vector<std::pair<std::string, std::string>> texts;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(TAVLO_SOURCE_DIR) + "/samples")) {
    if (entry.path().extension() == ".py") texts.emplace_back(entry.path().stem().string(), test::read_text_file(entry.path()));
  }
  ASSERT_FALSE(texts.empty());
  std::vector<std::pair<std::string, const char*>> sources;
  // The pointers refer into texts, so this waits until texts is full: growing the vector could
  // move the strings and leave earlier pointers dangling.
  for (const auto& [name, text] : texts) sources.emplace_back(name, text.c_str());
  Checked checked(sources);
  EXPECT_EQ(checked.result.errors, 0u) << checked.text();
}

std::string repeat(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

std::string nested_defs(int depth) {
  std::string out;
  for (int i = 0; i < depth; ++i) {
    // Even levels are defs and odd ones loops: depth 2 gives a def, a while at 4 spaces and the
    // print at 8.
    out += std::string(static_cast<std::size_t>(4 * i), ' ') + (i % 2 == 0 ? "def f(a=deep):\n" : "while a:\n");
  }
  return out + std::string(static_cast<std::size_t>(4 * depth), ' ') + "print(deep, player)\n";
}

// The deepest text the parser accepts, checked (mechanic rules too) on a small stack:
// the walk reaches the innermost name.
TEST(CheckerPackage, DeepestAcceptedTreesOnASmallStack) {
  // Each shape builds text from a nesting count. The name deep is bound nowhere, so the checker
  // has to report it wherever it reads it.
  const std::function<std::string(int)> shapes[] = {
      [](int n) { return repeat("(", n) + "deep" + repeat(")", n) + "\n"; },
      [](int n) { return repeat("f(", n) + "deep" + repeat(")", n) + "\n"; },
      [](int n) { return repeat("[{1: ", n) + "deep" + repeat("}]", n) + "\n"; },
      [](int n) { return repeat("lambda a=deep: ", n) + "deep\n"; },
      [](int n) { return repeat("[x for x in ", n) + "deep" + repeat(" if player]", n) + "\n"; },
      [](int n) { return repeat("-x[", n) + "deep" + repeat("]", n) + "\n"; },
      [](int n) { return "deep" + repeat(".a", n) + "\n"; },
      [](int n) { return repeat("x if deep else ", n) + "deep\n"; },
      [](int n) { return repeat("not deep and (", n) + "deep" + repeat(")", n) + "\n"; },
      [](int n) { return repeat("storage.save(deep + ", n) + "deep" + repeat(")", n) + "\n"; },
      nested_defs,
  };
  for (const auto& shape : shapes) {
    // The deepest nesting without refusal 42, searched by halving.
    auto accepted = [&shape](int n) { return test::Parsed(shape(n)).diagnostics().find("42@") == std::string::npos; };
    // The halving keeps depth on the accepted side and refused on the other until they are
    // neighbours. Neither starting end is tried: one level is taken as accepted and kMaxNesting +
    // 1 as refused, so depth never exceeds kMaxNesting.
    int depth = 1;
    int refused = static_cast<int>(kMaxNesting) + 1;
    while (refused - depth > 1) {
      const int middle = (depth + refused) / 2;
      (accepted(middle) ? depth : refused) = middle;
    }
    const std::string source = shape(depth);
    std::string findings;
    // Checked is built and destroyed on the small stack; only the text leaves it, so the
    // expectations run on the normal one.
    test::on_small_stack([&] {
      CheckOptions options;
      options.mechanic_modules = {"main"};
      Checked checked({{"main", source.c_str()}, {"player", "x = 1\n"}}, options);
      findings = checked.text();
    });
    EXPECT_GT(depth, 20) << source.substr(0, 80);
    EXPECT_NE(findings.find("[deep]"), std::string::npos) << source.substr(0, 80);
  }
}

}  // namespace
}  // namespace tavlo_script
