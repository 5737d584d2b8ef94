/*
 * Runs small hand-assembled bytecode programs through the VM to check what loads and stores of
 * globals, engine values and attributes do, both when they succeed and when they fail. Tables of
 * attempts go to run_attempts, which builds a program for each one, runs it in a fresh VM and
 * compares the error kind, the error text and the printed output. A null host means that no engine
 * is attached. A FakeHost supplies engine values by registry number and records the writes it
 * accepts, and its state carries over from one attempt to the next.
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

TEST(LoadsAndStores, AStoredGlobalIsAPersistentCopy) {
  ProgramBuilder p;
  Code body = p.body("main", {"fresh"});
  // The operand byte is read as signed, so 0xFF loads -1, which the print below shows.
  body.op(O::load_small_int, {0xFF}).store_global("main.n");
  // fresh = main.xs = []; main.xs.append(5); print(fresh, main.xs, main.n)
  body.op16(O::build_list, 0).op(O::dup).store(0).store_global("main.xs");
  // The append reaches only the list held by the global. The local keeps the list it was given, so
  // the output is [] for fresh and [5] for main.xs. The pop drops the result of append.
  body.global("main.xs").small_int(5).call_method("append", 1).op(O::pop);
  body.print_begin().local(0).global("main.xs").global("main.n").print_end(3);
  // Storing again replaces the old value, which dies at the end of the tick.
  body.constant_string("done").store_global("main.xs").op(O::return_nil);
  ASSERT_TRUE(p.verified());

  VM vm(p.module, kChunk);
  ASSERT_TRUE(vm.run().ok());
  EXPECT_EQ(take_output(vm), "[] [5] -1\n");
  // The heap is checked only after the tick has ended, because the replaced list is still allowed
  // to exist until then.
  vm.end_frame();
  EXPECT_EQ(vm.to_repr(vm.global("main.xs")), "'done'");
  HeapReport report = vm.check_heap();
  EXPECT_TRUE(report.ok());
  EXPECT_EQ(report.unreachable(), 0u);
  // Only the builtins are left: the list died, and a constant string is immortal.
  EXPECT_EQ(report.persistent_objects, 40u);
}

struct Attempt {
  const char* what;
  std::function<void(Code&)> code;
  RuntimeErrorKind kind;  // none when the body runs to its end
  // Compared exactly with the error text, so it is empty for an attempt that succeeds.
  const char* message;
  // An attempt that leaves this out still checks something: that nothing was printed.
  const char* printed = "";
};

// Runs each attempt as a module body of its own, with the host given.
void run_attempts(const std::vector<Attempt>& attempts, FakeHost* host) {
  for (const Attempt& a : attempts) {
    ProgramBuilder p;
    Code body = p.body("main");
    a.code(body);
    // The attempts bring no return of their own, so each body is closed here, after whatever the
    // attempt emitted.
    body.op(O::return_nil);
    // A failed assertion returns from this helper only, so the calling test goes on. It comes
    // before the host is tied to a VM, so no early return leaves that pointer set.
    ASSERT_TRUE(p.verified()) << a.what;
    VM vm(p.module, kChunk);
    if (host) host->vm = &vm;
    vm.host = host;
    RunResult result = vm.run();
    EXPECT_EQ(result.error.kind, a.kind) << a.what;
    EXPECT_EQ(result.error.message, a.message) << a.what;
    EXPECT_EQ(take_output(vm), a.printed) << a.what;
    // The host outlives the VM, which is destroyed at the end of this turn, so the pointer is
    // cleared before it can dangle.
    if (host) host->vm = nullptr;
  }
}

// With no host, a store to foo.bar simply makes a global. The same store fails once a host is
// attached, as the next test shows.
TEST(LoadsAndStores, GlobalsAndEngineValuesWithoutAHost) {
  run_attempts(
      {
          {"unknown global", [](Code& c) { c.global("main.nope").op(O::pop); }, RuntimeErrorKind::name_error,
           "'main.nope' is not defined"},
          {"engine value", [](Code& c) { c.global("time.t").op(O::pop); }, RuntimeErrorKind::not_implemented_error,
           "time.t is not available"},
          {"namespaces and functions are handles",
           [](Code& c) { c.global("math").global("math.sqrt").op(O::pop).op(O::pop); }, RuntimeErrorKind::none, ""},
          {"any dotted name is a global without an engine",
           [](Code& c) { c.small_int(1).store_global("foo.bar").global("foo.bar").op(O::pop); }, RuntimeErrorKind::none,
           ""},
          {"captured value", [](Code& c) { c.small_int(1).op(O::store_upvalue, {0}); },
           RuntimeErrorKind::not_implemented_error,
           "assigning to a captured variable needs 'nonlocal', which Tavlo Script does not have"},
      },
      nullptr);
}

TEST(LoadsAndStores, EngineValuesGoThroughTheHost) {
  FakeHost host;
  NativeRegistry registry;
  // Host values are keyed by registry number, so the numbers found here must agree with those the
  // VM passes to the host. Only time.t gets a value, which is why the read of time.dt is refused
  // below.
  host.values[registry.find("time.t")] = Value::number(1.5);
  run_attempts(
      {
          {"readable value", [](Code& c) { c.print_begin().global("time.t").print_end(); }, RuntimeErrorKind::none, "",
           "1.5\n"},
          {"refused read", [](Code& c) { c.global("time.dt").op(O::pop); }, RuntimeErrorKind::not_implemented_error,
           "time.dt is not available"},
          {"package global", [](Code& c) { c.small_int(1).store_global("main.x"); }, RuntimeErrorKind::none, ""},
          {"writable value", [](Code& c) { c.op(O::load_false).store_global("render.enabled"); },
           RuntimeErrorKind::none, ""},
          {"read-only value", [](Code& c) { c.small_int(1).store_global("screen.width"); },
           RuntimeErrorKind::attribute_error, "screen.width is read-only"},
          {"neither package nor engine", [](Code& c) { c.small_int(1).store_global("foo.bar"); },
           RuntimeErrorKind::attribute_error, "cannot set 'foo.bar'"},
      },
      &host);
  // Four attempts store something, but only render.enabled reaches the host: main.x stays a
  // global, while screen.width and foo.bar are turned down with an error.
  ASSERT_EQ(host.writes.size(), 1u);
  EXPECT_EQ(host.writes[0], (std::pair<int, std::string>{registry.find("render.enabled"), "False"}));

  // A host that refuses with a text of its own has that text reported in place of the default one.
  // The error kind still depends on the direction: attribute_error for a write,
  // not_implemented_error for a read.
  host.refuse = true;
  host.refusal = "effects are off in this build";
  run_attempts({{"refused write", [](Code& c) { c.op(O::load_true).store_global("render.enabled"); },
                 RuntimeErrorKind::attribute_error, "effects are off in this build"},
                {"refused read with a text", [](Code& c) { c.global("time.dt").op(O::pop); },
                 RuntimeErrorKind::not_implemented_error, "effects are off in this build"}},
               &host);
}

TEST(LoadsAndStores, EngineHandlesAreTheSameObjectEachTime) {
  ProgramBuilder p;
  // The comparison takes both math.sqrt handles and leaves one bool, so two values are printed:
  // the math handle and True.
  p.body("main").print_begin().global("math").global("math.sqrt").global("math.sqrt").op(O::compare_is).print_end(2)
      .op(O::return_nil);
  ASSERT_TRUE(p.verified());
  VM vm(p.module, kChunk);
  ASSERT_TRUE(vm.run().ok());
  EXPECT_EQ(take_output(vm), "<math> True\n");
}

TEST(LoadsAndStores, AttributesOfPlainValues) {
  run_attempts(
      {
          {"pairs and counts",
           [](Code& c) {
             // Each load_attr replaces its object with one value, which leaves four for print_end.
             // The first pair is built from ints and its x prints as 3, not 3.0, so a Vector2
             // keeps the number type it was given.
             c.print_begin().small_int(3).small_int(4).op(O::build_vec2).op16(O::load_attr, c.name("x"));
             c.constant_float(1.5).constant_float(2.0).op(O::build_vec2).op16(O::load_attr, c.name("y"));
             c.small_int(1).small_int(2).small_int(3).op16(O::build_list, 3).op16(O::load_attr, c.name("count"));
             c.global("len").op16(O::load_attr, c.name("__name__")).print_end(4);
           },
           RuntimeErrorKind::none, "", "3 2.0 3 len\n"},
          {"a Vector2 has x and y only",
           [](Code& c) {
             c.constant_float(1.5).constant_float(2.0).op(O::build_vec2).op16(O::load_attr, c.name("z")).op(O::pop);
           },
           RuntimeErrorKind::attribute_error, "a Vector2 has no attribute 'z'"},
          {"a three-item tuple has no x",
           [](Code& c) {
             c.small_int(3).small_int(4).small_int(5).op16(O::build_tuple, 3).op16(O::load_attr, c.name("x")).op(O::pop);
           },
           RuntimeErrorKind::attribute_error, "tuple object has no attribute 'x'"},
          {"int", [](Code& c) { c.small_int(5).op16(O::load_attr, c.name("foo")).op(O::pop); },
           RuntimeErrorKind::attribute_error, "int object has no attribute 'foo'"},
          {"storing", [](Code& c) { c.small_int(1).small_int(5).op16(O::store_attr, c.name("foo")); },
           RuntimeErrorKind::attribute_error, "cannot set 'foo' on 5"},
      },
      nullptr);
  // The calls below go straight to the VM without running any code, so a failure comes back in
  // this record and not in a RunResult.
  VM::Failure failure;
  Module empty;
  empty.names.emplace_back("main");
  VM vm(empty, kChunk);
  Value out;
  // The attributes of an entity come from the engine, so with no host set the load fails before
  // the name x matters.
  EXPECT_FALSE(vm.load_attribute(Value::entity(1, 1), "x", &out, &failure));
  EXPECT_EQ(failure.kind, RuntimeErrorKind::not_implemented_error);
  EXPECT_EQ(failure.message, "no engine is attached");
  // Builtins such as len can be looked up although this VM has never run its module.
  EXPECT_TRUE(vm.has_attribute(vm.global("len"), "__name__"));
  EXPECT_FALSE(vm.has_attribute(Value::integer(1), "__name__"));
}

}  // namespace
}  // namespace tavlo_script
