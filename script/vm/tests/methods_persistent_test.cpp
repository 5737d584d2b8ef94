// Methods on containers that outlive the tick: what they store is escaped, what
// they drop is released, and a game that keeps reshaping its global containers
// every tick holds a steady number of persistent objects.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/vm/library.h"
#include "script/vm/tests/method_call_text.h"
#include "script/vm/tests/program_builder.h"
#include "script/vm/vm.h"

namespace tavlo_script {
namespace {

using vm_test::Code;
using vm_test::ProgramBuilder;
using O = Opcode;

using vm_test::kChunk;

void expect_heap_consistent(const VM& vm) {
  const HeapReport report = vm.check_heap();
  for (const std::string& problem : report.problems) ADD_FAILURE() << problem;
  EXPECT_EQ(report.unreachable(), 0u);
}

// The module body makes main.items = [], main.table = {}, main.seen = set(), and
// main.tick(n) does, in Python terms (upper() makes strings of the tick's own):
//   items.append(n); items.append([n, 'x'.upper()]); items.insert(0, 'head')
//   kept = items.pop(); items.remove('head'); items.clear()
//   items.extend([n, 'a-b'.split('-')])
//   table.clear(); table.update([(n, [n, 'v'.upper()]), ('s', 'text'.upper())])
//   table.setdefault('acc', []).append('q'.upper()); table.pop(n); table.popitem()
//   seen.add(n); seen.add('s'.upper()); seen.add((n, 'x'.upper()))
//   seen.discard(n); seen.remove('S'); seen.pop(); seen.clear()
//   seen.update([n, 'z'.upper()]); seen.add('w')
void build_tick_program(ProgramBuilder& p) {
  const std::uint32_t tick = p.function("tick", "main", 1, {"n", "items", "table", "seen"});
  Code c = p.code(tick);
  c.global("main.items").store(1).global("main.table").store(2).global("main.seen").store(3);
  auto upper = [&](std::string_view text) { c.constant_string(text).call_method("upper", 0); };

  c.local(1).local(0).call_method("append", 1).op(O::pop);
  c.local(1).local(0);
  upper("x");
  c.op16(O::build_list, 2).call_method("append", 1).op(O::pop);
  c.local(1).small_int(0).constant_string("head").call_method("insert", 2).op(O::pop);
  c.local(1).call_method("pop", 0).store_global("main.kept");
  c.local(1).constant_string("head").call_method("remove", 1).op(O::pop);
  c.local(1).call_method("clear", 0).op(O::pop);
  c.local(1).local(0).constant_string("a-b").constant_string("-").call_method("split", 1);
  c.op16(O::build_list, 2).call_method("extend", 1).op(O::pop);

  c.local(2).call_method("clear", 0).op(O::pop);
  c.local(2).local(0).local(0);
  upper("v");
  c.op16(O::build_list, 2).op16(O::build_tuple, 2).constant_string("s");
  upper("text");
  c.op16(O::build_tuple, 2).op16(O::build_list, 2).call_method("update", 1).op(O::pop);
  c.local(2).constant_string("acc").op16(O::build_list, 0).call_method("setdefault", 2);
  upper("q");
  c.call_method("append", 1).op(O::pop);
  c.local(2).local(0).call_method("pop", 1).op(O::pop);
  c.local(2).call_method("popitem", 0).op(O::pop);

  c.local(3).local(0).call_method("add", 1).op(O::pop);
  c.local(3);
  upper("s");
  c.call_method("add", 1).op(O::pop);
  c.local(3).local(0);
  upper("x");
  c.op16(O::build_tuple, 2).call_method("add", 1).op(O::pop);
  c.local(3).local(0).call_method("discard", 1).op(O::pop);
  c.local(3).constant_string("S").call_method("remove", 1).op(O::pop);
  c.local(3).call_method("pop", 0).op(O::pop);
  c.local(3).call_method("clear", 0).op(O::pop);
  c.local(3).local(0);
  upper("z");
  c.op16(O::build_list, 2).call_method("update", 1).op(O::pop);
  c.local(3).constant_string("w").call_method("add", 1).op(O::pop);
  c.op(O::return_nil);

  Code body = p.body("main");
  body.op16(O::build_list, 0).store_global("main.items");
  body.op16(O::build_dict, 0).store_global("main.table");
  body.op16(O::build_set, 0).store_global("main.seen");
  body.make_function(tick, 0, 0).store_global("main.tick");
  body.op(O::return_nil);
}

TEST(PersistentReceivers, AThousandTicksOfReshapingGlobalsKeepTheHeapFlat) {
  ProgramBuilder p;
  build_tick_program(p);
  ASSERT_TRUE(p.verified());
  VM vm(p.module, kChunk);
  vm.heap().set_poison_frames(true);
  ASSERT_TRUE(vm.run().ok());
  vm.end_frame();
  std::uint64_t steady = 0;
  for (int n = 0; n < 1000; ++n) {
    const Value arg = Value::integer(n);
    const RunResult result = vm.call("main.tick", {&arg, 1});
    ASSERT_TRUE(result.ok()) << "tick " << n << ": " << result.error.format();
    vm.end_frame();
    if (n == 2) steady = vm.heap().persistent_count();
    if (n >= 2) {
      ASSERT_EQ(vm.heap().persistent_count(), steady) << "tick " << n;
    }
    if (n % 100 == 0 || n == 999) {
      SCOPED_TRACE("tick " + std::to_string(n));
      expect_heap_consistent(vm);
    }
  }
  EXPECT_EQ(vm.to_repr(vm.global("main.items")), "[999, ['a', 'b']]");
  EXPECT_EQ(vm.to_repr(vm.global("main.kept")), "[999, 'X']");
  EXPECT_EQ(vm.to_repr(vm.global("main.table")), "{'s': 'TEXT'}");
  EXPECT_EQ(vm.to_repr(vm.global("main.seen")), "{999, 'Z', 'w'}");
}

// A method whose result needs the frame region fails cleanly when the region is
// spent, and the receiver keeps everything it held; a lasting receiver still grows,
// since what it stores goes to the persistent region.
TEST(PersistentReceivers, WithTheFrameRegionSpentNewResultsFailAndReceiversKeepTheirContents) {
  struct Case {
    const char* call;
    const char* result;
    const char* receiver;
  };
  const char* const exhausted = "MemoryError: frame budget exhausted";
  const Case cases[] = {
      {"[1, 2, 3].copy()", exhausted, "[1, 2, 3]"},
      {"[1, 2].append('x')", "None", "[1, 2, 'x']"},
      {"[1, 2].extend(['x', [3]])", "None", "[1, 2, 'x', [3]]"},
      {"[1, 2].pop()", "2", "[1]"},
      {"{1: 2, 3: 4}.popitem()", exhausted, "{1: 2, 3: 4}"},
      {"{1: 2}.items()", exhausted, "{1: 2}"},
      {"{1: 2}.keys()", exhausted, "{1: 2}"},
      {"{1: 2}.copy()", exhausted, "{1: 2}"},
      {"{1: 2}.update(xy=3)", exhausted, "{1: 2}"},
      {"{1: 2}.setdefault('k', [5])", "[5]", "{1: 2, 'k': [5]}"},
      {"{1, 2}.union([3])", exhausted, "{1, 2}"},
      {"{1, 2}.issubset([1])", exhausted, "{1, 2}"},
      {"{1, 2}.pop()", "1", "{2}"},
      {"'a b'.split()", exhausted, "'a b'"},
      {"'a text longer than a shared word'.upper()", exhausted, "'a text longer than a shared word'"},
      // A short word's result is the heap's shared string, made outside the frame region.
      {"'abc'.upper()", "'ABC'", "'abc'"},
      {"'a.b'.partition('.')", exhausted, "'a.b'"},
      {"'abc'.find('c')", "2", "'abc'"},
  };
  Module module;
  VM vm(module, kChunk);
  const std::uint64_t baseline = vm.heap().persistent_count();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    const vm_test::CallOutcome outcome = vm_test::call_method_text(vm, c.call, true, true);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.receiver, c.receiver);
    vm.end_frame();
    expect_heap_consistent(vm);
    vm.erase_global("test.receiver");
    vm.end_frame();
    EXPECT_EQ(vm.heap().persistent_count(), baseline);
  }
}

// Calls a method with positional arguments on a receiver, failing the test when it fails.
Value call(VM& vm, const Value& receiver, std::string_view method, std::vector<Value> args = {}) {
  VM::CallArgs call_args{args.data(), static_cast<std::uint32_t>(args.size()), nullptr, nullptr, 0};
  Value out;
  VM::Failure failure;
  EXPECT_TRUE(vm.call_method(static_cast<std::uint16_t>(detail::method_number(method)), receiver, call_args, &out,
                             &failure))
      << method << ": " << failure.message;
  return out;
}

Value text(VM& vm, std::string_view s) {
  Value out;
  VM::Failure failure;
  EXPECT_TRUE(vm.make_string(s, &out, &failure));
  return out;
}

TEST(PersistentReceivers, SetdefaultHandsBackTheStoredValue) {
  Module module;
  VM vm(module, kChunk);
  vm_test::call_method_text(vm, "{}.get(0)", true);  // stores an empty dict as test.receiver
  const Value dict = vm.global("test.receiver");
  Value empty;
  VM::Failure failure;
  ASSERT_TRUE(detail::make_list_value(vm.heap(), {}, &empty, &failure));
  const Value stored = call(vm, dict, "setdefault", {text(vm, "k"), empty});
  call(vm, stored, "append", {Value::integer(1)});
  call(vm, call(vm, dict, "setdefault", {text(vm, "k"), Value::integer(5)}), "append", {Value::integer(2)});
  vm.end_frame();
  EXPECT_EQ(vm.to_repr(dict), "{'k': [1, 2]}");
  expect_heap_consistent(vm);
}

// Emptying by popitem and by pop, with inserts in between, for a dict and a set
// in either region: every lookup still answers right and nothing is lost.
TEST(PersistentReceivers, DrainingByPopitemAndPopKeepsLookupsRight) {
  for (bool persistent : {false, true}) {
    SCOPED_TRACE(persistent ? "persistent" : "frame region");
    Module module;
    VM vm(module, kChunk);
    const std::uint64_t baseline = vm.heap().persistent_count();
    DictObj* dict_object = vm.heap().new_dict(4, false);
    DictObj* set_object = vm.heap().new_set(4, false);
    ASSERT_TRUE(dict_object && set_object);
    Value dict = Value::object(dict_object);
    Value set = Value::object(set_object);
    if (persistent) {
      vm.assign_global("t.dict", dict);
      vm.assign_global("t.set", set);
      dict = vm.global("t.dict");
      set = vm.global("t.set");
    }
    for (int round = 0; round < 3; ++round) {
      for (int i = 0; i < 200; ++i) {
        call(vm, dict, "setdefault", {Value::integer(i), text(vm, std::to_string(i))});
        call(vm, set, "add", {Value::integer(i)});
      }
      for (int i = 199; i >= 0; --i) {
        EXPECT_EQ(vm.to_repr(call(vm, dict, "popitem")), "(" + std::to_string(i) + ", '" + std::to_string(i) + "')");
        EXPECT_EQ(vm.to_repr(call(vm, set, "pop")), std::to_string(199 - i));
        if (i % 50 == 0) {
          // Keys still held are found; keys gone are not.
          EXPECT_EQ(vm.to_repr(call(vm, dict, "get", {Value::integer(i - 1), Value::integer(-1)})),
                    i > 0 ? "'" + std::to_string(i - 1) + "'" : "-1");
          EXPECT_EQ(vm.to_repr(call(vm, dict, "get", {Value::integer(i), Value::integer(-1)})), "-1");
          call(vm, dict, "update", {Value::object(vm.heap().new_dict(4, false))});
        }
      }
      EXPECT_EQ(vm.to_repr(dict), "{}");
      EXPECT_EQ(vm.to_repr(set), "set()");
      vm.end_frame();
      if (!persistent) break;  // frame objects end with the tick
      expect_heap_consistent(vm);
    }
    if (persistent) {
      vm.erase_global("t.dict");
      vm.erase_global("t.set");
      vm.end_frame();
      EXPECT_EQ(vm.heap().persistent_count(), baseline);
    }
  }
}

}  // namespace
}  // namespace tavlo_script
