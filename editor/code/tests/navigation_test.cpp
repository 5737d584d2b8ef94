// Fuzzy scoring, the closest name, the word at a column, the engine reference
// entries and the definition search across modules, imports and the reference.
#include <gtest/gtest.h>

#include "editor/code/navigation.h"
#include "editor/code/tests/help_fixture.h"

namespace tvu::code::test {
namespace {

// Pins down the lookups behind name search and going to a definition, from plain string functions
// up to whole queries. The queries run over modules built from source text by the symbol and
// import collectors, with an index saying which module is the current one. The current module's
// own definitions and imports steer the result, and the engine reference serves names the modules
// lack. Tests on the help fixture share its library, so their results depend on what it holds at
// that moment.
TEST(FuzzyScore, RanksPrefixesContainedAndScatteredMatches) {
  struct Case {
    const char* query;
    const char* candidate;
    int32_t score;
  } cases[] = {
      {"sp", "spawn", 845},        {"sp", "Sprite", 844}, {"spn", "spawn", 515}, {"wsp", "world.spawn", 479},
      {"xyz", "spawn", 0},         {"", "spawn", 1},      {"Spawn", "spawn", 1000}, {"aw", "spawn", 645},
      {"snp", "spawn", 0},
  };
  // The order matters as much as the numbers: whole name 1000, prefix 845, contained 645,
  // scattered 515. The longer "Sprite" falls one point behind "spawn" for the same prefix. An
  // empty query scores 1, so it matches, while "snp" scores 0 because its letters are out of
  // order.
  for (const Case& c : cases) EXPECT_EQ(fuzzy_score(c.query, c.candidate), c.score) << c.query << " " << c.candidate;
}

TEST(ClosestName, PicksTheNearestAndRefusesFarNames) {
  // "playr" is one edit from "player" and two from "plate".
  EXPECT_EQ(closest_name("playr", {"player", "plate"}), "player");
  EXPECT_EQ(closest_name("PLAYER", {"plate", "player"}), "player");
  EXPECT_EQ(closest_name("zzzzzz", {"player", "plate"}), "");
  // Far in edits but contained in a candidate.
  EXPECT_EQ(closest_name("coin", {"coin_big_gold"}), "coin_big_gold");
  // An empty name finds nothing, although it is contained in every candidate.
  EXPECT_EQ(closest_name("", {"player"}), "");
}

TEST(WordAt, TakesTheIdentifierAndItsQualifier) {
  struct Case {
    const char* line;
    int32_t column;
    const char* text;
    const char* qualifier;
  } cases[] = {
      {"spawn", 5, "spawn", ""},           // just after the word
      {"x = spawn(1)", 9, "spawn", ""},    // on the "(" after it
      {"x = 12", 5, "", ""},               // a number
      {"while x:", 2, "", ""},             // a keyword
      {"player.speed", 9, "speed", "player"},
      {"player . speed", 10, "speed", "player"},
      {"3.speed", 4, "speed", ""},         // the qualifier must start like a name
      {"", 0, "", ""},
      {"a b", 99, "b", ""},                // clamped to the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Word w = word_at(c.line, c.column);
    EXPECT_EQ(w.text, c.text);
    EXPECT_EQ(w.qualifier, c.qualifier);
  }
  const Word w = word_at("x = player.speed", 12);
  // The span covers the word alone and its end is exclusive: "player" takes 4 to 9, the dot 10,
  // and "speed" 11 to 15.
  EXPECT_EQ(w.start, 11);
  EXPECT_EQ(w.end, 16);
}

NavFile file(std::string name, std::string_view text) {
  return {std::move(name), collect_symbols(text), collect_imports(text)};
}

class FindDefinitionTest : public HelpLibraryTest {
 protected:
  // "main" must stay first, since the lookups below default to index 0 as the current module.
  // "enemies" has no fly and there is no "items" on purpose, and two modules define move so that
  // one name has two answers.
  std::vector<NavFile> files = {
      file("main",
           "import player\nfrom enemies import walk\nfrom enemies import fly\nfrom items import sword\n"
           "def jump():\n    pass\n"),
      file("player", "speed = 3\ndef move():\n    pass\n"),
      file("enemies", "def walk():\n    pass\n"),
      file("thing", "def move(x):\n    pass\n"),
  };

  // "module:line" of each result, api entries as "api:reference".
  std::string found(std::string_view name, std::string_view qualifier, size_t current = 0) {
    std::string out;
    // Results are joined in the order returned, so the expected strings check the order too.
    for (const NavEntry& e : find_definition(files, current, name, qualifier)) {
      out += out.empty() ? "" : " ";
      out += e.api ? "api:" + e.reference : e.module + ":" + std::to_string(e.line);
    }
    return out;
  }
};

TEST_F(FindDefinitionTest, FollowsModulesImportsAndTheReference) {
  // Lines count from 0, and the four imports take 0 to 3.
  EXPECT_EQ(found("jump", ""), "main:4");
  EXPECT_EQ(found("walk", ""), "enemies:0");
  EXPECT_EQ(found("fly", ""), "enemies:0");  // the module lacks it: its first line
  EXPECT_EQ(found("sword", ""), "");          // no such module
  EXPECT_EQ(found("speed", "player"), "player:0");
  EXPECT_EQ(found("spawn", "world"), "api:reference/tavlo/world#worldspawn");
  EXPECT_EQ(found("world", ""), "api:reference/tavlo/world");
  // "enemy" names no module here, so the qualifier does not narrow the search and each module
  // defining move is returned, in file order.
  EXPECT_EQ(found("move", "enemy"), "player:1 thing:0");
  EXPECT_EQ(found("while", ""), "");
  EXPECT_EQ(found("player", ""), "player:0");
}

TEST_F(FindDefinitionTest, ALocalDefinitionBeatsAnImport) {
  files[0] = file("main", "from enemies import walk\ndef walk():\n    pass\n");
  EXPECT_EQ(found("walk", ""), "main:1");
}

TEST_F(HelpLibraryTest, ApiEntriesFollowTheLibrary) {
  const std::vector<NavEntry>& entries = api_entries();
  ASSERT_EQ(entries.size(), 2u);  // the hidden page is left out
  EXPECT_EQ(entries[0].name, "world");
  EXPECT_EQ(entries[0].kind, SymbolKind::module);
  EXPECT_EQ(entries[1].name, "spawn");
  EXPECT_EQ(entries[1].detail, "world");
  EXPECT_EQ(entries[1].kind, SymbolKind::function);
  // The entries are derived from the library, so a list kept from the earlier call would still
  // show two here.
  help::library().clear();
  EXPECT_TRUE(api_entries().empty());
}

TEST_F(HelpLibraryTest, EntriesListOwnSymbolsThenModulesThenTheReference) {
  const std::vector<NavFile> files = {file("main", "def a():\n    pass\n"), file("other", "B = 1\n")};
  std::string names;
  // The current module is not listed itself, only its symbols. Another module comes just before
  // its own symbols.
  for (const NavEntry& e : nav_entries(files, 0)) names += entry_label(e) + " ";
  EXPECT_EQ(names, "a other B world world.spawn ");
  const auto matches = search_entries(nav_entries(files, 0), "wsp", kPickerMatchLimit);
  ASSERT_EQ(matches.size(), 1u);
  // The index is a place in the list passed in: a 0, other 1, B 2, world 3, world.spawn 4. It
  // keeps its meaning although that list was a temporary.
  EXPECT_EQ(matches[0].index, 4u);
}

}  // namespace
}  // namespace tvu::code::test
