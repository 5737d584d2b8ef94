// Builtins that build or consume sequences: range, list, tuple, dict, set, iter,
// next, enumerate, zip, reversed, any, all, map and filter. Rows of the first
// table of a test show what python3 prints for the row's expression (with list()
// around the builtins that give lazy iterators there and lists here).

#include <gtest/gtest.h>

#include "script/vm/tests/builtin_calls.h"
#include "script/vm/tests/program_builder.h"

namespace tavlo_script {
namespace {

using vm_test::BuiltinCalls;
using vm_test::Code;
using vm_test::ProgramBuilder;
using vm_test::take_output;
using Builtins = BuiltinCalls;
using O = Opcode;

TEST_F(Builtins, RangesListsTuplesAndSets) {
  Value r;
  VM::Failure failure;
  // Makes a range value for use inside a row, where call() would give just its text. The return is
  // by value, so it does not matter that the next call overwrites r.
  auto range = [&](std::vector<Value> args) {
    EXPECT_TRUE(call_builtin("range", std::move(args), {}, &r, &failure)) << failure.message;
    return r;
  };
  // The stop is excluded in both directions: from 5 by -2 the items are 5, 3, 1, since the next,
  // -1, lies past 0. In the set row 1, 1.0 and True are equal, so one element stands for them, and
  // it prints as 1 because the first one stays.
  expect_rows({
      {"list(range(0))", call("list", {range({i(0)})}), "[]"},
      {"list(range(5))", call("list", {range({i(5)})}), "[0, 1, 2, 3, 4]"},
      {"list(range(2, 8, 2))", call("list", {range({i(2), i(8), i(2)})}), "[2, 4, 6]"},
      {"list(range(5, 0, -2))", call("list", {range({i(5), i(0), i(-2)})}), "[5, 3, 1]"},
      {"list(range(True, 3))", call("list", {range({b(true), i(3)})}), "[1, 2]"},
      {"range(1, 10, 0)", call("range", {i(1), i(10), i(0)}), "ValueError: range() arg 3 must not be zero"},
      {"range(1.0)", call("range", {f(1.0)}), "TypeError: 'float' object cannot be interpreted as an integer"},
      {"range(1, '2')", call("range", {i(1), s("2")}), "TypeError: 'str' object cannot be interpreted as an integer"},
      {"list('h\\xe9j')", call("list", {s("h\xC3\xA9j")}), "['h', '\xC3\xA9', 'j']"},
      {"list({1: 'a', 2: 'b'})", call("list", {dict({{i(1), s("a")}, {i(2), s("b")}})}), "[1, 2]"},
      {"list((1, 2))", call("list", {tuple({i(1), i(2)})}), "[1, 2]"},
      {"list()", call("list", {}), "[]"},
      {"list(5)", call("list", {i(5)}), "TypeError: 'int' object is not iterable"},
      {"tuple([1, 2])", call("tuple", {list({i(1), i(2)})}), "(1, 2)"},
      {"tuple()", call("tuple", {}), "()"},
      {"tuple('ab')", call("tuple", {s("ab")}), "('a', 'b')"},
      {"tuple(None)", call("tuple", {none()}), "TypeError: 'NoneType' object is not iterable"},
      {"set([1, 2, 1, 1.0, True])", call("set", {list({i(1), i(2), i(1), f(1.0), b(true)})}), "{1, 2}"},
      {"set()", call("set", {}), "set()"},
      {"set(5)", call("set", {i(5)}), "TypeError: 'int' object is not iterable"},
  });
  // A vec2 iterates as its two components.
  EXPECT_EQ(call("tuple", {Value::vec2(1.5f, 2)}), "(1.5, 2.0)");
  // The list made is a new one.
  Value source = list({i(1)});
  Value copy;
  ASSERT_TRUE(call_builtin("list", {source}, {}, &copy, &failure));
  // Compares the two object pointers; equal contents would not show whether the list was copied.
  EXPECT_NE(as_list(copy), as_list(source));
}

// A dict argument gives its entries; other iterables are read as sequences of two-item elements,
// so the text 'ab' counts as the pair 'a', 'b'. Keywords are added after the positional argument,
// as string keys. A repeated key takes the later value: (1, 2) then (1, 3) leaves {1: 3}. The
// error for an element of the wrong length gives its index counted from 0.
TEST_F(Builtins, DictFromPairsMappingsAndKeywords) {
  expect_rows({
      {"dict()", call("dict", {}), "{}"},
      {"dict([(1, 2), 'ab'])", call("dict", {list({tuple({i(1), i(2)}), s("ab")})}), "{1: 2, 'a': 'b'}"},
      {"dict([(1, 2), (1, 3)])", call("dict", {list({tuple({i(1), i(2)}), tuple({i(1), i(3)})})}), "{1: 3}"},
      {"dict([(1, 2, 3)])", call("dict", {list({tuple({i(1), i(2), i(3)})})}),
       "ValueError: dictionary update sequence element #0 has length 3; 2 is required"},
      {"dict({1: 2}, a=3)", call("dict", {dict({{i(1), i(2)}})}, {{"a", i(3)}}), "{1: 2, 'a': 3}"},
      {"dict(a=1)", call("dict", {}, {{"a", i(1)}}), "{'a': 1}"},
      {"dict(5)", call("dict", {i(5)}), "TypeError: 'int' object is not iterable"},
  });
  // An element that cannot be iterated has length 0; a set is a sequence of
  // elements, not a mapping.
  expect_rows({
      {"dict([(1, 2), 1])", call("dict", {list({tuple({i(1), i(2)}), i(1)})}),
       "ValueError: dictionary update sequence element #1 has length 0; 2 is required"},
      {"dict({(1, 2)})", call("dict", {set({tuple({i(1), i(2)})})}), "{1: 2}"},
  });
}

// An iterator keeps its position between calls, so the calls on it depend on their order: 7, 8,
// then the default, then the error.
TEST_F(Builtins, IterAndNext) {
  Value items = list({i(7), i(8)});
  Value iterator;
  VM::Failure failure;
  ASSERT_TRUE(call_builtin("iter", {items}, {}, &iterator, &failure));
  Value again;
  ASSERT_TRUE(call_builtin("iter", {iterator}, {}, &again, &failure));
  // iter() of an iterator gives the same object back, so both names share one position.
  EXPECT_TRUE(again.identical(iterator));
  EXPECT_EQ(call("next", {iterator}), "7");
  // The default is ignored while an item is left; the next call, with nothing left, returns it.
  EXPECT_EQ(call("next", {iterator, i(0)}), "8");
  EXPECT_EQ(call("next", {iterator, i(0)}), "0");
  // Running out is a ValueError in this language, where Python raises StopIteration.
  EXPECT_EQ(call("next", {iterator}), "ValueError: next() on an empty sequence, and no default was given");
  // Anything but an iterator is read afresh each time.
  EXPECT_EQ(call("next", {items}), "7");
  EXPECT_EQ(call("next", {items}), "7");
  EXPECT_EQ(call("next", {s("")}, {}), "ValueError: next() on an empty sequence, and no default was given");
  EXPECT_EQ(call("next", {i(5)}), "TypeError: 'int' object is not iterable");
  EXPECT_EQ(call("iter", {i(5)}), "TypeError: 'int' object is not iterable");

  // iter() of a range makes none of its items.
  Value huge;
  // A count of INT64_MAX could not be stored in any memory, so the iterator has to work out each
  // number when it is asked for.
  ASSERT_TRUE(call_builtin("range", {i(INT64_MAX)}, {}, &huge, &failure));
  ASSERT_TRUE(call_builtin("iter", {huge}, {}, &iterator, &failure)) << failure.message;
  EXPECT_EQ(call("next", {iterator}), "0");
  EXPECT_EQ(call("next", {iterator}), "1");
}

TEST_F(Builtins, EnumerateZipAndReversed) {
  // zip() stops at its shortest argument: three ints against 'ab' give two pairs, and no arguments
  // give an empty list. reversed() accepts a dict and walks its keys backwards, but refuses a set.
  expect_rows({
      {"list(enumerate(['a', 'b'], 1))", call("enumerate", {list({s("a"), s("b")}), i(1)}), "[(1, 'a'), (2, 'b')]"},
      {"list(enumerate(['a', 'b'], start=-1))", call("enumerate", {list({s("a"), s("b")})}, {{"start", i(-1)}}),
       "[(-1, 'a'), (0, 'b')]"},
      {"list(enumerate('ab'))", call("enumerate", {s("ab")}), "[(0, 'a'), (1, 'b')]"},
      {"list(enumerate(['a'], 1.5))", call("enumerate", {list({s("a")}), f(1.5)}),
       "TypeError: 'float' object cannot be interpreted as an integer"},
      {"list(enumerate('ab', None))", call("enumerate", {s("ab"), none()}),
       "TypeError: 'NoneType' object cannot be interpreted as an integer"},
      {"list(enumerate([], s=1))", call("enumerate", {list({})}, {{"s", i(1)}}),
       "TypeError: 's' is an invalid keyword argument for enumerate()"},
      {"list(zip([1, 2, 3], 'ab'))", call("zip", {list({i(1), i(2), i(3)}), s("ab")}), "[(1, 'a'), (2, 'b')]"},
      {"list(zip())", call("zip", {}), "[]"},
      {"list(zip([1], [2], [3]))", call("zip", {list({i(1)}), list({i(2)}), list({i(3)})}), "[(1, 2, 3)]"},
      {"list(zip([1], 5))", call("zip", {list({i(1)}), i(5)}), "TypeError: 'int' object is not iterable"},
      {"list(reversed([1, 2, 3]))", call("reversed", {list({i(1), i(2), i(3)})}), "[3, 2, 1]"},
      {"list(reversed({1: 'a', 2: 'b'}))", call("reversed", {dict({{i(1), s("a")}, {i(2), s("b")}})}), "[2, 1]"},
      {"list(reversed('ab'))", call("reversed", {s("ab")}), "['b', 'a']"},
      {"reversed({1, 2})", call("reversed", {set({i(1), i(2)})}), "TypeError: 'set' object is not reversible"},
  });
  // The numbering is checked for overflow: 'a' would get 9223372036854775807, and 'b' would need
  // one more than a 64-bit integer holds.
  expect_rows({
      // Every iterable is read before the start is looked at.
      {"enumerate(5, 1.5)", call("enumerate", {i(5), f(1.5)}), "TypeError: 'int' object is not iterable"},
      {"enumerate(['a', 'b'], 9223372036854775807)", call("enumerate", {list({s("a"), s("b")}), i(INT64_MAX)}),
       "OverflowError: integer overflow"},
  });
}

TEST_F(Builtins, AnyAllMapAndFilter) {
  // map() pairs items up to the shortest list: pow(2, 3) and pow(3, 2) give 8 and 9, and the spare
  // 1 is dropped. The function is not examined until there is an item for it, so map(5, []) gives
  // [] while map(None, [1]) fails. filter() tests the function's result but keeps the item itself:
  // abs(-1) is true, so -1 stays, and 0 goes.
  expect_rows({
      {"all([])", call("all", {list({})}), "True"},
      {"any([])", call("any", {list({})}), "False"},
      {"any([0, '', 1])", call("any", {list({i(0), s(""), i(1)})}), "True"},
      {"any([0, '', None])", call("any", {list({i(0), s(""), none()})}), "False"},
      {"all([1, 'a', []])", call("all", {list({i(1), s("a"), list({})})}), "False"},
      {"all([1, 'a'])", call("all", {list({i(1), s("a")})}), "True"},
      {"any(5)", call("any", {i(5)}), "TypeError: 'int' object is not iterable"},
      {"list(map(abs, [-1, 2, -3]))", call("map", {builtin("abs"), list({i(-1), i(2), i(-3)})}), "[1, 2, 3]"},
      {"list(map(pow, [2, 3], [3, 2, 1]))", call("map", {builtin("pow"), list({i(2), i(3)}), list({i(3), i(2), i(1)})}),
       "[8, 9]"},
      {"list(map(5, []))", call("map", {i(5), list({})}), "[]"},
      {"list(map(None, [1]))", call("map", {none(), list({i(1)})}), "TypeError: 'NoneType' object is not callable"},
      {"list(map(int, ['1', 'x']))", call("map", {builtin("int"), list({s("1"), s("x")})}),
       "ValueError: invalid literal for int() with base 10: 'x'"},
      {"list(filter(None, [0, 1, '', 'a', []]))", call("filter", {none(), list({i(0), i(1), s(""), s("a"), list({})})}),
       "[1, 'a']"},
      {"list(filter(abs, [0, -1, 2]))", call("filter", {builtin("abs"), list({i(0), i(-1), i(2)})}), "[-1, 2]"},
      {"list(filter(None, 5))", call("filter", {none(), i(5)}), "TypeError: 'int' object is not iterable"},
      {"list(filter(5, [1]))", call("filter", {i(5), list({i(1)})}), "TypeError: 'int' object is not callable"},
  });
}

// Script functions called by the builtins run to completion in a nested run,
// and their failures become the builtin's.
TEST(BuiltinsCallingScript, MapAndFilterRunScriptFunctions) {
  // Builds a module by hand with two script functions, twice(x) giving [x, x] and measure(x)
  // giving len(x), and a main body that passes them to builtins.
  ProgramBuilder p;
  std::uint32_t twice = p.function("twice", "main", 1, {"x"});
  // Pushes x two times and builds a list from the top two values: 1 becomes [1, 1].
  p.code(twice).local(0).local(0).op16(O::build_list, 2).op(O::return_);
  std::uint32_t measure = p.function("measure", "main", 1, {"x"});
  p.code(measure).global("len").local(0).call(1).op(O::return_);
  Code body = p.body("main");
  // The function values have to be made and stored as globals before the prints below can load
  // them by name.
  body.make_function(twice, 0, 0).store_global("main.twice");
  body.make_function(measure, 0, 0).store_global("main.measure");
  // The callee is pushed first and its arguments after it; the list is one argument, so the call
  // takes two.
  body.print_begin().global("map").global("main.twice").small_int(1).small_int(2).op16(O::build_list, 2).call(2).print_end();
  // measure('') is 0, which is false, so 'ab' alone is kept.
  body.print_begin().global("filter").global("main.measure").constant_string("").constant_string("ab")
      .op16(O::build_list, 2).call(2).print_end();
  // Three positional values are followed by the value for key. The lengths compared are 1, 3 and
  // 2, so 'ccc' wins.
  body.print_begin().global("max").constant_string("a").constant_string("ccc").constant_string("bb")
      .global("main.measure").call_keyword(3, {"key"}).print_end();
  // len(5) fails inside measure, two calls below the body. The error ends the whole run before
  // print_end, so this statement prints nothing.
  body.line(7).print_begin().global("map").global("main.measure").small_int(5).op16(O::build_list, 1).call(2).print_end();
  body.op(O::return_nil);
  // Stops the test before bytecode that does not pass the check could be run.
  ASSERT_TRUE(p.verified());

  VM vm(p.module, 1 << 16);
  RunResult result = vm.run();
  // What was printed before the failure is still there: three lines, one for each print that
  // completed.
  EXPECT_EQ(take_output(vm), "[[1, 1], [2, 2]]\n['ab']\nccc\n");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error.kind, RuntimeErrorKind::type_error);
  EXPECT_EQ(result.error.message, "object of type 'int' has no len()");
  // The failure unwound the nested run's frames as well as the body's.
  EXPECT_EQ(vm.frames().size(), 0u);
}

// A small frame region: what a builtin would materialise beyond it is a
// MemoryError, never an abort.
class SmallFrameRegion : public BuiltinCalls {
 protected:
  // The budget lies between the sizes used below: a list of 40000 items fits in it, one of 100000
  // does not.
  SmallFrameRegion() : BuiltinCalls(1 << 20) {}
};

TEST_F(SmallFrameRegion, MaterialisingPastTheCapIsAMemoryError) {
  Value big, fits, items;
  VM::Failure failure;
  // Making a range stores none of its items, so this succeeds whatever its length; the cost comes
  // when a builtin reads it.
  ASSERT_TRUE(call_builtin("range", {i(100000)}, {}, &big, &failure));
  ASSERT_TRUE(call_builtin("range", {i(40000)}, {}, &fits, &failure));
  ASSERT_TRUE(call_builtin("list", {fits}, {}, &items, &failure));
  // Holds the same list four times, so little room is used here, yet the joined result would have
  // 160000 items.
  const Value lists = list({items, items, items, items});
  const Value empty = list({});
  // Made now, while there is room, and read after the region has been filled at the end of the
  // test.
  Value characters;
  // Not ASCII: an ASCII character is a shared string that needs no room.
  ASSERT_TRUE(call_builtin("iter", {s("\xc3\xa9" "bc")}, {}, &characters, &failure));
  const std::string exhausted = "MemoryError: frame budget exhausted";
  // These collect the items of a range before working on them, even those that could answer from a
  // few. next() fails here too, although it wants one item; the iterator from iter() is what
  // avoids the copy.
  for (const char* name : {"list", "tuple", "set", "sum", "sorted", "reversed", "enumerate", "any", "all", "min",
                           "max", "zip", "dict", "next"}) {
    EXPECT_EQ(call(name, {big}), exhausted) << name;
  }
  EXPECT_EQ(call("map", {builtin("abs"), big}), exhausted);
  EXPECT_EQ(call("filter", {none(), big}), exhausted);
  // The items fit, but their pairs do not.
  EXPECT_EQ(call("enumerate", {fits}), exhausted);
  EXPECT_EQ(call("zip", {fits, fits}), exhausted);
  // Joining lists counts the whole result first.
  EXPECT_EQ(call("sum", {lists, empty}), exhausted);

  // With the region full, a text's next character cannot be made: that is no end of the text.
  while (vm_.heap().new_string("x", false)) {
  }
  // Given a default, next() would answer 0 if it took the failed allocation for the end of the
  // text.
  EXPECT_EQ(call("next", {characters, i(0)}), exhausted);
  // Likewise any() has to pass the failure on; treating it as the end would give False.
  EXPECT_EQ(call("any", {characters}), exhausted);
}

}  // namespace
}  // namespace tavlo_script
