/*
 * Exercises the instruction loop of the VM with hand-assembled functions: jumps and calls, damaged
 * code, nested runs, profiling, and the two ways to stop a run from outside. Loops and branches
 * are built by emitting a forward jump, keeping its position and landing it later, while backward
 * jumps take a position noted earlier. Several tests also check that no frames remain afterwards,
 * because a run that fails or is stopped has to unwind just as a finished one does. A debugger
 * stop counts as ok, whereas a stop check ends the run with an error that has a message and a
 * line.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "script/front/tests/bytecode_fixture.h"
#include "script/vm/debug_views.h"
#include "script/vm/quickening.h"
#include "script/vm/tests/program_builder.h"
#include "script/vm/vm.h"

namespace tavlo_script {
namespace {

using vm_test::Code;
using vm_test::ProgramBuilder;
using vm_test::take_output;
using O = Opcode;

using vm_test::kChunk;

// def count(n): total = 0; while n > 0: total = total + n; n = n - 1; return total
std::uint32_t add_count(ProgramBuilder& p) {
  // One parameter and two local slots: n is slot 0, filled by the caller, and total is slot 1,
  // which the code sets to 0 before the loop reads it.
  std::uint32_t f = p.function("count", "main", 1, {"n", "total"});
  Code c = p.code(f);
  c.small_int(0).store(1);
  std::size_t head = c.here();
  c.local(0).small_int(0).op(O::compare_gt);
  // The target is not known yet; land(exit) fills it in after the backward jump, so a false test
  // skips the whole loop body. For n = 10 the loop adds 10 + 9 + ... + 1 = 55.
  std::size_t exit = c.jump(O::jump_if_false);
  c.local(1).local(0).op(O::add).store(1);
  c.local(0).small_int(1).op(O::subtract).store(0);
  c.jump_back(O::jump, head);
  c.land(exit);
  c.local(1).op(O::return_);
  return f;
}

TEST(InterpreterLoop, ControlFlowAndShortCircuits) {
  ProgramBuilder p;
  std::uint32_t count = add_count(p);
  Code body = p.body("main", {"a", "b"});
  body.make_function(count, 0, 0).store_global("main.count");
  body.print_begin().global("main.count").small_int(10).call(1).print_end();

  // print(0 and 5, 3 and 5, 0 or 7, 4 or 7)
  body.print_begin();
  // The or_pop jumps keep the left value when they jump and drop it when they fall through to the
  // right one. Either way one value is left: 0 and 5 gives 0, 3 and 5 gives 5, 0 or 7 gives 7, 4
  // or 7 gives 4.
  for (auto [left, op, right] : {std::tuple{0, O::jump_if_false_or_pop, 5}, std::tuple{3, O::jump_if_false_or_pop, 5},
                                 std::tuple{0, O::jump_if_true_or_pop, 7}, std::tuple{4, O::jump_if_true_or_pop, 7}}) {
    body.small_int(static_cast<std::int8_t>(left));
    std::size_t end = body.jump(op);
    body.small_int(static_cast<std::int8_t>(right));
    body.land(end);
  }
  body.print_end(4);

  // print(not [], not [1], not 0.0, not nan, not "")
  body.print_begin();
  body.op16(O::build_list, 0).op(O::not_);
  body.small_int(1).op16(O::build_list, 1).op(O::not_);
  body.constant_float(0.0).op(O::not_);
  // NaN is not equal to zero and so counts as true, which makes this the second False in the
  // expected line.
  body.constant_float(NAN).op(O::not_);
  body.constant_string("").op(O::not_);
  body.print_end(5);

  // a = b = 3; if a == b: print("same") else: print("differ"); jump_if_true skips a print
  body.small_int(3).op(O::dup).store(0).store(1);
  body.local(0).local(1).op(O::compare_eq);
  std::size_t otherwise = body.jump(O::jump_if_false);
  body.print_begin().constant_string("same").print_end();
  std::size_t done = body.jump(O::jump);
  body.land(otherwise);
  body.print_begin().constant_string("differ").print_end();
  body.land(done);
  body.op(O::load_true);
  std::size_t skip = body.jump(O::jump_if_true);
  body.print_begin().constant_string("not skipped").print_end();
  body.land(skip);
  body.op(O::nop).op(O::return_nil);
  ASSERT_TRUE(p.verified());

  VM vm(p.module, kChunk);
  RunResult result = vm.run();
  ASSERT_TRUE(result.ok()) << result.error.format();
  EXPECT_EQ(take_output(vm), "55\n0 5 7 4\nTrue False True False True\nsame\n");
  // An empty frame list and zero heights show that each path through the jumps left the stack
  // balanced.
  EXPECT_TRUE(vm.frames().empty());
  EXPECT_EQ(vm.stack_height(), 0u);
  EXPECT_EQ(vm.locals_height(), 0u);
}

// The bytes go into the module without the builder and its verified() check, so the loop itself
// has to notice the damage and report it as an ordinary error.
TEST(InterpreterLoop, DamagedCodeFailsWithoutCrashing) {
  using bytecode_test::module_with_code;
  using bytecode_test::op;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> code;
    const char* message;
  };
  // The end byte means the end only at the real end of the code. Placed at offset 0 with a return
  // after it, it is reported as an invalid instruction, not as running off the end.
  const Case cases[] = {
      {"no return at the end", {op(O::load_nil), op(O::pop)}, "ran off the end of a function"},
      {"operand cut off by the end", {op(O::load_const), 0}, "ran off the end of a function"},
      {"the count entry", {90}, "<count> is not implemented yet"},
      {"past the table", {200}, "<invalid> is not implemented yet"},
      {"the byte that ends the code, inside it", {kCodeEndByte, op(O::return_nil)}, "<invalid> is not implemented yet"},
      {"imports", {op(O::import_star), 0, 0}, "import_star is not implemented yet"},
  };
  // Quickened where the verifier passes the code, plain, and watched: each fetch
  // path meets the end of the code and the bytes that no instruction has.
  enum class Way { quickened, plain, profiled };
  for (const Case& c : cases) {
    for (Way way : {Way::quickened, Way::plain, Way::profiled}) {
      Module m = module_with_code(c.code);
      m.functions[0].lines = {LineEntry{0, 4, 1}};
      VM vm(m, kChunk);
      // At most one of the two flags is on; the plain way has both off.
      vm.quickening = way == Way::quickened;
      vm.profiling = way == Way::profiled;
      RunResult result = vm.run();
      EXPECT_EQ(result.error.kind, RuntimeErrorKind::not_implemented_error) << c.what << " " << int(way);
      EXPECT_EQ(result.error.message, c.message) << c.what << " " << int(way);
      // The error keeps its own copy of the frame that failed, since the VM has already dropped
      // its frames by the time run returns.
      ASSERT_EQ(result.error.frames.size(), 1u) << c.what << " " << int(way);
      EXPECT_EQ(result.error.frames[0].line, 4u) << c.what << " " << int(way);
      EXPECT_TRUE(vm.frames().empty()) << c.what << " " << int(way);
    }
  }
}

TEST(InterpreterLoop, ReturningFromTheBaseFrameLeavesTheOuterRunAlone) {
  ProgramBuilder p;
  p.body("main").op(O::return_nil);
  std::uint32_t answer = p.function("answer", "main", 0, {});
  p.code(answer).small_int(42).op(O::return_);
  ASSERT_TRUE(p.verified());
  VM vm(p.module, kChunk);
  // This opens a frame for the module body without running it. The execute below must end when its
  // own function returns, not when no frame is left; otherwise it would go on into the body.
  ASSERT_TRUE(vm.open_frame(0, nullptr, 0));  // an outer run in progress
  RunResult result = vm.execute(answer, {}, nullptr);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.value.i, 42);
  EXPECT_EQ(vm.frames().size(), 1u);
}

// def fact(n): if n <= 1: return 1; return n * fact(n - 1)
std::uint32_t add_fact(ProgramBuilder& p) {
  std::uint32_t f = p.function("fact", "main", 1, {"n"});
  Code c = p.code(f);
  c.local(0).small_int(1).op(O::compare_le);
  std::size_t recurse = c.jump(O::jump_if_false);
  c.small_int(1).op(O::return_);
  c.land(recurse);
  // The first n stays on the stack during the recursive call, so multiply finds it beneath the
  // result. The function is looked up as a global at each level, so the module body has to store
  // main.fact first.
  c.local(0).global("main.fact").local(0).small_int(1).op(O::subtract).call(1).op(O::multiply).op(O::return_);
  return f;
}

TEST(InterpreterLoop, ProfilingCountsEveryActivationAndInstruction) {
  ProgramBuilder p;
  std::uint32_t fact = add_fact(p);
  p.body("main").make_function(fact, 0, 0).store_global("main.fact").op(O::return_nil);
  ASSERT_TRUE(p.verified());
  VM vm(p.module, kChunk);
  ASSERT_TRUE(vm.run().ok());

  // Switched on after the module body has run, so only fact is counted and the profile has a
  // single function entry.
  vm.profiling = true;
  const Value five = Value::integer(5);
  RunResult result = vm.call("main.fact", std::span<const Value>(&five, 1));
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.value.i, 120);
  EXPECT_EQ(vm.profile.calls, 5u);
  ASSERT_EQ(vm.profile.functions.size(), 1u);
  EXPECT_EQ(vm.profile.functions[0].calls, 5u);
  // Four activations run 12 instructions each, the last one 6.
  EXPECT_EQ(vm.profile.instructions, 4u * 12 + 6);
  EXPECT_EQ(vm.profile.functions[0].instructions, vm.profile.instructions);
  // There are four call instructions for five activations, because the outermost call comes from
  // vm.call and not from bytecode.
  EXPECT_EQ(vm.profile.opcode_counts[static_cast<int>(O::call)], 4u);
  EXPECT_EQ(vm.profile.opcode_counts[static_cast<int>(O::return_)], 5u);
}

// Records each instruction the hook is shown, then lets it run or stops the run before it. The
// check comes after the recording, so the instruction stopped at is in the list too: StopAt(0)
// sees one and runs none, StopAt(3) sees four and runs three.
class StopAt : public DebuggerHook {
 public:
  explicit StopAt(int instruction) : stop_at_(instruction) {}
  std::vector<std::string> seen;
  bool before_instruction(VM&, const FrameDescription& frame) override {
    seen.push_back(frame.function + ":" + std::to_string(frame.line) + "@" + std::to_string(frame.offset) + " stack " +
                   std::to_string(frame.stack.size()));
    return static_cast<int>(seen.size()) > stop_at_;
  }

 private:
  int stop_at_;
};

TEST(InterpreterLoop, TheDebuggerHookSeesEachInstructionAndCanStop) {
  ProgramBuilder p;
  Code body = p.body("main", {"x"});
  body.line(1).small_int(1).store(0);
  body.line(2).local(0).local(0).op(O::add).store(0);
  body.op(O::return_nil);
  ASSERT_TRUE(p.verified());
  VM vm(p.module, kChunk);

  StopAt immediately(0);
  vm.set_debugger_hook(&immediately);
  RunResult stopped = vm.run();
  EXPECT_TRUE(stopped.stopped);
  // A stop asked for by the debugger is not an error, so stopped and ok() are both true.
  EXPECT_TRUE(stopped.ok());
  EXPECT_TRUE(vm.frames().empty());
  EXPECT_EQ(immediately.seen.size(), 1u);

  StopAt third(3);
  vm.set_debugger_hook(&third);
  EXPECT_TRUE(vm.run().stopped);
  // The offsets rise by two because each of these instructions is an opcode byte and an operand
  // byte. The stack size is the one before the instruction runs, so the store at offset 2 sees the
  // 1 just pushed.
  EXPECT_EQ(third.seen, (std::vector<std::string>{"main:1@0 stack 0", "main:1@2 stack 1", "main:2@4 stack 0",
                                                  "main:2@6 stack 1"}));

  // The same VM runs again after two stopped runs, this time to its end, so a stop leaves nothing
  // behind that blocks a later run.
  vm.set_debugger_hook(nullptr);
  RunResult finished = vm.run();
  EXPECT_FALSE(finished.stopped);
  EXPECT_TRUE(finished.ok());
}

// Says to stop once it has been asked `times` times, and counts how often it was.
class StopAfter : public StopCheck {
 public:
  explicit StopAfter(int times) : times_(times) {}
  int asked = 0;
  bool should_stop(std::string* message) override {
    // The count goes up before the comparison, so StopAfter(3) answers no twice and yes the third
    // time.
    if (++asked < times_) return false;
    *message = "stopped here";
    return true;
  }

 private:
  int times_;
};

TEST(InterpreterLoop, TheStopCheckIsAskedEveryFewThousandTurnsAndStopsWhereTheLoopIs) {
  // A loop for ever, and a for loop over a range far too long to end (its jump
  // back is quickened into the next item's fetch, which must count as well).
  for (bool for_loop : {false, true}) {
    ProgramBuilder p;
    Code body = p.body("main", {});
    // The turns are counted in a global so that the count can still be read once the stop has
    // removed the frame.
    body.line(1).small_int(0).store_global("main.turns");
    if (for_loop) body.global("range").constant_int(std::int64_t{1} << 40).call(1).op(O::get_iter);
    // The loop head lies after get_iter, so jumping back fetches the next item from the same
    // iterator and does not start the range again.
    const std::size_t head = body.here();
    const std::size_t exit = for_loop ? body.jump(O::for_iter_next) : 0;
    if (for_loop) body.op(O::pop);
    body.line(2).global("main.turns").small_int(1).op(O::add).store_global("main.turns");
    body.line(3).jump_back(O::jump, head);
    if (for_loop) {
      body.land(exit);
      body.op(O::return_nil);
    }
    ASSERT_TRUE(p.verified());
    // A collecting VM looks in more often, for a due collection, but asks the stop check as seldom.
    for (std::uint64_t collection_step : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "for loop " << for_loop << ", collection step " << collection_step);
      VM vm(p.module, kChunk);
      vm.set_frame_collection(collection_step);

      StopAfter third(3);
      vm.set_stop_check(&third);
      const RunResult stopped = vm.run();
      EXPECT_TRUE(stopped.stopped);
      EXPECT_EQ(stopped.error.kind, RuntimeErrorKind::error);
      EXPECT_EQ(stopped.error.message, "stopped here");
      ASSERT_EQ(stopped.error.frames.size(), 1u);
      EXPECT_EQ(stopped.error.frames[0].line, 3u);
      EXPECT_EQ(third.asked, 3);
      EXPECT_TRUE(vm.frames().empty());
      // The call of range counts as a turn of its own.
      EXPECT_EQ(vm.global("main.turns").i, 3 * static_cast<std::int64_t>(VM::kStopCheckInterval) - (for_loop ? 1 : 0));
    }
  }
}

}  // namespace
}  // namespace tavlo_script
