// The quickening pass on compiled code: which runs it marks, that it changes
// nothing but their first bytes, and that it leaves unverifiable code alone.
// (That quickened code runs as the plain code does is fast_paths_test's part.)

#include "script/vm/quickening.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/front/compiler.h"
#include "script/front/parser.h"

namespace tavlo_script {
namespace {

struct Compiled {
  SymbolTable symbols{4096};
  Arena arena{65536, ArenaGrowth::growable};
  Module module;
};

void compile(Compiled& out, const std::string& source) {
  ParseResult parsed = parse(source, out.symbols, out.arena);
  ASSERT_TRUE(parsed.diagnostics.empty());
  out.module = compile_package({PackageModule{"main", parsed.module}}, out.symbols);
  ASSERT_TRUE(out.module.diagnostics.empty());
}

std::uint32_t function_named(const Module& module, const std::string& name) {
  for (std::uint32_t i = 0; i < module.functions.size(); ++i) {
    if (module.names[module.functions[i].name] == name) return i;
  }
  ADD_FAILURE() << "no function " << name;
  return 0;
}

std::uint8_t byte_of(QuickOp op) { return static_cast<std::uint8_t>(op); }

// The first bytes the pass changed in function f of the source, in code order.
std::vector<std::uint8_t> marked_runs(const std::string& source) {
  Compiled c;
  compile(c, source);
  const std::uint32_t f = function_named(c.module, "f");
  const std::vector<std::uint8_t>& plain = c.module.functions[f].code;
  const std::vector<std::uint8_t> quick = quicken(c.module, f);
  std::vector<std::uint8_t> marks;
  EXPECT_EQ(quick.size(), plain.size());
  if (quick.size() != plain.size()) return marks;
  for (std::size_t at = 0; at < plain.size(); at += 1 + operand_size(opcode_from_byte(plain[at]))) {
    if (quick[at] != plain[at]) marks.push_back(quick[at]);
  }
  return marks;
}

TEST(Quickening, MarksTheFirstByteOfEachRunAndNothingElse) {
  Compiled c;
  compile(c,
          "def f(n, d):\n"
          "    i = 0\n"
          "    total = 0\n"
          "    while i < n:\n"
          "        total = total + i\n"
          "        i = i + 1\n"
          "    if i > 3:\n"
          "        total = total + d['k']\n"
          "    return total\n");
  const std::uint32_t f = function_named(c.module, "f");
  const std::vector<std::uint8_t>& plain = c.module.functions[f].code;
  const std::vector<std::uint8_t> quick = quicken(c.module, f);
  ASSERT_EQ(quick.size(), plain.size());

  // Every changed byte starts an instruction that begins a run; operands stay.
  std::vector<std::uint8_t> marks;
  for (std::size_t at = 0; at < plain.size(); at += 1 + operand_size(opcode_from_byte(plain[at]))) {
    const std::uint8_t size = operand_size(opcode_from_byte(plain[at]));
    for (std::uint8_t k = 1; k <= size; ++k) EXPECT_EQ(quick[at + k], plain[at + k]) << "operand at " << at + k;
    if (quick[at] == plain[at]) continue;
    EXPECT_GE(quick[at], kFirstQuickOp);
    marks.push_back(quick[at]);
  }
  // A load inside a run is marked as a load of its own, or as the run it
  // begins as a right operand: a jump may land on it.
  const std::vector<std::uint8_t> expected = {
      byte_of(QuickOp::locals_lt_jump),         // while i < n
      byte_of(QuickOp::local),                  //   n
      byte_of(QuickOp::locals_add_store),       // total = total + i
      byte_of(QuickOp::local_top_add),          //   i
      byte_of(QuickOp::local_add_small_store),  // i = i + 1
      byte_of(QuickOp::small_add),              //   1, where a jump could land
      byte_of(QuickOp::local_small_gt_jump),    // if i > 3
      byte_of(QuickOp::small_top_gt_jump),      //   3
      byte_of(QuickOp::local),                  // total, below the field read
      byte_of(QuickOp::local_const_index),      // d['k']
      byte_of(QuickOp::local),                  // return total
  };
  EXPECT_EQ(marks, expected);
}

TEST(Quickening, MarksItemsReadAndWrittenBySmallInts) {
  const std::vector<std::uint8_t> marks = marked_runs(
      "def f(p, x):\n    p[1] = x\n    return p[2] + p[300 - 299]\n");
  const std::vector<std::uint8_t> expected = {
      byte_of(QuickOp::local),                    // x, the value stored
      byte_of(QuickOp::local_small_store_index),  // p[1] = x
      byte_of(QuickOp::local_small_index),        // p[2]
      byte_of(QuickOp::local),                    // p, indexed by what it computes
      byte_of(QuickOp::const_top_subtract),       //   299 taken from 300
  };
  EXPECT_EQ(marks, expected);
}

TEST(Quickening, MarksARemainderComparedAndJumpedOn) {
  const std::vector<std::uint8_t> marks = marked_runs(
      "def f(n):\n    if n % 2 == 0:\n        n = 1\n    if n % 3 != 1:\n        n = 2\n    if n % 3 < 1:\n        n = 3\n"
      "    return n\n");
  // Only == and != take the jump into the remainder's run; an ordering takes
  // the remainder alone.
  const std::vector<std::uint8_t> expected = {
      byte_of(QuickOp::local_modulo_eq_jump),
      byte_of(QuickOp::small_modulo),       //   % 2, where a jump could land
      byte_of(QuickOp::small_top_eq_jump),  // the 0 compared with, where a jump could land
      byte_of(QuickOp::local_modulo_ne_jump),
      byte_of(QuickOp::small_modulo),
      byte_of(QuickOp::small_top_ne_jump),
      byte_of(QuickOp::local_small_modulo),
      byte_of(QuickOp::small_modulo),
      byte_of(QuickOp::small_top_lt_jump),  // < 1 of the pushed remainder
      byte_of(QuickOp::local),
  };
  EXPECT_EQ(marks, expected);
}

TEST(Quickening, MarksArithmeticOfTwoLocalsOrALocalAndASmallInt) {
  const std::vector<std::uint8_t> marks = marked_runs(
      "def f(a, b):\n    return (a + b) // 2, a - b, a * 3, a // 4, a % 5, a / 2, 2 - a, a * b\n");
  // A true division by a small int leaves the plain loads; a small int on the
  // right is marked even inside a local's run.
  const std::vector<std::uint8_t> expected = {
      byte_of(QuickOp::locals_add),          // a + b
      byte_of(QuickOp::local_top_add),       //   b, where a jump could land
      byte_of(QuickOp::small_floor_divide),  // (...) // 2: the sum halved without pushing the 2
      byte_of(QuickOp::locals_subtract),  // a - b
      byte_of(QuickOp::local_top_subtract),
      byte_of(QuickOp::local_small_multiply),
      byte_of(QuickOp::small_multiply),  //   3, where a jump could land
      byte_of(QuickOp::local_small_floor_divide),
      byte_of(QuickOp::small_floor_divide),
      byte_of(QuickOp::local_small_modulo),
      byte_of(QuickOp::small_modulo),
      byte_of(QuickOp::local),               // a / 2
      byte_of(QuickOp::local_top_subtract),  // 2 - a: a taken from the pushed 2
      byte_of(QuickOp::locals_multiply),  // a * b
      byte_of(QuickOp::local_top_multiply),
  };
  EXPECT_EQ(marks, expected);
}

TEST(Quickening, MarksAGlobalCountedOnAndAGlobalTableReadByALocal) {
  const std::vector<std::uint8_t> marks = marked_runs(
      "hits = 0\nmisses = 0\ntable = {}\n"
      "def f(k):\n    global hits, misses\n    hits += 1\n    hits = hits + 2\n    misses = hits + 1\n"
      "    hits += k\n    return table[k]\n");
  // Another global stored leaves the plain load of the global; a local added
  // is loaded with it.
  const std::vector<std::uint8_t> expected = {
      byte_of(QuickOp::global_add_small_store),  // hits += 1
      byte_of(QuickOp::small_add),               //   1
      byte_of(QuickOp::global_add_small_store),  // hits = hits + 2
      byte_of(QuickOp::small_add),               //   2
      byte_of(QuickOp::small_add),               // misses = hits + 1
      byte_of(QuickOp::local_top_add),           // k, added to hits
      byte_of(QuickOp::global_local_index),      // table[k]
      byte_of(QuickOp::local_index),             //   k, where a jump could land
  };
  EXPECT_EQ(marks, expected);
}

TEST(Quickening, MarksARightOperandLoadedAfterTheLeftOne) {
  const std::vector<std::uint8_t> marks = marked_runs(
      "LIMIT = 3\nSHIFT = 0.5\ndef f(a, b, xs):\n    c = xs[0] + b\n    d = xs[1] * 0.5 - 1.0\n    if xs[2] <= 4.0:\n        d = c / a\n"
      "    if len(xs) > 2:\n        d = 2\n    if c + 0 > LIMIT:\n        d = c + 0 - SHIFT\n    return d\n");
  const std::vector<std::uint8_t> expected = {
      byte_of(QuickOp::local_small_index),   // xs[0]
      byte_of(QuickOp::local_top_add),       //   + b
      byte_of(QuickOp::local_small_index),   // xs[1]
      byte_of(QuickOp::const_top_multiply),  //   * 0.5
      byte_of(QuickOp::const_top_subtract),  //   - 1.0
      byte_of(QuickOp::local_small_index),   // xs[2]
      byte_of(QuickOp::const_top_le_jump),   //   <= 4.0, jumped on
      byte_of(QuickOp::local),               // c
      byte_of(QuickOp::local_top_divide),    //   / a
      byte_of(QuickOp::global_local),        // len(xs)
      byte_of(QuickOp::local),               //   xs, where a jump could land
      byte_of(QuickOp::small_top_gt_jump),   //   > 2, jumped on
      byte_of(QuickOp::local_small_add),     // c + 0
      byte_of(QuickOp::small_add),           //   0, where a jump could land
      byte_of(QuickOp::global_top_gt_jump),  //   > LIMIT, jumped on
      byte_of(QuickOp::local_small_add),     // c + 0
      byte_of(QuickOp::small_add),
      byte_of(QuickOp::global_top_subtract),  //   - SHIFT
      byte_of(QuickOp::local),               // return d
  };
  EXPECT_EQ(marks, expected);
}

TEST(Quickening, MarksAConstantOrSmallIntOnTheRightOfArithmetic) {
  const std::vector<std::uint8_t> marks = marked_runs(
      "seed = 1\ndef f(t):\n    global seed\n    seed = (seed * 1103515245 + 12345) % 2147483648\n"
      "    return t[0] - 1000, t[1] // 7000, t[2] & 1023, t[3] / 1000, t[4] ** 2, 1000 - t[5], t[6] << 3\n");
  // Powers, shifts and constants on the left stay plain.
  const std::vector<std::uint8_t> expected = {
      byte_of(QuickOp::const_top_multiply),  // seed * 1103515245
      byte_of(QuickOp::const_top_add),       //   + 12345
      byte_of(QuickOp::const_modulo),        //   % 2147483648
      byte_of(QuickOp::local_small_index),   // t[0]
      byte_of(QuickOp::const_top_subtract),
      byte_of(QuickOp::local_small_index),
      byte_of(QuickOp::const_floor_divide),
      byte_of(QuickOp::local_small_index),
      byte_of(QuickOp::const_bit_and),
      byte_of(QuickOp::local_small_index),
      byte_of(QuickOp::const_top_divide),
      byte_of(QuickOp::local_small_index),
      byte_of(QuickOp::local_small_index),
      byte_of(QuickOp::local_small_index),
  };
  EXPECT_EQ(marks, expected);
}

TEST(Quickening, MarksAGlobalLoadedWithALocal) {
  const std::vector<std::uint8_t> marks = marked_runs(
      "g = 1\ndef h(x):\n    return x\ndef f(a):\n    return h(a), a - g, g, h(a + a)\n");
  // A global after a local is that local's right operand; a local that starts
  // a run of its own keeps the run.
  const std::vector<std::uint8_t> expected = {
      byte_of(QuickOp::global_local),         // h(a)
      byte_of(QuickOp::local),                //   a, where a jump could land
      byte_of(QuickOp::local),                // a - g
      byte_of(QuickOp::global_top_subtract),  //   g taken from a
      byte_of(QuickOp::locals_add),           // h(a + a): h loaded alone
      byte_of(QuickOp::local_top_add),
  };
  EXPECT_EQ(marks, expected);
}

TEST(Quickening, MarksTheJumpBackToTheNextItemOfAForLoop) {
  const std::vector<std::uint8_t> marks = marked_runs(
      "def f(s):\n    n = 0\n    for x in s:\n        n = x\n    while n:\n        n = s\n    return n\n");
  // The while loop's jump goes back to its test: unmarked.
  const std::vector<std::uint8_t> expected = {
      byte_of(QuickOp::local),           // s, iterated
      byte_of(QuickOp::local_store),     // n = x
      byte_of(QuickOp::jump_back_iter),  // the for loop's jump back
      byte_of(QuickOp::local),           // while n
      byte_of(QuickOp::local_store),     // n = s
      byte_of(QuickOp::local),           // return n
  };
  EXPECT_EQ(marks, expected);
}

TEST(Quickening, LeavesCodeTheVerifierRefusesAsItIs) {
  Compiled c;
  compile(c, "def f(a, b):\n    if a < b:\n        return a\n    return b\n");
  const std::uint32_t f = function_named(c.module, "f");
  ASSERT_FALSE(quicken(c.module, f).empty());
  // A byte that is no opcode: the plain code runs and refuses it there.
  c.module.functions[f].code.back() = 0xFF;
  EXPECT_TRUE(quicken(c.module, f).empty());
}

}  // namespace
}  // namespace tavlo_script
