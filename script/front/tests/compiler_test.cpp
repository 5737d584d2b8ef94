/*
 * Compiles short script sources and compares the resulting bytecode, printed as text, with an
 * expected listing. Most tests are tables of cases that go through expect_code, which compiles a
 * whole package but compares the listing of one named function. The tests on malformed f-strings,
 * module-level names, prototypes and package shape build a Compiled themselves, because they check
 * diagnostics, parts of a listing or fields of the module. Listings are compared as exact strings,
 * so a change in instruction choice, slot numbering, function order or instruction size shows up
 * here, often in several tables at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "script/front/tests/compile_text.h"

namespace tavlo_script {
namespace {

using test::Compiled;
using Sources = std::vector<std::pair<std::string, std::string>>;

// One row of a table: a package to compile and the listing expected for one of its functions. The
// rest of the package is compiled too, but its code is not compared.
struct CodeCase {
  const char* what;
  // Pairs of module name and source text. The order counts, since functions are numbered module by
  // module in this order, and those numbers appear as the first operand of make_function.
  Sources sources;
  const char* function;  // whose listing is compared: a def name or a module name
  // Instructions joined by "; ". A number after "->" is the absolute byte offset of the jump
  // target within the function, so adding or resizing an instruction moves the later targets. For
  // example, load_global and the jumps take 3 bytes, load_small_int and load_local take 2, and
  // return_nil takes 1.
  const char* code;
};

// The function returns void because the ASSERT macros need that. A failed ASSERT leaves this
// helper but not the caller's loop, so the remaining cases of the table still run, and c.what in
// the message tells which one failed.
void expect_code(const CodeCase& c) {
  Compiled compiled(c.sources);
  ASSERT_EQ(compiled.parse_diagnostics(), "") << c.what;
  // This is an EXPECT, so the listing is still compared and printed when the compiler reports
  // something unexpected.
  EXPECT_EQ(compiled.diagnostics(), "") << c.what;
  std::int64_t function = compiled.function_named(c.function);
  // The index is signed so that a name that was not found can be told apart. It must be checked
  // before the cast below, which would turn a negative value into a huge index.
  ASSERT_GE(function, 0) << c.what;
  EXPECT_EQ(compiled.code(static_cast<std::uint32_t>(function)), c.code) << c.what;
}

// Wraps one source as a package whose single module is called main. That name is why globals are
// listed as main.x, and it is the function name that selects the module body.
Sources main_only(const char* source) { return {{"main", source}}; }

// Literals take the shortest form available: True, False and None have their own instructions, a
// small integer sits in the operand, and other values come from the constant pool. A negative
// number on its own is its positive value followed by negate, while inside a constant tuple the
// sign is folded into the constant.
TEST(Compiler, LiteralsAndDisplays) {
  // A tuple of exactly two items is a vec2 and is built at run time, so it also stops an enclosing
  // tuple from becoming one constant: (1, 2) inside ((1, 2), 3, 4) forces build_tuple 3, whereas
  // (1, 2, 3) inside a tuple folds. A dict display pushes its pairs and builds once, but with a **
  // item it starts empty and is filled in source order by dict_insert and dict_merge. Omitted
  // slice bounds are pushed as nil so that build_slice gets its three values.
  const CodeCase cases[] = {
      {"small int", main_only("x = 5"), "main", "load_small_int 5; store_global main.x; return_nil"},
      {"negative literal", main_only("x = -5"), "main", "load_small_int 5; negate; store_global main.x; return_nil"},
      {"int beyond a byte", main_only("x = 200"), "main", "load_const 200; store_global main.x; return_nil"},
      {"float", main_only("x = 2.5"), "main", "load_const 2.5f; store_global main.x; return_nil"},
      {"string", main_only("x = 'hi'"), "main", "load_const 'hi'; store_global main.x; return_nil"},
      {"True False None", main_only("x = [True, False, None]"), "main",
       "load_true; load_false; load_nil; build_list 3; store_global main.x; return_nil"},
      {"pair is a vec2", main_only("p = (1, 2)"), "main",
       "load_small_int 1; load_small_int 2; build_vec2; store_global main.p; return_nil"},
      {"constant tuple", main_only("t = (1, -2, 'a', 2.5)"), "main",
       "load_const (1, -2, 'a', 2.5f); store_global main.t; return_nil"},
      {"nested constant tuple", main_only("t = ((1, 2, 3), 4, None)"), "main",
       "load_const ((1, 2, 3), 4, None); store_global main.t; return_nil"},
      {"a pair inside stops folding", main_only("t = ((1, 2), 3, 4)"), "main",
       "load_small_int 1; load_small_int 2; build_vec2; load_small_int 3; load_small_int 4; build_tuple 3; "
       "store_global main.t; return_nil"},
      {"tuple of names", main_only("t = (a, b, c)"), "main",
       "load_global main.a; load_global main.b; load_global main.c; build_tuple 3; store_global main.t; return_nil"},
      {"empty and one-item tuples", main_only("t = ((), (x,))"), "main",
       "build_tuple 0; load_global main.x; build_tuple 1; build_vec2; store_global main.t; return_nil"},
      {"set", main_only("s = {1, 2}"), "main", "load_small_int 1; load_small_int 2; build_set 2; store_global main.s; return_nil"},
      {"dict", main_only("d = {'a': 1}"), "main", "load_const 'a'; load_small_int 1; build_dict 1; store_global main.d; return_nil"},
      {"dict with a mapping", main_only("d = {'a': 1, **e}"), "main",
       "build_dict 0; load_const 'a'; load_small_int 1; dict_insert 0; load_global main.e; dict_merge 0; "
       "store_global main.d; return_nil"},
      {"slice", main_only("y = x[1:]"), "main",
       "load_global main.x; load_small_int 1; load_nil; load_nil; build_slice 3; load_index; store_global main.y; "
       "return_nil"},
  };
  for (const CodeCase& c : cases) expect_code(c);
}

// Here the result of the expression is needed as a value, so the short-circuit jumps end in
// _or_pop: they keep the operand when they jump and drop it when they fall through. This leaves
// one value on the stack on either path.
TEST(Compiler, OperatorsAndShortCircuits) {
  // In `a and b or c`, a false `a` jumps to 9 and stays on the stack; the jump at 9 finds it
  // false, pops it and goes on to load `c`. In `1 < x < 10` the middle operand must be evaluated
  // once but compared twice, so dup and store_local 0 save it before the first comparison, and
  // load_local 0 brings it back at offset 12. If the first comparison fails, its false result is
  // kept and the jump goes to 17, straight to the store.
  const CodeCase cases[] = {
      {"unary", main_only("r = not ~a"), "main", "load_global main.a; invert; not; store_global main.r; return_nil"},
      {"matmul is multiply", main_only("r = a @ b // c"), "main",
       "load_global main.a; load_global main.b; multiply; load_global main.c; floor_divide; store_global main.r; "
       "return_nil"},
      {"single comparison", main_only("r = a is not None"), "main",
       "load_global main.a; load_nil; compare_is_not; store_global main.r; return_nil"},
      {"chained comparison through one temporary", main_only("r = 1 < x < 10"), "main",
       "load_small_int 1; load_global main.x; dup; store_local 0; compare_lt; jump_if_false_or_pop -> 17; "
       "load_local 0; load_small_int 10; compare_lt; store_global main.r; return_nil"},
      {"and inside or", main_only("r = a and b or c"), "main",
       "load_global main.a; jump_if_false_or_pop -> 9; load_global main.b; jump_if_true_or_pop -> 15; "
       "load_global main.c; store_global main.r; return_nil"},
      {"conditional", main_only("r = a if t else b"), "main",
       "load_global main.t; jump_if_false -> 12; load_global main.a; jump -> 15; load_global main.b; "
       "store_global main.r; return_nil"},
  };
  for (const CodeCase& c : cases) expect_code(c);
}

// A test that only decides a jump jumps from each operand of `and`, `or` and `not`
// and from each link of a chain, to the else branch or past the test.
TEST(Compiler, TestsJumpFromEachOperand) {
  // These tests need no value, so the plain jumps consume the operand. For `not (a and not b) or
  // c`, a false `a` or a true `b` already makes the whole test true, so both jump to the body at
  // 18, and a false `c` leaves the loop for 27. A middle operand of a chain that is a plain local
  // is loaded twice instead of saved, which spares a temporary slot; a call such as h(x) must run
  // once and therefore goes through slot 1. In the filter, both failing conditions go to 27, the
  // jump back to the iterator.
  const CodeCase cases[] = {
      {"and jumps to the else branch from each operand", main_only("if a and b:\n    f()"), "main",
       "load_global main.a; jump_if_false -> 18; load_global main.b; jump_if_false -> 18; load_global main.f; "
       "call 0; pop; return_nil"},
      {"or jumps past the test from all but the last", main_only("if a or b:\n    f()"), "main",
       "load_global main.a; jump_if_true -> 12; load_global main.b; jump_if_false -> 18; load_global main.f; "
       "call 0; pop; return_nil"},
      {"not turns the jump around, through and and or", main_only("while not (a and not b) or c:\n    f()"), "main",
       "load_global main.a; jump_if_false -> 18; load_global main.b; jump_if_true -> 18; load_global main.c; "
       "jump_if_false -> 27; load_global main.f; call 0; pop; jump -> 0; return_nil"},
      {"a chain reloads a local middle operand", main_only("def g(x, n):\n    return 1 if 0 <= x < n else 2"), "g",
       "load_small_int 0; load_local 0; compare_le; jump_if_false -> 21; load_local 0; load_local 1; compare_lt; "
       "jump_if_false -> 21; load_small_int 1; jump -> 23; load_small_int 2; return; return_nil"},
      {"a chain keeps any other middle operand in a temporary", main_only("def g(x):\n    if 0 < h(x) <= 9:\n        x = 1"),
       "g",
       "load_small_int 0; load_global main.h; load_local 0; call 1; dup; store_local 1; compare_lt; "
       "jump_if_false -> 28; load_local 1; load_small_int 9; compare_le; jump_if_false -> 28; load_small_int 1; "
       "store_local 0; return_nil"},
      {"a filter", main_only("r = [x for x in xs if x and not y]"), "main",
       "build_list 0; load_global main.xs; get_iter; for_iter_next -> 30; store_local 0; load_local 0; "
       "jump_if_false -> 27; load_global main.y; jump_if_true -> 27; load_local 0; list_append 1; jump -> 7; "
       "store_global main.r; return_nil"},
  };
  for (const CodeCase& c : cases) expect_code(c);
}

// The callee or receiver is pushed first, then the arguments, then the call with its count. An
// attribute call with plain positional arguments becomes call_method, which takes the name itself
// and needs no load_attr; with keywords the attribute is loaded and called like any other value.
// The operands of call_keyword are the positional count, the keyword count and the names, so f(a,
// b=2, c=3) gives 1 2 'b|c'.
TEST(Compiler, Calls) {
  // With * or ** the arguments are gathered into a list, plus a dict when there are keywords, and
  // the operand of call_spread is 1 if that dict is present and 0 if not. Namespace and module
  // members are resolved while compiling: world.spawn is a single load_global, and an import emits
  // no code but makes `q.f` mean m.f. A parameter called world takes precedence, also when a
  // lambda captures it, and the call is then an ordinary method call. A lambda's listing ends in
  // return, without the return_nil that closes a def.
  const CodeCase cases[] = {
      {"method call", main_only("e.move(1, 2)"), "main",
       "load_global main.e; load_small_int 1; load_small_int 2; call_method move 2; pop; return_nil"},
      {"method at the end of a chain", main_only("a.b.c(1)"), "main",
       "load_global main.a; load_attr b; load_small_int 1; call_method c 1; pop; return_nil"},
      {"keywords keep the attribute", main_only("e.move(x=1)"), "main",
       "load_global main.e; load_attr move; load_small_int 1; call_keyword 0 1 'x'; pop; return_nil"},
      {"keyword call", main_only("f(a, b=2, c=3)"), "main",
       "load_global main.f; load_global main.a; load_small_int 2; load_small_int 3; call_keyword 1 2 'b|c'; pop; "
       "return_nil"},
      {"spread with keywords", main_only("f(*xs, k=1)"), "main",
       "load_global main.f; build_list 0; load_global main.xs; list_extend 0; build_dict 0; load_const 'k'; "
       "load_small_int 1; dict_insert 0; call_spread 1; pop; return_nil"},
      {"spread mapping", main_only("f(a, **kw)"), "main",
       "load_global main.f; build_list 0; load_global main.a; list_append 0; build_dict 0; load_global main.kw; "
       "dict_merge 0; call_spread 1; pop; return_nil"},
      {"spread without keywords", main_only("f(*xs)"), "main",
       "load_global main.f; build_list 0; load_global main.xs; list_extend 0; call_spread 0; pop; return_nil"},
      {"call of a call", main_only("f(1)(2)"), "main",
       "load_global main.f; load_small_int 1; call 1; load_small_int 2; call 1; pop; return_nil"},
      {"engine namespace member", main_only("world.spawn(1)"), "main",
       "load_global world.spawn; load_small_int 1; call 1; pop; return_nil"},
      {"a local hides the namespace", main_only("def h(world):\n    world.spawn(1)"), "h",
       "load_local 0; load_small_int 1; call_method spawn 1; pop; return_nil"},
      {"a captured local hides the namespace", main_only("def h(world):\n    return lambda: world.spawn(1)"),
       "<lambda>", "load_upvalue 0; load_small_int 1; call_method spawn 1; return"},
      {"store into a namespace", main_only("world.gravity = 3"), "main",
       "load_small_int 3; store_global world.gravity; return_nil"},
      {"module member", {{"main", "m.f(1)"}, {"m", "def f(x): pass"}}, "main",
       "load_global m.f; load_small_int 1; call 1; pop; return_nil"},
      {"import alias", {{"main", "import m as q\nq.f()"}, {"m", "def f(): pass"}}, "main",
       "load_global m.f; call 0; pop; return_nil"},
      {"from-import of a project module", {{"main", "from m import f as g\ng()"}, {"m", "def f(): pass"}}, "main",
       "load_global m.f; call 0; pop; return_nil"},
      {"from-import of a namespace", main_only("from math import sqrt\nsqrt(2)"), "main",
       "load_global math.sqrt; load_small_int 2; call 1; pop; return_nil"},
  };
  for (const CodeCase& c : cases) expect_code(c);
}

// A name bound anywhere in a function is local in the whole body, so print(x) before `x = 1` reads
// slot 0 and not a global. A global declaration makes the name belong to the module even if a
// builtin has the same name. A name the module does not bind is looked up among the top-level
// names of the other modules, which is how `speed` in b becomes a.speed; a binding in the module
// itself comes first.
TEST(Compiler, NamesAndScopes) {
  const CodeCase cases[] = {
      {"__name__ in main", main_only("n = __name__"), "main", "load_const '__main__'; store_global main.n; return_nil"},
      {"__name__ elsewhere", {{"main", "pass"}, {"tools", "n = __name__"}}, "tools",
       "load_const 'tools'; store_global tools.n; return_nil"},
      {"local bound later in the body", main_only("def f():\n    print(x)\n    x = 1"), "f",
       "load_global print; load_local 0; call 1; pop; load_small_int 1; store_local 0; return_nil"},
      {"global declaration over a builtin name", main_only("def f():\n    global print\n    print = 1"), "f",
       "load_small_int 1; store_global main.print; return_nil"},
      {"another module's top-level name", {{"a", "speed = 1"}, {"b", "def f():\n    return speed"}}, "f",
       "load_global a.speed; return; return_nil"},
      {"own top-level name first", {{"a", "speed = 1"}, {"b", "speed = 2\ndef f():\n    return speed"}}, "f",
       "load_global b.speed; return; return_nil"},
      {"module name as a value", {{"main", "x = m"}, {"m", "pass"}}, "main", "load_global m; store_global main.x; return_nil"},
  };
  for (const CodeCase& c : cases) expect_code(c);
}

// Whatever a module binds at its own top level is its own global, however it binds it.
TEST(Compiler, ModuleLevelBindingsStayTheModules) {
  // Each entry binds `speed` in module b in a different way, including from inside a nested block
  // and through a global declaration in a function. Module a binds it too, so a form the compiler
  // failed to count as a binding would make f load a.speed.
  const char* bindings[] = {
      "x, speed = 1, 2",    "[speed] = [1]",          "for speed in xs:\n    pass", "speed += 1",
      "if c:\n    speed = 2", "while c:\n    speed = 2", "for i in xs:\n    speed = i", "def g():\n    global speed\n    speed = 1",
  };
  for (const char* binding : bindings) {
    Compiled compiled(Sources{{"a", "speed = 1"}, {"b", std::string(binding) + "\ndef f():\n    return speed"}});
    ASSERT_EQ(compiled.diagnostics(), "") << binding;
    EXPECT_EQ(compiled.code(static_cast<std::uint32_t>(compiled.function_named("f"))),
              "load_global b.speed; return; return_nil")
        << binding;
  }
  // A top-level loop variable named like a module is the variable, not the module.
  Compiled shadow(Sources{{"main", "for player in ps:\n    print(player.hp)"}, {"player", "hp = 1"}});
  EXPECT_EQ(shadow.diagnostics(), "");
  // Looks for a fragment because the loop around it does not matter here. Had `player` been taken
  // for the module, its member would be one load_global player.hp with no load_attr.
  EXPECT_NE(shadow.code(0).find("load_global main.player; load_attr hp"), std::string::npos) << shadow.code(0);
}

// The value is computed before the target is touched, so a store to an index or attribute finds it
// below the container and key. An augmented assignment compiles the target once to read and again
// to write, so i() is called twice in `x[i()] += 1`. A chained assignment evaluates its right side
// once and uses dup to keep a copy for the next target.
TEST(Compiler, StatementsAndTargets) {
  // An exhausted for_iter_next leaves no iterator on the stack, so a break out of the for must pop
  // it before jumping to the same offset, 17 in the first break case. A break out of an inner
  // while must not pop, as the outer for still needs its iterator. In the while with an else, a
  // false condition goes to the else block at 12 but break goes past it to 18. The operands of
  // unpack_star are the numbers of targets before and after the starred one. An assert message is
  // evaluated on failure alone: a true condition jumps over it to 10.
  const CodeCase cases[] = {
      {"chained assignment calls once", main_only("a = b = f()"), "main",
       "load_global main.f; call 0; dup; store_global main.a; store_global main.b; return_nil"},
      {"augmented index assignment", main_only("x[i()] += 1"), "main",
       "load_global main.x; load_global main.i; call 0; load_index; load_small_int 1; add; load_global main.x; "
       "load_global main.i; call 0; store_index; return_nil"},
      {"augmented attribute", main_only("o.n -= 2"), "main",
       "load_global main.o; load_attr n; load_small_int 2; subtract; load_global main.o; store_attr n; return_nil"},
      {"nested unpacking", main_only("a, (b, c) = xs"), "main",
       "load_global main.xs; unpack_sequence 2; store_global main.a; unpack_sequence 2; store_global main.b; "
       "store_global main.c; return_nil"},
      {"starred target", main_only("a, *b, c = xs"), "main",
       "load_global main.xs; unpack_star 1 1; store_global main.a; store_global main.b; store_global main.c; "
       "return_nil"},
      {"if and else", main_only("if a:\n    x = 1\nelse:\n    x = 2"), "main",
       "load_global main.a; jump_if_false -> 14; load_small_int 1; store_global main.x; jump -> 19; "
       "load_small_int 2; store_global main.x; return_nil"},
      {"break inside for pops the iterator", main_only("for x in xs:\n    break"), "main",
       "load_global main.xs; get_iter; for_iter_next -> 17; store_global main.x; pop; jump -> 17; jump -> 4; "
       "return_nil"},
      {"break inside while inside for pops nothing", main_only("for x in xs:\n    while y:\n        break"), "main",
       "load_global main.xs; get_iter; for_iter_next -> 25; store_global main.x; load_global main.y; "
       "jump_if_false -> 22; jump -> 22; jump -> 10; jump -> 4; return_nil"},
      {"continue", main_only("for x in xs:\n    if x:\n        continue\n    f(x)"), "main",
       "load_global main.xs; get_iter; for_iter_next -> 31; store_global main.x; load_global main.x; "
       "jump_if_false -> 19; jump -> 28; load_global main.f; load_global main.x; call 1; pop; jump -> 4; return_nil"},
      {"break skips the else block", main_only("while a:\n    break\nelse:\n    f()"), "main",
       "load_global main.a; jump_if_false -> 12; jump -> 18; jump -> 0; load_global main.f; call 0; pop; return_nil"},
      {"assert", main_only("assert a"), "main", "load_global main.a; assert; return_nil"},
      {"assert with a message", main_only("assert a, 'm'"), "main",
       "load_global main.a; jump_if_true -> 10; load_const 'm'; assert_message; return_nil"},
      {"del targets", main_only("def f(x, o):\n    del x, o.a, o[0]"), "f",
       "delete_local 0; load_local 1; delete_attr a; load_local 1; load_small_int 0; delete_index; return_nil"},
      {"bare annotation reads nothing", main_only("x: int\ny = 1"), "main", "load_small_int 1; store_global main.y; return_nil"},
  };
  for (const CodeCase& c : cases) expect_code(c);
}

// The operands of make_function are the function index, the number of defaults and the number of
// captures, with the defaults pushed before the captures. Index 0 is the module body, so a
// function nested in the first def is 2. A capture is taken when the function is made, so a local
// assigned afterwards needs rebind_upvalue to refresh it.
TEST(Compiler, FunctionsAndClosures) {
  // A function that calls itself captures its own slot before that slot is filled, so the rebind
  // comes right after store_local 0. With `n = 5` after the def, the last operand of the rebind is
  // 1, the slot of n. If the name g is assigned again, its slot may no longer hold the function,
  // and no rebind is emitted. A name used two levels down is captured by the function in between
  // as well, so g passes on its own upvalue 0 when it makes h.
  const CodeCase cases[] = {
      {"def at the top level", main_only("def f(a, b=2):\n    return a"), "main",
       "load_small_int 2; make_function 1 1 0; store_global main.f; return_nil"},
      {"a local function that calls itself", main_only("def outer():\n    def inner():\n        return inner()\n    return inner"),
       "outer", "load_local 0; make_function 2 0 1; store_local 0; rebind_upvalue 0 0 0; load_local 0; return; return_nil"},
      {"the recursive capture", main_only("def outer():\n    def inner():\n        return inner()\n    return inner"),
       "inner", "load_upvalue 0; call 0; return; return_nil"},
      {"a captured local assigned later", main_only("def f():\n    def g():\n        return n\n    n = 5\n    return g"),
       "f", "load_local 1; make_function 2 0 1; store_local 0; load_small_int 5; store_local 1; rebind_upvalue 0 0 1; "
            "load_local 0; return; return_nil"},
      {"a function bound twice is not refreshed",
       main_only("def f():\n    def g():\n        return n\n    g = 1\n    n = 5"), "f",
       "load_local 1; make_function 2 0 1; store_local 0; load_small_int 1; store_local 0; load_small_int 5; "
       "store_local 1; return_nil"},
      {"lambda with a default and a capture", main_only("def f(k):\n    return lambda a, b=2: a + b + k"), "f",
       "load_small_int 2; load_local 0; make_function 2 1 1; return; return_nil"},
      {"the lambda's body", main_only("def f(k):\n    return lambda a, b=2: a + b + k"), "<lambda>",
       "load_local 0; load_local 1; add; load_upvalue 0; add; return"},
      {"a capture through an intermediate function",
       main_only("def f(x):\n    def g():\n        def h():\n            return x\n        return h\n    return g"), "g",
       "load_upvalue 0; make_function 3 0 1; store_local 0; load_local 0; return; return_nil"},
  };
  for (const CodeCase& c : cases) expect_code(c);
}

// A comprehension runs inline in the function that contains it, with its variables in fresh local
// slots, so they neither overwrite a local of the same name nor become globals at module level. In
// f(xs), the outer x is slot 1, r is slot 2 and the comprehension's x is slot 3. The first
// iterable is compiled before those variables exist, so `[x for x in x]` iterates over the global
// x.
TEST(Compiler, Comprehensions) {
  // The collection stays on the stack beneath the iterators, and the operand of list_append,
  // set_add or dict_insert counts the iterators in between: 1 for one clause, 2 for two. In the
  // two-clause case, a false condition and an exhausted inner loop both arrive at 32, which jumps
  // back to the outer iterator at 7. This works because the inner iterator has not been pushed in
  // the one case and is already gone in the other. A generator expression is built as a complete
  // list before the call that receives it.
  const CodeCase cases[] = {
      {"list with a condition", main_only("r = [x * 2 for x in xs if x > 0]"), "main",
       "build_list 0; load_global main.xs; get_iter; for_iter_next -> 30; store_local 0; load_local 0; "
       "load_small_int 0; compare_gt; jump_if_false -> 27; load_local 0; load_small_int 2; multiply; list_append 1; "
       "jump -> 7; store_global main.r; return_nil"},
      {"a false first condition takes the first clause's next item", main_only("r = [y for x in xs if x for y in x]"),
       "main",
       "build_list 0; load_global main.xs; get_iter; for_iter_next -> 35; store_local 0; load_local 0; "
       "jump_if_false -> 32; load_local 0; get_iter; for_iter_next -> 32; store_local 1; load_local 1; list_append 2; "
       "jump -> 20; jump -> 7; store_global main.r; return_nil"},
      {"the first iterable is the enclosing scope's", main_only("r = [x for x in x]"), "main",
       "build_list 0; load_global main.x; get_iter; for_iter_next -> 19; store_local 0; load_local 0; "
       "list_append 1; jump -> 7; store_global main.r; return_nil"},
      {"an inner comprehension iterates the outer variable", main_only("r = [[x for x in x] for x in xs]"), "main",
       "build_list 0; load_global main.xs; get_iter; for_iter_next -> 35; store_local 0; build_list 0; "
       "load_local 0; get_iter; for_iter_next -> 30; store_local 1; load_local 1; list_append 1; jump -> 18; "
       "list_append 1; jump -> 7; store_global main.r; return_nil"},
      {"set", main_only("s = {x for x in xs}"), "main",
       "build_set 0; load_global main.xs; get_iter; for_iter_next -> 19; store_local 0; load_local 0; set_add 1; "
       "jump -> 7; store_global main.s; return_nil"},
      {"dict", main_only("d = {k: v for k, v in items}"), "main",
       "build_dict 0; load_global main.items; get_iter; for_iter_next -> 25; unpack_sequence 2; store_local 0; "
       "store_local 1; load_local 0; load_local 1; dict_insert 1; jump -> 7; store_global main.d; return_nil"},
      {"generator expressions build lists", main_only("t = sum(x for x in xs)"), "main",
       "load_global sum; build_list 0; load_global main.xs; get_iter; for_iter_next -> 22; store_local 0; "
       "load_local 0; list_append 1; jump -> 10; call 1; store_global main.t; return_nil"},
      {"the variable does not touch a local of the same name",
       main_only("def f(xs):\n    x = 1\n    r = [x for x in xs]\n    return x"), "f",
       "load_small_int 1; store_local 1; build_list 0; load_local 0; get_iter; for_iter_next -> 22; store_local 3; "
       "load_local 3; list_append 1; jump -> 10; store_local 2; load_local 1; return; return_nil"},
      {"a variable named like a module is the variable",
       {{"main", "hp = [player.hp for player in ps]"}, {"player", "hp = 1"}}, "main",
       "build_list 0; load_global main.ps; get_iter; for_iter_next -> 22; store_local 0; load_local 0; "
       "load_attr hp; list_append 1; jump -> 7; store_global main.hp; return_nil"},
      {"a starred name is a variable of the comprehension, not a global",
       main_only("a = 1\nr = [a for *a, b in xs]"), "main",
       "load_small_int 1; store_global main.a; build_list 0; load_global main.xs; get_iter; for_iter_next -> 29; "
       "unpack_star 0 1; store_local 0; store_local 1; load_local 0; list_append 1; jump -> 12; store_global main.r; "
       "return_nil"},
      {"a lambda captures the variable", main_only("fs = [lambda: i for i in xs]"), "main",
       "build_list 0; load_global main.xs; get_iter; for_iter_next -> 24; store_local 0; load_local 0; "
       "make_function 1 0 1; list_append 1; jump -> 7; store_global main.fs; return_nil"},
  };
  for (const CodeCase& c : cases) expect_code(c);
}

// Literal pieces and fields each push one value and build_string joins them, even when a single
// field is the whole string. Without any field the string is one constant. The operand of
// convert_value is 1 for !r, 2 for !s and 3 for !a.
TEST(Compiler, FStrings) {
  // A field with `=` puts its source text into the constant, blanks included, and then converts
  // the value as !r does, unless a conversion or a format spec is given. A fixed spec is an
  // operand of format_value. A spec with fields of its own is first built as a string and then
  // used by format_dynamic, so `{v:{w}.{p}f}` joins four pieces, w, '.', p and 'f', before
  // formatting v.
  const CodeCase cases[] = {
      {"literal and field", main_only("s = f'x={x}'"), "main",
       "load_const 'x='; load_global main.x; build_string 2; store_global main.s; return_nil"},
      {"self-documenting", main_only("s = f'{x=}'"), "main",
       "load_const 'x='; load_global main.x; convert_value 1; build_string 2; store_global main.s; return_nil"},
      {"self-documenting keeps its blanks", main_only("s = f'{x = }'"), "main",
       "load_const 'x = '; load_global main.x; convert_value 1; build_string 2; store_global main.s; return_nil"},
      {"self-documenting with a spec formats instead", main_only("s = f'{x=:>4}'"), "main",
       "load_const 'x='; load_global main.x; format_value '>4'; build_string 2; store_global main.s; return_nil"},
      {"self-documenting with a conversion", main_only("s = f'{x=!s}'"), "main",
       "load_const 'x='; load_global main.x; convert_value 2; build_string 2; store_global main.s; return_nil"},
      {"format spec", main_only("s = f'{v:.2f}'"), "main",
       "load_global main.v; format_value '.2f'; build_string 1; store_global main.s; return_nil"},
      {"dynamic spec", main_only("s = f'{v:{w}}'"), "main",
       "load_global main.v; load_global main.w; build_string 1; format_dynamic; build_string 1; store_global main.s; "
       "return_nil"},
      {"dynamic spec of several pieces", main_only("s = f'{v:{w}.{p}f}'"), "main",
       "load_global main.v; load_global main.w; load_const '.'; load_global main.p; load_const 'f'; build_string 4; "
       "format_dynamic; build_string 1; store_global main.s; return_nil"},
      {"conversion and dynamic spec", main_only("s = f'{x!r:>{w}}'"), "main",
       "load_global main.x; convert_value 1; load_const '>'; load_global main.w; build_string 2; format_dynamic; "
       "build_string 1; store_global main.s; return_nil"},
      {"!= is a comparison", main_only("s = f'{a!=b}'"), "main",
       "load_global main.a; load_global main.b; compare_ne; build_string 1; store_global main.s; return_nil"},
      {"conversions s and a", main_only("s = f'{x!s}{y!a}'"), "main",
       "load_global main.x; convert_value 2; load_global main.y; convert_value 3; build_string 2; "
       "store_global main.s; return_nil"},
      {"empty", main_only("s = f''"), "main", "load_const ''; store_global main.s; return_nil"},
      {"doubled braces", main_only("s = f'{{}}'"), "main", "load_const '{}'; store_global main.s; return_nil"},
      {"a single closing brace", main_only("s = f'a}b'"), "main", "load_const 'a}b'; store_global main.s; return_nil"},
      {"escapes of the literal pieces", main_only("s = f\"a\\n{x}\""), "main",
       "load_const 'a\\n'; load_global main.x; build_string 2; store_global main.s; return_nil"},
      {"raw keeps backslashes", main_only("s = rf\"a\\n{x}\""), "main",
       "load_const 'a\\\\n'; load_global main.x; build_string 2; store_global main.s; return_nil"},
      {"blanks around the expression", main_only("s = f'{ x + 1 }'"), "main",
       "load_global main.x; load_small_int 1; add; build_string 1; store_global main.s; return_nil"},
      {"quotes and a colon inside the expression", main_only("s = f\"{d[':']}\""), "main",
       "load_global main.d; load_const ':'; load_index; build_string 1; store_global main.s; return_nil"},
      {"an f-string inside a field", main_only("s = f\"{f'{x}'}\""), "main",
       "load_global main.x; build_string 1; build_string 1; store_global main.s; return_nil"},
  };
  for (const CodeCase& c : cases) expect_code(c);
}

// The expressions inside an f-string are examined by the compiler, so the parser reports nothing
// here and the errors are compiler diagnostics. They carry the position of the whole f-string,
// column 5 in these sources, even for the star in `{[*a]}` further to the right. The listing is
// checked as well, because code is still produced after an error.
TEST(Compiler, MalformedFStrings) {
  struct Case {
    const char* source;
    const char* diagnostics;
    const char* code;
  };
  // An unclosed brace ends the string there and keeps what came before, so 'a{x}b{y' still joins
  // three pieces. A field that cannot be compiled is replaced by an empty string constant, which
  // keeps the count of build_string in step with the stack. An unknown conversion is dropped while
  // its value stays, and a starred item is replaced by nil.
  const Case cases[] = {
      {"s = f'{x'", "44@1:5[unclosed '{']", "load_const ''; store_global main.s; return_nil"},
      {"s = f'ab{x:{y}'", "44@1:5[unclosed '{']", "load_const 'ab'; store_global main.s; return_nil"},
      {"s = f'a{x}b{y'", "44@1:5[unclosed '{']",
       "load_const 'a'; load_global main.x; load_const 'b'; build_string 3; store_global main.s; return_nil"},
      {"s = f'{}'", "44@1:5[bad expression]", "load_const ''; build_string 1; store_global main.s; return_nil"},
      {"s = f'{x==}'", "44@1:5[bad expression]", "load_const ''; build_string 1; store_global main.s; return_nil"},
      {"s = f'{x = 1}'", "44@1:5[not an expression]", "load_const ''; build_string 1; store_global main.s; return_nil"},
      {"s = f'{x!z}'", "44@1:5[unknown conversion]", "load_global main.x; build_string 1; store_global main.s; return_nil"},
      {"s = f'{[*a]}'", "43@1:5[starred expression]",
       "load_nil; build_list 1; build_string 1; store_global main.s; return_nil"},
  };
  for (const Case& c : cases) {
    Compiled compiled(c.source);
    ASSERT_EQ(compiled.parse_diagnostics(), "") << c.source;
    EXPECT_EQ(compiled.diagnostics(), c.diagnostics) << c.source;
    EXPECT_EQ(compiled.code(), c.code) << c.source;
  }
}

TEST(Compiler, PrototypesCarryNamesLinesAndLocals) {
  Compiled compiled("x = 1\nif y:\n    z = 2\ndef f(a):\n    b = a < 1 < 2\n    return b\n");
  ASSERT_EQ(compiled.diagnostics(), "");
  const Module& m = compiled.module;
  // Two functions are expected, the module body and f. This must hold before m.functions[1] is
  // read below.
  ASSERT_EQ(m.functions.size(), 2u);
  const FunctionProto& body = m.functions[0];
  EXPECT_EQ(m.names[body.name], "main");
  EXPECT_EQ(m.names[body.module], "main");
  EXPECT_EQ(body.first_line, 1u);
  // Each offset where code starts holds the innermost node that starts there.
  EXPECT_EQ(body.lines, (std::vector<LineEntry>{{0, 1, 5}, {5, 2, 4}, {11, 3, 9}, {16, 4, 1}}));

  const FunctionProto& f = m.functions[1];
  EXPECT_EQ(m.names[f.name], "f");
  EXPECT_EQ(f.param_count, 1);
  EXPECT_EQ(f.first_line, 4u);
  // Slots go to parameters first, then other locals, then temporaries. The middle operand of `a <
  // 1 < 2` is not a local, so the chain needs a temporary and the count is 3. The ASSERT protects
  // the three index reads below.
  ASSERT_EQ(f.local_count, 3);
  EXPECT_EQ(m.names[f.local_names[0]], "a");
  EXPECT_EQ(m.names[f.local_names[1]], "b");
  EXPECT_EQ(m.names[f.local_names[2]], "<temp>");
  // The peak comes in the chain: a, then 1, then the copy made by dup before it is stored in the
  // temporary.
  EXPECT_EQ(f.max_stack, 3);
  EXPECT_EQ(position_for_offset(f, 0).line, 5u);
}

TEST(Compiler, PackageShape) {
  Compiled one(Sources{{"main", "x = 1"}});
  EXPECT_EQ(one.module.entry_function, 0u);
  EXPECT_EQ(one.module.module_bodies, (std::vector<std::uint32_t>{0}));

  Compiled two(Sources{{"a", "def f():\n    pass"}, {"b", "y = 2"}});
  // These are function indices, not module numbers: a's body is 0, its f is 1, so b's body is 2.
  EXPECT_EQ(two.module.module_bodies, (std::vector<std::uint32_t>{0, 2}));
  EXPECT_EQ(two.module.entry_function, 2u);  // no main: the last body

  Compiled main_first(Sources{{"main", "x = 1"}, {"b", "y = 2"}});
  // A module called main is the entry even when it is not the last one, in contrast to the package
  // above.
  EXPECT_EQ(main_first.module.entry_function, 0u);
  EXPECT_EQ(main_first.module.stamp, 0u);
}

}  // namespace
}  // namespace tavlo_script
