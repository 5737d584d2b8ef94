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
#include "test-support/test_paths.h"

namespace tavlo_script {
namespace {

std::string read_program(const char* name) {
  std::ifstream in(std::string(TAVLO_SOURCE_DIR) + "/script/vm/tests/programs/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One of the programs compiled as the module `game`, kept alive with its tree.
struct GameProgram {
  SymbolTable symbols{4096};
  Arena arena{65536, ArenaGrowth::growable};
  Module module;

  explicit GameProgram(const char* name) {
    const std::string source = read_program(name);
    EXPECT_FALSE(source.empty()) << name;
    ParseResult parsed = parse(source, symbols, arena);
    EXPECT_TRUE(parsed.diagnostics.empty()) << name;
    module = compile_package({PackageModule{"game", parsed.module}}, symbols);
    EXPECT_TRUE(module.diagnostics.empty()) << name;
  }
};

TEST(ContainerTicks, RebuildingNestedGlobalsEveryTickKeepsTheHeapSoundAndFlat) {
  GameProgram program("container_ticks.py");
  ASSERT_FALSE(testing::Test::HasFailure());
  const Module& module = program.module;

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

// A thousand ticks of a game reshaping its lists, dicts, sets and stored closures
// in every way a game does; its shapes repeat, so the persistent object count after
// tick 1000 must be the one after tick 10, with the heap sound after every tick.
TEST(ContainerTicks, AThousandTicksOfReshapedContainersEndWithTheObjectCountOfTickTen) {
  GameProgram program("memory_soak.py");
  ASSERT_FALSE(testing::Test::HasFailure());

  VM vm(program.module, 1 << 20);
  vm.heap().set_poison_frames(true);
  ASSERT_TRUE(vm.run().ok());
  vm.end_frame();
  std::uint64_t at_tick_ten = 0;
  for (int tick = 1; tick <= 1000; ++tick) {
    RunResult result = vm.call("game.tick", {});
    ASSERT_TRUE(result.ok()) << "tick " << tick << ": " << result.error.format();
    vm.end_frame();
    HeapReport report = vm.check_heap();
    ASSERT_TRUE(report.ok()) << "tick " << tick << ": " << report.problems[0];
    ASSERT_EQ(report.unreachable(), 0u) << "tick " << tick;
    if (tick == 10) at_tick_ten = vm.heap().persistent_count();
  }
  EXPECT_GT(at_tick_ten, 0u);
  EXPECT_EQ(vm.heap().persistent_count(), at_tick_ten);
  // The globals python3 holds after the same thousand calls of tick().
  EXPECT_EQ(vm.to_repr(vm.global("game.by_name")),
            "{'e0': {'id': 0, 'name': 'e0', 'pos': [0.0, 0.0], 'vel': (1.0, -0.5)}, "
            "'e1': {'id': 1, 'name': 'e1', 'pos': [2.0, -0.5], 'vel': (1.0, -0.5)}, "
            "'e2': {'id': 2, 'name': 'e2', 'pos': [3.0, -0.5], 'vel': (1.0, -0.5)}, "
            "'boss': {'id': -1, 'name': 'boss0', 'hp': 1}}");
  EXPECT_EQ(vm.to_repr(vm.global("game.entities")),
            "[{'id': 0, 'name': 'e0', 'pos': [1.0, -0.5], 'vel': (1.0, -0.5)}, "
            "{'id': 1, 'name': 'e1', 'pos': [2.0, -0.5], 'vel': (1.0, -0.5)}, "
            "{'id': 2, 'name': 'e2', 'pos': [3.0, -0.5], 'vel': (1.0, -0.5)}]");
  EXPECT_EQ(vm.to_repr(vm.global("game.history")), "[]");
}

}  // namespace
}  // namespace tavlo_script
