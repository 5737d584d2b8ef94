// The live check of a module with its siblings, and the sentence of every kind
// of diagnostic in the interface language and in English.
#include <gtest/gtest.h>

#include <string>

#include "editor/code/diagnostics.h"
#include "editor/base/l10n.h"

namespace tvu::code::test {
namespace {

// "CODE@LINE:COL-LINE:COL" of each diagnostic, space-separated; W marks a warning.
std::string summary(const std::vector<Diagnostic>& list) {
  std::string out;
  for (const Diagnostic& d : list) {
    if (!out.empty()) out += ' ';
    out += (d.error ? "" : "W") + std::to_string(d.code) + "@" + std::to_string(d.range.start.line) + ":" +
           std::to_string(d.range.start.column) + "-" + std::to_string(d.range.end.line) + ":" +
           std::to_string(d.range.end.column);
  }
  return out;
}

std::vector<Diagnostic> check(const char* text, const Checker& checker = {}) {
  TextBuffer buffer;
  buffer.set_text(text);
  return checker.run(buffer);
}

TEST(Checker, ReportsTheModuleAloneAndOnlyWhenItParses) {
  Checker with_broken_sibling;
  with_broken_sibling.siblings = {{"other", "def (:\n"}, {"enemies", "SPEED = 3\n"}};
  Checker with_namesake;
  with_namesake.siblings = {{"main", "def (:\n"}};
  Checker with_import;
  with_import.siblings = {{"other", "v = 1\n"}};
  struct Case {
    const char* text;
    const Checker* checker;
    const char* expected;
  };
  const Checker plain;
  const Case cases[] = {
      {"y = 1\nx = y + z\n", &plain, "25@1:8-1:9"},
      // A warning of the parser leaves the package check to run.
      {"x = \"\\q\" + z\n", &plain, "W3@0:5-0:7 25@0:11-0:12"},
      // A syntax error stops it.
      {"x = z\ndef (:\n", &plain, "10@1:4-1:5 14@1:4-1:5"},
      // A broken sibling shows nothing of its own and hides nothing of the others'.
      {"x = z\n", &with_broken_sibling, "25@0:4-0:5"},
      {"def f():\n    return enemies.SPED\n", &with_broken_sibling, "36@1:11-1:23"},
      // A sibling named like the module is not a sibling.
      {"x = z\n", &with_namesake, "25@0:4-0:5"},
      // A letter beyond ASCII in a name is one mark over the whole character.
      {"caf\xc3\xa9 = 1\n", &plain, "4@0:3-0:5"},
      // Imports are never reported.
      {"import other\nx = other.v\n", &with_import, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(summary(check(c.text, *c.checker)), c.expected) << c.text;

  const std::vector<Diagnostic> escape = check("x = \"\\q\"\n");
  ASSERT_EQ(escape.size(), 1u);
  EXPECT_FALSE(escape[0].error);
  EXPECT_EQ(escape[0].sentence, "Unrecognised escape sequence.");
  EXPECT_EQ(check("x = z\n")[0].sentence, "z isn't defined here.");
}

TEST(Checker, DiagnosticsAtTheEndCoverTheLastCharacterOrNothing) {
  // At the very end of the text the range takes the last character back.
  const std::vector<Diagnostic> end = check("x = (1 +");
  ASSERT_FALSE(end.empty());
  const Diagnostic& last = end.back();
  EXPECT_EQ(last.range.end, (Pos{0, 8}));
  EXPECT_EQ(last.range.start, (Pos{0, 7}));
  // At the end of an empty last line there is nothing to cover.
  const std::vector<Diagnostic> empty_line = check("if True:\n");
  ASSERT_FALSE(empty_line.empty());
  EXPECT_EQ(empty_line.back().range.start, (Pos{1, 0}));
  EXPECT_EQ(empty_line.back().range.end, (Pos{1, 0}));
}

TEST(DiagnosticSentences, FillTheirPartsFromTheDetail) {
  struct Case {
    uint16_t code;
    const char* detail;
    const char* sentence;
  };
  const Case cases[] = {
      {4, "", "Invalid character."},
      {4, "\xc3\xa9 (U+00E9)", "\xc3\xa9 (U+00E9) can\u2019t be used outside a text or a comment."},
      {22, "class", "Tavlo Script has no classes: use a component and functions instead."},
      {22, "lambda", "lambda isn't supported in Tavlo Script."},
      {22, "", "This isn't supported in Tavlo Script."},
      {25, "", "This name isn't defined here."},
      {25, "speed", "speed isn't defined here."},
      {57, "jump|height|", "jump has no parameter height. It takes nothing."},
      {57, "jump|height|power", "jump has no parameter height. It takes power."},
      {58, "jump|3|", "jump takes no values."},
      {58, "jump|3|power", "jump is given 3 values, and it takes power."},
      {61, "player|", "player is a module of this project: this line hides it in the whole file."},
      {61, "player|update", "player is a module of this project: this line hides it inside update()."},
      {62, ".spawn_many|26.9", "spawn_many needs Tavlo 26.9."},
      {0, "", "No diagnostic."},
      {45, "", "Tavlo Script has no exceptions: use e.has(Component) to test for a component, and check a value "
               "rather than catching a failure."},
      {100, "", "Unknown diagnostic."},
      {0xFE03, "ignored", "tile and animation can\u2019t be used together."},
      {0xFE01, "hero", "Nothing in the project is called \u201chero\u201d."},
  };
  for (const Case& c : cases) EXPECT_EQ(diagnostic_sentence(c.code, c.detail), c.sentence) << c.code;
}

TEST(DiagnosticSentences, EnglishAlwaysAndTheInterfaceLanguageAfterwards) {
  l10nSetLocale(static_cast<uint32_t>(l10nLocaleFind("fr")));
  EXPECT_EQ(diagnostic_english(3, ""), "Unrecognised escape sequence.");
  EXPECT_EQ(diagnostic_sentence(3, ""), "Séquence d’échappement inconnue.");
  EXPECT_EQ(diagnostic_sentence(25, "vie"), "vie n’est pas défini ici.");
  EXPECT_EQ(diagnostic_english(25, "vie"), "vie isn't defined here.");
  l10nSetLocale(0);
}

}  // namespace
}  // namespace tvu::code::test
