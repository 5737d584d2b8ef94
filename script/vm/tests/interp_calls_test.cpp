/*
 * Tests how the script VM calls things, by assembling small modules instruction by instruction and
 * running them. A test creates functions and a module body with ProgramBuilder, checks the module
 * with verified(), builds a VM on it and calls run(), which executes the body and so fills the
 * globals. After that, functions stored in globals can be called from C++ by name or by value.
 * Results are judged by printed output, repr text, error kind and message, and in places by the
 * heap counts left after end_frame(). The tests share no state, as each one builds its own module
 * and VM.
 */
#include <gtest/gtest.h>

#include <functional>

#include "script/vm/tests/fake_host.h"
#include "script/vm/tests/program_builder.h"
#include "script/vm/vm.h"

namespace tavlo_script {
namespace {

using vm_test::Code;
using vm_test::FakeHost;
using vm_test::ProgramBuilder;
using vm_test::take_output;
using O = Opcode;

using vm_test::kChunk;

// def pair(a, b=2): return [a, b]
std::uint32_t add_pair(ProgramBuilder& p) {
  // The number after the module name says how many of the listed slots are parameters. Here both
  // are; a function such as outer below passes 0 and lists three slots that are plain locals.
  std::uint32_t f = p.function("pair", "main", 2, {"a", "b"});
  p.code(f).local(0).local(1).op16(O::build_list, 2).op(O::return_);
  return f;
}

// A module body that first defines main.pair (default b=2) and main.none().
Code body_with_functions(ProgramBuilder& p) {
  std::uint32_t pair = add_pair(p);
  std::uint32_t none = p.function("none", "main", 0, {});
  p.code(none).op(O::return_nil);
  Code body = p.body("main");
  // make_function() takes its default values from the stack, so the 2 is pushed first. The
  // arguments say one default and no captures, and a lone default belongs to the last parameter,
  // b.
  body.small_int(2).make_function(pair, 1, 0).store_global("main.pair");
  body.make_function(none, 0, 0).store_global("main.none");
  return body;
}

// Runs the module body and returns what it printed. The checks are EXPECT rather than ASSERT
// because gtest's ASSERT macros can only be used in functions that return void; a failed run
// therefore still reports its output to the caller's comparison.
std::string run_output(ProgramBuilder& p) {
  EXPECT_TRUE(p.verified());
  VM vm(p.module, kChunk);
  RunResult result = vm.run();
  EXPECT_TRUE(result.ok()) << result.error.format();
  return take_output(vm);
}

// Binding is done in layers, and a later layer overwrites an earlier one. A parameter with neither
// an argument nor a default becomes None instead of raising, so pair() prints [None, 2]. Keyword
// values are pushed after the positionals in the order of the names: 7 and 3 with {"b", "a"} give
// b=7 and a=3, printed as [3, 7]. With 1 positional and a=5 the keyword wins, which gives [5, 2]
// and not a duplicate-argument error.
TEST(Calls, ArgumentsTakeDefaultsThenPositionalsThenKeywords) {
  ProgramBuilder p;
  Code body = body_with_functions(p);
  body.print_begin().global("main.pair").small_int(1).call(1).print_end();
  body.print_begin().global("main.pair").call(0).print_end();
  body.print_begin().global("main.pair").small_int(1).small_int(5).call_keyword(1, {"b"}).print_end();
  body.print_begin().global("main.pair").small_int(7).small_int(3).call_keyword(0, {"b", "a"}).print_end();
  body.print_begin().global("main.pair").small_int(1).small_int(5).call_keyword(1, {"a"}).print_end();
  body.print_begin().global("main.none").call(0).print_end();
  body.op(O::return_nil);
  EXPECT_EQ(run_output(p), "[1, 2]\n[None, 2]\n[1, 5]\n[3, 7]\n[5, 2]\nNone\n");
}

// Each case adds one failing call to a fresh module body. The fault has to appear as a run-time
// error, since the module must still pass verified() beforehand.
TEST(Calls, RefusedCallsNameTheirFault) {
  struct Case {
    const char* what;
    // Emits the callee, its arguments and the call into the given body. It must leave exactly one
    // result on the stack, because the loop below adds a single pop after it.
    std::function<void(Code&)> call;
    RuntimeErrorKind kind;
    const char* message;
  };
  const Case cases[] = {
      {"surplus argument", [](Code& c) { c.global("main.pair").small_int(1).small_int(2).small_int(3).call(3); },
       RuntimeErrorKind::argument_mismatch, "too many arguments"},
      {"unknown keyword", [](Code& c) { c.global("main.pair").small_int(1).call_keyword(0, {"c"}); },
       RuntimeErrorKind::argument_mismatch, "unexpected keyword argument 'c'"},
      {"keyword to a function without parameters",
       [](Code& c) { c.global("main.none").small_int(1).call_keyword(0, {"x"}); },
       RuntimeErrorKind::argument_mismatch, "unexpected keyword argument 'x'"},
      {"an int", [](Code& c) { c.small_int(5).call(0); }, RuntimeErrorKind::not_callable, "5 is not callable"},
      {"a string", [](Code& c) { c.constant_string("abc").call(0); }, RuntimeErrorKind::not_callable,
       "abc is not callable"},
      {"a list", [](Code& c) { c.small_int(1).op16(O::build_list, 1).call(0); }, RuntimeErrorKind::not_callable,
       "[1] is not callable"},
      {"builtin count", [](Code& c) { c.global("len").small_int(1).small_int(2).call(2); },
       RuntimeErrorKind::type_error, "len() takes 1 argument (2 given)"},
      {"builtin keyword", [](Code& c) { c.global("len").small_int(1).call_keyword(0, {"x"}); },
       RuntimeErrorKind::type_error, "'x' is an invalid keyword argument for len()"},
      {"no such method", [](Code& c) { c.constant_string("abc").call_method("nosuch", 0); },
       RuntimeErrorKind::attribute_error, "abc has no method 'nosuch'"},
      {"method of another type", [](Code& c) { c.small_int(1).op16(O::build_list, 1).call_method("upper", 0); },
       RuntimeErrorKind::attribute_error, "[1] has no method 'upper'"},
      {"method count", [](Code& c) { c.op16(O::build_list, 0).small_int(1).small_int(2).call_method("append", 2); },
       RuntimeErrorKind::type_error, "list.append() takes 1 arguments (2 given)"},
      {"keyword that is not a string",
       [](Code& c) {
         // Builds an empty positional list and then the dict {1: 2}. Its key is an int, which is
         // what the call has to refuse.
         c.global("main.pair").op16(O::build_list, 0).small_int(1).small_int(2).op16(O::build_dict, 1);
         // Operand 1 tells call_spread that a keyword value lies on the stack above the positional
         // list; with 0 there is only the list.
         c.op(O::call_spread, {1});
       },
       RuntimeErrorKind::type_error, "keywords must be strings"},
      {"spreading an int",
       [](Code& c) { c.global("main.pair").op16(O::build_list, 0).small_int(4).op(O::list_extend, {0}).op(O::call_spread, {0}); },
       RuntimeErrorKind::type_error, "argument after * must be an iterable, not int"},
  };
  for (const Case& c : cases) {
    ProgramBuilder p;
    Code body = body_with_functions(p);
    c.call(body);
    // These two instructions complete the body for verification. The run is expected to stop at
    // the call before reaching them.
    body.op(O::pop).op(O::return_nil);
    ASSERT_TRUE(p.verified()) << c.what;
    VM vm(p.module, kChunk);
    RunResult result = vm.run();
    EXPECT_EQ(result.error.kind, c.kind) << c.what;
    EXPECT_EQ(result.error.message, c.message) << c.what;
    // A failed run must unwind its frames completely, including the module body's own, or the VM
    // would still look busy to the next call.
    EXPECT_TRUE(vm.frames().empty()) << c.what;
  }
}

// Checks both sides of the call depth limit. depth(n) needs n + 1 frames, one for each value from
// n down to 0, so 127 just fits into 128 frames and 128 needs one more than allowed.
TEST(Calls, RecursionStopsAtTheHundredAndTwentyEighthFrame) {
  // def depth(n): if n == 0: return 0; return depth(n - 1)
  ProgramBuilder p;
  std::uint32_t depth = p.function("depth", "main", 1, {"n"});
  Code c = p.code(depth);
  c.line(2).local(0).small_int(0).op(O::compare_eq);
  // The jump target is not known yet, so jump() returns a position that land() later fills in with
  // the place where the recursive branch begins.
  std::size_t deeper = c.jump(O::jump_if_false);
  c.small_int(0).op(O::return_);
  c.land(deeper);
  c.line(3).global("main.depth").local(0).small_int(1).op(O::subtract).call(1).op(O::return_);
  p.body("main").line(1).make_function(depth, 0, 0).store_global("main.depth").op(O::return_nil);
  ASSERT_TRUE(p.verified());
  VM vm(p.module, kChunk);
  ASSERT_TRUE(vm.run().ok());

  // Called from outside, depth(127) is the 128th frame.
  Value n = Value::integer(127);
  RunResult deepest = vm.call("main.depth", std::span<const Value>(&n, 1));
  ASSERT_TRUE(deepest.ok()) << deepest.error.format();

  n = Value::integer(128);
  RunResult too_deep = vm.call("main.depth", std::span<const Value>(&n, 1));
  EXPECT_EQ(too_deep.error.kind, RuntimeErrorKind::recursion_error);
  EXPECT_EQ(too_deep.error.message, "maximum call depth exceeded");
  // The refused call for n = 0 adds no frame. The 128 recorded ones hold n = 1 to n = 128,
  // innermost first, so frames[0] shows 1 and frames[127] shows 128.
  ASSERT_EQ(too_deep.error.frames.size(), 128u);
  EXPECT_EQ(too_deep.error.frames[0].locals[0].second, "1");
  EXPECT_EQ(too_deep.error.frames[127].locals[0].second, "128");
  std::string text = too_deep.error.format();
  // The text lists frames the other way round, outermost first. The 76 characters are the heading
  // (35), the first frame line (19), its local (12) and the ten characters that open the second
  // frame.
  EXPECT_EQ(text.substr(0, 76), "Traceback (most recent call last):\n  in depth, line 3\n    n = 128\n  in depth");
  const std::string ending = "  in depth, line 3\n    n = 1\nRecursionError: maximum call depth exceeded\n";
  EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
  EXPECT_TRUE(vm.frames().empty());
  // Both the frames and the values they had pushed must be gone, so that a recursion error leaves
  // the VM ready for another call.
  EXPECT_EQ(vm.stack_height(), 0u);
}

// A closure copies the captured value when it is made and does not follow the variable afterwards.
// A later store reaches it only through rebind_upvalue, whose operands are the slot holding the
// function, the capture index and the slot holding the new value.
TEST(Calls, ClosuresCaptureValuesAndRebindRegisteredFunctions) {
  ProgramBuilder p;
  // def outer():
  //     x = 1
  //     early = lambda: x          (a lambda is never rebound)
  //     def inner(): return x      (rebound after every store of x)
  //     x = 5
  //     return [early(), inner()]
  std::uint32_t lambda = p.function("<lambda>", "main", 0, {});
  p.code(lambda).op(O::load_upvalue, {0}).op(O::return_);
  std::uint32_t inner = p.function("inner", "main", 0, {});
  p.code(inner).op(O::load_upvalue, {0}).op(O::return_);
  std::uint32_t outer = p.function("outer", "main", 0, {"x", "early", "inner"});
  Code o = p.code(outer);
  o.small_int(1).store(0);
  o.local(0).make_function(lambda, 0, 1).store(1);
  o.local(0).make_function(inner, 0, 1).store(2);
  // Slot 2 is inner, so only inner receives the 5. early still holds the 1 it captured, which
  // makes the printed list [1, 5].
  o.small_int(5).store(0).op(O::rebind_upvalue, {2, 0, 0});
  o.local(1).call(0).local(2).call(0).op16(O::build_list, 2).op(O::return_);

  // def twice(): def fact(n): return 1 if n <= 1 else n * fact(n - 1); return fact(5)
  std::uint32_t fact = p.function("fact", "main", 1, {"n"});
  Code f = p.code(fact);
  f.local(0).small_int(1).op(O::compare_le);
  std::size_t recurse = f.jump(O::jump_if_false);
  f.small_int(1).op(O::return_);
  f.land(recurse);
  f.local(0).op(O::load_upvalue, {0}).local(0).small_int(1).op(O::subtract).call(1).op(O::multiply).op(O::return_);
  std::uint32_t twice = p.function("twice", "main", 0, {"fact"});
  // When the closure is made, slot 0 is still unset, so fact cannot capture itself. Storing it
  // first and then rebinding capture 0 from the same slot lets the recursion find its own
  // function: 5 * 4 * 3 * 2 * 1 = 120.
  p.code(twice).local(0).make_function(fact, 0, 1).store(0).op(O::rebind_upvalue, {0, 0, 0})
      .local(0).small_int(5).call(1).op(O::return_);

  Code body = p.body("main");
  body.print_begin().make_function(outer, 0, 0).call(0).print_end();
  body.print_begin().make_function(twice, 0, 0).call(0).print_end();
  // Reads a capture in code that was never made into a closure. It comes last because the error
  // ends the run, and both lines have to be printed before that.
  body.op(O::load_upvalue, {0}).op(O::return_);
  ASSERT_TRUE(p.verified());

  VM vm(p.module, kChunk);
  RunResult result = vm.run();
  EXPECT_EQ(take_output(vm), "[1, 5]\n120\n");
  // A module body has no captured values at all.
  EXPECT_EQ(result.error.kind, RuntimeErrorKind::name_error);
  EXPECT_EQ(result.error.message, "captured variable is missing");
}

// main.get is persistent while the lists it captures are built in the frame region. Rebinding must
// therefore move the new value out of the frame, and must let go of the old one, or later ticks
// would read dead memory or the persistent count would grow.
TEST(Calls, CapturedValuesOfAPersistentFunctionOutliveTheTick) {
  // def make(start): def get(): return start; start = [start]; return get
  ProgramBuilder p;
  std::uint32_t get = p.function("get", "main", 0, {});
  p.code(get).op(O::load_upvalue, {0}).op(O::return_);
  std::uint32_t make = p.function("make", "main", 1, {"start", "get"});
  p.code(make).local(0).make_function(get, 0, 1).store(1)
      .local(0).op16(O::build_list, 1).store(0).op(O::rebind_upvalue, {1, 0, 0})
      .local(1).op(O::return_);
  // def again(): f = main.get; x = ["new"]; (rebind f's capture to x)
  std::uint32_t again = p.function("again", "main", 0, {"f", "x"});
  // Slot 0 is a second reference to the function in main.get, so rebinding through it changes what
  // the global returns as well. The new capture comes from slot 1.
  p.code(again).global("main.get").store(0).constant_string("new").op16(O::build_list, 1).store(1)
      .op(O::rebind_upvalue, {0, 0, 1}).op(O::return_nil);
  Code body = p.body("main");
  body.make_function(make, 0, 0).constant_string("tick").call(1).store_global("main.get");
  body.make_function(again, 0, 0).store_global("main.again").op(O::return_nil);
  ASSERT_TRUE(p.verified());

  VM vm(p.module, kChunk);
  ASSERT_TRUE(vm.run().ok());
  vm.end_frame();
  // The baseline is taken after end_frame(), so it counts only what outlives the first run.
  // Replacing ['tick'] by ['new'] swaps one list holding one string for another, so the number
  // must stay the same in all four rounds.
  std::uint64_t persistent = vm.heap().persistent_count();
  const char* expected[] = {"['tick']", "['tick']", "['new']", "['new']"};
  for (int tick = 0; tick < 4; ++tick) {
    // Two reads come before the rebinding and two after it. The second read of each pair shows
    // that the value also survives an end_frame().
    if (tick == 2) {
      ASSERT_TRUE(vm.call("main.again", {}).ok());
      vm.end_frame();
    }
    RunResult result = vm.call("main.get", {});
    ASSERT_TRUE(result.ok()) << result.error.format();
    EXPECT_EQ(vm.to_repr(result.value), expected[tick]);
    vm.end_frame();
    EXPECT_EQ(vm.heap().persistent_count(), persistent);
  }
  HeapReport report = vm.check_heap();
  EXPECT_TRUE(report.ok());
  EXPECT_EQ(report.unreachable(), 0u);
}

// Spread calls gather positionals in a list and keywords in a dict while the script runs. The
// operand 0 of the list and dict instructions picks the container lying directly under the value
// being added.
TEST(Calls, SpreadCallsBuildTheirArgumentsAtRunTime) {
  ProgramBuilder p;
  Code body = body_with_functions(p);
  // print(*[1, 2], sep="-")
  body.global("print").op16(O::build_list, 0).small_int(1).small_int(2).op16(O::build_list, 2).op(O::list_extend, {0});
  body.op16(O::build_dict, 0).constant_string("sep").constant_string("-").op(O::dict_insert, {0});
  body.op(O::call_spread, {1}).op(O::pop);
  // print(pair(*[3], **{"b": 4}))
  body.print_begin().global("main.pair").op16(O::build_list, 0).small_int(3).op(O::list_append, {0});
  // dict_merge folds a whole dict into the keyword dict, as ** does, whereas dict_insert above
  // adds a single key and value.
  body.op16(O::build_dict, 0).constant_string("b").small_int(4).op16(O::build_dict, 1).op(O::dict_merge, {0});
  body.op(O::call_spread, {1}).print_end();
  // A nil keyword value means positional arguments only: print(pair(*(9,)))
  body.print_begin().global("main.pair").op16(O::build_list, 0).small_int(9).op16(O::build_tuple, 1);
  // The operand is still 1 because a keyword value is present on the stack, even though it is nil.
  // With 9 as the only positional, b keeps its default and the result is [9, 2].
  body.op(O::list_extend, {0}).op(O::load_nil).op(O::call_spread, {1}).print_end();
  body.op(O::return_nil);
  EXPECT_EQ(run_output(p), "1-2\n[3, 4]\n[9, 2]\n");
}

// Appending to a persistent list must move the whole graph behind the new item out of the frame.
// Here that is [xs] and, nested in it, xs with its 1; both were built in the frame region and must
// still be readable after end_frame().
TEST(Calls, MethodsStoreIntoPersistentReceiversSafely) {
  ProgramBuilder p;
  Code body = p.body("main", {"xs"});
  // xs = []; xs.append(1); main.keep = []; main.keep.append([xs])
  body.op16(O::build_list, 0).store(0).local(0).small_int(1).call_method("append", 1).op(O::pop);
  body.op16(O::build_list, 0).store_global("main.keep");
  body.global("main.keep").local(0).op16(O::build_list, 1).call_method("append", 1).op(O::pop);
  body.op(O::return_nil);
  ASSERT_TRUE(p.verified());
  VM vm(p.module, kChunk);
  ASSERT_TRUE(vm.run().ok());
  vm.end_frame();
  EXPECT_EQ(vm.to_repr(vm.global("main.keep")), "[[[1]]]");
  HeapReport report = vm.check_heap();
  EXPECT_TRUE(report.ok());
  EXPECT_EQ(report.unreachable(), 0u);
}

TEST(Calls, BuiltinsCalledFromScript) {
  ProgramBuilder p;
  Code body = p.body("main");
  // len() counts code points, so the two-byte é counts once and the text has length 5.
  body.print_begin().global("len").constant_string("h\xC3\xA9llo").call(1);
  // range(10, 0, -3) yields 10, 7, 4 and 1, hence the 4 in the output.
  body.global("len").global("range").small_int(10).small_int(0).small_int(-3).call(3).call(1);
  body.global("len").constant_float(1.5).constant_float(2.0).op(O::build_vec2).call(1);
  body.global("str").constant_float(1.5).call(1);
  body.global("repr").constant_string("it's").call(1);
  body.global("bool").op16(O::build_list, 0).call(1);
  body.global("abs").small_int(-4).call(1);
  body.print_end(7);
  body.print_begin().constant_string("a").constant_string("b").constant_string("").constant_string("!");
  // The last two values on the stack belong to sep and end in that order. Since end is "!" there
  // is no newline, and the next print continues on the same line.
  body.call_keyword(2, {"sep", "end"}).op(O::pop);
  // A nil sep selects the default single space, so this prints "1 2" and the usual newline.
  body.print_begin().small_int(1).small_int(2).op(O::load_nil).call_keyword(2, {"sep"}).op(O::pop);
  body.op(O::return_nil);
  EXPECT_EQ(run_output(p), "5 4 2 1.5 \"it's\" False 4\nab!1 2\n");
}

// Calls made from C++ must fill defaults and missing parameters just as the call instruction does.
// call_value() takes a span of arguments and reports a RuntimeError, while invoke() takes a
// pointer with a count and reports a VM::Failure.
TEST(Calls, LibraryCallsBindArgumentsLikeTheCallInstruction) {
  ProgramBuilder p;
  body_with_functions(p).op(O::return_nil);
  ASSERT_TRUE(p.verified());
  VM vm(p.module, kChunk);
  ASSERT_TRUE(vm.run().ok());

  const Value one[] = {Value::integer(1)};
  Value out;
  RuntimeError error;
  ASSERT_TRUE(vm.call_value(vm.global("main.pair"), one, &out, &error)) << error.message;
  EXPECT_EQ(vm.to_repr(out), "[1, 2]");
  const Value three[] = {Value::integer(1), Value::integer(2), Value::integer(3)};
  EXPECT_FALSE(vm.call_value(vm.global("main.pair"), three, &out, &error));
  EXPECT_EQ(error.message, "too many arguments");

  VM::Failure failure;
  // A null argument pointer is fine together with a count of 0; a becomes None and b takes its
  // default.
  ASSERT_TRUE(vm.invoke(vm.global("main.pair"), nullptr, 0, &out, &failure));
  EXPECT_EQ(vm.to_repr(out), "[None, 2]");
  Value text;
  ASSERT_TRUE(vm.make_string("abc", &text, &failure));
  ASSERT_TRUE(vm.invoke(vm.global("len"), &text, 1, &out, &failure));
  EXPECT_EQ(out.i, 3);
  Value list;
  ASSERT_TRUE(vm.invoke(vm.global("main.pair"), one, 1, &list, &failure));
  Value append;
  // Loading the attribute yields a method already bound to the list, so invoking it passes just
  // the item. The append shows up in list itself.
  ASSERT_TRUE(vm.load_attribute(list, "append", &append, &failure));
  ASSERT_TRUE(vm.invoke(append, &text, 1, &out, &failure));
  EXPECT_EQ(vm.to_repr(list), "[1, 2, 'abc']");
  EXPECT_FALSE(vm.invoke(Value::integer(5), nullptr, 0, &out, &failure));
  EXPECT_EQ(failure.kind, RuntimeErrorKind::not_callable);
  // invoke() words this error by type, unlike the call instruction, which names the value ("5 is
  // not callable").
  EXPECT_EQ(failure.message, "'int' object is not callable");
}

// Names such as math.log resolve to registry rows, and calls to them are forwarded to vm.host.
// FakeHost records each forwarded call and answers with whatever result or refusal the test has
// set.
TEST(Calls, EngineCallsGoThroughTheHost) {
  ProgramBuilder p;
  std::uint32_t log = p.function("log", "main", 1, {"x"});
  p.code(log).global("math.log").local(0).call(1).op(O::return_);
  std::uint32_t many = p.function("many", "main", 0, {});
  p.code(many).global("math.log").small_int(1).small_int(2).small_int(3).call(3).op(O::return_);
  std::uint32_t cancel = p.function("cancel", "main", 1, {"e"});
  p.code(cancel).local(0).small_int(7).call_method("cancel", 1).op(O::return_);
  Code body = p.body("main");
  body.make_function(log, 0, 0).store_global("main.log");
  body.make_function(many, 0, 0).store_global("main.many");
  body.make_function(cancel, 0, 0).store_global("main.cancel").op(O::return_nil);
  ASSERT_TRUE(p.verified());
  VM vm(p.module, kChunk);
  ASSERT_TRUE(vm.run().ok());

  const Value four = Value::integer(4);
  // Without a host the call fails with a generic message built from the row's name; it must not
  // crash.
  RunResult no_host = vm.call("main.log", std::span<const Value>(&four, 1));
  EXPECT_EQ(no_host.error.kind, RuntimeErrorKind::type_error);
  EXPECT_EQ(no_host.error.message, "math.log failed");

  FakeHost host;
  host.vm = &vm;
  vm.host = &host;
  host.call_result = Value::number(2.0);
  RunResult ok = vm.call("main.log", std::span<const Value>(&four, 1));
  ASSERT_TRUE(ok.ok()) << ok.error.format();
  EXPECT_EQ(ok.value.f, 2.0);
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(host.calls[0].row, vm.registry().find("math.log"));
  EXPECT_EQ(host.calls[0].ref.row, host.calls[0].row);
  EXPECT_EQ(host.calls[0].ref.a, -1);
  EXPECT_EQ(host.calls[0].arguments, "4");

  RunResult count = vm.call("main.many", {});
  EXPECT_EQ(count.error.kind, RuntimeErrorKind::type_error);
  EXPECT_EQ(count.error.message, "math.log takes 1 to 2 arguments, got 3");

  host.refuse = true;
  host.refusal = "math domain error";
  // This flag makes the refusal a ValueError rather than the TypeError seen in the other failures.
  // The VM clears it on reading, so a later refusal is not classified by an old flag.
  host.value_error = true;
  RunResult refused = vm.call("main.log", std::span<const Value>(&four, 1));
  EXPECT_EQ(refused.error.kind, RuntimeErrorKind::value_error);
  EXPECT_EQ(refused.error.message, "math domain error");
  EXPECT_FALSE(host.value_error);  // taken by the VM
  // With no text from the host, the VM falls back to the same message as when no host is set.
  host.refusal.clear();
  EXPECT_EQ(vm.call("main.log", std::span<const Value>(&four, 1)).error.message, "math.log failed");

  // An entity's member function is called with the entity as its receiver.
  host.refuse = false;
  // Earlier calls are dropped so that calls[0] is the member call checked below.
  host.calls.clear();
  const Value entity = Value::entity(3, 1);
  ASSERT_TRUE(vm.call("main.cancel", std::span<const Value>(&entity, 1)).ok());
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(host.calls[0].row, vm.registry().find_member(Receiver::entity, "cancel"));
  EXPECT_EQ(host.calls[0].receiver, "<entity 3>");
  EXPECT_EQ(host.calls[0].arguments, "7");
}

}  // namespace
}  // namespace tavlo_script
