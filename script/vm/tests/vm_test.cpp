/*
 * Checks a VM's construction, settings, errors, handles, iteration, value texts and globals
 * against a small hand-built module. The module's functions can be opened as frames but fail on
 * their first opcode, so tests either stack frames by hand with open_frame and inspect them, or
 * let execute fail and check what it leaves behind. Fixture tests each start with a fresh module
 * and VM, so a global or frame left by one cannot reach the next. Values made during a test belong
 * to the current frame; those that must outlive end_frame are stored through assign_global first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "script/front/tests/bytecode_fixture.h"
#include "script/vm/tests/fake_host.h"
#include "script/vm/tests/program_builder.h"
#include "script/vm/tests/value_builder.h"
#include "script/vm/vm.h"
#include "script/vm/vm_library.h"

namespace tavlo_script {
namespace {

using bytecode_test::add_constant;
using bytecode_test::add_name;
using vm_test::FakeHost;

using vm_test::kChunk;

// Adds a function whose code is one invalid opcode byte, so running it fails at
// once whatever the interpreter; each local is named, "<temp>" or left unnamed.
std::uint32_t add_function(Module& m, std::string_view name, std::uint8_t params,
                           std::vector<std::string_view> local_names, std::uint8_t locals, std::uint32_t line) {
  FunctionProto f;
  f.name = add_name(m, name);
  f.module = 0;
  f.param_count = params;
  f.local_count = locals;
  f.code = {0xFF};
  // The single line entry starts at code offset 0 and gives column 3, which the traceback test
  // reads back from the innermost frame.
  f.lines = {LineEntry{0, line, 3}};
  f.first_line = line;
  // The name list may be shorter than `locals`: a slot past its end has no name and shows as "?"
  // in a traceback.
  for (std::string_view local : local_names) f.local_names.push_back(add_name(m, local));
  m.functions.push_back(std::move(f));
  // The index returned here is the number that open_frame, execute and new_function take.
  return static_cast<std::uint32_t>(m.functions.size() - 1);
}

// Tests refer to these functions by bare index: 0 is main, 1 is update, 2 is ratio, and 3 is the
// first index with no function. Adding or reordering functions here silently changes what those
// tests open.
Module game_module() {
  Module m;
  add_name(m, "main");
  std::uint32_t body = add_function(m, "main", 0, {}, 0, 1);
  // The "<temp>" slot exists so that tracebacks can be seen to leave it out: update prints dt and
  // nothing else.
  add_function(m, "update", 1, {"dt", "<temp>"}, 2, 20);
  // Three slots for two names: the third is the unnamed local that prints as "? = None".
  add_function(m, "ratio", 2, {"a", "b"}, 3, 7);
  m.module_bodies.push_back(body);
  m.settings.push_back(ModuleSetting{add_name(m, "main.speed"), SettingKind::number, 0.0, 10.0});
  m.settings.push_back(ModuleSetting{add_name(m, "main.debug"), SettingKind::toggle, 0.0, 1.0});
  // No test assigns main.later, which is what keeps it answering not_run_yet; the other two
  // settings get values before they are changed.
  m.settings.push_back(ModuleSetting{add_name(m, "main.later"), SettingKind::number, 0.0, 1.0});
  return m;
}

using vm_test::ref;

class VMTest : public ::testing::Test {
 protected:
  // Must stay declared before vm: members are initialised in declaration order, and vm is built
  // from this module.
  Module module = game_module();
  VM vm{module, kChunk};

  Value frame_string(std::string_view text) { return ref(vm.heap().new_string(text, false)); }
  // Grows from an empty list through the heap's own push, so the items take the same path as an
  // append made later in a test.
  Value frame_list(std::initializer_list<Value> items) {
    ListObj* l = vm.heap().new_list(0, false);
    for (const Value& v : items) vm.heap().list_push(l, v);
    return ref(l);
  }
  // Turns each reported problem into its own failure with its text, then requires that no object
  // is unreachable, which catches leaks that break no other heap rule.
  void expect_heap_sound() {
    HeapReport report = vm.check_heap();
    for (const std::string& p : report.problems) ADD_FAILURE() << p;
    EXPECT_EQ(report.unreachable(), 0u);
  }
};

// ---- construction ----

TEST(VMConstruction, BuiltinsExceptionNamesAndConstants) {
  // Builds its own module rather than using the fixture's, because the constants have to be in
  // place before the VM is constructed.
  Module m;
  add_name(m, "main");
  // "hello" follows "main" in the names, so it is names entry 1, the number string_index must
  // return further down.
  std::uint32_t hello = add_constant(m, Constant::string(add_name(m, "hello")));
  std::uint32_t three = add_constant(m, Constant::integer(3));
  // With hello as constant 0 and three as constant 1, the items 0, 1 and 99 read back as ('hello',
  // 3, None).
  add_constant(m, Constant::tuple({hello, three, 99}));
  add_constant(m, Constant::string(1000));
  add_constant(m, Constant::vec2(0.5, 2.0f));
  m.functions.emplace_back();  // the body of main, named by names entry 0
  VM vm(m, kChunk);

  BuiltinObj* print = static_cast<BuiltinObj*>(object_of(vm.global("print"), ObjectKind::builtin));
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(print->number, 0);
  EXPECT_TRUE(print->is_persistent());
  EXPECT_EQ(static_cast<BuiltinObj*>(vm.global("format").o)->number, 39);
  EXPECT_EQ(string_of(vm.global("ZeroDivisionError")), "ZeroDivisionError");
  EXPECT_TRUE(Heap::is_immortal(vm.global("ZeroDivisionError")));
  EXPECT_FALSE(vm.has_global("main.x"));
  // Reading an unset global gives nil instead of failing, so has_global is what tells an unset
  // name from one that holds None.
  EXPECT_TRUE(vm.global("main.x").is_nil());

  std::vector<std::string_view> names = VM::implemented_builtins();
  ASSERT_EQ(names.size(), 55u);
  // Fixed positions pin the order of the list as well as its content; 54 is the last index of the
  // 55 names.
  EXPECT_EQ(names[12], "sorted");
  EXPECT_EQ(names[40], "Exception");
  EXPECT_EQ(names[54], "NotImplementedError");

  EXPECT_GE(vm.engine_type(VM::vector2), 0);
  EXPECT_GE(vm.engine_type(VM::tile_hit), 0);
  EXPECT_EQ(vm.to_string(vm.global("print")), "<built-in function print>");
  EXPECT_EQ(vm.to_string(vm.global("dict")), "<class 'dict'>");

  // A tuple item that names no earlier constant, and a string outside the names, give nil.
  const std::vector<Value>& constants = vm.constants();
  ASSERT_EQ(constants.size(), 5u);
  EXPECT_TRUE(Heap::is_immortal(constants[0]));
  EXPECT_EQ(vm.to_repr(constants[2]), "('hello', 3, None)");
  EXPECT_TRUE(Heap::is_immortal(constants[2]));
  EXPECT_TRUE(constants[3].is_nil());
  EXPECT_TRUE(constants[4].identical(Value::vec2(0.5f, 2.0f)));

  // Ownership goes by the module name in front of the dot: main.x belongs to the program,
  // world.spawn does not, and the bare module name is not owned either.
  EXPECT_TRUE(vm.package_owned("main.x"));
  EXPECT_FALSE(vm.package_owned("world.spawn"));
  EXPECT_FALSE(vm.package_owned("main"));
  EXPECT_EQ(vm.string_index("hello"), 1u);
  // All 32 bits set is the answer for a text that is not among the names.
  EXPECT_EQ(vm.string_index("nope"), 0xFFFFFFFFu);
  HeapReport report = vm.check_heap();
  EXPECT_TRUE(report.ok());
  // An exact count, so construction that makes one persistent object more or fewer fails here even
  // if the heap is otherwise sound.
  EXPECT_EQ(report.persistent_objects, 40u);
}

// ---- settings ----

TEST_F(VMTest, SetGlobalCodesAndTexts) {
  // These assignments play the part of the module's body having run. Without them, every later
  // change to speed or debug would answer not_run_yet.
  vm.assign_global("main.speed", Value::number(2.0));
  vm.assign_global("main.debug", Value::boolean(false));
  struct Case {
    const char* name;
    Value value;
    VM::SetGlobal code;
  };
  // Both limits are inclusive: speed takes 0 and 10.0 but refuses -1 and 10.5, and NaN counts as
  // outside. A boolean is no number here and 1 is no switch. Order matters, since accepted values
  // stay in place: the last one for speed, 10.0, is what the check after the loop expects.
  const Case cases[] = {
      {"main.score", Value::integer(1), VM::SetGlobal::not_a_setting},
      {"main.later", Value::integer(1), VM::SetGlobal::not_run_yet},
      {"main.speed", Value::boolean(true), VM::SetGlobal::wrong_type},
      {"main.speed", frame_string("3"), VM::SetGlobal::wrong_type},
      {"main.debug", Value::integer(1), VM::SetGlobal::wrong_type},
      {"main.speed", Value::number(NAN), VM::SetGlobal::out_of_limits},
      {"main.speed", Value::number(10.5), VM::SetGlobal::out_of_limits},
      {"main.speed", Value::integer(-1), VM::SetGlobal::out_of_limits},
      {"main.speed", Value::integer(0), VM::SetGlobal::ok},
      {"main.speed", Value::number(10.0), VM::SetGlobal::ok},
      {"main.debug", Value::boolean(true), VM::SetGlobal::ok},
  };
  for (const Case& c : cases) {
    // Read before the call so that a refusal can be shown to leave the old value. Acceptance is
    // checked with identical, so integer 0 must be stored as an integer and not turned into a
    // float.
    Value before = vm.global(c.name);
    EXPECT_EQ(vm.set_global(c.name, c.value), c.code) << c.name << " " << vm.to_string(c.value);
    if (c.code == VM::SetGlobal::ok) {
      EXPECT_TRUE(vm.global(c.name).identical(c.value));
    } else {
      EXPECT_TRUE(vm.global(c.name).identical(before));
    }
  }

  // One open frame is enough to count as running code. The value 5 would pass the type and limit
  // checks, so the frame alone causes the refusal.
  ASSERT_TRUE(vm.open_frame(1, nullptr, 0));
  EXPECT_EQ(vm.set_global("main.speed", Value::integer(5)), VM::SetGlobal::code_running);
  EXPECT_EQ(vm.global("main.speed").f, 10.0);

  const char* const texts[] = {
      "ok",
      "only a tune() setting can be changed while the game runs",
      "a setting changes between two frames, not while code is running",
      "this setting's file hasn't run yet",
      "a number setting takes a number, and a switch takes True or False",
      "this value is outside the setting's tune() limits",
      "unknown",
  };
  // Codes 0 to 5 are the six results and 6 lies past them, giving "unknown". Matching texts by
  // position also pins the numeric value of each code.
  for (std::uint8_t code = 0; code < 7; ++code) {
    EXPECT_STREQ(VM::set_global_message(static_cast<VM::SetGlobal>(code)), texts[code]);
  }
}

// ---- errors and tracebacks ----

TEST_F(VMTest, BuildErrorListsActiveFramesInnermostFirst) {
  Value dt = Value::number(0.5);
  Value args[] = {Value::integer(3), frame_list({frame_string("it's"), Value{}})};
  // Opened from the outermost call inwards, so error.frames holds them reversed: ratio at 0,
  // update at 1, the module body at 2.
  ASSERT_TRUE(vm.open_frame(0, nullptr, 0));
  ASSERT_TRUE(vm.open_frame(1, &dt, 1));
  ASSERT_TRUE(vm.open_frame(2, args, 2));

  RuntimeError error;
  vm.build_error(error, RuntimeErrorKind::zero_division_error, "division by zero");
  ASSERT_EQ(error.frames.size(), 3u);
  EXPECT_EQ(error.frames[0].function, "ratio");
  EXPECT_EQ(error.frames[0].module, "main");
  EXPECT_EQ(error.frames[0].column, 3u);
  EXPECT_EQ(error.frames[2].function, "<module>");  // top-level code, which the program names after its module
  // The formatted text runs the other way from error.frames, outermost first, and puts the error
  // itself last. Strings inside a list appear in repr form, so "it's" switches to double quotes.
  EXPECT_EQ(error.format(),
            "Traceback (most recent call last):\n"
            "  in <module>, line 1\n"
            "  in update, line 20\n"
            "    dt = 0.5\n"
            "  in ratio, line 7\n"
            "    a = 3\n"
            "    b = [\"it's\", None]\n"
            "    ? = None\n"
            "ZeroDivisionError: division by zero\n");
}

TEST_F(VMTest, ExecuteRefusesBeforeOpeningAFrame) {
  struct Case {
    std::uint32_t function;
    std::size_t args;
    RuntimeErrorKind kind;
    const char* message;
  };
  const Value args[] = {Value::integer(1), Value::integer(2)};
  // Index 3 is one past the module's last function, and ratio gets one argument for its two
  // parameters.
  const Case cases[] = {
      {3, 0, RuntimeErrorKind::name_error, "no such function"},
      {2, 1, RuntimeErrorKind::argument_mismatch, "missing arguments"},
  };
  for (const Case& c : cases) {
    RunResult result = vm.execute(c.function, std::span<const Value>(args, c.args), nullptr);
    EXPECT_EQ(result.error.kind, c.kind);
    EXPECT_EQ(result.error.message, c.message);
    // An empty traceback separates a refusal from a failure inside the function, where the invalid
    // opcode would leave at least one frame in the error.
    EXPECT_TRUE(result.error.frames.empty());
    EXPECT_TRUE(vm.frames().empty());
  }
}

TEST_F(VMTest, CallNeedsAFunctionGlobalAndAllParameters) {
  RunResult missing = vm.call("main.missing", {});
  EXPECT_EQ(missing.error.kind, RuntimeErrorKind::name_error);
  EXPECT_EQ(missing.error.message, "main.missing is not a function");
  vm.assign_global("main.count", Value::integer(3));
  EXPECT_EQ(vm.call("main.count", {}).error.message, "main.count is not a function");

  // Defaults belong to the call instruction; a call from outside must give every argument.
  FunctionObj* ratio = vm.heap().new_function(2, 0, 2, false);
  ratio->defaults()[0] = Value::integer(1);
  ratio->defaults()[1] = Value::integer(2);
  vm.assign_global("main.ratio", ref(ratio));
  // Both parameters have defaults by now, so a call that applied them would get as far as the
  // invalid opcode and fail with another kind of error.
  RunResult short_call = vm.call("main.ratio", {});
  EXPECT_EQ(short_call.error.kind, RuntimeErrorKind::argument_mismatch);
  EXPECT_EQ(short_call.error.message, "missing arguments");
}

TEST_F(VMTest, TheCallBeyondTheDepthLimitFailsAndLeavesTheFramesBelow) {
  // Function 0 has no parameters and no locals, so the loop fills the frame stack without adding
  // locals. Every frame up to the limit must open; the call after that is the one refused.
  for (std::uint32_t i = 0; i < VM::kMaxFrames; ++i) ASSERT_TRUE(vm.open_frame(0, nullptr, 0));
  std::size_t locals = vm.locals_height();
  RunResult result = vm.execute(0, {}, nullptr);
  EXPECT_EQ(result.error.kind, RuntimeErrorKind::recursion_error);
  EXPECT_EQ(result.error.message, "maximum call depth exceeded");
  EXPECT_TRUE(result.error.frames.empty());
  EXPECT_EQ(vm.frames().size(), VM::kMaxFrames);
  EXPECT_EQ(vm.locals_height(), locals);
}

TEST_F(VMTest, AFailedExecuteCutsFramesAndStacksBackToItsEntry) {
  Value dt = Value::number(1.5);
  ASSERT_TRUE(vm.open_frame(1, &dt, 1));  // an outer call in progress
  std::size_t locals = vm.locals_height();
  std::size_t stack = vm.stack_height();

  // Three arguments for two parameters: 9 must not spill into ratio's third slot, which has to
  // read None.
  Value args[] = {Value::integer(4), Value::integer(0), Value::integer(9)};
  RunResult result = vm.execute(2, args, nullptr);
  ASSERT_TRUE(result.error.failed());
  EXPECT_EQ(result.error.kind, RuntimeErrorKind::not_implemented_error);
  // The traceback covers the outer call too, ratio and then update, although execute removes only
  // the frame it opened itself.
  ASSERT_EQ(result.error.frames.size(), 2u);
  EXPECT_EQ(result.error.frames[0].function, "ratio");
  ASSERT_EQ(result.error.frames[0].locals.size(), 3u);
  EXPECT_EQ(result.error.frames[0].locals[1].second, "0");
  EXPECT_EQ(result.error.frames[0].locals[2].second, "None");  // surplus arguments are dropped
  EXPECT_EQ(vm.frames().size(), 1u);
  EXPECT_EQ(vm.locals_height(), locals);
  EXPECT_EQ(vm.stack_height(), stack);

  // The module body fails on its invalid opcode as well, and run must likewise leave the outer
  // update frame open.
  RunResult body = vm.run();
  EXPECT_TRUE(body.error.failed());
  EXPECT_EQ(vm.frames().size(), 1u);
}

TEST_F(VMTest, ProfiledFramesAreCountedByFunctionName) {
  // Switched on before any frame opens, because the calls are counted as frames are opened.
  vm.profiling = true;
  Value dt = Value::number(0.1);
  ASSERT_TRUE(vm.open_frame(1, &dt, 1));
  ASSERT_TRUE(vm.open_frame(2, nullptr, 0));
  ASSERT_TRUE(vm.open_frame(1, &dt, 1));
  // Three openings make two entries, in order of first call: update with 2 calls and ratio with 1,
  // against a total of 3.
  ASSERT_EQ(vm.profile.functions.size(), 2u);
  EXPECT_EQ(vm.profile.functions[0].name, "update");
  EXPECT_EQ(vm.profile.functions[0].calls, 2u);
  EXPECT_EQ(vm.profile.functions[1].name, "ratio");
  EXPECT_EQ(vm.profile.calls, 3u);
}

TEST_F(VMTest, CallValueRefusesWhatIsNotAFunction) {
  struct Case {
    Value callee;
    const char* message;
  };
  const Case cases[] = {
      {vm.global("len"), "a builtin cannot be used as a key yet; wrap it in a lambda"},
      {Value::integer(5), "key must be a function"},
      {frame_string("f"), "key must be a function"},
  };
  for (const Case& c : cases) {
    RuntimeError error;
    // The -1 is a marker: still finding it after the call shows that a refusal writes nothing to
    // the result.
    Value out = Value::integer(-1);
    EXPECT_FALSE(vm.call_value(c.callee, {}, &out, &error));
    EXPECT_EQ(error.kind, RuntimeErrorKind::not_callable);
    EXPECT_EQ(error.message, c.message);
    EXPECT_EQ(out.i, -1);
  }
  RuntimeError error;
  Value arg = Value::integer(1);
  EXPECT_FALSE(vm.call_value(ref(vm.heap().new_function(1, 0, 0, false)), std::span<const Value>(&arg, 1), nullptr,
                             &error));
  // A real function gets past the callable check and fails on its opcode, so the error carries its
  // frame.
  EXPECT_EQ(error.frames.size(), 1u);
}

TEST_F(VMTest, WarnAppendsEveryActiveFrameInnermostFirst) {
  // With no host attached the warning is discarded, so it must not turn up in the list checked at
  // the end.
  vm.warn("no host: dropped");
  FakeHost host;
  vm.host = &host;
  vm.warn("plain");
  Value dt = Value::number(0.1);
  ASSERT_TRUE(vm.open_frame(0, nullptr, 0));
  ASSERT_TRUE(vm.open_frame(1, &dt, 1));
  vm.warn("slow");
  // A warning given outside any frame stays bare. With frames open, the innermost comes first, the
  // reverse of a formatted traceback.
  EXPECT_EQ(host.warnings, (std::vector<std::string>{"plain", "slow\n  in update, line 20\n  in <module>, line 1"}));
}

// ---- engine-side handles ----

TEST_F(VMTest, NativeHandlesAreInternedByAllFiveKeys) {
  Value first = vm.native_handle(5, -1, -1, 1, -1);
  // Equal keys must give the very same object, so the comparison is on the pointer.
  EXPECT_EQ(vm.native_handle(5, -1, -1, 1, -1).o, first.o);
  // These two mix to the same 64-bit key under a shift-and-xor scheme.
  EXPECT_NE(vm.native_handle(5, -1, -1, 0, 191).o, first.o);

  auto* collection = static_cast<NativeObj*>(vm.native_handle(7, -1, 2, 3, -1).o);
  // The first index goes into a and a nested one into d with a kept, so the inner element still
  // records both steps, 6 and then 9.
  auto* element = static_cast<NativeObj*>(vm.native_element(collection, 6).o);
  EXPECT_EQ(element->ref.a, 6);
  EXPECT_EQ(element->ref.d, -1);
  auto* inner = static_cast<NativeObj*>(vm.native_element(element, 9).o);
  EXPECT_EQ(inner->ref.a, 6);
  EXPECT_EQ(inner->ref.d, 9);

  int count = 0;
  EXPECT_FALSE(vm.native_length(collection, &count));  // no host
  FakeHost host;
  host.collection_size = 4;
  vm.host = &host;
  EXPECT_TRUE(vm.native_length(collection, &count));
  EXPECT_EQ(count, 4);
  // Even with a host attached, a handle made of nothing but -1 has no length.
  EXPECT_FALSE(vm.native_length(static_cast<NativeObj*>(vm.native_handle(-1, -1, -1, -1, -1).o), &count));

  vm.end_frame();
  // Interning has to hold across the end of a frame: the same five numbers still find the same
  // object.
  EXPECT_EQ(vm.native_handle(5, -1, -1, 1, -1).o, first.o);
  expect_heap_sound();
}

TEST_F(VMTest, NumericBlocksAndTileHits) {
  const float xyz[] = {1.7f, -2.7f, 3.0f};
  // The integer flag cuts the fraction off towards zero, so 1.7 becomes 1 and -2.7 becomes -2,
  // where rounding down would give -3.
  Value block = vm.make_numeric_block(vm.engine_type(VM::vector3i), 3, true, xyz);
  VM::NumericBlock view;
  ASSERT_TRUE(vm.numeric_block(block, &view));
  EXPECT_EQ(view.count, 3u);
  EXPECT_TRUE(view.integer);
  EXPECT_FALSE(view.colour);
  EXPECT_EQ(view.data[0], 1.0f);
  EXPECT_EQ(view.data[1], -2.0f);
  const float rgba[] = {0.5f, 0, 0, 1};
  Value colour = vm.make_numeric_block(vm.engine_type(VM::color), 4, false, rgba);
  ASSERT_TRUE(vm.numeric_block(colour, &view));
  EXPECT_TRUE(view.colour);
  EXPECT_EQ(view.data[0], 0.5f);
  // Two ways of not being a numeric block: an object without a valid engine type, and a vec2,
  // which keeps its two numbers in the value itself.
  EXPECT_FALSE(vm.numeric_block(vm.make_numeric_block(-1, 2, false, xyz), &view));
  EXPECT_FALSE(vm.numeric_block(Value::vec2(1, 2), &view));
  EXPECT_EQ(vm.to_string(colour), "<Color>");

  auto* hit = static_cast<NativeObj*>(object_of(vm.make_tile_hit(4, 7, 2), ObjectKind::native));
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(hit->in_frame());
  EXPECT_EQ(hit->ref.row, vm.engine_type(VM::tile_hit));
  // The three arguments land in a, c and d; b stays at -1.
  EXPECT_EQ(hit->ref.a, 4);
  EXPECT_EQ(hit->ref.b, -1);
  EXPECT_EQ(hit->ref.c, 7);
  EXPECT_EQ(hit->ref.d, 2);
}

TEST(VMKeywordNames, SplitAtTheSeparatorOnceAndCached) {
  Module m;
  add_name(m, "main");
  // The letter after \x1F must not be a hex digit: C++ would read "\x1Fb" as one longer escape,
  // and the separator would be lost.
  std::uint32_t both = add_constant(m, Constant::string(add_name(m, "x\x1Fy")));
  std::uint32_t empty = add_constant(m, Constant::string(add_name(m, "")));
  std::uint32_t trailing = add_constant(m, Constant::string(add_name(m, "a\x1F")));
  std::uint32_t number = add_constant(m, Constant::integer(2));
  VM vm(m, kChunk);
  EXPECT_EQ(vm.keyword_names_for(both), (KeywordNames{"x", "y"}));
  // Comparing addresses shows that the second request returns the stored list instead of splitting
  // the text again.
  EXPECT_EQ(&vm.keyword_names_for(both), &vm.keyword_names_for(both));
  EXPECT_TRUE(vm.keyword_names_for(empty).empty());
  EXPECT_EQ(vm.keyword_names_for(trailing), (KeywordNames{"a", ""}));
  // A constant that is not a string, and an index past the four constants, both give an empty list
  // instead of failing.
  EXPECT_TRUE(vm.keyword_names_for(number).empty());
  EXPECT_TRUE(vm.keyword_names_for(500).empty());

  KeywordNames& spread = vm.queue_keyword_names();
  // The std::string is a temporary that ends with this statement, so the name checked next must
  // rest on text the VM keeps.
  spread.push_back(vm.keep_keyword_text(std::string("speed")));
  EXPECT_EQ(spread[0], "speed");
}

// ---- iteration ----

std::vector<std::string> drain(VM& vm, Value source, bool* not_iterable) {
  // An empty result can mean an exhausted source or one that cannot be iterated; the flag, cleared
  // before the first step, tells the two apart.
  IteratorObj* it = vm.heap().new_iterator(source, false);
  std::vector<std::string> seen;
  Value v;
  *not_iterable = false;
  while (detail::advance_iterator(vm.heap(), it, &v, not_iterable)) seen.push_back(vm.to_repr(v));
  return seen;
}

TEST_F(VMTest, IteratorsStepThroughEverySourceKind) {
  DictObj* set = vm.heap().new_set(0, false);
  for (int i = 1; i <= 3; ++i) vm.heap().dict_set(set, Value::integer(i), Value{});
  // Removing the middle key makes the iterator pass over it and still reach 3 after 1.
  vm.heap().dict_remove(set, Value::integer(2), nullptr, nullptr);
  struct Case {
    const char* what;
    Value source;
    std::vector<std::string> items;
  };
  // The two steep ranges guard the step itself. From 0 by 4611686018427387904 (2 to the power 62),
  // the third number would be 2 to the power 63, which no int64 holds, so iteration must stop
  // after two items instead of wrapping to a negative number.
  const Case cases[] = {
      {"utf-8 string", frame_string("a\xC3\xA9z"), {"'a'", "'\xC3\xA9'", "'z'"}},
      {"vec2", Value::vec2(0.1f, 2), {"0.1", "2.0"}},
      {"set with a removed key", ref(set), {"1", "3"}},
      {"range down", ref(vm.heap().new_range(3, 0, -1, false)), {"3", "2", "1"}},
      {"range near the top", ref(vm.heap().new_range(INT64_MAX - 1, INT64_MAX, 4, false)),
       {"9223372036854775806"}},
      {"overflowing range", ref(vm.heap().new_range(0, INT64_MAX, INT64_MAX / 2 + 1, false)),
       {"0", "4611686018427387904"}},
      {"bytes", ref(vm.heap().new_bytes("\x00\xFF", 2, false)), {"0", "255"}},
  };
  for (const Case& c : cases) {
    bool not_iterable = true;
    EXPECT_EQ(drain(vm, c.source, &not_iterable), c.items) << c.what;
    EXPECT_FALSE(not_iterable) << c.what;
  }
  for (Value bad : {Value::integer(3), Value::object(nullptr), vm.global("print")}) {
    bool not_iterable = false;
    EXPECT_TRUE(drain(vm, bad, &not_iterable).empty());
    EXPECT_TRUE(not_iterable);
  }
}

TEST_F(VMTest, ListIterationSeesItemsAppendedDuringTheLoop) {
  ListObj* list = as_list(frame_list({Value::integer(1)}));
  IteratorObj* it = vm.heap().new_iterator(ref(list), false);
  Value v;
  bool not_iterable = false;
  int steps = 0;
  while (detail::advance_iterator(vm.heap(), it, &v, &not_iterable)) {
    // Starting from [1], seeing 1 appends 2, seeing 2 appends 3, and seeing 3 appends nothing,
    // which makes three steps. An iterator that fixed the length at the start would stop after
    // one.
    if (v.i < 3) vm.heap().list_push(list, Value::integer(v.i + 1));
    ++steps;
  }
  EXPECT_EQ(steps, 3);
}

// ---- texts of values ----

TEST_F(VMTest, TextsOfValues) {
  DictObj* dict = vm.heap().new_dict(0, false);
  vm.heap().dict_set(dict, frame_string("k"), frame_list({Value::number(0.1)}));
  vm.heap().dict_set(dict, Value::integer(2), Value::boolean(false));
  TupleObj* one = vm.heap().new_tuple(1, false);
  one->items()[0] = Value::integer(5);
  ListObj* self = as_list(frame_list({Value::integer(1)}));
  // The list now contains itself, so printing must notice the cycle and write [...] instead of
  // descending forever.
  vm.heap().list_push(self, ref(self));
  struct Case {
    Value value;
    const char* str;
  };
  const Case cases[] = {
      {Value{}, "None"},
      {Value::boolean(true), "True"},
      {Value::integer(-42), "-42"},
      {Value::number(1e16), "1e+16"},
      {Value::number(-0.0), "-0.0"},
      {Value::vec2(0.1f, 3), "(0.1, 3.0)"},
      {Value::entity(7, 2), "<entity 7>"},
      {frame_list({frame_string("a"), frame_string("it's")}), "['a', \"it's\"]"},
      {ref(one), "(5,)"},
      {ref(vm.heap().new_tuple(0, false)), "()"},
      {ref(vm.heap().new_set(0, false)), "set()"},
      {ref(vm.heap().new_dict(0, false)), "{}"},
      {ref(dict), "{'k': [0.1], 2: False}"},
      {ref(self), "[1, [...]]"},
      {ref(vm.heap().new_bytes("\x00\xFF'\\\t", 5, false)), "b'\\x00\\xff\\'\\\\\\t'"},
      {ref(vm.heap().new_range(0, 1, 1, false)), "<range>"},
      {ref(vm.heap().new_method(Value{}, 15, false)), "<method split>"},
      {vm.global("range"), "<class 'range'>"},
      {Value::object(nullptr), "None"},
  };
  for (const Case& c : cases) EXPECT_EQ(vm.to_string(c.value), c.str);
  // A string on its own prints bare with to_string and quoted with to_repr; inside a container it
  // is quoted either way.
  EXPECT_EQ(vm.to_string(frame_string("plain")), "plain");
  EXPECT_EQ(vm.to_repr(frame_string("plain")), "'plain'");

  Value deep = Value::integer(0);
  // 100000 opening brackets, one 0 and 100000 closing brackets make 200001 characters. A printer
  // that recursed once per level could exhaust the native stack here.
  for (int i = 0; i < 100000; ++i) deep = frame_list({deep});
  EXPECT_EQ(vm.to_string(deep).size(), 200001u);
}

// ---- globals across ticks ----

TEST_F(VMTest, GlobalsSurviveTheEndOfTheFrameAndOverwritesDoNotLeak) {
  DictObj* level = vm.heap().new_dict(0, false);
  vm.heap().dict_set(level, frame_string("enemies"), frame_list({frame_string("bat"), frame_string("rat")}));
  // Everything reachable from the dict was made in the current frame, so storing it has to carry
  // the key, the inner list and both strings past end_frame as well.
  vm.assign_global("main.level", ref(level));
  vm.end_frame();
  expect_heap_sound();
  EXPECT_EQ(vm.to_string(vm.global("main.level")), "{'enemies': ['bat', 'rat']}");

  // The baseline includes the dict, its key, the inner list and two strings, five objects. Each
  // tick's value is an outer list, a string and an empty list, three objects, hence baseline - 2.
  std::uint64_t baseline = vm.heap().persistent_count();
  for (int tick = 0; tick < 50; ++tick) {
    vm.assign_global("main.level", frame_list({frame_string(std::to_string(tick)), frame_list({})}));
    // Storing the value a global already holds must not release it before it is kept again, or the
    // global would be left pointing at a freed object.
    vm.assign_global("main.level", vm.global("main.level"));  // storing a global's own value again
    vm.end_frame();
    // Checked on every tick, so an old value that is not released shows up at the first overwrite
    // that leaks.
    EXPECT_EQ(vm.heap().persistent_count(), baseline - 2);  // the list of two has one object less
  }
  EXPECT_EQ(vm.to_string(vm.global("main.level")), "['49', []]");
  expect_heap_sound();
}

}  // namespace
}  // namespace tavlo_script
