/*
 * Checks how the VM orders values: comparing one pair, sorting plain values, and sorting with key
 * functions that run as script code. The first group works on a VM that has run nothing and builds
 * its operands in the heap; the key tests must first run a small program, because that run stores
 * the functions and the list in globals. Outcomes are read both from the return value and from a
 * VM::Failure passed in, and the failing cases also check what remains in the values being sorted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "script/vm/tests/program_builder.h"
#include "script/vm/tests/value_builder.h"
#include "script/vm/vm.h"

namespace tavlo_script {
namespace {

using vm_test::Code;
using vm_test::ProgramBuilder;
using vm_test::take_output;
using vm_test::ValueBuilder;
using V = ValueBuilder;
using O = Opcode;

using vm_test::kChunk;

// Holds only the name "main", which is enough to construct a VM for tests that run no program.
Module empty_module() {
  Module m;
  m.names.emplace_back("main");
  return m;
}

class ValueOrder : public ::testing::Test {
 protected:
  // The order of these members matters: vm is constructed from module and make from vm, and
  // members are initialised in declaration order.
  Module module = empty_module();
  VM vm{module, kChunk};
  ValueBuilder make{vm};

  std::string texts(const std::vector<Value>& values) {
    std::string out;
    for (const Value& v : values) out += (out.empty() ? "" : " ") + vm.to_repr(v);
    return out;
  }
};

// The answers are -1, 0 and 1 for less, equal and greater, and 2 for a pair that has no order,
// such as a NaN and a number. Sequences are decided by the first differing item, or by length when
// one is a prefix: (1, 2) comes before (1, 2, 0).
TEST_F(ValueOrder, CompareOrdersNumbersStringsAndSequencesOfOneFamily) {
  struct Case {
    Value a, b;
    int expected;
  };
  const double nan = std::nan("");
  // INT64_MAX is in the table because it would round up to 2**63 as a double and wrongly compare
  // equal to it.
  const Case cases[] = {
      {V::i(1), V::f(1.0), 0},
      {V::b(true), V::i(1), 0},
      {V::f(nan), V::i(1), 2},
      {V::i(1), V::f(nan), 2},
      // 2**53 + 1 is not the float 2**53, although converting it would round to it.
      {V::i((1LL << 53) + 1), V::f(9007199254740992.0), 1},
      {V::i(INT64_MAX), V::f(9223372036854775808.0), -1},
      {make.s("a"), make.s("ab"), -1},
      {make.s("b"), make.s("ab"), 1},
      {make.s("\xC3\xA9"), make.s("z"), 1},  // byte order is code-point order
      {make.s(std::string_view("a\0b", 3)), make.s("a"), 1},
      {make.list({V::i(1), V::i(2)}), make.list({V::i(1), V::i(3)}), -1},
      {make.tuple({V::i(1), V::i(2)}), make.tuple({V::i(1), V::i(2), V::i(0)}), -1},
      {make.tuple({V::i(1), make.s("b")}), make.tuple({V::i(1), make.s("a")}), 1},
      {Value::vec2(1, 2), make.tuple({V::f(1.0), V::f(2.0)}), 0},
      {Value::vec2(0.5f, 2), make.tuple({V::f(0.5), V::i(3)}), -1},
      {make.list({V::f(nan)}), make.list({V::i(1)}), 2},
      // sets by inclusion; sets that do not include one another are unordered
      {make.set({V::i(1)}), make.set({V::i(1), V::i(2)}), -1},
      {make.set({V::i(2), V::i(1)}), make.set({V::i(1)}), 1},
      {make.set({V::i(1), V::i(2)}), make.set({V::i(2), V::i(1)}), 0},
      {make.set({V::i(1)}), make.set({V::i(2)}), 2},
      {make.list({make.set({V::i(1)})}), make.list({make.set({V::i(1), V::i(2)})}), -1},
  };
  for (const Case& c : cases) {
    VM::Failure failure;
    EXPECT_EQ(vm.compare(c.a, c.b, &failure), c.expected) << vm.to_repr(c.a) << " vs " << vm.to_repr(c.b);
    // Having no order is an answer and not an error, so the failure must stay empty for the pairs
    // that give 2 as well.
    EXPECT_EQ(failure.kind, RuntimeErrorKind::none) << failure.message;
  }
}

// The message names the pair at which the comparison stopped. In [1, 'a'] against [1, 2] the first
// items are equal, so it speaks of 'str' and 'int' and not of two lists. A vec2 is named as a
// tuple.
TEST_F(ValueOrder, CompareRefusalsNameTheInnermostPair) {
  struct Case {
    Value a, b;
    const char* message;
  };
  const Case cases[] = {
      {make.list({V::i(1)}), make.tuple({V::i(1)}), "'<' not supported between instances of 'list' and 'tuple'"},
      {make.list({V::i(1), make.s("a")}), make.list({V::i(1), V::i(2)}),
       "'<' not supported between instances of 'str' and 'int'"},
      {Value{}, Value{}, "'<' not supported between instances of 'NoneType' and 'NoneType'"},
      {make.dict({}), make.dict({}), "'<' not supported between instances of 'dict' and 'dict'"},
      {Value::vec2(1, 2), make.list({V::i(1), V::i(2)}), "'<' not supported between instances of 'tuple' and 'list'"},
  };
  for (const Case& c : cases) {
    VM::Failure failure;
    // A refusal returns 0, the same number as equality, so a caller must look at the failure
    // before it uses the answer.
    EXPECT_EQ(vm.compare(c.a, c.b, &failure), 0);
    EXPECT_EQ(failure.kind, RuntimeErrorKind::type_error);
    EXPECT_EQ(failure.message, c.message);
  }
}

TEST_F(ValueOrder, ContainersThatContainThemselvesFailToCompareInsteadOfLooping) {
  Value a = make.list({V::i(1)});
  Value b = make.list({V::i(1)});
  // Each list becomes its own second item, so a is [1, a] and b is [1, b].
  vm.heap().list_push(as_list(a), a);
  vm.heap().list_push(as_list(b), b);
  VM::Failure failure;
  EXPECT_EQ(vm.compare(a, a, &failure), 0);  // the same list is its own equal
  EXPECT_EQ(failure.kind, RuntimeErrorKind::none);
  // The first items are equal and the second items are a and b again, so no level finds a
  // difference and only the depth limit ends the descent.
  vm.compare(a, b, &failure);
  EXPECT_EQ(failure.kind, RuntimeErrorKind::recursion_error);
  EXPECT_EQ(failure.message, "maximum recursion depth exceeded in comparison");
  EXPECT_EQ(values_equal_checked(a, b), Equality::recursed);
  EXPECT_EQ(values_equal_checked(a, a), Equality::equal);
  // A difference found before the cycle is reached still decides.
  Value c = make.list({V::i(2)});
  vm.heap().list_push(as_list(c), c);
  VM::Failure none;
  // The first items, 1 and 2, already differ, so the cyclic second items are not compared.
  EXPECT_EQ(vm.compare(a, c, &none), -1);
  EXPECT_EQ(none.kind, RuntimeErrorKind::none);
}

TEST_F(ValueOrder, SortValuesByFamilyAndDirection) {
  const double nan = std::nan("");
  struct Case {
    std::vector<Value> values;
    bool reverse;
    const char* sorted;  // as python3 prints sorted(values, reverse=reverse)
  };
  // A pair without an order counts as not less, so 3, nan, 1 and the sets {2}, {1} come out in
  // their input order. Equal numbers of different types keep their own text, as True does between
  // 0.0 and 1.5.
  const Case cases[] = {
      {{V::i(3), V::i(1), V::i(2)}, false, "1 2 3"},
      {{V::i(3), V::i(1), V::i(2)}, true, "3 2 1"},
      {{V::i(2), V::f(1.5), V::b(true), V::i(-1), V::f(0.0)}, false, "-1 0.0 True 1.5 2"},
      {{V::i(2), V::f(1.5), V::b(true), V::i(-1), V::f(0.0)}, true, "2 1.5 True 0.0 -1"},
      {{make.s("b"), make.s("ab"), make.s("a"), make.s("\xC3\xA9"), make.s("B")}, false,
       "'B' 'a' 'ab' 'b' '\xC3\xA9'"},
      {{make.tuple({V::i(1), make.s("b")}), make.tuple({V::i(1), make.s("a")}), make.tuple({V::i(0), make.s("z")}),
        make.tuple({V::i(1)})},
       false, "(0, 'z') (1,) (1, 'a') (1, 'b')"},
      {{V::i(3), V::f(nan), V::i(1)}, false, "3 nan 1"},
      {{make.set({V::i(1), V::i(2)}), make.set({V::i(1)}), make.set({})}, false, "set() {1} {1, 2}"},
      {{make.set({V::i(2)}), make.set({V::i(1)})}, false, "{2} {1}"},
      {{}, false, ""},
  };
  for (const Case& c : cases) {
    // The sort rearranges its argument in place, so it works on a copy of the const case.
    std::vector<Value> values = c.values;
    VM::Failure failure;
    // The empty Value in the key position means that the values are compared themselves.
    ASSERT_TRUE(vm.sort_values(values, Value{}, c.reverse, &failure)) << failure.message;
    EXPECT_EQ(texts(values), c.sorted);
  }
}

TEST_F(ValueOrder, UnorderableValuesFailAndStayAsTheyWere) {
  // The string sits between two integers, so the sort must meet a pair it cannot order; the vector
  // must then read as it did before the call.
  std::vector<Value> values = {V::i(1), make.s("a"), V::i(0)};
  VM::Failure failure;
  EXPECT_FALSE(vm.sort_values(values, Value{}, false, &failure));
  EXPECT_EQ(failure.kind, RuntimeErrorKind::type_error);
  EXPECT_EQ(failure.message, "'<' not supported between instances of 'str' and 'int'");
  EXPECT_EQ(texts(values), "1 'a' 0");
}

// Many equal keys in every family: the result must be the stable order, forward
// and reversed (where equal keys keep their input order too).
TEST_F(ValueOrder, LargeSortsAreStableInBothDirections) {
  // The fixed seed gives the same keys on each run. With 3000 values over 40 keys, one key occurs
  // about 75 times, which leaves many ties to get wrong.
  std::mt19937 random(7);
  const int n = 3000;
  std::vector<int> keys(n);
  for (int& k : keys) k = static_cast<int>(random() % 40);
  // Partly ordered stretches exercise the natural runs and the skipped merges.
  std::sort(keys.begin() + 1000, keys.begin() + 1600);
  // This stretch falls but contains repeats, so a sort that simply reversed it as one run would
  // swap equal keys and lose stability.
  std::sort(keys.begin() + 2000, keys.begin() + 2500, std::greater<int>());

  // Each family maps equal keys to equal values and different keys to different ones. Key 37
  // becomes 37, 9.25, "l37" and (3, "7"), so the ties are the same in all four although strings
  // sort in another order than numbers.
  auto as_int = [](int k) { return V::i(k); };
  auto as_float = [](int k) { return V::f(k / 4.0); };
  auto as_string = [&](int k) { return make.s(std::string(1, static_cast<char>('a' + k % 26)) + std::to_string(k)); };
  auto as_tuple = [&](int k) { return make.tuple({V::i(k / 10), make.s(std::to_string(k % 10))}); };
  std::vector<std::function<Value(int)>> families = {as_int, as_float, as_string, as_tuple};

  for (auto& family : families) {
    for (bool reverse : {false, true}) {
      // Each value is a (key, position) tuple sorted by its first item.
      std::vector<Value> keyed;
      std::vector<Value> keys_alone;
      for (int i = 0; i < n; ++i) keys_alone.push_back(family(keys[i]));
      std::vector<int> expected(n);
      for (int i = 0; i < n; ++i) expected[i] = i;
      // The reference sorts positions with the VM's own compare, so this test checks the sorting
      // and its stability and takes the pairwise order as given.
      std::stable_sort(expected.begin(), expected.end(), [&](int x, int y) {
        VM::Failure f;
        // Reversing swaps the arguments instead of turning the result round, so equal keys are
        // still not less than each other. Keys 5, 7, 5 at positions 0, 1, 2 give 1, 0, 2 and not
        // 1, 2, 0.
        return reverse ? vm.compare(keys_alone[y], keys_alone[x], &f) < 0 : vm.compare(keys_alone[x], keys_alone[y], &f) < 0;
      });
      std::vector<std::uint32_t> order;
      VM::Failure failure;
      ASSERT_TRUE(vm.sort_order(keys_alone.data(), n, Value{}, reverse, order, &failure));
      ASSERT_EQ(order.size(), expected.size());
      // An entry of order is the input position of the value that belongs at that place.
      for (int i = 0; i < n; ++i) ASSERT_EQ(order[i], static_cast<std::uint32_t>(expected[i])) << "at " << i;
    }
  }
}

// A program with the key functions the sorts below use:
//   def negative(x): print(x); return -x
//   def grow(x): main.xs.append(0); return x
//   def broken(x): return x // 0
struct KeyProgram {
  ProgramBuilder p;
  KeyProgram() {
    std::uint32_t negative = p.function("negative", "main", 1, {"x"});
    p.code(negative).print_begin().local(0).print_end().local(0).op(O::negate).op(O::return_);
    std::uint32_t grow = p.function("grow", "main", 1, {"x"});
    // The append result is popped before x is loaded, so that x is what the function returns.
    p.code(grow).global("main.xs").small_int(0).call_method("append", 1).op(O::pop).local(0).op(O::return_);
    std::uint32_t broken = p.function("broken", "main", 1, {"x"});
    p.code(broken).local(0).small_int(0).op(O::floor_divide).op(O::return_);
    // The functions and the list [3, 1, 2] become globals only when this body runs, so a test must
    // run the VM before it reads them.
    Code body = p.body("main");
    body.make_function(negative, 0, 0).store_global("main.negative");
    body.make_function(grow, 0, 0).store_global("main.grow");
    body.make_function(broken, 0, 0).store_global("main.broken");
    body.small_int(3).small_int(1).small_int(2).op16(O::build_list, 3).store_global("main.xs");
    body.op(O::return_nil);
  }
};

TEST(SortWithKeys, KeysAreCalledOncePerValueInOrder) {
  KeyProgram program;
  ASSERT_TRUE(program.p.verified());
  VM vm(program.p.module, kChunk);
  ASSERT_TRUE(vm.run().ok());
  VM::Failure failure;
  ASSERT_TRUE(vm.sort_list(as_list(vm.global("main.xs")), vm.global("main.negative"), false, &failure))
      << failure.message;
  // Printed text is held back until it is flushed, so this has to come before the output is taken.
  vm.flush_pending_output();
  // The printed lines follow the list's original order, one per value. The keys are -3, -1 and -2,
  // and sorting them upwards puts the values at 3, 2, 1.
  EXPECT_EQ(take_output(vm), "3\n1\n2\n");
  EXPECT_EQ(vm.to_repr(vm.global("main.xs")), "[3, 2, 1]");

  // A builtin key; equal keys keep their order in both directions.
  ValueBuilder make(vm);
  // The lengths are 2, 1, 2, 1. In both directions "bb" stays ahead of "cc" and "a" ahead of "d";
  // only the two groups change places.
  for (bool reverse : {false, true}) {
    std::vector<Value> words = {make.s("bb"), make.s("a"), make.s("cc"), make.s("d")};
    ASSERT_TRUE(vm.sort_values(words, vm.global("len"), reverse, &failure)) << failure.message;
    std::string text;
    for (const Value& w : words) text += vm.to_string(w) + " ";
    EXPECT_EQ(text, reverse ? "bb cc a d " : "a d bb cc ");
  }
}

TEST(SortWithKeys, AFailingKeyOrAChangedListFailsTheSortAndKeepsTheHeapSound) {
  KeyProgram program;
  ASSERT_TRUE(program.p.verified());
  VM vm(program.p.module, kChunk);
  ASSERT_TRUE(vm.run().ok());
  ListObj* xs = as_list(vm.global("main.xs"));

  VM::Failure failure;
  // The key divides by zero, and its error becomes the failure of the sort, with the list left in
  // its old order.
  EXPECT_FALSE(vm.sort_list(xs, vm.global("main.broken"), false, &failure));
  EXPECT_EQ(failure.kind, RuntimeErrorKind::zero_division_error);
  EXPECT_EQ(failure.message, "division by zero");
  EXPECT_EQ(vm.to_repr(vm.global("main.xs")), "[3, 1, 2]");

  // Appending moves the list's item buffer while the sort is under way.
  failure = {};
  EXPECT_FALSE(vm.sort_list(xs, vm.global("main.grow"), false, &failure));
  EXPECT_EQ(failure.kind, RuntimeErrorKind::value_error);
  EXPECT_EQ(failure.message, "list modified during sort");
  // The three zeros show that the key ran for each of the three original values. What it appended
  // stays in the list, and the original items keep their order.
  EXPECT_EQ(vm.to_repr(vm.global("main.xs")), "[3, 1, 2, 0, 0, 0]");
  // The frame ends before the heap is checked, so the check covers what the two failed sorts left
  // behind.
  vm.end_frame();
  HeapReport report = vm.check_heap();
  for (const std::string& problem : report.problems) ADD_FAILURE() << problem;
}

}  // namespace
}  // namespace tavlo_script
