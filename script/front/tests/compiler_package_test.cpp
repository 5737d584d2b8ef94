/*
 * Compiles small packages and compares what they hold beyond single functions: settings, the
 * component table, the instructions that use components, and the refusals when an index outgrows
 * its operand. Most sources go through Compiled, whose listings and diagnostics are matched as
 * strings. Components come in two kinds: declared ones, and ones implied by assigning a dict to an
 * attribute. Their order in the module fixes the index that the instructions carry.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "script/front/tests/compile_text.h"

namespace tavlo_script {
namespace {

using test::Compiled;
using Sources = std::vector<std::pair<std::string, std::string>>;

// Gives texts such as hp:int, tags:list<str> or scores:dict<str,float>; element_type holds a
// list's items and a dict's values alike.
std::string field_text(const Module& module, const ComponentFieldDef& field) {
  std::string text = module.names[field.name] + ":" + std::string(field_type_name(field.type));
  if (field.type == FieldType::list) text += "<" + std::string(field_type_name(field.element_type)) + ">";
  if (field.type == FieldType::dict) {
    text += "<" + std::string(field_type_name(field.key_type)) + "," + std::string(field_type_name(field.element_type)) +
            ">";
  }
  return text;
}

// "Name(field:type ...)" for each component, in module order.
std::string components_text(const Module& module) {
  std::string out;
  for (const ComponentDef& component : module.components) {
    if (!out.empty()) out += " ";
    out += module.names[component.name] + "(";
    for (std::size_t i = 0; i < component.fields.size(); ++i) {
      out += (i > 0 ? " " : "") + field_text(module, component.fields[i]);
    }
    out += ")";
  }
  return out;
}

std::string disassemble_all(const Module& module) {
  std::string out;
  for (std::uint32_t i = 0; i < module.functions.size(); ++i) out += test::listing(module, i) + "\n";
  return out;
}

TEST(CompilerPackage, SettingsCarryDottedNames) {
  Compiled compiled(Sources{{"main", "SPEED: tune(1, 6) = 2\nDEBUG: tune() = False\n"},
                            {"b", "SIZE: tune(0.5, 6, step=0.5) = 1\nBAD: tune(6, 1) = 2\ndef f():\n    pass\n"}});
  EXPECT_EQ(compiled.diagnostics(), "");  // a mistaken declaration is no setting, and not the compiler's to report
  const Module& m = compiled.module;
  ASSERT_EQ(m.settings.size(), 3u);
  EXPECT_EQ(m.names[m.settings[0].name], "main.SPEED");
  // The name's index depends on how the names table was filled, so it is taken from the setting
  // itself; the line before has already checked its text.
  EXPECT_EQ(m.settings[0], (ModuleSetting{m.settings[0].name, SettingKind::number, 1.0, 6.0}));
  EXPECT_EQ(m.names[m.settings[1].name], "main.DEBUG");
  EXPECT_EQ(m.settings[1], (ModuleSetting{m.settings[1].name, SettingKind::toggle, 0.0, 1.0}));
  EXPECT_EQ(m.names[m.settings[2].name], "b.SIZE");
  EXPECT_EQ(m.settings[2], (ModuleSetting{m.settings[2].name, SettingKind::number, 0.5, 6.0}));
  // The declared value is stored like any other global.
  EXPECT_EQ(compiled.code(0), "load_small_int 2; store_global main.SPEED; load_false; store_global main.DEBUG; return_nil");
}

TEST(CompilerPackage, NothingToRunIsRefused) {
  SymbolTable symbols(64);
  Module empty = compile_package({}, symbols);
  EXPECT_EQ(test::diagnostics_text(empty.diagnostics), "43@1:1[function index is out of range]");
  // A module without a tree adds no function, so it ends like the empty package.
  Module unparsed = compile_package({PackageModule{"main", nullptr}}, symbols);
  EXPECT_EQ(test::diagnostics_text(unparsed.diagnostics), "43@1:1[function index is out of range]");
  EXPECT_TRUE(unparsed.functions.empty());
  // Diagnostics could not tell the 65537th module from the first.
  std::vector<PackageModule> too_many(65537);
  for (std::size_t i = 0; i < too_many.size(); ++i) too_many[i].name = "m" + std::to_string(i);
  EXPECT_EQ(test::diagnostics_text(compile_package(too_many, symbols).diagnostics), "43@1:1[module count above 65536]");
}

TEST(CompilerPackage, ComponentAccessCompilesToComponentInstructions) {
  // The items f returns take different paths. hp and name are declared fields and become
  // load_field with a component and a field index; nothing is not declared, so the component is
  // loaded and then an attribute. has(Health) names a component and becomes has_component, while
  // has(h) passes a parameter and stays a method call.
  Compiled compiled(
      "component Health:\n    hp: int = 10\n    name: str\n"
      "def f(e, h):\n    e.Health.hp = 3\n"
      "    return [e.Health.hp, e.Health.nothing, e.has(Health), e.Health, e.has(h), e.Health.name]\n");
  ASSERT_EQ(compiled.diagnostics(), "");
  // The declaration binds the component's maker (function 1); f is function 2.
  EXPECT_EQ(compiled.code(0),
            "load_small_int 10; load_nil; make_function 1 2 0; store_global main.Health; make_function 2 0 0; "
            "store_global main.f; return_nil");
  // hp has a default and is stored unconditionally. name has none, so its argument defaults to
  // nil, and the jump then goes to the return and leaves the key out.
  EXPECT_EQ(compiled.code(1),
            "build_dict 0; load_const 'hp'; load_local 0; dict_insert 0; load_local 1; load_nil; compare_is_not; "
            "jump_if_false -> 24; load_const 'name'; load_local 1; dict_insert 0; return");
  EXPECT_EQ(compiled.code(2),
            "load_small_int 3; load_local 0; store_field 0 0; load_local 0; load_field 0 0; load_local 0; "
            "load_component 0; load_attr nothing; load_local 0; has_component 0; load_local 0; load_component 0; "
            "load_local 0; load_local 1; call_method has 1; load_local 0; load_field 0 1; build_list 6; return; "
            "return_nil");

  // Through a module, the same text is the module's global and its attribute.
  Compiled through_module(Sources{{"main", "component Health:\n    hp: int\nx = m.Health.hp\n"}, {"m", "Health = 1"}});
  // The maker is main's own global; the plain name stays m's, whose assignment owns it.
  EXPECT_EQ(through_module.code(0),
            "load_nil; make_function 1 1 0; store_global main.Health; load_global m.Health; load_attr hp; "
            "store_global main.x; return_nil");
  // Another module reaches a component's maker by its plain name.
  Compiled elsewhere(Sources{{"main", "x = Coin()\n"}, {"items", "component Coin:\n    value: int = 1\n"}});
  EXPECT_EQ(elsewhere.code(0), "load_global items.Coin; call 0; store_global main.x; return_nil");
}

// The assignments in spawn try different ways of implying a component, and module b adds evidence.
// Stats, Stat, alpha, Later and Bound become components: Later gets its type only from b's 3, and
// Bound takes its fields from BASE, which stands below its use. Mixed is int here and str in b,
// Untyped is only None, Keyed has a key that is no string, Spread unpacks another dict, Empty has
// no fields and Deep hangs on e.inner, so none of these becomes one.
const Sources kComponentPackage = {
    {"a",
     "component Health:\n"
     "    hp: int\n"
     "    tags: list[str]\n"
     "    scores: dict[str, float]\n"
     "    grid: list[list[int]]\n"
     "    pos: Vector2\n"
     "    bag: list\n"
     "component Zed:\n"
     "    x: float\n"
     "def spawn(e):\n"
     "    e.Stats = {'hp': 3, 'name': 'x', 'neg': -2, 'ok': not True}\n"
     "    e.Stat = {'a': 1}\n"
     "    e.alpha = {'a': 1}\n"
     "    e.Mixed = {'a': 1}\n"
     "    e.Untyped = {'a': None}\n"
     "    e.Later = {'a': None}\n"
     "    e.Keyed = {1: 2}\n"
     "    e.Spread = {'a': 1, **base}\n"
     "    e.Bound = BASE\n"
     "    e.Health = {'other': 1}\n"
     "    e.Empty = {}\n"
     "    e.inner.Deep = {'a': 1}\n"
     "BASE = {'speed': 1.5}\n"},
    {"b",
     "component Health:\n    other: int\n"
     "def more(e):\n    e.Mixed = {'a': 'text'}\n    e.Later = {'a': 3}\n"},
};

TEST(CompilerPackage, DeclaredThenImpliedComponents) {
  Compiled compiled(kComponentPackage);
  // Fields that are no component field type are left out, each reported where declared.
  EXPECT_EQ(compiled.diagnostics(), "31@5:5[grid] 31@7:5[bag]");
  // Declared components come first in source order, then implied ones sorted by name, capitals
  // before small letters. Neither spawn's assignment nor b's second declaration adds the field
  // other to Health: the first declaration decides.
  EXPECT_EQ(components_text(compiled.module),
            "Health(hp:int tags:list<str> scores:dict<str,float> pos:Vector2) Zed(x:float) Bound(speed:float) "
            "Later(a:int) Stat(a:int) Stats(hp:int name:str neg:int ok:bool) alpha(a:int)");
}

TEST(CompilerPackage, PackageComponentsListsFieldNames) {
  SymbolTable symbols(256);
  Arena arena(4096, ArenaGrowth::growable);
  std::vector<ParseResult> parses;
  std::vector<PackageModule> package;
  for (const auto& [name, source] : kComponentPackage) {
    parses.push_back(parse(source, symbols, arena));
    package.push_back(PackageModule{name, parses.back().module});
  }
  auto components = package_components(package, symbols);
  // Two declared and five implied. The size is read first, because operator[] below would add an
  // entry for a missing name.
  EXPECT_EQ(components.size(), 7u);
  EXPECT_EQ(components["Health"], (std::vector<std::string>{"hp", "tags", "scores", "pos"}));
  EXPECT_EQ(components["Stats"], (std::vector<std::string>{"hp", "name", "neg", "ok"}));
  EXPECT_EQ(components["Bound"], (std::vector<std::string>{"speed"}));
  EXPECT_FALSE(components.contains("Mixed"));
}

// Each thread compiles with a scratch arena of its own, so packages whose f-string
// fields are parsed into it can be compiled on several threads at once.
TEST(CompilerPackage, ThreadsCompileAtTheSameTime) {
  std::string source;
  for (int i = 0; i < 16; ++i) {
    source += "def show" + std::to_string(i) + "(v, w):\n    return f'{v:{w}} {v!r} {[x + " + std::to_string(i) +
              " for x in range(v)]} {f\"{w=}\"}'\n";
  }
  const std::string expected = disassemble_all(Compiled(source).module);
  // Sized once and never grown, so each thread's reference stays valid. Each thread writes only
  // its own element and the main thread reads after the joins, so no lock is needed.
  std::vector<std::string> mismatches(4);  // the first differing result of each thread
  std::vector<std::thread> threads;
  for (std::string& mismatch : mismatches) {
    threads.emplace_back([&source, &expected, &mismatch] {
      for (int round = 0; round < 20 && mismatch.empty(); ++round) {
        Compiled compiled(source);
        std::string result = compiled.diagnostics() + disassemble_all(compiled.module);
        if (result != expected) mismatch = result;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::string& mismatch : mismatches) EXPECT_EQ(mismatch, "");
}

TEST(CompilerPackage, FieldIndexBeyondItsWidth) {
  std::string fields;
  for (int i = 0; i < 257; ++i) fields += "    f" + std::to_string(i) + ": int\n";
  Compiled wide("component Wide:\n" + fields + "def f(e):\n    return e.Wide.f255, e.Wide.f256\n");
  EXPECT_EQ(wide.diagnostics(), "43@260:25[component field index above 255]");
}

TEST(CompilerPackage, ComponentIndexBeyondItsWidth) {
  // Implied components sort by name, so C9999 is the 65537th. (Their names fill the
  // names table too, so name operands overflow as well; only the component one is
  // looked at here.)
  std::string many = "D = {'a': 1}\ndef f(e):\n";
  for (int i = 0; i < 65537; ++i) many += "    e.C" + std::to_string(i) + " = D\n";
  many += "    return e.C9999\n";
  Compiled components(many);
  EXPECT_EQ(components.module.components.size(), 65537u);
  std::string component_overflows;
  for (const Diagnostic& d : components.module.diagnostics) {
    if (d.message == "component index above 65535") component_overflows += test::diagnostics_text({d});
  }
  // Only the read in the return is reported: the assignment to C9999 raises no component overflow
  // of its own.
  EXPECT_EQ(component_overflows, "43@65540:12[component index above 65535]");
}

}  // namespace
}  // namespace tavlo_script
