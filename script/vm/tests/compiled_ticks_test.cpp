#include <gtest/gtest.h>

#include <vector>

#include "script/front/compiler.h"
#include "script/front/parser.h"
#include "script/vm/vm.h"

namespace tavlo_script {
namespace {

// Compiles one module named main, refusing anything with a diagnostic.
Module compile_main(std::string_view source, SymbolTable& symbols, Arena& arena) {
  ParseResult parsed = parse(source, symbols, arena);
  EXPECT_TRUE(parsed.diagnostics.empty());
  Module module = compile_package({PackageModule{"main", parsed.module}}, symbols);
  EXPECT_TRUE(module.diagnostics.empty());
  return module;
}

TEST(CompiledTicks, TheLastingObjectCountStaysFlatOverManyTicks) {
  // Each tick replaces a structure of the same shape and a closure in globals,
  // and makes frame objects it drops; nothing may pile up.
  const char* source =
      "state = {'frame': 0, 'pos': [0.0, 0.0]}\n"
      "def make_step(size):\n"
      "    def step(x):\n"
      "        return x + size\n"
      "    size = [size, 'doubled']\n"
      "    return step\n"
      "stepper = make_step(1)\n"
      "def tick():\n"
      "    global state, stepper\n"
      "    frame = state['frame'] + 1\n"
      "    x = state['pos'][0] + 0.5\n"
      "    scratch = [[frame], str(frame), (frame, x)]\n"
      "    state = {'frame': frame, 'pos': [x, scratch[0][0]]}\n"
      "    stepper = make_step(frame)\n"
      "    return stepper([frame])\n";
  SymbolTable symbols(4096);
  Arena arena(65536, ArenaGrowth::growable);
  Module module = compile_main(source, symbols, arena);
  VM vm(module, 1 << 20);
  vm.heap().set_poison_frames(true);
  RunResult first = vm.run();
  ASSERT_TRUE(first.ok()) << first.error.format();
  vm.end_frame();

  std::uint64_t lasting = 0;
  for (int tick = 1; tick <= 1000; ++tick) {
    RunResult result = vm.call("main.tick", {});
    ASSERT_TRUE(result.ok()) << result.error.format();
    vm.end_frame();
    if (tick == 1) lasting = vm.heap().persistent_count();
    ASSERT_EQ(vm.heap().persistent_count(), lasting) << "tick " << tick;
  }
  HeapReport report = vm.check_heap();
  EXPECT_TRUE(report.ok());
  EXPECT_EQ(report.unreachable(), 0u);
  EXPECT_EQ(vm.to_repr(vm.global("main.state")), "{'frame': 1000, 'pos': [500.0, 1000]}");
}

TEST(CompiledTicks, FinishedLoopsAndGrowingListsLeaveNoGarbageBehind) {
  // Each inner loop makes a range and its iterator; a loop that runs out gives
  // them back, so a long call does not fill the frame region with dead loops.
  const char* source =
      "def count(n):\n"
      "    total = 0\n"
      "    items = [1, 2, 3]\n"
      "    for i in range(n):\n"
      "        for j in range(3):\n"
      "            total += j\n"
      "        for x in items:\n"
      "            total += x\n"
      "    return total\n"
      "def squares(n):\n"
      "    return [i * i for i in range(n)]\n"
      "def shared(values):\n"
      "    it = iter(values)\n"
      "    for first in it:\n"
      "        break\n"
      "    rest = [x for x in it]\n"
      "    return first, rest, next(it, 'done'), [y for y in range(2)]\n";
  SymbolTable symbols(4096);
  Arena arena(65536, ArenaGrowth::growable);
  Module module = compile_main(source, symbols, arena);
  VM vm(module, 1 << 20);
  ASSERT_TRUE(vm.run().ok());
  vm.end_frame();

  RunResult counted = vm.call("main.count", std::vector<Value>{Value::integer(100000)});
  ASSERT_TRUE(counted.ok()) << counted.error.format();
  EXPECT_EQ(vm.to_repr(counted.value), "900000");
  EXPECT_LT(vm.heap().frame_bytes_in_use(), 4096u);
  vm.end_frame();

  // A list that nothing was made after grows where it stands instead of leaving
  // every smaller buffer behind: 1024 values' room and little else.
  RunResult listed = vm.call("main.squares", std::vector<Value>{Value::integer(1000)});
  ASSERT_TRUE(listed.ok()) << listed.error.format();
  EXPECT_LT(vm.heap().frame_bytes_in_use(), 1024u * sizeof(Value) + 4096u);
  vm.end_frame();

  // An iterator that code can name is not the loop's own: it outlives the loops.
  ListObj* values = vm.heap().new_list(4, false);
  for (int i = 1; i <= 4; ++i) vm.heap().list_push(values, Value::integer(i));
  RunResult shared = vm.call("main.shared", std::vector<Value>{Value::object(values)});
  ASSERT_TRUE(shared.ok()) << shared.error.format();
  EXPECT_EQ(vm.to_repr(shared.value), "(1, [2, 3, 4], 'done', [0, 1])");
}

TEST(CompiledTicks, ALongTickFreesTheLastingValuesItReplacesButNotThoseItStillReaches) {
  // One tick, run the way a whole program runs (its frame region collected):
  // every rebinding of a global releases a lasting list. Freed at the tick's
  // end only, they would pile up without bound.
  const char* source =
      "kept = [1, 2, 3]\n"
      "source = ['p']\n"
      "rows = list(range(3000))\n"
      "def churn(n):\n"
      "    global kept, source, rows\n"
      "    held = kept\n"
      "    pair = (source, 'x')\n"
      "    for i in range(n):\n"
      "        kept = [i, i]\n"
      "        source = [i]\n"
      "    seen = 0\n"
      "    for row in rows:\n"
      "        rows = [row, 'again']\n"
      "        seen += 1\n"
      "    return held, pair[0], seen, rows\n"
      "i = 0\n"
      "while i < 20000:\n"
      "    box = [i, 'box']\n"
      "    i += 1\n"
      "result = churn(20000)\n";
  SymbolTable symbols(4096);
  Arena arena(65536, ArenaGrowth::growable);
  Module module = compile_main(source, symbols, arena);
  VM vm(module, 1 << 16);
  vm.heap().set_poison_frames(true);
  vm.set_frame_collection(16 << 10);
  const std::uint64_t before = vm.heap().persistent_count();
  RunResult run = vm.run();
  ASSERT_TRUE(run.ok()) << run.error.format();
  EXPECT_GT(vm.heap().frame_collections(), 10u);
  // 63,000 lists were replaced; what is left is what the last step made.
  EXPECT_LT(vm.heap().persistent_count() - before, 2000u);
  // The first list, the tuple's and the rows the loop walks were reached from
  // the frame region only (a local, a tuple, an iterator) after their globals
  // moved on.
  EXPECT_EQ(vm.to_repr(vm.global("main.result")), "([1, 2, 3], ['p'], 3000, [2999, 'again'])");
  EXPECT_TRUE(vm.check_heap().ok());
  vm.end_frame();
  EXPECT_TRUE(vm.check_heap().ok());
}

}  // namespace
}  // namespace tavlo_script
