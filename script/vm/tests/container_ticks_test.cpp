// A game's update hook that rebuilds nested containers in its globals on every
// tick, run as the engine runs it: with the frame region poisoned at every reset
// and the heap checked after every tick. The persistent object count must settle
// and stay flat: whatever a tick replaces is freed.

#include <gtest/gtest.h>

#include "script/vm/tests/program_builder.h"
#include "script/vm/vm.h"

namespace tavlo_script {
namespace {

using vm_test::Code;
using vm_test::ProgramBuilder;
using O = Opcode;

// game.state = {}; game.trail = []
// def update():
//     grid = [[i, (i, "x"), {"k": [i]}] for i in [0, 1, 2]]
//     game.state["grid"] = grid
//     game.state["pair"] = (1.5, 2.5)
//     game.state["tags"] = {"a", "b"}
//     game.trail[0:0] = [grid[0]]
//     del game.trail[3:]
//     game.state["text"] = repr(grid[2][2])
//     del game.state["gone"]  -- after storing it, so that it exists
void build_game(ProgramBuilder& p) {
  std::uint32_t update = p.function("update", "game", 0, {"i", "grid"});
  Code c = p.code(update);
  c.op16(O::build_list, 0);
  c.small_int(0).small_int(1).small_int(2).op16(O::build_list, 3).op(O::get_iter);
  std::size_t head = c.here();
  std::size_t exit = c.jump(O::for_iter_next);
  c.store(0);
  c.local(0);
  c.local(0).constant_string("x").op16(O::build_tuple, 2);
  c.constant_string("k").local(0).op16(O::build_list, 1).op16(O::build_dict, 1);
  c.op16(O::build_list, 3).op(O::list_append, {1});
  c.jump_back(O::jump, head);
  c.land(exit);
  c.store(1);

  c.local(1).global("game.state").constant_string("grid").op(O::store_index);
  c.constant_float(1.5).constant_float(2.5).op(O::build_vec2).global("game.state").constant_string("pair");
  c.op(O::store_index);
  c.constant_string("a").constant_string("b").op16(O::build_set, 2).global("game.state").constant_string("tags");
  c.op(O::store_index);
  c.local(1).small_int(0).op(O::load_index).op16(O::build_list, 1);
  c.global("game.trail").small_int(0).small_int(0).op(O::build_slice, {2}).op(O::store_index);
  c.global("game.trail").small_int(3).op(O::load_nil).op(O::build_slice, {2}).op(O::delete_index);
  c.local(1).small_int(2).op(O::load_index).small_int(2).op(O::load_index).op(O::convert_value, {1});
  c.global("game.state").constant_string("text").op(O::store_index);
  c.constant_string("bye").global("game.state").constant_string("gone").op(O::store_index);
  c.global("game.state").constant_string("gone").op(O::delete_index);
  c.op(O::return_nil);

  Code body = p.body("game");
  body.op16(O::build_dict, 0).store_global("game.state");
  body.op16(O::build_list, 0).store_global("game.trail");
  body.make_function(update, 0, 0).store_global("game.update");
  body.op(O::return_nil);
}

TEST(ContainerTicks, RebuildingNestedGlobalsEveryTickKeepsTheHeapSoundAndFlat) {
  ProgramBuilder p;
  build_game(p);
  ASSERT_TRUE(p.verified());
  VM vm(p.module, 1 << 16);
  vm.heap().set_poison_frames(true);
  ASSERT_TRUE(vm.run().ok());
  vm.end_frame();

  std::uint64_t settled = 0;
  for (int tick = 1; tick <= 12; ++tick) {
    RunResult result = vm.call("game.update", {});
    ASSERT_TRUE(result.ok()) << result.error.format();
    vm.end_frame();
    HeapReport report = vm.check_heap();
    ASSERT_TRUE(report.ok()) << report.problems[0];
    EXPECT_EQ(report.unreachable(), 0u) << "tick " << tick;
    EXPECT_EQ(report.dying, 0u);
    // The trail is full from the third tick on; from then on nothing may grow.
    if (tick == 3) settled = vm.heap().persistent_count();
    if (tick > 3) {
      EXPECT_EQ(vm.heap().persistent_count(), settled) << "tick " << tick;
    }
  }
  EXPECT_EQ(vm.to_repr(vm.global("game.state")),
            "{'grid': [[0, (0, 'x'), {'k': [0]}], [1, (1, 'x'), {'k': [1]}], [2, (2, 'x'), {'k': [2]}]], "
            "'pair': (1.5, 2.5), 'tags': {'a', 'b'}, 'text': \"{'k': [2]}\"}");
  EXPECT_EQ(vm.to_repr(vm.global("game.trail")), "[[0, (0, 'x'), {'k': [0]}], [0, (0, 'x'), {'k': [0]}], [0, (0, 'x'), {'k': [0]}]]");
  EXPECT_TRUE(vm.global("game.state").is_ref());
  EXPECT_FALSE(object_of(vm.global("game.state"))->in_frame());
}

}  // namespace
}  // namespace tavlo_script
