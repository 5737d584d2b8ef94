// A game's tick hook that rebuilds nested containers in its globals on every
// tick, compiled and run as the engine runs it: with the frame region poisoned at
// every reset and the heap checked after every tick. The persistent object count
// must settle and stay flat: whatever a tick replaces is freed.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "script/front/compiler.h"
#include "script/front/parser.h"
#include "script/vm/vm.h"

namespace tavlo_script {
namespace {

std::string read_program(const char* name) {
  std::ifstream in(std::string(TAVLO_SOURCE_DIR) + "/script/vm/tests/programs/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ContainerTicks, RebuildingNestedGlobalsEveryTickKeepsTheHeapSoundAndFlat) {
  const std::string source = read_program("container_ticks.py");
  ASSERT_FALSE(source.empty());
  SymbolTable symbols(4096);
  Arena arena(65536, ArenaGrowth::growable);
  ParseResult parsed = parse(source, symbols, arena);
  ASSERT_TRUE(parsed.diagnostics.empty());
  Module module = compile_package({PackageModule{"game", parsed.module}}, symbols);
  ASSERT_TRUE(module.diagnostics.empty());

  VM vm(module, 1 << 20);
  vm.heap().set_poison_frames(true);
  ASSERT_TRUE(vm.run().ok());
  vm.end_frame();
  std::uint64_t settled = 0;
  for (int tick = 1; tick <= 300; ++tick) {
    RunResult result = vm.call("game.tick", {});
    ASSERT_TRUE(result.ok()) << result.error.format();
    vm.end_frame();
    HeapReport report = vm.check_heap();
    ASSERT_TRUE(report.ok()) << report.problems[0];
    ASSERT_EQ(report.unreachable(), 0u) << "tick " << tick;
    // The trail is full from the third tick on; from then on nothing may grow.
    if (tick == 3) settled = vm.heap().persistent_count();
    if (tick > 3) {
      ASSERT_EQ(vm.heap().persistent_count(), settled) << "tick " << tick;
    }
  }
  // The globals python3 builds with 300 calls of tick() (the set in insertion order).
  EXPECT_EQ(vm.to_repr(vm.global("game.state")),
            "{'grid': [[0, (0, 'x300'), {'k': [0, 300]}], [1, (1, 'x300'), {'k': [1, 300]}], "
            "[2, (2, 'x300'), {'k': [2, 300]}]], 'pair': (1.5, 150.0), 'tags': {'a', '0'}, "
            "'text': \"{'k': [2, 300]}\", 'rest': [[2, (2, 'x300'), {'k': [2, 300]}], "
            "[1, (1, 'x300'), {'k': [1, 300]}]], 'first': ('x300',)}");
  EXPECT_EQ(vm.to_repr(vm.global("game.trail")),
            "[[0, (0, 'x300'), {'k': [0, 300]}], [0, (0, 'x299'), {'k': [0, 299]}], [0, (0, 'x298'), {'k': [0, 298]}]]");
}

}  // namespace
}  // namespace tavlo_script
