// Snapshots of module globals: what they copy and what they hold, putting them
// back after the globals changed and their old values were freed, and the
// counts they keep on the heap until they are dropped.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "script/vm/debug_views.h"
#include "script/vm/tests/program_builder.h"
#include "script/vm/tests/value_builder.h"
#include "script/vm/vm.h"

namespace tavlo_script {
namespace {

using vm_test::ProgramBuilder;
using vm_test::ValueBuilder;
constexpr auto F = vm_test::ValueBuilder::f;
using vm_test::I;

using vm_test::kChunk;

Module bare_main_module() {
  ProgramBuilder p;
  p.body("main").op(Opcode::return_nil);
  return std::move(p.module);
}

// The heap checked with the snapshot's counts as roots beside the VM's own.
HeapReport check_with(const VM& vm, const Snapshot& snapshot) {
  std::vector<Value> roots;
  for (const auto& [name, value] : vm.debug_globals()) roots.push_back(value);
  roots.insert(roots.end(), snapshot.held().begin(), snapshot.held().end());
  return check_heap(vm.heap(), roots);
}

class Snapshots : public ::testing::Test {
 protected:
  Snapshots() : module_(bare_main_module()), vm(module_, kChunk), make(vm) {}

  Value grid() { return make.list({make.list({I(1), I(2)}), make.list({make.s("a"), make.s("b")})}); }
  Value table() { return make.dict({{make.s("k"), make.tuple({I(1), F(2.5)})}}); }
  Value position(float x, float y) {
    const float lanes[] = {x, y};
    return vm.make_numeric_block(vm.engine_type(VM::vector2), 2, false, lanes);
  }
  std::string lane_x(const Value& v) {
    Value out;
    VM::Failure failure;
    EXPECT_TRUE(vm.load_attribute(v, "x", &out, &failure));
    return vm.to_repr(out);
  }

  Module module_;

 public:
  VM vm;
  ValueBuilder make;
};

TEST_F(Snapshots, CaptureChangeFreeRestore) {
  vm.assign_global("main.grid", grid());
  vm.assign_global("main.name", make.s("hero"));
  vm.assign_global("main.table", table());
  vm.assign_global("main.tags", make.set({make.s("x"), make.s("y")}));
  vm.assign_global("main.pos", position(1, 2));
  vm.assign_global("main.score", I(3));
  vm.assign_global("main.span", make.range(0, 3, 1));
  vm.assign_global("main.jump", Value::object(vm.heap().new_function(0, 0, 0, false)));
  vm.end_frame();
  const Value span = vm.global("main.span");

  std::optional<Snapshot> snapshot(vm.snapshot());
  EXPECT_FALSE(snapshot->globals.count("main.jump"));
  EXPECT_FALSE(snapshot->globals.count("print"));
  ASSERT_TRUE(snapshot->globals.count("main.grid"));
  EXPECT_EQ(snapshot->globals.at("main.grid").type, Snapshot::list_node);
  EXPECT_TRUE(check_with(vm, *snapshot).ok());

  // Everything changes, and what the globals held is freed.
  vm.assign_global("main.grid", I(0));
  vm.erase_global("main.name");
  vm.assign_global("main.table", make.dict({}));
  vm.assign_global("main.tags", I(0));
  VM::Failure failure;
  ASSERT_TRUE(vm.store_attribute(vm.global("main.pos"), "x", I(9), &failure));
  vm.assign_global("main.score", I(4));
  vm.erase_global("main.span");
  vm.end_frame();

  EXPECT_TRUE(vm.restore(*snapshot));
  EXPECT_TRUE(values_equal(vm.global("main.grid"), grid()));
  EXPECT_TRUE(values_equal(vm.global("main.name"), make.s("hero")));
  EXPECT_TRUE(values_equal(vm.global("main.table"), table()));
  EXPECT_TRUE(values_equal(vm.global("main.tags"), make.set({make.s("x"), make.s("y")})));
  EXPECT_EQ(vm.inspect(vm.global("main.tags")).type_name, "set");
  EXPECT_EQ(lane_x(vm.global("main.pos")), "1.0");
  EXPECT_TRUE(vm.global("main.score").identical(I(3)));
  EXPECT_TRUE(vm.global("main.span").identical(span));  // held, not copied
  EXPECT_EQ(vm.inspect(vm.global("main.grid")).region, Region::persistent);
  EXPECT_TRUE(check_with(vm, *snapshot).ok());

  // A restored engine value is the restore's own: changing it leaves the snapshot as it was.
  ASSERT_TRUE(vm.store_attribute(vm.global("main.pos"), "x", I(5), &failure));
  vm.restore(*snapshot);
  EXPECT_EQ(lane_x(vm.global("main.pos")), "1.0");

  // Dropping the snapshot gives its counts back: nothing is left that no global reaches.
  snapshot.reset();
  vm.end_frame();
  HeapReport report = vm.check_heap();
  EXPECT_TRUE(report.ok());
  EXPECT_EQ(report.unreachable(), 0u);
}

TEST_F(Snapshots, NodesAndBytesAreCounted) {
  Snapshot snapshot;
  const Snapshot::Node node = vm.capture(grid(), snapshot);
  // The outer list, two inner lists and two strings; the ints are plain values.
  EXPECT_EQ(snapshot.node_count, 5u);
  EXPECT_EQ(snapshot.total_bytes, 7u * 96 + 2);
  ASSERT_EQ(node.children.size(), 2u);
  EXPECT_EQ(node.children[1].children[0].type, Snapshot::str_node);
  EXPECT_EQ(node.children[1].children[0].text, "a");
  EXPECT_EQ(node.children[0].children[1].type, Snapshot::value_node);
  EXPECT_TRUE(node.children[0].children[1].value.identical(I(2)));
  EXPECT_TRUE(snapshot.held().empty());

  // A whole snapshot adds each global's name to the bytes.
  Snapshot empty = vm.snapshot();
  std::uint64_t expected = 0;
  for (const auto& [name, value] : vm.debug_globals()) {
    if (!object_of(value, ObjectKind::builtin)) expected += name.size() + 96 + string_of(value).size();
  }
  EXPECT_EQ(empty.total_bytes, expected);
}

TEST_F(Snapshots, AListThatHoldsItselfIsHeldWhereItComesRound) {
  ListObj* loop = vm.heap().new_list(1, true);
  const Value self = Value::object(loop);
  vm.heap().retain(self);
  ASSERT_TRUE(vm.heap().list_push(loop, self));
  vm.assign_global("main.loop", self);
  vm.heap().release(self);

  Snapshot snapshot = vm.snapshot();
  EXPECT_EQ(snapshot.node_count, 1u + 15);  // the list and the exception names
  vm.assign_global("main.loop", I(0));
  vm.restore(snapshot);
  ListObj* restored = as_list(vm.global("main.loop"));
  ASSERT_NE(restored, nullptr);
  EXPECT_NE(restored, loop);
  ASSERT_EQ(restored->length, 1u);
  EXPECT_EQ(as_list(restored->items[0]), loop);
  EXPECT_TRUE(check_with(vm, snapshot).ok());
}

TEST(SnapshotLifetime, ASnapshotMayOutliveItsVM) {
  Module module = bare_main_module();
  std::optional<Snapshot> kept;
  {
    VM vm(module, kChunk);
    vm.assign_global("main.span", Value::object(vm.heap().new_range(0, 5, 1, false)));
    kept.emplace(vm.snapshot());
    EXPECT_EQ(kept->held().size(), 1u);
  }
  kept.reset();  // the heap it held counts in is gone; nothing is touched
}

}  // namespace
}  // namespace tavlo_script
