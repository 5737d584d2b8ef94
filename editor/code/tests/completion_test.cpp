// The completion context at the caret, the ranked rows of names and members,
// and what the project's other modules offer.
#include <gtest/gtest.h>

#include "editor/code/completion.h"
#include "editor/code/navigation.h"
#include "editor/code/tests/caret_text.h"

namespace tvu::code::test {
namespace {

// Turns a text with "|" at the caret into the context that completions() and
// project_member_completions() take. The tests can so write the caret where it stands instead of
// counting columns.
CompletionContext context_of(std::string_view marked) {
  const CaretText t(marked);
  return completion_context(t.editor, t.caret);
}

TEST(CompletionContext, FindsMemberAndNameContexts) {
  // A row pairs a marked text with the context expected. The prefix is the part of the word before
  // the caret, and the type is that of the receiver, with Entity for a path such as a.b.c. A
  // space, a call or a string before the dot gives no context. Neither does a caret within a plain
  // name, as in "wh|ile", though one within a member's name does.
  struct Case {
    const char* text;
    ContextKind kind;
    const char* type;
    const char* receiver;
    const char* prefix;
  } cases[] = {
      {"player.bo|dy", ContextKind::member, "Entity", "player", "bo"},
      {"input.mouse.left.|", ContextKind::member, "MouseButton", "input.mouse.left", ""},
      {"input.|", ContextKind::member, "Input", "input", ""},
      {"enemy.body.|", ContextKind::member, "GridBody", "enemy.body", ""},
      {"enemy.|", ContextKind::member, "Entity", "enemy", ""},
      {"a.b.c.|", ContextKind::member, "Entity", "a.b.c", ""},
      {"x = render.bloom.|", ContextKind::member, "RenderEffect", "render.bloom", ""},
      {"player .x|", ContextKind::none, "", "", ""},
      {"spawn().|", ContextKind::none, "", "", ""},
      {"\"s\".|", ContextKind::none, "", "", ""},
      {"while|", ContextKind::name, "", "", "while"},
      {"wh|ile", ContextKind::none, "", "", ""},
      {"|player", ContextKind::none, "", "", ""},
      {"x = pla|", ContextKind::name, "", "", "pla"},
      {"x = 1 +|", ContextKind::none, "", "", ""},
      {"f(x)|", ContextKind::none, "", "", ""},
      {"# pla|", ContextKind::none, "", "", ""},
  };
  for (const Case& c : cases) {
    // Puts the row's text into the failure messages, which would otherwise all point at the same
    // few lines.
    SCOPED_TRACE(c.text);
    const CompletionContext ctx = context_of(c.text);
    EXPECT_EQ(ctx.kind, c.kind);
    EXPECT_EQ(ctx.type, c.type);
    EXPECT_EQ(ctx.receiver, c.receiver);
    EXPECT_EQ(ctx.prefix, c.prefix);
  }
  const CompletionContext body = context_of("player.bo|dy");
  // The range covers the whole word "body", 7 to 11, and not just the typed "bo".
  EXPECT_EQ(body.start, 7);
  EXPECT_EQ(body.end, 11);
  const CompletionContext dot = context_of("  enemy.|");
  // Nothing is typed after the dot, so the range is empty and sits at the caret.
  EXPECT_EQ(dot.start, 8);
  EXPECT_EQ(dot.end, 8);
}

TEST(Completions, MembersInTableOrderThenRankedByPrefix) {
  const auto all = completions(context_of("input.mouse.left.|"), {});
  EXPECT_EQ(labels(all), "down pressed released value frames start_pos");
  const auto typed = completions(context_of("input.mouse.left.re|"), {});
  // A row stays if it holds the typed letters in order, even apart: "frames" has its r before its
  // e. "released" starts with them and comes first.
  EXPECT_EQ(labels(typed), "released pressed frames");
  const auto random = completions(context_of("random.ra|"), {});
  ASSERT_FALSE(random.empty());
  EXPECT_EQ(random[0].label, "random");
  // What is inserted may differ from the label: here the call's parentheses come along.
  EXPECT_EQ(random[0].insert, "random()");
  EXPECT_EQ(random[1].detail, "randint(a, b)");
  EXPECT_TRUE(completions(context_of("x.bogus.|"), {}).size() > 0);  // an unknown attribute is an entity
}

TEST(Completions, NamesRankGlobalsSymbolsKeywordsBuiltinsAndCutAtTwelve) {
  // "r" matches many names; among equal scores the sources keep their order.
  const std::vector<Symbol> symbols = {{"range", SymbolKind::function, 0, ""},
                                       {"rocket", SymbolKind::variable, 1, ""},
                                       {"Ranger", SymbolKind::class_, 2, ""}};
  const auto rows = completions(context_of("x = r|"), symbols);
  // More names match than are shown, so the list is cut at the limit.
  ASSERT_EQ(rows.size(), kNameCompletionLimit);
  int ranges = 0;
  for (const CompletionItem& r : rows) {
    if (r.label == "range") {
      ++ranges;
      EXPECT_EQ(r.kind, CompletionKind::function);
      // Symbols of the script rank 50 below their plain match score, which shows the source this
      // row came from.
      EXPECT_EQ(r.score, fuzzy_score("r", "range") - 50);  // offered as the symbol, not the builtin
    }
  }
  EXPECT_EQ(ranges, 1);
  // Equal scores may stand side by side, hence greater or equal.
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i - 1].score, rows[i].score);
  EXPECT_EQ(rows[0].label, "Rect");  // a global: the shortest prefix match, no penalty

  // A symbol named like a global is offered once, as the global.
  const std::vector<Symbol> shadow = {{"world", SymbolKind::variable, 0, ""}};
  const auto once = completions(context_of("wor|"), shadow);
  ASSERT_EQ(once.size(), 1u);
  EXPECT_EQ(once[0].kind, CompletionKind::module);
  EXPECT_EQ(once[0].doc, "The entities of the game: spawn, find and destroy them.");
}

TEST(Completions, ATypedNameThatIsTheOnlyMatchEmptiesTheList) {
  // With the whole word typed and nothing else matching, a list would have nothing to add. "eli"
  // still has "elif" to offer.
  EXPECT_TRUE(completions(context_of("elif|"), {}).empty());
  EXPECT_FALSE(completions(context_of("eli|"), {}).empty());
  EXPECT_TRUE(completions(CompletionContext{}, {}).empty());
}

TEST(ModuleApi, OffersFunctionsSettingsAndComponents) {
  // The module is given as source text, and its items come out as functions, then settings, then
  // components, whatever their order in the source: chase is written last and listed first. start,
  // update and on_hit_tile are left out.
  const ModuleApi api = module_api("enemies",
                                   "SPEED: tune(1, 6) = 2\nLOUD: tune() = True\n"
                                   "component Health:\n    hp: int = 3\n"
                                   "def start():\n    pass\n"
                                   "def update():\n    pass\n"
                                   "def on_hit_tile(e):\n    pass\n"
                                   "def chase(target, speed=2):\n    \"\"\"Runs after a target.\n    Fast.\"\"\"\n"
                                   "    pass\n");
  EXPECT_EQ(labels(api.items), "chase SPEED LOUD Health");
  ASSERT_EQ(api.items.size(), 4u);
  EXPECT_EQ(api.items[0].insert, "chase(");
  // The doc is the docstring's first line; "Fast." on the second is dropped.
  EXPECT_EQ(api.items[0].doc, "Runs after a target.");
  EXPECT_EQ(api.items[1].detail, "SPEED: tune(1, 6) = 2");
  EXPECT_EQ(api.items[2].detail, "LOUD: tune() = True");
  ASSERT_EQ(api.components.size(), 1u);
  EXPECT_EQ(api.components[0].name, "Health");
  ASSERT_EQ(api.components[0].fields.size(), 1u);
  // A field's detail leaves out its default, "= 3", while a setting's detail keeps the whole line.
  EXPECT_EQ(api.components[0].fields[0].detail, "hp: int");

  // Source with a syntax error offers nothing at all, not the parts that could be read.
  const ModuleApi broken = module_api("broken", "def chase(:\n    pass\n");
  EXPECT_TRUE(broken.items.empty());
  EXPECT_TRUE(broken.components.empty());

  const std::vector<ModuleApi> apis = {api};
  EXPECT_EQ(labels(project_member_completions(context_of("enemies.|"), apis)), "chase SPEED LOUD Health");
  EXPECT_EQ(labels(project_member_completions(context_of("enemies.ch|"), apis)), "chase");
  // Component names are matched by case: "health" finds nothing, and "Health" in the next line
  // finds the field hp.
  EXPECT_EQ(labels(project_member_completions(context_of("e.health.|"), apis)), "");
  EXPECT_EQ(labels(project_member_completions(context_of("e.Health.|"), apis)), "hp");
  // The rule for a fully typed only match holds for project members too.
  EXPECT_TRUE(project_member_completions(context_of("enemies.chase|"), apis).empty());
}

}  // namespace
}  // namespace tvu::code::test
