#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tavlo_script
