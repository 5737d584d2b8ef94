// The editor's views of a running VM: the call stack as the debugger hook sees
// it, inspection of values, globals for the value history, engine type names and
// function signatures.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "script/vm/debug_views.h"
#include "script/vm/tests/program_builder.h"
#include "script/vm/tests/value_builder.h"
#include "script/vm/vm.h"

namespace tavlo_script {
namespace {

using vm_test::Code;
using vm_test::ProgramBuilder;
using vm_test::ValueBuilder;
using vm_test::I;
using O = Opcode;

using vm_test::kChunk;

// Records the whole call stack at one instruction of one function, then lets the
// run go on.
class StackAt : public DebuggerHook {
 public:
  StackAt(std::string function, std::uint32_t offset) : function_(std::move(function)), offset_(offset) {}
  // Stays empty until the watched instruction comes up; a second visit would replace the first
  // stack.
  std::vector<FrameDescription> frames;
  // The frame passed in is the one about to execute, so its name and offset settle the match, and
  // the whole stack is fetched from the VM just then.
  bool before_instruction(VM& vm, const FrameDescription& frame) override {
    if (frame.function == function_ && frame.offset == offset_) frames = vm.debug_frames();
    return false;
  }

 private:
  std::string function_;
  std::uint32_t offset_;
};

TEST(Debugging, FramesAreListedOutermostFirstWithNamedLocals) {
  ProgramBuilder p;
  // def step(speed): boost = speed * 2; <temp> = boost; return boost
  std::uint32_t step = p.function("step", "player", 1, {"speed", "boost", "<temp>"});
  Code code = p.code(step);
  code.line(7).local(0).small_int(2).op(O::multiply).store(1);
  code.line(8).local(1).store(2);
  // Taken before the 9 is emitted, so this is the offset of that load. Its opcode and operand take
  // two bytes, which puts the following load of local 1 two past it.
  const auto at = static_cast<std::uint32_t>(code.here());
  // The 9 is pushed under the result and left there: return_ takes the 6 on top, and the 9 exists
  // to be seen on the operand stack.
  code.small_int(9).local(1).op(O::return_);
  Code body = p.body("player", {"dt"});
  // Puts 5 in dt, then calls step with 3, so boost and the result are 3 * 2 = 6.
  body.line(2).small_int(5).store(0).make_function(step, 0, 0).small_int(3).call(1).op(O::return_);
  ASSERT_TRUE(p.verified());
  VM vm(p.module, kChunk);

  EXPECT_TRUE(vm.debug_frames().empty());
  StackAt hook("step", at + 2);  // after load_small_int 9, with it on the operand stack
  vm.set_debugger_hook(&hook);
  RunResult result = vm.run();
  ASSERT_TRUE(result.ok()) << result.error.format();
  EXPECT_EQ(result.value.i, 6);
  EXPECT_TRUE(vm.debug_frames().empty());

  ASSERT_EQ(hook.frames.size(), 2u);
  const FrameDescription& outer = hook.frames[0];
  EXPECT_EQ(outer.function, "player");
  EXPECT_EQ(outer.module, "player");
  EXPECT_EQ(outer.line, 2u);
  EXPECT_EQ(outer.function_index, 1u);
  ASSERT_EQ(outer.locals.size(), 1u);
  EXPECT_EQ(outer.locals[0].first, "dt");
  EXPECT_TRUE(outer.locals[0].second.identical(I(5)));

  const FrameDescription& inner = hook.frames[1];
  EXPECT_EQ(inner.function, "step");
  // The line set before the store to the temporary still holds for the instructions after it, as
  // no later line() changes it.
  EXPECT_EQ(inner.line, 8u);
  EXPECT_EQ(inner.offset, at + 2);
  EXPECT_EQ(inner.function_index, step);
  ASSERT_EQ(inner.locals.size(), 2u);  // the temporary is left out
  EXPECT_EQ(inner.locals[0].first, "speed");
  EXPECT_TRUE(inner.locals[0].second.identical(I(3)));
  EXPECT_EQ(inner.locals[1].first, "boost");
  EXPECT_TRUE(inner.locals[1].second.identical(I(6)));
  // The load of boost has not executed yet, so the 9 is alone on the stack.
  ASSERT_EQ(inner.stack.size(), 1u);
  EXPECT_TRUE(inner.stack[0].identical(I(9)));
}

class Inspecting : public ::testing::Test {
 protected:
  // vm is built from module_ and make from vm. Members are initialised in declaration order, so
  // module_ has to stay declared above vm, and vm above make.
  Inspecting() : module_(make_module()), vm(module_, kChunk), make(vm) {}

  // Static, as it runs before any member exists. The order of the function() calls gives the
  // prototypes the indices 0, 1 and 2 that the signature test uses.
  static Module make_module() {
    ProgramBuilder p;
    p.function("jump", "main", 2, {"height", "speed", "<temp>"});
    p.function("main.idle", "main", 0, {});
    p.function("lonely", "main", 3, {"a"});  // fewer names than parameters
    p.body("main").op(O::return_nil);
    // module is a member of a local, so without the explicit move it would be copied.
    return std::move(p.module);
  }

  Module module_;

 public:
  VM vm;
  ValueBuilder make;
};

TEST_F(Inspecting, InspectGivesTypeRegionCountAndSize) {
  const Value frame_list = make.list({I(1), I(2)});
  // The global gets a persistent copy. frame_list itself stays in the frame region uncounted,
  // which is why the table lists both.
  vm.assign_global("main.kept", frame_list);
  const Value kept = vm.global("main.kept");
  vm.assign_global("main.again", kept);  // a second reference

  struct Case {
    Value value;
    const char* type;
    Region region;
    std::uint32_t count;
    std::uint32_t size;
  };
  const float lanes[] = {1, 2};
  // What size measures depends on the kind: elements for a list, bytes for text and numeric
  // blocks. The é takes two bytes in UTF-8, so five letters give 6, and two 4-byte lanes give 8.
  const Case cases[] = {
      {I(3), "int", Region::immediate, 0, 0},
      {Value{}, "nil", Region::immediate, 0, 0},
      {frame_list, "list", Region::frame, 0, 2},
      {kept, "list", Region::persistent, 2, 2},
      {make.set({}), "set", Region::frame, 0, 0},
      {make.s("héllo"), "str", Region::frame, 0, 6},
      {vm.make_numeric_block(vm.engine_type(VM::vector2), 2, false, lanes), "Vector2", Region::frame, 0, 8},
      {vm.global("len"), "builtin", Region::persistent, 1, 0},
  };
  for (const Case& c : cases) {
    const Inspection seen = vm.inspect(c.value);
    EXPECT_EQ(seen.type_name, c.type);
    EXPECT_EQ(seen.region, c.region) << c.type;
    EXPECT_EQ(seen.ref_count, c.count) << c.type;
    EXPECT_EQ(seen.size, c.size) << c.type;
    EXPECT_EQ(seen.text, vm.to_string(c.value));
  }
  EXPECT_STREQ(region_name(Region::persistent), "persistent");
  EXPECT_STREQ(region_name(static_cast<Region>(7)), "?");
}

TEST_F(Inspecting, ModuleValuesSkipBuiltinsHandlesAndBoundMethods) {
  vm.assign_global("main.score", I(10));
  vm.assign_global("main.jump", Value::object(vm.heap().new_function(0, 0, 0, false)));
  vm.assign_global("main.keys", vm.native_handle(vm.registry().find("input.keyboard"), -1, -1, -1, -1));
  // Still a builtin under a module's name: the value decides whether it is skipped, not the name
  // it is bound to.
  vm.assign_global("main.len", vm.global("len"));
  // A bound method kept as a global, as an engine hook might hold one.
  const Value method = Value::object(vm.heap().new_method(I(1), 0, true));
  vm.assign_global("main.hook", method);
  // The global holds its own reference by now, so the test gives up the one it got from
  // new_method.
  vm.heap().release(method);

  std::vector<std::string> seen;
  vm.for_each_module_value(
      [](void* user, std::string_view name, const Value&) {
        static_cast<std::vector<std::string>*>(user)->emplace_back(name);
      },
      &seen);
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"main.jump", "main.score"}));

  // debug_globals lists everything, in byte order of the names.
  std::vector<std::string> names;
  for (const auto& [name, value] : vm.debug_globals()) names.push_back(name);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // The five are score, jump, keys, len and hook, assigned above.
  EXPECT_EQ(names.size(), vm.implemented_builtins().size() + 5);
  EXPECT_NE(std::find(names.begin(), names.end(), "print"), names.end());
}

TEST_F(Inspecting, SignaturesAndEngineTypeNames) {
  auto function = [&](std::uint32_t proto) { return Value::object(vm.heap().new_function(proto, 0, 0, false)); };
  EXPECT_EQ(vm.function_signature(function(0)), "jump(height, speed)");
  EXPECT_EQ(vm.function_signature(function(1)), "idle()");
  EXPECT_EQ(vm.function_signature(function(2)), "lonely(a)");
  // 99 is past the three prototypes, and a builtin has none; both give empty text rather than an
  // error.
  EXPECT_EQ(vm.function_signature(function(99)), "");
  EXPECT_EQ(vm.function_signature(vm.global("len")), "");

  const float lanes[] = {1, 0, 0, 1};
  EXPECT_EQ(vm.engine_type_name(vm.make_numeric_block(vm.engine_type(VM::color), 4, false, lanes)), "Color");
  EXPECT_EQ(vm.engine_type_name(Value::object(vm.heap().new_engine_value(-1, 0, false))), "");
  EXPECT_EQ(vm.engine_type_name(I(1)), "");
}

}  // namespace
}  // namespace tavlo_script
