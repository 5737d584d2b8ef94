#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "script/front/binder.h"
#include "script/front/tests/parse_text.h"

namespace tavlo_script {
namespace {

const char* kind_text(BindingKind kind) {
  switch (kind) {
    case BindingKind::parameter: return "parameter";
    case BindingKind::target: return "target";
    case BindingKind::function: return "def";
    case BindingKind::component: return "component";
    case BindingKind::global: return "global";
    case BindingKind::import_module: return "import";
    case BindingKind::import_member: return "from";
    case BindingKind::import_all: return "star";
    case BindingKind::handler: return "handler";
  }
  return "?";
}

const char* scope_text(ScopeKind kind) {
  switch (kind) {
    case ScopeKind::module: return "module";
    case ScopeKind::function: return "def";
    case ScopeKind::lambda: return "lambda";
    case ScopeKind::comprehension: return "comprehension";
  }
  return "?";
}

std::string sorted_names(const SymbolSet& set, const SymbolTable& symbols) {
  std::vector<std::string> names;
  for (Symbol symbol : set) names.emplace_back(symbols.text(symbol));
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : " ") + name;
  return out;
}

// Bound once, with the parse kept alive: one line per scope, "index kind<parent>:"
// then each binding as kind name, flagged +block and +try where it is inside one.
struct Bound {
  test::Parsed parsed;
  ModuleScopes scopes;

  explicit Bound(std::string_view source)
      : parsed(source), scopes(bind_module(parsed.module()->body, parsed.symbols)) {}

  std::string text() const {
    std::string out;
    for (std::size_t i = 0; i < scopes.scopes().size(); ++i) {
      const Scope& scope = scopes.scopes()[i];
      out += std::to_string(i) + " " + scope_text(scope.kind);
      if (i > 0) out += "<" + std::to_string(scope.parent) + ">";
      out += ":";
      for (const Binding& binding : scope.bindings) {
        out += std::string(" ") + kind_text(binding.kind) + " " + std::string(parsed.symbols.text(binding.name));
        if (binding.in_block) out += "+block";
        if (binding.in_try) out += "+try";
      }
      out += "\n";
    }
    return out;
  }
};

TEST(Binder, ScopesAndWhatEachBindsInSourceOrder) {
  struct Case {
    const char* source;
    const char* scopes;
  };
  const Case cases[] = {
      // Targets through tuples, lists and stars; attributes and subscripts bind nothing.
      {"a, [b, *c] = d = 1\nx.y = 2\nz[0] = 3\nn += 1\nfor i, j in k:\n    pass\n",
       "0 module: target a target b target c target d target n target i target j\n"},
      {"import m.n\nimport p as q\nfrom r import s, t as u\nfrom v import *\nglobal g\n",
       "0 module: import m import q from s from u star v global g\n"},
      // A statement's own bindings come before those of its blocks; a handler's name is
      // the try statement's own, its blocks may never run.
      {"if a:\n    b = 1\nelse:\n    def c():\n        d = 1\ntry:\n    e = 1\nexcept E as f:\n    g = 2\n"
       "finally:\n    h = 3\ncomponent K:\n    hp: int\n",
       "0 module: target b+block def c+block handler f target e+block+try target g+block+try target h+block+try "
       "component K\n"
       "1 def<0>: target d\n"},
      // A parameter's default is read where the def stands; a def's and a lambda's
      // parameters come first in their scopes.
      {"def f(x, y=lambda z: z):\n    global g\n    w = [v for v in x if (lambda u: u)]\n"
       "    def inner():\n        global h\n        return 1\n",
       "0 module: def f\n"
       "1 lambda<0>: parameter z\n"
       "2 def<0>: parameter x parameter y global g target w def inner\n"
       "3 comprehension<2>: target v\n"
       "4 lambda<3>: parameter u\n"
       "5 def<2>: global h\n"},
      // The first iterable of a comprehension is read where it stands, the others inside it.
      {"r = [a for a in (lambda: b)() for c in (lambda: a)()]\nraise (lambda: 1)()\n",
       "0 module: target r\n"
       "1 lambda<0>:\n"
       "2 comprehension<0>: target a target c\n"
       "3 lambda<2>:\n"
       "4 lambda<0>:\n"},
  };
  for (const Case& c : cases) {
    Bound bound(c.source);
    ASSERT_EQ(bound.parsed.diagnostics(), "") << c.source;
    EXPECT_EQ(bound.text(), c.scopes) << c.source;
  }
}

TEST(Binder, NamesGlobalsAndTheScopesOfNodes) {
  Bound bound(
      "import a.b\nfrom c import *\nglobal g\nx = 1\n"
      "def f(p):\n    global h\n    q = lambda r: r\n    def inner():\n        global k\n");
  const SymbolTable& symbols = bound.parsed.symbols;
  const Scope& module = bound.scopes.module();
  // Global declarations and star imports bind no name of their own.
  EXPECT_EQ(sorted_names(module.names, symbols), "a f x");
  EXPECT_EQ(sorted_names(module.globals, symbols), "g");
  EXPECT_EQ(sorted_names(bound.scopes.globals_below(module), symbols), "h k");

  const auto* def = node_as<FunctionNode>(bound.parsed.module()->body[4]);
  const Scope* scope = bound.scopes.find(def);
  ASSERT_NE(scope, nullptr);
  EXPECT_EQ(scope->node, def);
  EXPECT_EQ(sorted_names(scope->names, symbols), "inner p q");
  EXPECT_EQ(sorted_names(bound.scopes.globals_below(*scope), symbols), "k");
  const auto* lambda = node_as<LambdaNode>(node_as<AssignNode>(def->body[1])->value);
  ASSERT_NE(bound.scopes.find(lambda), nullptr);
  EXPECT_EQ(bound.scopes.find(lambda)->kind, ScopeKind::lambda);
  // Nodes that open no scope have none.
  EXPECT_EQ(bound.scopes.find(def->body[1]), nullptr);
  EXPECT_EQ(bound.scopes.find(nullptr), nullptr);
}

TEST(Binder, StarImportsBindTheMembersOfKnownModules) {
  Bound bound("from lib import *\nfrom elsewhere import *\ndef f():\n    from lib import *\n    y = 1\n");
  SymbolTable& symbols = bound.parsed.symbols;
  const SymbolSet lib_members = {symbols.intern("shoot"), symbols.intern("speed")};
  const Symbol lib = symbols.find("lib");
  bound.scopes.bind_star_imports([&](Symbol module) { return module == lib ? &lib_members : nullptr; });
  EXPECT_EQ(sorted_names(bound.scopes.module().names, symbols), "f shoot speed");
  EXPECT_EQ(sorted_names(bound.scopes.scopes()[1].names, symbols), "shoot speed y");
}

// Trees with errors hold null children and missing names; binding them neither fails
// nor invents scopes.
TEST(Binder, TreesWithErrors) {
  for (const char* source : {"def g():\n    global\n    return\n", "x = (lambda y: \n", "def (:\n    z = 1\n",
                             "[a for in b]\n", "try:\n    a = 1\nexcept as:\n    pass\n"}) {
    Bound bound(source);
    EXPECT_NE(bound.parsed.diagnostics(), "") << source;
    for (const Scope& scope : bound.scopes.scopes()) {
      EXPECT_LE(scope.end, bound.scopes.scopes().size()) << source;
      if (&scope != &bound.scopes.module()) {
        EXPECT_NE(scope.node, nullptr) << source;
      }
    }
  }
}

}  // namespace
}  // namespace tavlo_script
