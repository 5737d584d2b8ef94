// min, max, sum and sorted. Rows of the first table of a test show what python3
// prints for the row's expression; the second holds the rows where this language
// differs on purpose (64-bit ints, exact float totals, its own messages).

#include <gtest/gtest.h>

#include <cmath>

#include "script/vm/tests/builtin_calls.h"

namespace tavlo_script {
namespace {

using vm_test::BuiltinCalls;
using Builtins = BuiltinCalls;

// A later item wins only by comparing strictly smaller for min, or strictly larger for max, so
// ties keep the earliest: max(2, 2.0) stays 2 and max(True, 1) stays True. The same rule makes NaN
// depend on position. No comparison with NaN is true, so min(nan, 1) keeps nan while min(1, nan)
// keeps 1.
TEST_F(Builtins, MinAndMax) {
  // One positional argument is iterated; two or more are the items themselves, which is why min(5)
  // fails and why default is refused beside several items. A key changes what is compared, not
  // what is returned: max([-3, 1, 3], key=abs) compares 3, 1 and 3, and the tie goes to the first
  // item, so -3 comes back. key=None means no key, and an error raised inside the key function
  // becomes the result of the call.
  expect_rows({
      {"min(3, 1.0, True)", call("min", {i(3), f(1.0), b(true)}), "1.0"},
      {"max(2, 2.0)", call("max", {i(2), f(2.0)}), "2"},
      {"max(True, 1)", call("max", {b(true), i(1)}), "True"},
      {"min(float('nan'), 1)", call("min", {f(NAN), i(1)}), "nan"},
      {"min(1, float('nan'))", call("min", {i(1), f(NAN)}), "1"},
      {"min([], default=0)", call("min", {list({})}, {{"default", i(0)}}), "0"},
      {"max([], default=None)", call("max", {list({})}, {{"default", none()}}), "None"},
      {"min(1, 2, default=0)", call("min", {i(1), i(2)}, {{"default", i(0)}}),
       "TypeError: Cannot specify a default for min() with multiple positional arguments"},
      {"min([3, 1, 2], key=None)", call("min", {list({i(3), i(1), i(2)})}, {{"key", none()}}), "1"},
      {"max(['a', 'bbb', 'cc'], key=len)", call("max", {list({s("a"), s("bbb"), s("cc")})}, {{"key", builtin("len")}}),
       "'bbb'"},
      {"max('abc')", call("max", {s("abc")}), "'c'"},
      {"min([(2, 'a'), (1, 'b')])", call("min", {list({tuple({i(2), s("a")}), tuple({i(1), s("b")})})}), "(1, 'b')"},
      {"min(-3, 1, key=abs)", call("min", {i(-3), i(1)}, {{"key", builtin("abs")}}), "1"},
      {"max([-3, 1, 3], key=abs)", call("max", {list({i(-3), i(1), i(3)})}, {{"key", builtin("abs")}}), "-3"},
      {"min(['a', 'b'], key=int)", call("min", {list({s("a"), s("b")})}, {{"key", builtin("int")}}),
       "ValueError: invalid literal for int() with base 10: 'a'"},
      {"min(5)", call("min", {i(5)}), "TypeError: 'int' object is not iterable"},
      {"min([1], kee=1)", call("min", {list({i(1)})}, {{"kee", i(1)}}),
       "TypeError: 'kee' is an invalid keyword argument for min()"},
  });
  // Only positional arguments count towards the minimum, so max(key=abs) still reports 0 given. An
  // empty iterable passes that check and fails later with a ValueError instead.
  expect_rows({
      {"min([])", call("min", {list({})}), "ValueError: min() iterable argument is empty"},
      {"max(())", call("max", {tuple({})}), "ValueError: max() iterable argument is empty"},
      {"min()", call("min", {}), "TypeError: min() takes at least 1 arguments (0 given)"},
      {"max(key=abs)", call("max", {}, {{"key", builtin("abs")}}), "TypeError: max() takes at least 1 arguments (0 given)"},
      // An unordered pair names the later item first, always with '<'.
      {"max([1, 'a'])", call("max", {list({i(1), s("a")})}),
       "TypeError: '<' not supported between instances of 'str' and 'int'"},
      {"min(1, 'a')", call("min", {i(1), s("a")}), "TypeError: '<' not supported between instances of 'str' and 'int'"},
  });
  // The item chosen is the argument itself, not a copy.
  Value first = list({i(1)});
  Value out;
  VM::Failure failure;
  // Both lists print as [1], so comparing text could not show which one was returned. This goes
  // through call_builtin to get the Value itself, and the assertion stops the test before an unset
  // result is read.
  ASSERT_TRUE(call_builtin("min", {first, list({i(1)})}, {}, &out, &failure));
  EXPECT_TRUE(out.identical(first));
}

// The total starts as the integer 0 unless a start is given, and it takes the type of what has
// been added so far. Error texts expose this: 'a' fails against 'int' when it comes first, but
// against 'float' after 1.5.
TEST_F(Builtins, SumInIntegersFloatsAndLists) {
  // An infinite total has to survive the compensation for lost bits: 1e308 + 1e308 is already inf,
  // and adding -1e308 must leave inf, not nan. Only inf plus -inf gives nan. INT64_MAX followed by
  // 1.0 moves to a float total and so does not overflow. A string start has its own message, while
  // a list start concatenates and fails at the first item that is not a list.
  expect_rows({
      {"sum([1, 2.5])", call("sum", {list({i(1), f(2.5)})}), "3.5"},
      {"sum([], 2.0)", call("sum", {list({}), f(2.0)}), "2.0"},
      {"sum([True, True])", call("sum", {list({b(true), b(true)})}), "2"},
      {"sum([1, 2], 10)", call("sum", {list({i(1), i(2)}), i(10)}), "13"},
      {"sum([1, 2], start=10)", call("sum", {list({i(1), i(2)})}, {{"start", i(10)}}), "13"},
      {"sum([40, 60, 1])", call("sum", {list({i(40), i(60), i(1)})}), "101"},
      {"sum([[1], [2]], [])", call("sum", {list({list({i(1)}), list({i(2)})}), list({})}), "[1, 2]"},
      {"sum([[2]], [1])", call("sum", {list({list({i(2)})}), list({i(1)})}), "[1, 2]"},
      {"sum([1e308, 1e308, -1e308])", call("sum", {list({f(1e308), f(1e308), f(-1e308)})}), "inf"},
      {"sum([float('inf'), 1.0])", call("sum", {list({f(INFINITY), f(1.0)})}), "inf"},
      {"sum([float('inf'), float('-inf')])", call("sum", {list({f(INFINITY), f(-INFINITY)})}), "nan"},
      {"sum(['a'])", call("sum", {list({s("a")})}), "TypeError: unsupported operand type(s) for +: 'int' and 'str'"},
      {"sum([1.5, 'a'])", call("sum", {list({f(1.5), s("a")})}),
       "TypeError: unsupported operand type(s) for +: 'float' and 'str'"},
      {"sum(['a'], 'b')", call("sum", {list({s("a")}), s("b")}),
       "TypeError: sum() can't sum strings [use ''.join(seq) instead]"},
      {"sum([[1], 2], [])", call("sum", {list({list({i(1)}), i(2)}), list({})}),
       "TypeError: can only concatenate list (not \"int\") to list"},
      {"sum([1], None)", call("sum", {list({i(1)}), none()}),
       "TypeError: unsupported operand type(s) for +: 'NoneType' and 'int'"},
      {"sum(5)", call("sum", {i(5)}), "TypeError: 'int' object is not iterable"},
      {"sum([], [])", call("sum", {list({}), list({})}), "[]"},
      {"sum([9223372036854775807, 1.0])", call("sum", {list({i(INT64_MAX), f(1.0)})}), "9.223372036854776e+18"},
  });
  // Plain addition gives 0.9999999999999999 for ten times 0.1. It gives 0.0 for 1e100, 1.0,
  // -1e100, because the 1.0 vanishes into 1e100 before that cancels. The other rows concern the
  // start and the integer range: True becomes 1 even with nothing to add, and a tuple or None
  // start is refused with 'int' as the other type, whatever the items are and even when there are
  // none.
  expect_rows({
      // Float totals are compensated, so the low bits each addition loses come back.
      {"sum([0.1] * 10)", call("sum", {list({f(0.1), f(0.1), f(0.1), f(0.1), f(0.1), f(0.1), f(0.1), f(0.1), f(0.1),
                                             f(0.1)})}),
       "1.0"},
      {"sum([1e100, 1.0, -1e100])", call("sum", {list({f(1e100), f(1.0), f(-1e100)})}), "1.0"},
      {"sum([], True)", call("sum", {list({}), b(true)}), "1"},
      {"sum([9223372036854775807, 1])", call("sum", {list({i(INT64_MAX), i(1)})}), "OverflowError: integer overflow"},
      {"sum([(1,)], ())", call("sum", {list({tuple({i(1)})}), tuple({})}),
       "TypeError: unsupported operand type(s) for +: 'tuple' and 'int'"},
      {"sum([], None)", call("sum", {list({}), none()}),
       "TypeError: unsupported operand type(s) for +: 'NoneType' and 'int'"},
  });
  // A list start is copied, never extended in place.
  Value start = list({i(1)});
  EXPECT_EQ(call("sum", {list({list({i(2)})}), start}), "[1, 2]");
  // start refers to the same list that was passed to sum, so extending it in place would show here
  // as [1, 2].
  EXPECT_EQ(vm_.to_repr(start), "[1]");
}

// The sort is stable, and reverse must keep it so. Sorting ['b', 'a', 'c'] by len upwards and then
// flipping the result would give ['c', 'a', 'b'], while the expected answer leaves the three equal
// keys in input order.
TEST_F(Builtins, SortedMakesANewOrderedList) {
  // reverse is read by truth value, so 0 means ascending. A dict supplies its keys and a string
  // its characters. 1 and True compare equal, so they stay in input order ahead of 1.5.
  expect_rows({
      {"sorted([3, 1, 2])", call("sorted", {list({i(3), i(1), i(2)})}), "[1, 2, 3]"},
      {"sorted([3, 1, 2], reverse=True)", call("sorted", {list({i(3), i(1), i(2)})}, {{"reverse", b(true)}}), "[3, 2, 1]"},
      {"sorted([2, 1], reverse=0)", call("sorted", {list({i(2), i(1)})}, {{"reverse", i(0)}}), "[1, 2]"},
      {"sorted('bca')", call("sorted", {s("bca")}), "['a', 'b', 'c']"},
      {"sorted({3: 0, 1: 0})", call("sorted", {dict({{i(3), i(0)}, {i(1), i(0)}})}), "[1, 3]"},
      {"sorted(['bb', 'a', 'ccc'], key=len, reverse=True)",
       call("sorted", {list({s("bb"), s("a"), s("ccc")})}, {{"key", builtin("len")}, {"reverse", b(true)}}),
       "['ccc', 'bb', 'a']"},
      // Equal keys keep their input order in both directions.
      {"sorted(['b', 'a', 'c'], key=len, reverse=True)",
       call("sorted", {list({s("b"), s("a"), s("c")})}, {{"key", builtin("len")}, {"reverse", b(true)}}),
       "['b', 'a', 'c']"},
      {"sorted([1.5, 1, True], key=None)", call("sorted", {list({f(1.5), i(1), b(true)})}, {{"key", none()}}),
       "[1, True, 1.5]"},
      {"sorted(['1', 'x'], key=int)", call("sorted", {list({s("1"), s("x")})}, {{"key", builtin("int")}}),
       "ValueError: invalid literal for int() with base 10: 'x'"},
      {"sorted(5)", call("sorted", {i(5)}), "TypeError: 'int' object is not iterable"},
      {"sorted([1, 'a'])", call("sorted", {list({i(1), s("a")})}),
       "TypeError: '<' not supported between instances of 'str' and 'int'"},
  });
  // The argument itself stays as it was.
  Value items = list({i(2), i(1)});
  EXPECT_EQ(call("sorted", {items}), "[1, 2]");
  // This has to follow the sorted call, since it checks that the same list object still holds 2
  // before 1.
  EXPECT_EQ(vm_.to_repr(items), "[2, 1]");
}

}  // namespace
}  // namespace tavlo_script
