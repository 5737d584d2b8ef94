// The signature parser, the engine interface table built from it, entry
// lookup with docs and references, and parameter lines read from help pages.
#include <gtest/gtest.h>

#include "editor/code/api_table.h"
#include "editor/code/help_reference.h"
#include "editor/code/tests/help_fixture.h"
#include "script/bridge/native_registry.h"

namespace tvu::code::test {
namespace {

// "name:kind[=default]" for each parameter, kinds p, k, *, **.
std::string params_of(const Signature& s) {
  std::string out;
  for (const Param& p : s.params) {
    // The kind's numeric value indexes this table, so its order must match the enumerators' order;
    // a reordered or added kind would print the wrong mark or read past the end.
    static constexpr const char* kKinds[] = {"p", "k", "*", "**"};
    out += (out.empty() ? "" : " ") + p.name + ":" + kKinds[static_cast<int>(p.kind)];
    if (!p.default_text.empty()) out += "=" + p.default_text;
  }
  return out;
}

TEST(ParseSignature, ReadsNamesKindsAndDefaults) {
  // The rows fix these rules: a leading "def" is optional, an annotation is dropped while its
  // default stays ("x: int = 3" gives "x:p=3"), and brackets or commas inside a default do not
  // split it. Parameters after "*" or "*args" become keyword ones, while "/" leaves no parameter
  // behind. A trailing comma, a missing name or an unclosed bracket makes the whole text fail.
  struct Case {
    const char* text;
    bool ok;
    const char* name;
    const char* params;
  } cases[] = {
      {"def f(a, b=2)", true, "f", "a:p b:p=2"},
      {"f()", true, "f", ""},
      {"f(a,)", false, "", ""},
      {"(a)", false, "", ""},
      {"f(a", false, "", ""},
      {"f(x: int = 3)", true, "f", "x:p=3"},
      {"f(a=\")\", b)", true, "f", "a:p=\")\" b:p"},
      {"f(*, a, b=1)", true, "f", "a:k b:k=1"},
      {"f(*args, b)", true, "f", "args:* b:k"},
      {"f(a, /, b)", true, "f", "a:p b:p"},
      {"f(**kw)", true, "f", "kw:**"},
      {"f(a=(1, 2), b=[3, 4])", true, "f", "a:p=(1, 2) b:p=[3, 4]"},
      {"f-g(a)", false, "", ""},
      {"f(a, =1)", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Signature s;
    ASSERT_EQ(parse_signature(c.text, s), c.ok);
    // For a rejected text the test fixes the return value and leaves open what the signature holds
    // afterwards.
    if (!c.ok) continue;
    EXPECT_EQ(s.name, c.name);
    EXPECT_EQ(params_of(s), c.params);
  }
}

TEST(ApiTable, EveryRowParsesAndItsSourcesNameItsParameters) {
  size_t count = 0;
  const ApiRow* rows = api_signature_rows(&count);
  ASSERT_EQ(count, kApiRowCount);
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(std::string(rows[i].owner) + "." + std::string(rows[i].name));
    Signature s;
    ASSERT_TRUE(parse_signature(rows[i].signature, s));
    EXPECT_EQ(s.name, rows[i].name);
    // Sources are a comma-separated list of "key:source" pairs. Each turn cuts one pair off the
    // front until the view is empty.
    std::string_view sources = rows[i].sources;
    while (!sources.empty()) {
      const size_t comma = sources.find(',');
      const std::string_view pair = sources.substr(0, comma);
      // The last pair has no comma after it, and npos + 1 wraps to 0, so without this check substr
      // would return the whole rest again and the loop would not end.
      sources = comma == std::string_view::npos ? std::string_view() : sources.substr(comma + 1);
      const std::string_view key = pair.substr(0, pair.find(':'));
      // The key "()" is accepted although no parameter carries that name; every other key has to
      // match a parameter of the parsed signature exactly.
      const bool names_param =
          key == "()" || std::any_of(s.params.begin(), s.params.end(), [&](const Param& p) { return p.name == key; });
      EXPECT_TRUE(names_param) << key;
      EXPECT_NE(value_source_named(pair.substr(pair.find(':') + 1)), ValueSource::none) << pair;
    }
  }
}

// The editor's table describes calls the engine interface really has: every
// method and constructor it lists is a row of the bridge's table.
TEST(ApiTable, AgreesWithTheEngineInterface) {
  const tavlo_script::NativeRegistry registry;
  // Owners listed here are checked as members of a receiver kind. The -1 sends the rest to a
  // lookup by name: a bare name when the owner is empty, a dotted one otherwise. A new owner with
  // members of its own needs a line here, or it is looked up as a global.
  const auto receiver_of = [](std::string_view owner) -> int {
    using R = tavlo_script::Receiver;
    if (owner == "Entity") return static_cast<int>(R::entity);
    if (owner == "Camera") return static_cast<int>(R::camera);
    if (owner == "GridMap") return static_cast<int>(R::map);
    if (owner == "Mesh") return static_cast<int>(R::mesh);
    if (owner == "Tweens") return static_cast<int>(R::tweens);
    if (owner == "Animations") return static_cast<int>(R::animations);
    return -1;
  };
  for (const ApiEntry& e : init_api_table()) {
    SCOPED_TRACE(e.owner + "." + e.signature.name);
    const int receiver = receiver_of(e.owner);
    if (receiver >= 0) {
      EXPECT_GE(registry.find_member(static_cast<tavlo_script::Receiver>(receiver), e.signature.name), 0);
    } else if (e.owner.empty()) {
      EXPECT_GE(registry.find(e.signature.name), 0);
    } else {
      std::string global = e.owner;
      // Turns the owner into the global's spelling, so "World" and "spawn" are looked up as
      // "world.spawn". The arithmetic needs an ASCII capital first; the branch above has already
      // taken the empty owner, so index 0 exists.
      global[0] = static_cast<char>(global[0] - 'A' + 'a');
      EXPECT_GE(registry.find(global + "." + e.signature.name), 0);
    }
  }
}

TEST(ApiTable, SignatureTextsAndCurrentParameter) {
  Signature randint;
  ASSERT_TRUE(api_signature("Random", "randint", randint, false));
  int32_t start = -1;
  int32_t end = -1;
  // The offsets mark parameter 1 inside the returned text, end exclusive: "randint(" takes 0 to 7,
  // "a, " takes 8 to 10, so "b" is 11 to 12.
  EXPECT_EQ(randint.text(1, &start, &end), "randint(a, b)");
  EXPECT_EQ(start, 11);
  EXPECT_EQ(end, 12);
  EXPECT_EQ(randint.doc, "A whole number from a to b, both included.");

  Signature spawn;
  ASSERT_TRUE(api_signature("World", "spawn", spawn, false));
  const auto index_of = [&](std::string_view name) {
    for (size_t i = 0; i < spawn.params.size(); ++i) {
      if (spawn.params[i].name == name) return static_cast<int32_t>(i);
    }
    // A missing name gives -2 rather than -1, because current() answers -1 for no parameter and
    // the two must not compare equal by accident.
    return -2;
  };
  // Position 0 without a keyword reaches no parameter of spawn. A keyword that matches a parameter
  // selects it, and an unmatched one such as "hero" falls to "**components".
  EXPECT_EQ(spawn.current(0, ""), -1);
  EXPECT_EQ(spawn.current(0, "sprite"), index_of("sprite"));
  EXPECT_EQ(spawn.current(0, "hero"), index_of("components"));
  EXPECT_EQ(spawn.param_text(static_cast<size_t>(index_of("components"))), "**components");

  Signature all;
  ASSERT_TRUE(api_signature("World", "all", all, false));
  // The sixth positional argument still belongs to parameter 0, which collects them.
  EXPECT_EQ(all.current(5, ""), 0);
  EXPECT_EQ(all.params[0].source, ValueSource::components);

  Signature tween;
  ASSERT_TRUE(api_signature("Entity", "tween", tween, false));
  EXPECT_EQ(tween.text(), "tween(property, to, by, start, duration=1.0, ease=\"linear\", delay=0.0)");
  EXPECT_EQ(tween.params[0].source, ValueSource::properties);
  EXPECT_EQ(tween.params[5].source, ValueSource::ease);
  // "to" stands second in the text above, yet a second positional argument reaches no parameter,
  // so the displayed text alone does not tell what can be passed by position.
  EXPECT_EQ(tween.current(1, ""), -1);
}

TEST_F(HelpLibraryTest, LookupResolvesReferencesAndResults) {
  // One signature is reused for all lookups, so each expectation also shows that a successful
  // lookup replaces what the previous one left there.
  Signature s;
  ASSERT_TRUE(api_signature("Random", "uniform", s, true));
  EXPECT_EQ(s.reference, "");
  ASSERT_TRUE(api_signature("", "Color", s, true));
  EXPECT_EQ(s.returns, ValueSource::colour);
  EXPECT_FALSE(api_signature("World", "tween", s, true));
  ASSERT_TRUE(api_signature("Tweens", "cancel", s, true));
  // Methods of Tweens are documented on the Entity page, so the reference's page need not carry
  // the owner's name.
  EXPECT_EQ(s.reference, "reference/tavlo/Entity#entitytweenscancel");
  // With the last argument false no reference is resolved, and the one left by the call before
  // must be cleared.
  ASSERT_TRUE(api_signature("Tweens", "cancel", s, false));
  EXPECT_EQ(s.reference, "");
  ASSERT_TRUE(api_signature("World", "spawn", s, true));
  EXPECT_EQ(s.reference, "reference/tavlo/world#worldspawn");
  ASSERT_TRUE(api_signature("World", "destroy", s, true));
  EXPECT_EQ(s.reference, "reference/tavlo/world");  // no heading names it: the module's page
}

TEST_F(HelpLibraryTest, ParameterLinesComeFromTablesAndHeadings) {
  struct Case {
    const char* reference;
    const char* param;
    bool found;
    const char* text;
    const char* second;
  } cases[] = {
      {"reference/tavlo/world#worldspawn", "name", true, "The entity's name.", ""},
      {"reference/tavlo/world#worldspawn", "components", true, "Components by name.", ""},
      {"reference/tavlo/world#tweenproperty", "property", true, "The field to move.", "str"},
      {"reference/tavlo/world#tweenproperty", "duration", true, "How long it takes.", ""},
      {"reference/tavlo/world#tweenproperty", "ease", false, "", ""},
      {"reference/tavlo/missing#tweenproperty", "property", false, "", ""},
      {"reference/tavlo/world#worldspawn", "", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reference) + " " + c.param);
    // Both outputs start with a marker text, so the rows that expect "" prove that a failed lookup
    // clears them instead of leaving old text.
    std::string text = "stale";
    std::string second = "stale";
    EXPECT_EQ(reference_param_line(c.reference, c.param, text, second), c.found);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(second, c.second);
  }
  // One inner list per table of the section, holding the parameter names in row order.
  EXPECT_EQ(reference_param_tables("reference/tavlo/world#worldspawn"),
            (std::vector<std::vector<std::string>>{{"name", "components"}}));
  // An anchor no heading carries makes the whole page the section.
  EXPECT_EQ(reference_param_tables("reference/tavlo/world#nowhere").size(), 2u);
}

// A full stop followed by a digit, as in "1.5", does not end a sentence. The ideographic full stop
// ends one without a space after it, and text with no end mark comes back whole.
TEST(HelpReference, FirstSentenceKeepsItsEndMark) {
  EXPECT_EQ(first_sentence("One. Two."), "One.");
  EXPECT_EQ(first_sentence("Version 1.5 works. Then"), "Version 1.5 works.");
  EXPECT_EQ(first_sentence("一つ。二つ。"), "一つ。");
  EXPECT_EQ(first_sentence("no end"), "no end");
}

}  // namespace
}  // namespace tvu::code::test
