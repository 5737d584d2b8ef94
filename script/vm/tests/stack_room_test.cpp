// The operand stack's room. The interpreter's pushes do not check it: a frame of
// quickened code gets room for the deepest stack the verifier measured when it
// is entered, and plain code gets room before each instruction. Each case makes
// one function's deepest stack end at every height around the stack's first
// capacity (VM::kStackReserve), so that one of them ends exactly at the room and
// the next one past it, whatever the height the function starts at; a frame
// given one value too little writes past the stack's buffer, which
// AddressSanitizer reports. The frame is entered in each way a frame can be:
// as the body, by a call instruction, above operands still on the caller's
// stack, from a comprehension, and from natives that call back into the VM.

#include <gtest/gtest.h>

#include <string>

#include "script/front/compiler.h"
#include "script/front/parser.h"
#include "script/front/verifier.h"
#include "script/vm/tests/program_builder.h"
#include "script/vm/vm.h"

namespace tavlo_script {
namespace {

enum class Way { quickened, plain, profiled };

// `items` copies of `item`, comma separated: a display that deep.
std::string repeated(const std::string& item, std::size_t items) {
  std::string out;
  for (std::size_t i = 0; i < items; ++i) {
    if (i > 0) out += ", ";
    out += item;
  }
  return out;
}

// Runs the module's body, then main.f(); the repr of its value or the traceback.
std::string run_f(const std::string& source, Way way) {
  SymbolTable symbols(4096);
  Arena arena(1 << 20, ArenaGrowth::growable);
  ParseResult parsed = parse(source, symbols, arena);
  EXPECT_TRUE(parsed.diagnostics.empty());
  Module module = compile_package({PackageModule{"main", parsed.module}}, symbols);
  EXPECT_TRUE(module.diagnostics.empty());
  VM vm(module, 1 << 16);
  vm.heap().set_poison_frames(true);
  vm.quickening = way == Way::quickened;
  vm.profiling = way == Way::profiled;
  RunResult body = vm.run();
  if (!body.ok()) return body.error.format();
  RunResult result = vm.call("main.f", {});
  std::string text = result.ok() ? vm.to_repr(result.value) : result.error.format();
  vm.end_frame();
  EXPECT_TRUE(vm.check_heap().ok());
  return text;
}

struct Case {
  const char* name;
  // The source, with DEEP standing for a list display of n items of `item`.
  const char* source;
  const char* item;
  // The value of main.f() for n items.
  std::string (*expected)(std::size_t n);
};

std::string replaced(std::string source, const std::string& display) {
  const std::string mark = "DEEP";
  for (std::size_t at = source.find(mark); at != std::string::npos; at = source.find(mark, at + display.size())) {
    source.replace(at, mark.size(), display);
  }
  return source;
}

const Case kCases[] = {
    {"the module body", "R = len(DEEP)\ndef f():\n    return R\n", "1",
     [](std::size_t n) { return std::to_string(n); }},
    {"the called function", "def f():\n    return len(DEEP)\n", "1", [](std::size_t n) { return std::to_string(n); }},
    {"a call instruction", "def g(a):\n    return len(DEEP)\ndef f():\n    return g(1)\n", "a",
     [](std::size_t n) { return std::to_string(n); }},
    // Plain code takes `a + b` in one step, both loads pushed before the add.
    {"a pair of local loads on top", "def g(a, b):\n    return len(DEEP)\ndef f():\n    return g(1, 2)\n", "a + b",
     [](std::size_t n) { return std::to_string(n); }},
    {"a call above the caller's operands",
     "def g(a):\n    return len(DEEP) + a\ndef f():\n    return max(0, 1, 2, [3, g(1)][1])\n", "a",
     [](std::size_t n) { return std::to_string(n + 1); }},
    {"a call from a call", "def h(a):\n    return len(DEEP)\ndef g(a):\n    return 1 + h(a)\ndef f():\n    return g(2)\n",
     "a", [](std::size_t n) { return std::to_string(n + 1); }},
    {"a comprehension", "def f():\n    return [len(DEEP) + v for v in range(2)]\n", "v",
     [](std::size_t n) { return "[" + std::to_string(n) + ", " + std::to_string(n + 1) + "]"; }},
    {"a sort key called back",
     "def f():\n    return sorted([2, 1, 3], key=lambda x: len(DEEP) - x)\n", "x",
     [](std::size_t) { return std::string("[3, 2, 1]"); }},
    {"a function map calls back", "def f():\n    return list(map(lambda x: len(DEEP) + x, [1, 2]))\n", "x",
     [](std::size_t n) { return "[" + std::to_string(n + 1) + ", " + std::to_string(n + 2) + "]"; }},
};

TEST(StackRoom, FramesWhoseDeepestStackEndsAtTheRoomAndPastIt) {
  // The deepest frame starts at most this high, and needs at most this much
  // beside its display: every case ends once at VM::kStackReserve and once past it.
  constexpr std::size_t kSpan = 12;
  for (const Case& c : kCases) {
    for (std::size_t n = VM::kStackReserve - kSpan; n <= VM::kStackReserve + 1; ++n) {
      const std::string source = replaced(c.source, "[" + repeated(c.item, n) + "]");
      const std::string expected = c.expected(n);
      for (Way way : {Way::quickened, Way::plain, Way::profiled}) {
        EXPECT_EQ(run_f(source, way), expected) << c.name << ", " << n << " items, way " << static_cast<int>(way);
      }
    }
  }
}

// Code the verifier refuses runs plain, and may push past the deepest stack its
// function declares: here max(0, 0, len([1, a + a, 1, a + a, ...])), declared
// two deep and over a thousand deep in fact, where plain code pushes the two
// loads of `a + a` in one step. Room is made before each instruction for the
// most one step pushes; a pair of loads that starts one value below the room's
// end (after a single push that ended there too) is the case a smaller room
// would miss, and the loads start at every height once, with both parities.
TEST(StackRoom, CodeTheVerifierRefusesGetsRoomBeforeEachInstruction) {
  constexpr std::uint16_t kPairs = 550;
  for (bool odd : {false, true}) {
    vm_test::ProgramBuilder p;
    vm_test::Code body = p.body("main", {"a"});
    body.small_int(3).store(0).global("max").small_int(0);
    if (odd) body.small_int(0);
    body.global("len");
    for (std::uint16_t i = 0; i < kPairs; ++i) body.small_int(1).local(0).local(0).op(Opcode::add);
    body.op16(Opcode::build_list, 2 * kPairs).call(1).call(odd ? 3 : 2).op(Opcode::return_);
    ASSERT_FALSE(p.verified());  // 64 deep, as the builder declares
    p.module.functions[p.module.module_bodies[0]].max_stack = 2;
    ASSERT_FALSE(verify_function(p.module, p.module.module_bodies[0]).ok());
    for (Way way : {Way::quickened, Way::plain, Way::profiled}) {
      VM vm(p.module, vm_test::kChunk);
      vm.quickening = way == Way::quickened;
      vm.profiling = way == Way::profiled;
      EXPECT_EQ(vm_test::outcome(vm, vm.run()), std::to_string(2 * kPairs)) << "way " << static_cast<int>(way);
    }
  }
}

// Recursion that fills the stack frame after frame until the call depth runs
// out: every frame's room is made when it is entered, and the failure is the
// same however the code runs.
TEST(StackRoom, DeepRecursionFailsAsBefore) {
  const std::string source = "def g(k):\n    return len([k, k, k, k, k, k, k, k, k, k, k, k]) + g(k + 1)\n"
                             "def f():\n    return g(0)\n";
  const std::string quickened = run_f(source, Way::quickened);
  EXPECT_NE(quickened.find("maximum call depth exceeded"), std::string::npos) << quickened;
  EXPECT_EQ(run_f(source, Way::plain), quickened);
  EXPECT_EQ(run_f(source, Way::profiled), quickened);
}

}  // namespace
}  // namespace tavlo_script
