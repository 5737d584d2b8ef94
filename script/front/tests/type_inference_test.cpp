/*
 * Compiles small script packages, runs type inference on them and checks the resulting types,
 * report entries and counters. Inferred compiles and runs in its constructor; afterwards variable
 * and local look up one name in the tables the run left, and entries turns the report into text.
 * The tests go from single expressions through calls, loops and list or dict contents to pass
 * counts. The last ones give inference unusual input: hand-made component definitions, a module
 * with no tree, scripts from disk and trees parsed from faulty text, where the last two check only
 * general rules about the report.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "script/front/inference_report_text.h"
#include "script/front/tests/compile_text.h"
#include "script/front/type_inference_state.h"
#include "test-support/test_paths.h"

namespace tavlo_script {
namespace {

using Sources = std::vector<std::pair<std::string, std::string>>;

// A package compiled and inferred, with what the run left in its tables.
struct Inferred {
  // Declaration order matters: members initialise in this order, inference is built from compiled,
  // and report comes from inference.run().
  test::Compiled compiled;
  inference::Inference inference;
  InferenceReport report;

  explicit Inferred(const Sources& sources)
      : compiled(sources),
        inference(compiled.package, compiled.module.components, compiled.module.names, compiled.symbols),
        report(inference.run()) {}
  // A lone text becomes the module main, so its entries start with main: and it can call its own
  // function as main.f().
  explicit Inferred(const std::string& main) : Inferred(Sources{{"main", main}}) {}

  // The type name of a module variable, or "absent".
  std::string variable(std::string_view name) const {
    // "absent" means the run recorded no such variable, unlike "unknown", where the variable
    // exists but has no known type.
    const TypeFact* fact = inference.module_variables().find(compiled.symbols.find(name));
    return fact != nullptr ? std::string(type_name(fact->kind)) : "absent";
  }
  const inference::FunctionFacts& function(std::string_view name) const {
    const inference::FunctionFacts* function = inference.function(compiled.symbols.find(name));
    // EXPECT only records the failure, because the fatal ASSERT form cannot be used in a function
    // that returns a value. The caller then gets a reference to the static below, which outlives
    // the call.
    EXPECT_NE(function, nullptr) << name;
    static const inference::FunctionFacts none;
    return function != nullptr ? *function : none;
  }
  std::string local(std::string_view function_name, std::string_view name) const {
    const TypeFact* fact = function(function_name).variables.find(compiled.symbols.find(name));
    return fact != nullptr ? std::string(type_name(fact->kind)) : "absent";
  }
  // Entries keep the report's order and end in a line feed each, so a comparison catches missing,
  // extra and reordered ones; a report without entries gives an empty string.
  std::string entries() const {
    std::string text;
    for (const InferenceEntry& entry : report.entries) text += inference_entry_text(entry) + "\n";
    return text;
  }
};

constexpr const char* kComponents =
    "component Health:\n    hp: int = 10\n"
    "component Position:\n    x: float = 0.0\n    where: Vector2\n    tags: list[str]\n";

// Each row is compiled as its prelude followed by v = expression, and the type of v is compared.
// No row assigns q, so it stands for a name of unknown type: len(q) is int regardless, while q[0]
// stays unknown. Some results are easy to misjudge: 7 / 2 is int, two floats in a tuple make a
// Vector2 while two ints stay a tuple, and 1 if q else 2.5 conflicts because its branches
// disagree.
TEST(TypeInference, TypesOfExpressions) {
  struct Row {
    const char* prelude;
    const char* expression;
    const char* type;
  } rows[] = {
      {"", "1", "int"},
      {"", "2.5", "float"},
      {"", "True", "bool"},
      {"", "None", "nil"},
      {"", "'s'", "str"},
      {"", "f'{q}'", "str"},
      {"", "screen.width", "int"},
      {"", "screen.anything", "int"},
      {"", "time.fps", "int"},
      {"", "time.frame", "int"},
      {"", "time.dt", "float"},
      {"", "time.t", "float"},
      {"", "math.pi", "float"},
      {"", "(1.0, 2.0)", "Vector2"},
      {"", "(1, 2)", "tuple"},
      {"", "(1.0, 2.0, 3.0)", "tuple"},
      {"", "[1, 2.5]", "list"},
      {"", "{'a': 1}", "dict"},
      {"", "{1, 2}", "unknown"},
      {"", "not 3", "int"},
      {"", "-2.5", "float"},
      {"", "1 < 2", "bool"},
      {"", "7 / 2", "int"},
      {"", "1 + 2.5", "float"},
      {"", "'a' + 'b'", "str"},
      {"", "'a' * 3", "unknown"},
      {"", "1 and None", "int"},
      {"", "1 if q else 2.5", "conflicting"},
      {"", "max(1, 2.5)", "unknown"},
      {"", "max(1, 2)", "int"},
      {"", "min()", "unknown"},
      {"", "abs(-2.5)", "float"},
      {"", "len(q)", "int"},
      {"", "round(2.5)", "int"},
      {"", "float(1)", "float"},
      {"", "repr(1)", "str"},
      {"", "isinstance(q, int)", "bool"},
      {"", "sorted(q)", "list"},
      {"", "dict()", "dict"},
      {"", "tuple(q)", "tuple"},
      {"", "print(1)", "unknown"},
      {"", "Sprite()", "engine value"},
      {"", "Vector2(1, 2)", "engine value"},
      {"", "random.random()", "float"},
      {"", "random.randint(1, 6)", "int"},
      {"", "world.spawn()", "Entity"},
      {"", "world.all()", "tuple"},
      {"", "world.destroy(q)", "nil"},
      {"", "storage.load('k')", "unknown"},
      {"", "nothing.here()", "unknown"},
      {"", "q.f()", "unknown"},
      {kComponents, "q.Health.hp", "int"},
      {kComponents, "q.r.Position.x", "float"},
      {kComponents, "q.Position.where", "Vector2"},
      {kComponents, "q.Position.tags", "unknown"},
      {kComponents, "q.Health.missing", "unknown"},
      {kComponents, "q.hp", "unknown"},
      {"xs = [1]\n", "sorted(xs)[0]", "int"},
      {"", "list(world.all())[0]", "Entity"},
      {"", "[1, 2][0]", "int"},
      {"", "{'hp': 3}['hp']", "int"},
      {"", "{'hp': 3}['mp']", "unknown"},
      {"", "{'hp': 3}[q]", "unknown"},
      {"", "q[0]", "unknown"},
      {"def f():\n    return 1\n", "f()", "int"},
      {"def f():\n    return 1\n", "main.f()", "int"},
      {"def f():\n    pass\n", "f()", "unknown"},
  };
  for (const Row& row : rows) {
    std::string source = std::string(row.prelude) + "v = " + row.expression + "\n";
    Inferred inferred(source);
    // A typo in a row would otherwise show up only as a puzzling type.
    EXPECT_EQ(inferred.compiled.parse_diagnostics(), "") << source;
    EXPECT_EQ(inferred.variable("v"), row.type) << source;
  }
}

TEST(TypeInference, EntriesAndTheirReasons) {
  struct Row {
    const char* source;
    const char* entries;
  } rows[] = {
      {"x = 1\nx = 2.5\n",
       "main:1: <module>.x: conflicting: used as both int and float -- a native build monomorphises this\n"},
      {"x = 1\nx = 'a'\n", "main:1: <module>.x: conflicting: assigned values of two genuinely different types\n"},
      {"x = None\nx = 3\n", ""},
      {"x = 1\nx += 0.5\n",
       "main:1: <module>.x: conflicting: used as both int and float -- a native build monomorphises this\n"},
      {"def nothing():\n    pass\n"
       "a = q.hp\nb = q[0]\nc = nothing()\nd = print(1)\ng = random.choice(q)\nh = q\ni = 'a' * 3\nj = q.f()\n",
       "main:3: <module>.a: unknown: a field read the component pass could not resolve\n"
       "main:4: <module>.b: unknown: an element of a list or dict whose contents are not known\n"
       "main:5: <module>.c: unknown: a call to a function that returns no single type\n"
       "main:6: <module>.d: unknown: a call to a builtin with no known return type\n"
       "main:7: <module>.g: unknown: a call to the engine -- needs a return type on the registry row\n"
       "main:8: <module>.h: unknown: another name whose type is not known\n"
       "main:9: <module>.i: unknown: an expression of no known type\n"
       "main:10: <module>.j: unknown: a call to the engine -- needs a return type on the registry row\n"},
      // The first reason seen stays; a global first assigned in a function leaves its
      // reason in that function's scope, so the module scope gives the general one.
      {"k = q\nk = q[0]\ndef f():\n    global g\n    if q:\n        g = q\n",
       "main:1: <module>.k: unknown: another name whose type is not known\n"
       "main:6: <module>.g: unknown: assigned from something whose type is not known\n"},
      // Returns of two numeric types make every caller's result conflicting.
      {"def f(t):\n    if t:\n        return 1\n    return 1.5\nx = f(True)\n",
       "main:5: <module>.x: conflicting: used as both int and float -- a native build monomorphises this\n"},
      // Unpacking pairs only with a display of as many elements, one level at a time.
      // Statements nested in any block are visited.
      {"while q:\n    w = 1\nelse:\n    if q:\n        pass\n    else:\n        w = 's'\n",
       "main:2: <module>.w: conflicting: assigned values of two genuinely different types\n"},
      {"a, b = 1, 2.5\n(c, d), e = (1, 's'), None\nf, g = q\nh, i = 1, 2, 3\n",
       "main:3: <module>.f: unknown: another name whose type is not known\n"
       "main:3: <module>.g: unknown: another name whose type is not known\n"
       "main:4: <module>.h: unknown: an expression of no known type\n"
       "main:4: <module>.i: unknown: an expression of no known type\n"},
  };
  for (const Row& row : rows) {
    Inferred inferred(row.source);
    EXPECT_EQ(inferred.compiled.parse_diagnostics(), "") << row.source;
    EXPECT_EQ(inferred.entries(), row.entries) << row.source;
    EXPECT_TRUE(inferred.report.converged) << row.source;
  }
}

TEST(TypeInference, ReportCountsEveryScope) {
  Inferred inferred(
      "speed = 2\nspeed = 2.5\nname = 'hero'\nflag = True\n"
      "def move(dx, dy=1.0):\n    step = dx\n    return step\n");
  const InferenceReport& report = inferred.report;
  // speed, name, flag; dx, dy, step.
  EXPECT_EQ(report.variables, 6u);
  EXPECT_EQ(report.unboxable, 2u);  // flag, dy
  EXPECT_EQ(report.other_types, 1u);
  EXPECT_EQ(report.conflicting, 1u);
  // dx and step: move is never called, so dx has no type, and step = dx gets none either.
  EXPECT_EQ(report.unknown, 2u);
  // Only dx. This count is a part of unknown, not a further class beside it.
  EXPECT_EQ(report.unknown_parameters, 1u);
  EXPECT_EQ(inferred.entries(),
            "main:1: <module>.speed: conflicting: used as both int and float -- a native build monomorphises this\n"
            "main:5: move.dx: unknown: a parameter, and no call site pins it down\n"
            "main:6: move.step: unknown: another name whose type is not known\n");
}

TEST(TypeInference, ParametersArePinnedByCallSitesThatAreTyped) {
  // f(1) stands alone as a statement and does not pin a. The defaults 3, 's' and None type their
  // parameters, but -1 is a minus applied to a literal and leaves c unknown.
  Inferred alone("def f(a, b=3, c=-1, d='s', e=None):\n    return a\nf(1)\n");
  EXPECT_EQ(alone.entries(),
            "main:1: f.a: unknown: a parameter, and no call site pins it down\n"
            "main:1: f.c: unknown: a parameter, and no call site pins it down\n");
  EXPECT_EQ(alone.local("f", "b"), "int");
  EXPECT_EQ(alone.local("f", "d"), "str");
  EXPECT_EQ(alone.local("f", "e"), "nil");

  // These calls are assigned, so their arguments count: 1 pins a to int, and c=2.5 pins c to float
  // without clashing with the default -1. z matches no parameter and has no effect. y is int
  // although its call leaves a out, because the return type belongs to the function, not to the
  // call.
  Inferred called("def f(a, c=-1):\n    return a\nx = f(1)\ny = f(c=2.5, z=q)\n");
  EXPECT_EQ(called.entries(), "");
  EXPECT_EQ(called.local("f", "a"), "int");
  EXPECT_EQ(called.local("f", "c"), "float");
  EXPECT_EQ(called.variable("x"), "int");
  EXPECT_EQ(called.variable("y"), "int");

  // A call by module name binds too; extra arguments are not bound to anything.
  Inferred qualified({{"main", "x = helper.scale(2.5, 'extra')\n"}, {"helper", "def scale(k):\n    return k\n"}});
  // The type travels from 2.5 into k, through the return and back to x, although helper is listed
  // after main.
  EXPECT_EQ(qualified.entries(), "");
  EXPECT_EQ(qualified.variable("x"), "float");

  // A call whose argument is itself a call of the same function binds both.
  Inferred nested("def twice(n):\n    return n\nx = twice(twice(2))\n");
  EXPECT_EQ(nested.local("twice", "n"), "int");
  EXPECT_EQ(nested.variable("x"), "int");
}

TEST(TypeInference, LoopVariables) {
  Inferred inferred(
      "pairs = []\n"
      "def scan(n):\n"
      "    for i in range(n):\n        pass\n"
      "    for e in world.all('Health'):\n        pass\n"
      "    for p in world.near(0, 0, 10):\n        pass\n"
      "    for a, (b, c) in pairs:\n        pass\n"
      "    for ch in 'text':\n        pass\n");
  EXPECT_EQ(inferred.local("scan", "i"), "int");
  EXPECT_EQ(inferred.local("scan", "e"), "Entity");
  EXPECT_EQ(inferred.local("scan", "p"), "Entity");
  EXPECT_EQ(inferred.entries(),
            "main:2: scan.n: unknown: a parameter, and no call site pins it down\n"
            "main:9: scan.a: unknown: another name whose type is not known\n"
            "main:9: scan.b: unknown: another name whose type is not known\n"
            "main:9: scan.c: unknown: another name whose type is not known\n"
            "main:11: scan.ch: unknown: an expression of no known type\n");
}

TEST(TypeInference, ElementsAndFieldsOfDisplays) {
  // Empty displays take their contents from later statements such as append, a two-argument insert
  // or an index assignment. A list has one element type for its positions, so zs[0] = 2.5 also
  // types zs[-1], whereas a dict keeps a type per literal key: d holds an int under hp and a str
  // under name.
  Inferred inferred(
      "xs = []\nxs.append(1)\nfirst = xs[0]\n"
      "ys = []\nys.insert(0, 's')\nys.insert('only')\nword = ys[0]\n"
      "zs = []\nzs[0] = 2.5\nlast = zs[-1]\n"
      "d = {'hp': 3}\nhp = d['hp']\nd['name'] = 'x'\nname = d['name']\n"
      "mixed = [1, 2.5]\nm = mixed[0]\n");
  EXPECT_EQ(inferred.variable("first"), "int");
  EXPECT_EQ(inferred.variable("word"), "str");  // an insert with one argument adds nothing
  EXPECT_EQ(inferred.variable("last"), "float");
  EXPECT_EQ(inferred.variable("hp"), "int");
  EXPECT_EQ(inferred.variable("name"), "str");
  EXPECT_EQ(inferred.variable("m"), "conflicting");
}

// A variable that may hold one of several displays sees only what they all agree on.
TEST(TypeInference, UnionsOfShapes) {
  // c may be a or b, whose elements are int and str, so c[0] conflicts. In u, hp is int in d1 and
  // float in d2, and x exists only in d1. g2 gains k only after g = g2, so the union has to follow
  // later changes to its members.
  Inferred inferred(
      "a = [1]\nb = ['s']\nc = a\nc = b\ne = c[0]\n"
      "d1 = {'hp': 1, 'x': 2}\nd2 = {'hp': 2.5}\nu = d1\nu = d2\nv = u['hp']\nw = u['x']\n"
      "g1 = {'k': 1}\ng2 = {}\ng = g1\ng = g2\ng2['k'] = 3\nlate = g['k']\n"
      "f = [1]\nf = a\nsame = f[0]\n");
  EXPECT_EQ(inferred.variable("c"), "list");
  EXPECT_EQ(inferred.variable("e"), "conflicting");
  EXPECT_EQ(inferred.variable("v"), "conflicting");
  EXPECT_EQ(inferred.variable("w"), "unknown");
  EXPECT_EQ(inferred.variable("late"), "int");  // once every member has the field, so does the union
  EXPECT_EQ(inferred.variable("same"), "int");
  EXPECT_NE(inferred.entries().find("<module>.v: conflicting: used as both int and float"), std::string::npos);
}

// Dicts that hold themselves make unions whose fields lead back to the union.
TEST(TypeInference, SelfReferentialShapesSettle) {
  // t may be s1 or s2, and the self field of that union is again s1 or s2. Making a new union at
  // each such step would never end, so the same pair has to lead back to the same shape. The l1
  // and l2 lines do this with list elements.
  Inferred inferred(
      "s1 = {}\ns1['self'] = s1\ns2 = {}\ns2['self'] = s2\nt = s1\nt = s2\ninner = t['self']\n"
      "l1 = []\nl1.append(l1)\nl2 = [l2]\nl2 = l1\n");
  EXPECT_TRUE(inferred.report.converged);
  EXPECT_EQ(inferred.variable("t"), "dict");
  EXPECT_EQ(inferred.variable("inner"), "dict");
}

// The pass that finds nothing changed is counted too: x = 1 takes one pass to record int and a
// second to confirm it. An empty module needs just the confirming pass, as do bare calls used as
// statements.
TEST(TypeInference, PassesAndConvergence) {
  struct Row {
    std::string source;
    std::uint32_t passes;
    bool converged;
  } rows[] = {
      {"", 1, true},
      {"def f(a):\n    return a\nf(1)\nprint(f)\n", 1, true},
      {"x = 1\n", 2, true},
  };
  for (const Row& row : rows) {
    Inferred inferred(row.source);
    EXPECT_EQ(inferred.report.passes, row.passes) << row.source;
    EXPECT_EQ(inferred.report.converged, row.converged) << row.source;
  }
  // a1 = a2, a2 = a3, ..., an = 1: each pass carries the int one name further back,
  // so n names settle in n + 1 passes.
  for (int n : {11, 12, 20}) {
    std::string source;
    // Each name reads the one assigned on the next line, so a pass going from top to bottom can
    // move the type by only one name.
    for (int i = 1; i < n; ++i) source += "a" + std::to_string(i) + " = a" + std::to_string(i + 1) + "\n";
    source += "a" + std::to_string(n) + " = 1\n";
    Inferred inferred(source);
    // The run stops at twelve passes. For n = 11 the twelfth is the confirming one. For n = 12 it
    // still changes a1 to int, so the type is there but convergence is not established. For n = 20
    // the int has only reached a9.
    EXPECT_EQ(inferred.report.passes, 12u) << n;
    EXPECT_EQ(inferred.report.converged, n == 11) << n;
    EXPECT_EQ(inferred.variable("a1"), n <= 12 ? "int" : "unknown") << n;
  }
}

TEST(TypeInference, ModulesShareTopLevelNamesAndFunctions) {
  Inferred shared({{"a", "score = 1\n"}, {"b", "score = 2.5\n"}});
  // Top-level names share one table across modules, so both assignments meet in one variable,
  // placed at the first of them in package order.
  EXPECT_EQ(shared.entries(),
            "a:1: <module>.score: conflicting: used as both int and float -- a native build monomorphises this\n");
  EXPECT_EQ(shared.report.variables, 1u);

  // Only the first def of a name is analysed; the second one's locals are never reported.
  Inferred twice({{"a", "def f():\n    return 1\nx = f()\n"},
                  {"b", "def f():\n    z = 1\n    z = 's'\n    return z\ny = f()\n"}});
  EXPECT_EQ(twice.entries(), "");
  EXPECT_EQ(twice.variable("y"), "int");

  // Module code runs before any function in a pass, so b's top-level assignment creates
  // the global that a's function writes too.
  Inferred global({{"a", "def setup():\n    global best\n    best = 'x'\n"}, {"b", "best = 2\n"}});
  EXPECT_EQ(global.entries(), "b:1: <module>.best: conflicting: assigned values of two genuinely different types\n");
}

// A def below the top level is neither a package function nor a scope of its own, but
// a `global` inside it still makes the name global in the function around it.
TEST(TypeInference, NestedDefinitionsAreNotAnalysed) {
  Inferred inferred(
      "if q:\n    def hidden():\n        z = 's'\n        z = 1\n"
      "def outer():\n    def inner():\n        global g\n        y = 1\n        y = 's'\n    g = 1\n    g = 's'\n"
      "h = hidden()\n");
  // h comes first because module code is visited before the body of outer. hidden is no package
  // function, so its call gets the reason used for builtins.
  EXPECT_EQ(inferred.entries(),
            "main:12: <module>.h: unknown: a call to a builtin with no known return type\n"
            "main:10: <module>.g: conflicting: assigned values of two genuinely different types\n");
  // Only h and g. z and y would be counted here, and would conflict, if the nested bodies were
  // analysed.
  EXPECT_EQ(inferred.report.variables, 2u);
}

// Field types come from the first component in list order that has the field; names
// outside the names table are passed over rather than read.
TEST(TypeInference, ComponentFieldsFromTheDefinitionsGiven) {
  test::Compiled compiled(Sources{{"main", "a = q.Health.hp\nb = q.Health.x\n"}});
  // Components and fields refer to this table by index: 0 is Health, 1 is hp, 2 is x, and 99 lies
  // outside it.
  std::vector<std::string> names = {"Health", "hp", "x"};
  // The first component has no valid name, so its number type for hp is not used. In the second,
  // field 99 is skipped and hp is integer, which makes a int. The third repeats Health: its string
  // hp comes too late, but x is found only there, which makes b float.
  std::vector<ComponentDef> components = {
      {99, {{1, FieldType::number}}},
      {0, {{99, FieldType::string}, {1, FieldType::integer}}},
      {0, {{1, FieldType::string}, {2, FieldType::number}}},
  };
  inference::Inference inference(compiled.package, components, names, compiled.symbols);
  InferenceReport report = inference.run();
  EXPECT_TRUE(report.entries.empty());
  auto kind = [&](std::string_view name) {
    return type_name(inference.module_variables().get(compiled.symbols.find(name)).kind);
  };
  EXPECT_EQ(kind("a"), "int");
  EXPECT_EQ(kind("b"), "float");
  // Without definitions the same reads are unresolved.
  InferenceReport bare = infer_types(compiled.package, {}, {}, compiled.symbols);
  EXPECT_EQ(bare.unknown, 2u);
  ASSERT_EQ(bare.entries.size(), 2u);
  EXPECT_EQ(bare.entries[0].reason, "a field read the component pass could not resolve");
}

TEST(TypeInference, ModulesWithoutTreesAreSkipped) {
  test::Compiled compiled({{"main", "x = helper_value\n"}, {"broken", "y = 1\n"}});
  // A copy, so clearing the second module's tree does not alter the list in compiled.
  std::vector<PackageModule> package = compiled.package;
  package[1].node = nullptr;
  InferenceReport report = infer_types(package, compiled.module.components, compiled.module.names, compiled.symbols);
  EXPECT_EQ(report.variables, 1u);
  ASSERT_EQ(report.entries.size(), 1u);
  EXPECT_EQ(report.entries[0].name, "x");
}

// Binary mode avoids line-ending translation. A file that cannot be opened gives an empty string,
// which the test below catches because it expects at least one variable per script.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Checks rules that should hold whatever the source, for inputs whose types are not listed; what
// names the input in failure messages.
void expect_consistent(const InferenceReport& report, const std::string& what) {
  EXPECT_GE(report.passes, 1u) << what;
  EXPECT_LE(report.passes, kMaxInferencePasses) << what;
  // The four classes cover each variable exactly once; unknown_parameters is left out because
  // unknown already includes it.
  EXPECT_EQ(report.unboxable + report.unknown + report.conflicting + report.other_types, report.variables) << what;
  EXPECT_EQ(report.entries.size(), report.unknown + report.conflicting) << what;
  EXPECT_LE(report.unknown_parameters, report.unknown) << what;
  for (const InferenceEntry& entry : report.entries) {
    EXPECT_TRUE(entry.kind == InferredType::unknown || entry.kind == InferredType::conflicting) << what;
    EXPECT_FALSE(entry.reason.empty()) << what;
    EXPECT_FALSE(entry.name.empty()) << what;
  }
}

// Every sample and corpus script, alone and all as one package.
TEST(TypeInference, SamplesAndCorpusInferWithoutFault) {
  Sources all;
  for (const char* folder : {"samples", "script/front/tests/corpus"}) {
    // Subfolders are not entered, and the order of files is unspecified, so the module order in
    // the combined package can vary; the checks do not depend on it.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TAVLO_SOURCE_DIR) + "/" + folder)) {
      if (entry.path().extension() != ".py") continue;
      all.emplace_back(entry.path().stem().string(), read_file(entry.path()));
    }
  }
  ASSERT_GE(all.size(), 9u);
  for (const auto& source : all) {
    // Passing the pair keeps the script's own module name; passing only its text would call it
    // main.
    Inferred inferred(Sources{source});
    expect_consistent(inferred.report, source.first);
    EXPECT_GT(inferred.report.variables, 0u) << source.first;
  }
  // As one package the scripts share top-level names and functions, so types from different files
  // can meet and conflict.
  Inferred package(all);
  expect_consistent(package.report, "the whole package");
}

// A tree parsed from text with errors has missing nodes anywhere; the inference takes them as unknown.
TEST(TypeInference, TreesWithMissingNodesInferWithoutFault) {
  // The gaps fall in assigned values, parameter defaults, call arguments, loop targets, subscripts
  // and dict values, among others. No types are checked, only that the run ends with a consistent
  // report.
  const char* sources[] = {
      "x = \n",
      "def f(:\n    y = 1\n",
      "def f(a=):\n    b = a\nf(b=)\nv = f(a=)\n",
      "for in x:\n    z = 1\n",
      "for a, in :\n    pass\n",
      "a, = \n",
      "(a, b) = (1, \n",
      "x[ = 1\n",
      "x += \n",
      "x.append(\n",
      "d = {'a': }\nv = d['a']\n",
      "v = q.C.\n",
      "v = [1, , 2]\n",
      "v = max(,)\n",
      "v = 1 if else 2\n",
      "v = not\n",
      "def g():\n    global\n    return\n",
  };
  for (const char* source : sources) {
    Inferred inferred(source);
    // A text that parsed without errors would not exercise missing nodes, so each one must produce
    // a diagnostic.
    EXPECT_NE(inferred.compiled.parse_diagnostics(), "") << source;
    expect_consistent(inferred.report, source);
  }
}

}  // namespace
}  // namespace tavlo_script
