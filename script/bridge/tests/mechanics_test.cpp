// A project's mechanics: reading the settings' list and its warnings, the order of
// mechanics by their requirements, and the hook plan against a compiled program.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "script/bridge/mechanics.h"

namespace tavlo_script {
namespace {

using Texts = std::vector<std::string>;

// The text is pasted in unescaped, so a case can pass any JSON value as "mechanics", not just a
// list.
std::string settings_with(const std::string& mechanics) { return R"({"name": "game", "mechanics": )" + mechanics + "}"; }

// Drops the mechanics that were read, so a case can look at the warnings alone.
Texts warnings_of(const std::string& settings) {
  Texts warnings;
  read_project_mechanics(settings, &warnings);
  return warnings;
}

// Hooks by letter: s start, e early update, l late update, t tile hits, b body hits,
// p pauses; and the gate's name.
MechanicHooks hooks_of(std::string_view letters, std::string gate = "") {
  MechanicHooks hooks;
  hooks.start = letters.find('s') != std::string_view::npos;
  // With neither letter the update stays at its default; with both, late wins because it is set
  // last.
  if (letters.find('e') != std::string_view::npos) hooks.update = MechanicUpdate::early;
  if (letters.find('l') != std::string_view::npos) hooks.update = MechanicUpdate::late;
  hooks.on_hit_tile = letters.find('t') != std::string_view::npos;
  hooks.on_hit_body = letters.find('b') != std::string_view::npos;
  hooks.pauses = letters.find('p') != std::string_view::npos;
  hooks.gate = std::move(gate);
  return hooks;
}

ProjectMechanic mechanic(std::string module, Texts requirements = {}, MechanicHooks hooks = {}) {
  ProjectMechanic m;
  // The id must be copied before the next line moves the string away. Using the module name as id
  // matches the reader, which does the same for an entry without a usable id.
  m.id = module;
  m.module = std::move(module);
  m.requirements = std::move(requirements);
  m.hooks = std::move(hooks);
  return m;
}

Texts modules_in(const std::vector<const ProjectMechanic*>& ordered) {
  Texts modules;
  for (const ProjectMechanic* m : ordered) modules.push_back(m->module);
  return modules;
}

// Keeps the order and leaves out each entry's pause flag, for checks that are about order alone.
Texts functions_in(const std::vector<HookEntry>& entries) {
  Texts functions;
  for (const HookEntry& entry : entries) functions.push_back(entry.function);
  return functions;
}

// The whole list of warnings is compared, so an extra or a missing one fails as well. Broken JSON
// warns, but an empty text, a top level that is not an object, and a null or absent "mechanics"
// all count as a project without mechanics. A warning about a missing module name quotes the id
// when there is one ("x y") and otherwise the module text ("9lives").
TEST(MechanicsList, EachMistakeIsOneExactWarning) {
  const std::pair<std::string, Texts> cases[] = {
      {settings_with(R"([{"module": "main"}])"), {"main.py can't be a mechanic: the engine already calls its hooks."}},
      {settings_with(R"([{"module": "jump"}, {"id": "other", "module": "jump"}])"),
       {"The mechanic jump is listed twice; the first is used."}},
      {settings_with(R"([{"module": "jump", "hooks": {"update": true}}])"),
       {R"(jump's hooks: "update" is "early", "late" or false.)"}},
      {settings_with(R"([{"id": "my-jump"}])"), {R"(The mechanic "my-jump" has no module name, so it is not run.)"}},
      {settings_with(R"([{"module": "9lives"}])"), {R"(The mechanic "9lives" has no module name, so it is not run.)"}},
      {settings_with(R"([{"id": "x y", "module": "x-y"}])"),
       {R"(The mechanic "x y" has no module name, so it is not run.)"}},
      {"{\"mechanics\": [}", {"settings.tavloproj is not JSON, so its mechanics are not run."}},
      {settings_with(R"({"module": "jump"})"), {R"(settings.tavloproj's "mechanics" is not a list.)"}},
      {settings_with(R"([3, "jump", null])"),
       {R"(An entry of "mechanics" is not an object.)", R"(An entry of "mechanics" is not an object.)",
        R"(An entry of "mechanics" is not an object.)"}},
      {settings_with(R"([{"module": "jump", "requires": "run"}])"), {R"(jump's "requires" is not a list.)"}},
      {settings_with(R"([{"module": "jump", "auto": "no"}])"), {R"(jump's "auto" is true or false.)"}},
      {settings_with(R"([{"module": "jump", "hooks": null}])"), {"jump's hooks are not an object."}},
      {settings_with(R"([{"module": "jump", "hooks": {"start": 1, "pauses": null, "update": "sometimes"}}])"),
       {R"(jump's hooks: "start" is true or false.)", R"(jump's hooks: "pauses" is true or false.)",
        R"(jump's hooks: "update" is "early", "late" or false.)"}},
      {settings_with(R"([{"module": "jump", "hooks": {"gate": ""}}, {"module": "run", "hooks": {"gate": 3}}])"),
       {R"(jump's hooks: "gate" names one of its functions.)", R"(run's hooks: "gate" names one of its functions.)"}},
      // No mechanics, and no warning.
      {"", {}},
      {"[1, 2]", {}},
      {R"({"mechanics": null})", {}},
      {R"({"name": "game"})", {}},
  };
  for (const auto& [settings, expected] : cases) EXPECT_EQ(warnings_of(settings), expected) << settings;
}

// The entries mix real mistakes with things the reader passes over in silence: the 7 among jump's
// requirements, the unknown "extra" and "other", the numeric id of run, and `false` or null for a
// hook that is not wanted. Of a repeated key the first counts, so jump keeps "start" true and dash
// keeps the id "dash-move". Only the two wrongly typed fields warn, and each falls back to its
// default.
TEST(MechanicsList, ReadsEachEntryAndKeepsEntriesWithAFaultyField) {
  Texts warnings;
  const std::vector<ProjectMechanic> mechanics = read_project_mechanics(settings_with(R"([
      {"module": "jump", "requires": ["run", 7, "Dash"], "auto": false, "extra": {},
       "hooks": {"start": true, "update": "late", "on_hit_tile": true, "on_hit_body": false, "pauses": true,
                 "gate": "paused", "start": false, "other": 1}},
      {"id": "Jump"},
      {"id": "dash-move", "module": "dash", "id": "ignored", "requires": {"run": true}},
      {"id": 5, "module": "run", "hooks": {"update": false, "gate": null}, "auto": 0}
    ])"),
                                                                       &warnings);
  EXPECT_EQ(warnings, (Texts{R"(dash's "requires" is not a list.)", R"(run's "auto" is true or false.)"}));
  ASSERT_EQ(mechanics.size(), 4u);

  ProjectMechanic jump = mechanic("jump", {"run", "Dash"});
  jump.auto_run = false;
  jump.hooks = hooks_of("sltp", "paused");
  EXPECT_EQ(mechanics[0], jump);
  // An entry with only an id takes its module name from it. "Jump" and "jump" differ by case, so
  // they are not a repeat.
  EXPECT_EQ(mechanics[1], mechanic("Jump"));
  ProjectMechanic dash = mechanic("dash");
  dash.id = "dash-move";
  EXPECT_EQ(mechanics[2], dash);
  EXPECT_EQ(mechanics[3], mechanic("run"));
  EXPECT_EQ(mechanic_modules(mechanics), (Texts{"jump", "Jump", "dash", "run"}));
}

// The result is true only when nothing was wrong, but false does not mean the hooks are empty: the
// fields that could be read are still filled in.
TEST(MechanicHooksReader, ReadsOneHooksObjectFromTextOrATree) {
  MechanicHooks hooks;
  Texts warnings;
  EXPECT_TRUE(read_mechanic_hooks(R"({"update": "early", "on_hit_body": true, "gate": "g1"})", &hooks, &warnings));
  EXPECT_EQ(hooks, hooks_of("eb", "g1"));
  EXPECT_TRUE(warnings.empty());

  EXPECT_FALSE(read_mechanic_hooks(R"({"update": "early", "start": "yes"})", &hooks, &warnings));
  // Equal to hooks with nothing but the early update, so the body hook and gate of the call before
  // are gone: each read starts from fresh hooks.
  EXPECT_EQ(hooks, hooks_of("e")) << "the faulty field is left out";
  EXPECT_FALSE(read_mechanic_hooks("{\"start\": tru}", &hooks, &warnings));
  EXPECT_FALSE(read_mechanic_hooks("[]", &hooks, &warnings));
  // Warnings are added to the list and never cleared by the reader, so three failed calls leave
  // three texts in call order.
  EXPECT_EQ(warnings, (Texts{R"(hooks: "start" is true or false.)", "The hooks are not JSON.",
                             "hooks are not an object."}));

  // The overload for a tree takes JSON that is already parsed. "bad name" has a space, so it
  // cannot name a function; the gate stays empty and "pauses" is kept.
  Json tree;
  ASSERT_TRUE(Json::parse(R"({"pauses": true, "gate": "bad name"})", &tree));
  warnings.clear();
  EXPECT_FALSE(read_mechanic_hooks(tree, &hooks, &warnings));
  EXPECT_EQ(hooks, hooks_of("p"));
  EXPECT_EQ(warnings, Texts{R"(hooks: "gate" names one of its functions.)"});
}

// Among mechanics that are free to go, the smallest name by byte value comes first, so "B"
// precedes "a". The reversed order is not the forward list read backwards: it turns the
// requirements round and still breaks ties by smallest name, which is why "name order" expects the
// same list twice. In a cycle nothing is free, so the smallest name is taken to break it.
TEST(DependencyOrder, RequirementsFirstThenSmallestModuleName) {
  struct Case {
    const char* name;
    std::vector<ProjectMechanic> mechanics;
    Texts forward, reverse;
  };
  // By name alone alpha would come first; zed leads only if the requirement "zed-id" is matched
  // against ids. The last case shows that unknown names, a mechanic's own name and repeats do not
  // hold it back.
  ProjectMechanic by_id = mechanic("alpha", {"zed-id"});
  ProjectMechanic zed = mechanic("zed");
  zed.id = "zed-id";
  const Case cases[] = {
      {"name order", {mechanic("b"), mechanic("B"), mechanic("ab"), mechanic("a")}, {"B", "a", "ab", "b"},
       {"B", "a", "ab", "b"}},
      {"a requirement", {mechanic("a", {"b"}), mechanic("b")}, {"b", "a"}, {"a", "b"}},
      {"a cycle", {mechanic("b", {"a"}), mechanic("a", {"b"})}, {"a", "b"}, {"a", "b"}},
      {"a cycle that needs c", {mechanic("b", {"a"}), mechanic("a", {"b", "c"}), mechanic("c")}, {"c", "a", "b"},
       {"a", "b", "c"}},
      {"a chain", {mechanic("a", {"b"}), mechanic("b", {"c"}), mechanic("c")}, {"c", "b", "a"}, {"a", "b", "c"}},
      {"by id", {by_id, zed}, {"zed", "alpha"}, {"alpha", "zed"}},
      {"unknown, self and repeated", {mechanic("a", {"nope", "a", "b", "b"}), mechanic("b")}, {"b", "a"}, {"a", "b"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(modules_in(dependency_order(c.mechanics, false)), c.forward) << c.name;
    EXPECT_EQ(modules_in(dependency_order(c.mechanics, true)), c.reverse) << c.name << ", reversed";
  }
}

// A compiled program as the planner sees it: its modules and its global functions.
class HookPlanning : public ::testing::Test {
 protected:
  HookPlan plan(const std::vector<ProjectMechanic>& mechanics) {
    // The planner learns whether a function exists only through this callback, which is given
    // names such as "a.start". The set holds std::string and has no lookup by string_view, so the
    // name is copied.
    return plan_hooks(mechanics, modules, [this](std::string_view name) { return globals.count(std::string(name)); });
  }

  Texts modules{"main", "a", "b", "c"};
  // The gaps matter as much as the names: b has no start or on_hit_tile, and c has no on_hit_body
  // or stopped. Adding one of these would remove a message that a test below expects.
  std::set<std::string> globals{"main.update", "a.start", "a.update", "a.on_hit_tile", "a.on_hit_body", "a.paused",
                                "b.update", "b.on_hit_body", "b.paused", "c.update", "c.start"};
};

// The mechanics are handed over as b, c, a, so the expected order can only come from the planner.
// The flag in each entry is the mechanic's own "pauses" setting, true here because of the letter
// p.
TEST_F(HookPlanning, HooksInDependencyOrderAndLateUpdatesInReverse) {
  const MechanicHooks early_all = hooks_of("setbp");
  const MechanicHooks late = hooks_of("l");
  const HookPlan p = plan({mechanic("b", {"a"}, late), mechanic("c", {}, late), mechanic("a", {}, early_all)});
  EXPECT_TRUE(p.messages.empty());
  EXPECT_EQ(p.start_hooks, (std::vector<HookEntry>{{"a.start", true}}));
  EXPECT_EQ(p.early_updates, (std::vector<HookEntry>{{"a.update", true}}));
  EXPECT_EQ(p.tile_hooks, (std::vector<HookEntry>{{"a.on_hit_tile", true}}));
  EXPECT_EQ(p.body_hooks, (std::vector<HookEntry>{{"a.on_hit_body", true}}));
  // b needs a, so its late update comes before a's would; c has no tie to either.
  EXPECT_EQ(functions_in(p.late_updates), (Texts{"b.update", "c.update"}));
  EXPECT_EQ(p.gate, "");
  EXPECT_TRUE(p.has_pausing());

  // Early hooks would run a and then b. Late updates use the reversed order, so b, which needs a,
  // goes first.
  const HookPlan both_late = plan({mechanic("b", {"a"}, late), mechanic("a", {}, late)});
  EXPECT_EQ(functions_in(both_late.late_updates), (Texts{"b.update", "a.update"}))
      << "the required one's late update runs last";
  EXPECT_FALSE(both_late.has_pausing());
  // c has the pause flag but only a start hook, so there is nothing for a gate to hold back.
  EXPECT_FALSE(plan({mechanic("c", {}, hooks_of("sp"))}).has_pausing())
      << "start hooks never pause";
}

// b is listed first, yet a's gate is used: the choice follows dependency order, not the order of
// the settings.
TEST_F(HookPlanning, TheFirstGateInOrderIsTheOneGate) {
  const HookPlan p = plan({mechanic("b", {}, hooks_of("", "paused")), mechanic("a", {}, hooks_of("", "paused"))});
  EXPECT_EQ(p.gate, "a.paused");
  EXPECT_EQ(p.messages, Texts{"A project has one gate: a.paused is used, and b.paused is not."});

  // b has no start function in this program, and still no message is expected: the hooks of a
  // mechanic that does not run automatically are neither planned nor checked.
  ProjectMechanic manual = mechanic("b", {}, hooks_of("se", "paused"));
  manual.auto_run = false;
  const HookPlan gated = plan({manual});
  EXPECT_EQ(gated.gate, "b.paused") << "a mechanic that does not run automatically still gives its gate";
  EXPECT_TRUE(gated.start_hooks.empty());
  EXPECT_TRUE(gated.early_updates.empty());
  EXPECT_TRUE(gated.messages.empty());
}

// Fixes the order of the messages too. The missing module comes first though "jump" sorts after
// the others, and its gate is not counted as a rival. Then b and c follow by name, each function
// that is not found giving one message. c.stopped does not exist either, but since a.paused is
// already the gate it is reported only as the unused one.
TEST_F(HookPlanning, WhatTheProgramLacksIsOneMessageEach) {
  ProjectMechanic missing = mechanic("jump", {}, hooks_of("s", "paused"));
  const HookPlan p = plan({missing, mechanic("c", {}, hooks_of("b", "stopped")),
                           mechanic("b", {}, hooks_of("slt")),
                           mechanic("a", {}, hooks_of("", "paused"))});
  EXPECT_EQ(p.messages, (Texts{
                            "The project lists the mechanic jump, but has no jump.py.",
                            "The mechanic b says the engine calls its start(), but b.py has no start().",
                            "The mechanic b says the engine calls its on_hit_tile(), but b.py has no on_hit_tile().",
                            "A project has one gate: a.paused is used, and c.stopped is not.",
                            "The mechanic c says the engine calls its on_hit_body(), but c.py has no on_hit_body().",
                        }));
  EXPECT_EQ(p.gate, "a.paused");
  // b's missing functions do not cost it the hook that does exist.
  EXPECT_EQ(functions_in(p.late_updates), Texts{"b.update"});

  // With no other gate, c's own is looked up, not found, and the plan is left without one.
  const HookPlan no_gate = plan({mechanic("c", {}, hooks_of("", "stopped"))});
  EXPECT_EQ(no_gate.gate, "");
  EXPECT_EQ(no_gate.messages, Texts{"The mechanic c pauses the game through stopped(), but c.py has no stopped()."});
}

// Runs the reader's result straight through the planner. Only a sets "pauses", so the two early
// updates carry different flags, and b's gate loses although b.paused exists.
TEST_F(HookPlanning, FromSettingsTextToPlan) {
  Texts warnings;
  const std::vector<ProjectMechanic> mechanics = read_project_mechanics(settings_with(R"([
      {"module": "a", "hooks": {"update": "early", "pauses": true, "gate": "paused"}},
      {"id": "second", "module": "b", "requires": ["a"], "hooks": {"update": "early", "gate": "paused"}}
    ])"),
                                                                       &warnings);
  EXPECT_TRUE(warnings.empty());
  const HookPlan p = plan(mechanics);
  EXPECT_EQ(p.early_updates, (std::vector<HookEntry>{{"a.update", true}, {"b.update", false}}));
  EXPECT_EQ(p.gate, "a.paused");
  EXPECT_EQ(p.messages, Texts{"A project has one gate: a.paused is used, and b.paused is not."});
}

}  // namespace
}  // namespace tavlo_script
