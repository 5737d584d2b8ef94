// del of names and attributes, and assert with and without a message. Deleting
// items and slices is with the indexing tests.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "script/vm/tests/fake_host.h"
#include "script/vm/tests/program_builder.h"
#include "script/vm/vm.h"

namespace tavlo_script {
namespace {

using vm_test::Code;
using vm_test::FakeHost;
using vm_test::ProgramBuilder;
using O = Opcode;

using vm_test::kChunk;

using vm_test::outcome;

TEST(Deletion, NamesGlobalAndLocal) {
  ProgramBuilder p;
  // x = [1]; del x; del never_was; return x is gone
  Code body = p.body("main", {"local"});
  body.small_int(1).op16(O::build_list, 1).store_global("main.x");
  body.op16(O::delete_global, p.name("main.x"));
  body.op16(O::delete_global, p.name("main.never_was"));  // silently nothing
  // local = "kept"; del local; return local
  body.constant_string("kept").store(0).op(O::delete_local, {0}).local(0).op(O::return_);
  ASSERT_TRUE(p.verified());
  VM vm(p.module, kChunk);
  const std::uint64_t before = vm.heap().persistent_count();
  RunResult result = vm.run();
  EXPECT_EQ(outcome(vm, result), "None");
  EXPECT_FALSE(vm.has_global("main.x"));
  vm.end_frame();
  // The deleted global's list was released and freed.
  EXPECT_EQ(vm.heap().persistent_count(), before);
  EXPECT_TRUE(vm.check_heap().ok());
}

// An engine whose entities can vanish and whose attribute writes are recorded.
class EntityHost : public FakeHost {
 public:
  bool alive_entities = true;
  std::vector<std::string> attribute_writes;
  bool alive(EntityId) override { return alive_entities; }
  bool set_attr(EntityId entity, std::string_view name, Value value) override {
    attribute_writes.push_back(std::to_string(entity.index) + "." + std::string(name) + "=" + vm->to_repr(value));
    return false;  // the answer is not looked at
  }
};

TEST(Deletion, AttributesOfEntitiesBecomeNilAndOfAnythingElseFail) {
  ProgramBuilder p;
  std::uint32_t del_tag = p.function("del_tag", "main", 1, {"v"});
  p.code(del_tag).local(0).op16(O::delete_attr, p.name("tag")).op(O::return_nil);
  ASSERT_TRUE(p.verified());
  VM vm(p.module, kChunk);
  const Value entity = Value::entity(7, 1);
  auto del = [&](Value v) { return outcome(vm, vm.execute(del_tag, std::vector<Value>{v}, nullptr)); };

  EXPECT_EQ(del(entity), "NotImplementedError: no engine is attached");
  EntityHost host;
  host.vm = &vm;
  vm.host = &host;
  EXPECT_EQ(del(entity), "None");
  EXPECT_EQ(host.attribute_writes, std::vector<std::string>{"7.tag=None"});
  host.alive_entities = false;
  EXPECT_EQ(del(entity), "None");
  ASSERT_EQ(host.warnings.size(), 1u);
  EXPECT_EQ(host.warnings[0].substr(0, host.warnings[0].find('\n')), "deleting 'tag' from an entity that isn't there");
  EXPECT_EQ(host.attribute_writes.size(), 1u);
  EXPECT_EQ(del(Value::integer(3)), "TypeError: cannot delete 'tag' from 3");
  EXPECT_EQ(del(Value::vec2(1.5f, 2.0f)), "TypeError: cannot delete 'tag' from (1.5, 2.0)");
  vm.host = nullptr;
}

TEST(Assertion, FalsyValuesFailWithTheDefaultOrTheGivenMessage) {
  ProgramBuilder p;
  // def check(v): assert v
  std::uint32_t check = p.function("check", "main", 1, {"v"});
  p.code(check).local(0).op(O::assert_).op(O::return_nil);
  // def check_message(v, m): assert v, m  (the test, a jump over the message, then the failure)
  std::uint32_t check_message = p.function("check_message", "main", 2, {"v", "m"});
  Code c = p.code(check_message);
  c.local(0);
  std::size_t passed = c.jump(O::jump_if_true);
  c.local(1).op(O::assert_message);
  c.land(passed);
  c.op(O::return_nil);
  ASSERT_TRUE(p.verified());
  VM vm(p.module, kChunk);
  Value empty_list = Value::object(vm.heap().new_list(0, false));
  Value text = Value::object(vm.heap().new_string("x", false));
  auto run = [&](std::uint32_t f, std::vector<Value> args) { return outcome(vm, vm.execute(f, args, nullptr)); };

  for (Value falsy : {Value::integer(0), Value::boolean(false), Value{}, Value::number(0.0), empty_list,
                      Value::entity(0, 0)}) {
    EXPECT_EQ(run(check, {falsy}), "AssertionError: assertion failed") << vm.to_repr(falsy);
  }
  for (Value truthy : {Value::integer(-1), text, Value::vec2(0.0f, 0.0f), Value::number(NAN)}) {
    EXPECT_EQ(run(check, {truthy}), "None") << vm.to_repr(truthy);
  }
  EXPECT_EQ(run(check_message, {Value::boolean(false), text}), "AssertionError: x");
  EXPECT_EQ(run(check_message, {Value::integer(0), Value::object(vm.heap().new_list(0, false))}), "AssertionError: []");
  EXPECT_EQ(run(check_message, {Value::integer(1), text}), "None");
}

}  // namespace
}  // namespace tavlo_script
