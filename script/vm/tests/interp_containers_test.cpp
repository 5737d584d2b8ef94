// Building containers and indexing: the builder instructions, and element reads,
// writes and deletions by index, key and slice. Expected texts of the tables are
// what python3 prints for the same expressions.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "script/vm/tests/fake_host.h"
#include "script/vm/tests/program_builder.h"
#include "script/vm/tests/value_builder.h"
#include "script/vm/vm.h"

namespace tavlo_script {
namespace {

using vm_test::Code;
using vm_test::FakeHost;
using vm_test::ProgramBuilder;
using vm_test::ValueBuilder;
using O = Opcode;

using vm_test::kChunk;

// Small functions that apply one instruction to their arguments.
class ContainerTest : public ::testing::Test {
 protected:
  // Builds one wrapper function per instruction and only then the VM, so that the module is
  // complete when the VM receives it. Tests go through the wrappers because an instruction's
  // operands can then be passed as ordinary arguments.
  ContainerTest() {
    get_ = p.function("get", "main", 2, {"c", "i"});
    p.code(get_).local(0).local(1).op(O::load_index).op(O::return_);
    set_ = p.function("set", "main", 3, {"c", "i", "v"});
    // store_index expects the value lowest on the stack, then the container, then the index. The
    // container is returned so that the caller sees the effect of the store in the repr text.
    p.code(set_).local(2).local(0).local(1).op(O::store_index).local(0).op(O::return_);
    del_ = p.function("del", "main", 2, {"c", "i"});
    p.code(del_).local(0).local(1).op(O::delete_index).local(0).op(O::return_);
    pair_ = p.function("pair", "main", 2, {"x", "y"});
    p.code(pair_).local(0).local(1).op(O::build_vec2).op(O::return_);
    // [a, b, c][i:j:k] through build_slice, as the compiler writes a slice.
    slice3_ = p.function("slice3", "main", 4, {"c", "a", "b", "k"});
    // Operand 3 means start, stop and step are all on the stack. A nil among them stands for an
    // omitted part, as in c[::k].
    p.code(slice3_).local(0).local(1).local(2).local(3).op(O::build_slice, {3}).op(O::load_index).op(O::return_);
    // EXPECT is used because gtest's fatal ASSERT macros cannot be used in a constructor.
    EXPECT_TRUE(p.verified());
    vm = std::make_unique<VM>(p.module, kChunk);
    v = std::make_unique<ValueBuilder>(*vm);
  }

  // The repr() text of the result, or the error as "Kind: message".
  std::string run(std::uint32_t function, std::initializer_list<Value> args) {
    // Runs the function by its index in the module, so the wrappers need no global and the module
    // body never has to run.
    RunResult result = vm->execute(function, std::vector<Value>(args), nullptr);
    // Stored before the error check, so after a failed call this no longer holds the previous
    // result.
    last = result.value;
    if (!result.ok()) return std::string(runtime_error_name(result.error.kind)) + ": " + result.error.message;
    return vm->to_repr(result.value);
  }
  std::string get(Value c, Value i) { return run(get_, {c, i}); }
  std::string set(Value c, Value i, Value x) { return run(set_, {c, i, x}); }
  std::string del(Value c, Value i) { return run(del_, {c, i}); }

  // Six items of every sequence kind.
  Value sequence(std::string_view name) {
    if (name == "L") return v->list({I(0), I(1), I(2), I(3), I(4), I(5)});
    if (name == "T") return v->tuple({I(0), I(1), I(2), I(3), I(4), I(5)});
    // The literal is split before "bc" because a hex escape takes in as many hex digits as follow
    // it, and b and c are hex digits. The text has 6 code points in 12 bytes, with characters of
    // 1, 2, 3 and 4 bytes, so byte and code-point indexes differ from the third item on.
    if (name == "S") return v->s("a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E" "bc");  // a é € 𝄞 b c
    if (name == "B") return v->bytes("abcdef");
    // Any other name, "R" in the tables, gives a range with the four items 10, 7, 4 and 1.
    return v->range(10, 0, -3);
  }

  static Value I(long long x) { return Value::integer(x); }

  // Members are destroyed in reverse order: the value builder first, then the VM it refers to, and
  // the program last, whose module the VM was built on. Keep this order when adding members.
  ProgramBuilder p;
  std::uint32_t get_, set_, del_, pair_, slice3_;
  std::unique_ptr<VM> vm;
  std::unique_ptr<ValueBuilder> v;
  // The value behind the text that run() returned last, for tests that need the object itself. The
  // next get(), set(), del() or run() overwrites it.
  Value last;
};

// A default-constructed Value is nil, the VM's None.
const Value nil;
const Value yes = Value::boolean(true);
const Value no = Value::boolean(false);

// Builder instructions take their items from the stack but keep them in the order they were
// pushed. For a dict, a repeated key keeps its first place and takes the last value, so "a" ends
// up as 2; a set drops the repeated 1.
TEST_F(ContainerTest, BuildersMakeFrameContainersInStackOrder) {
  Code body = p.body("build");
  // [1, 2], (3,), {"a": 1, "a": 2, "b": 3}, {1, 2, 1}, [], ()
  body.small_int(1).small_int(2).op16(O::build_list, 2);
  body.small_int(3).op16(O::build_tuple, 1);
  body.constant_string("a").small_int(1).constant_string("a").small_int(2).constant_string("b").small_int(3);
  body.op16(O::build_dict, 3);
  body.small_int(1).small_int(2).small_int(1).op16(O::build_set, 3);
  body.op16(O::build_list, 0).op16(O::build_tuple, 0);
  // Collects the six containers into one tuple, so a single return value shows them all.
  body.op16(O::build_tuple, 6).op(O::return_);
  ASSERT_TRUE(p.verified());
  // The body was added after the fixture had built its VM, so this test builds another one from
  // the extended module.
  VM built(p.module, kChunk);
  const std::uint64_t persistent = built.heap().persistent_count();
  // The body is the function added last, hence the index size() - 1.
  RunResult result = built.execute(static_cast<std::uint32_t>(p.module.functions.size() - 1), {}, nullptr);
  ASSERT_TRUE(result.ok()) << result.error.format();
  EXPECT_EQ(built.to_repr(result.value), "([1, 2], (3,), {'a': 2, 'b': 3}, {1, 2}, [], ())");
  EXPECT_TRUE(object_of(result.value)->in_frame());
  // The containers live in the frame region, so building them must not change the number of
  // persistent objects.
  EXPECT_EQ(built.heap().persistent_count(), persistent);
}

// A Vector2 stores 32-bit floats, so the compact form is chosen only if both items read back
// unchanged. 0.1 qualifies although its bits are rounded, because it reads back as 0.1. 1e300
// exceeds the 32-bit range, and ints stay in a tuple because they would come back as floats.
TEST_F(ContainerTest, APairOfFloatsBecomesAVector2OnlyWhenNoValueChanges) {
  struct Case {
    Value x, y;
    bool vec2;
  };
  const Case cases[] = {
      {Value::number(1.5), Value::number(2.0), true},
      {Value::number(0.1), Value::number(-2.25), true},  // 0.1 comes back as 0.1
      {Value::number(-0.0), Value::number(INFINITY), true},
      {Value::number(1), Value::number(0.1 + 0.2), false},  // 0.30000000000000004 would become 0.3
      {Value::number(1e300), Value::number(0.0), false},
      {Value::number(NAN), Value::number(0.0), false},
      {I(1), I(2), false},
      {Value::number(1.5), I(2), false},
      {yes, Value::number(1.5), false},
  };
  for (const Case& c : cases) {
    std::string text = run(pair_, {c.x, c.y});
    // Copied because the get() calls below overwrite last.
    const Value pair = last;
    EXPECT_EQ(pair.is_vec2(), c.vec2) << text;
    // Either way both items read back exactly as they went in.
    EXPECT_EQ(get(pair, I(0)), vm->to_repr(c.x)) << text;
    EXPECT_EQ(get(pair, I(-1)), vm->to_repr(c.y)) << text;
  }
}

// A negative index has the length added once, so L[-6] is item 0 of six. Strings are indexed by
// code point and return a string, bytes return the number of the byte ('a' is 97), and a bool
// counts as 0 or 1 for lists and strings.
TEST_F(ContainerTest, IndexingEverySequenceKind) {
  struct Case {
    const char* container;
    Value index;
    const char* expected;
  };
  const Case cases[] = {
      {"L", I(0), "0"},
      {"L", I(5), "5"},
      {"L", I(-1), "5"},
      {"L", I(-6), "0"},
      {"L", yes, "1"},
      {"T", I(-2), "4"},
      {"S", I(1), "'\xC3\xA9'"},
      {"S", I(3), "'\xF0\x9D\x84\x9E'"},
      {"S", I(-1), "'c'"},
      {"S", no, "'a'"},
      {"B", I(0), "97"},
      {"B", I(-1), "102"},
      {"R", I(1), "7"},
      {"R", I(-1), "1"},
      {"R", I(0), "10"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(get(sequence(c.container), c.index), c.expected) << c.container << "[" << vm->to_repr(c.index) << "]";
  }
}

// Expected values are what python3 gives for range(start, stop, step)[index]. A
// negative index counts back from the whole length, which can pass INT64_MAX.
TEST_F(ContainerTest, RangesIndexNearThe64BitLimits) {
  constexpr std::int64_t kBig = INT64_MAX;
  constexpr std::int64_t kSmall = INT64_MIN;
  // 2 to the power 62. Stepping by it from INT64_MIN to just past 2^62 gives exactly four items:
  // -2^63, -2^62, 0 and 2^62.
  constexpr std::int64_t kQuarter = std::int64_t{1} << 62;
  struct Case {
    std::int64_t start, stop, step, index;
    const char* expected;
  };
  // range(INT64_MIN, INT64_MAX) has 2^64 - 1 items, too many for a signed 64-bit length. Indexing
  // it with INT64_MIN means position 2^64 - 1 - 2^63 = 2^63 - 1, and adding that to the start
  // gives -1. A sum done in signed 64-bit arithmetic would overflow on the way.
  const Case cases[] = {
      {kSmall, kBig, 1, -1, "9223372036854775806"},
      {kSmall, kBig, 1, kSmall, "-1"},
      {kBig, kSmall, -1, -1, "-9223372036854775807"},
      {kBig, kSmall, -1, kBig, "0"},
      {kSmall, kQuarter + 1, kQuarter, 3, "4611686018427387904"},
      {kSmall, kQuarter + 1, kQuarter, -4, "-9223372036854775808"},
      {kBig, kSmall, kSmall, 1, "-1"},
      {1, kSmall, kSmall, -1, "-9223372036854775807"},
      {kSmall, kQuarter + 1, kQuarter, 4, "IndexError: range object index out of range"},
      {kSmall, kQuarter + 1, kQuarter, -5, "IndexError: range object index out of range"},
      {kBig, kSmall, kSmall, 2, "IndexError: range object index out of range"},
      {kBig, kSmall, kSmall, -3, "IndexError: range object index out of range"},
      {kSmall, kBig, kBig, kSmall, "IndexError: range object index out of range"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(get(v->range(c.start, c.stop, c.step), I(c.index)), c.expected)
        << "range(" << c.start << ", " << c.stop << ", " << c.step << ")[" << c.index << "]";
  }
}

// Bounds beyond the ends are clamped and never raise. The omitted bounds depend on the sign of the
// step: L[::-1] runs from the last item through item 0, while L[::2] runs forward from item 0.
TEST_F(ContainerTest, SlicingCountsFromBothEndsAndStepsEitherWay) {
  struct Case {
    const char* container;
    Value start, stop, step;
    const char* expected;
  };
  // The extreme values check that neither adding the length nor stepping overflows. With a step
  // this large only the first item visited remains: 0 going forward, 5 going backward.
  const Value big = I(INT64_MAX);
  const Value small = I(INT64_MIN);
  // With a negative step a bound may clamp to just before item 0. In L[-1:-7:-1] the stop -7 + 6 =
  // -1 is such a position, so item 0 is still included. In L[-7::-1] the start itself lies there,
  // so the result is empty.
  const Case cases[] = {
      {"L", nil, nil, nil, "[0, 1, 2, 3, 4, 5]"},
      {"L", nil, nil, I(-1), "[5, 4, 3, 2, 1, 0]"},
      {"L", I(1), nil, nil, "[1, 2, 3, 4, 5]"},
      {"L", I(-2), nil, nil, "[4, 5]"},
      {"L", nil, I(-2), nil, "[0, 1, 2, 3]"},
      {"L", I(1), I(5), I(2), "[1, 3]"},
      {"L", I(5), I(1), I(-2), "[5, 3]"},
      {"L", I(-100), I(100), nil, "[0, 1, 2, 3, 4, 5]"},
      {"L", I(100), I(-100), I(-1), "[5, 4, 3, 2, 1, 0]"},
      {"L", nil, nil, I(2), "[0, 2, 4]"},
      {"L", nil, nil, I(-2), "[5, 3, 1]"},
      {"L", I(4), nil, I(-1), "[4, 3, 2, 1, 0]"},
      {"L", nil, I(2), I(-1), "[5, 4, 3]"},
      {"L", I(3), I(3), nil, "[]"},
      {"L", I(5), I(0), nil, "[]"},
      {"L", I(0), I(6), I(100), "[0]"},
      {"L", I(-1), I(-7), I(-1), "[5, 4, 3, 2, 1, 0]"},
      {"L", yes, nil, yes, "[1, 2, 3, 4, 5]"},
      {"L", I(-7), nil, I(-1), "[]"},
      {"L", nil, nil, big, "[0]"},
      {"L", nil, nil, small, "[5]"},
      {"L", small, big, nil, "[0, 1, 2, 3, 4, 5]"},
      {"T", I(1), nil, nil, "(1, 2, 3, 4, 5)"},
      {"T", nil, nil, I(-2), "(5, 3, 1)"},
      {"T", I(2), I(2), nil, "()"},
      {"S", nil, nil, I(-1), "'cb\xF0\x9D\x84\x9E\xE2\x82\xAC\xC3\xA9" "a'"},
      {"S", I(1), I(4), nil, "'\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E'"},
      {"S", I(1), nil, I(2), "'\xC3\xA9\xF0\x9D\x84\x9E" "c'"},
      {"S", I(-3), nil, nil, "'\xF0\x9D\x84\x9E" "bc'"},
      {"S", nil, nil, I(-2), "'c\xF0\x9D\x84\x9E\xC3\xA9'"},
      {"S", I(2), I(-1), nil, "'\xE2\x82\xAC\xF0\x9D\x84\x9E" "b'"},
      {"S", I(10), nil, I(-1), "'cb\xF0\x9D\x84\x9E\xE2\x82\xAC\xC3\xA9" "a'"},
      {"B", I(1), I(4), nil, "b'bcd'"},
      {"B", nil, nil, I(-2), "b'fdb'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(slice3_, {sequence(c.container), c.start, c.stop, c.step}), c.expected)
        << c.container << "[" << vm->to_repr(c.start) << ":" << vm->to_repr(c.stop) << ":" << vm->to_repr(c.step) << "]";
  }
  // An ASCII text takes the byte path, which must agree with the code-point one.
  EXPECT_EQ(run(slice3_, {v->s("abcdef"), I(-2), I(0), I(-1)}), "'edcb'");
  // The same bounds gave 'éŧ'-like multi-byte pieces above; here each character is one byte, so
  // positions 1 to 3 are simply "bcd".
  EXPECT_EQ(run(slice3_, {v->s("abcdef"), I(1), I(4), nil}), "'bcd'");
  // A Vector2 slices as the pair it stands for.
  EXPECT_EQ(run(slice3_, {Value::vec2(1.5f, 2.5f), nil, nil, I(-1)}), "(2.5, 1.5)");
  // One item is left, which no longer makes a pair, so the result is a one-item tuple.
  EXPECT_EQ(run(slice3_, {Value::vec2(1.5f, 2.5f), I(1), nil, nil}), "(2.5,)");
  // The result is new: changing it leaves the source alone.
  Value source = sequence("L");
  run(slice3_, {source, nil, nil, nil});
  // Even a slice that covers the whole list must be a new object. Returning the source would make
  // later changes to one show up in the other.
  EXPECT_NE(object_of(last), object_of(source));
}

// Checks the error kind and wording for each container, since the wording differs: a list names
// the index type it got, while a string reports that it is not subscriptable. A bool index is
// refused for bytes although lists accept it. A step of False counts as 0 and fails in the same
// way.
TEST_F(ContainerTest, ReadingFailures) {
  struct Case {
    Value container;
    Value index;
    const char* expected;
  };
  const Case cases[] = {
      {sequence("L"), I(6), "IndexError: index out of range"},
      {sequence("T"), I(-7), "IndexError: index out of range"},
      {sequence("L"), Value::number(1.0), "TypeError: list indices must be integers or slices, not float"},
      {sequence("T"), v->s("a"), "TypeError: tuple indices must be integers or slices, not str"},
      {sequence("S"), I(6), "IndexError: string index out of range"},
      {sequence("S"), Value::number(1.0), "TypeError: value is not subscriptable"},
      {v->range(0, 3), I(3), "IndexError: range object index out of range"},
      {sequence("B"), yes, "TypeError: value is not subscriptable"},
      {sequence("B"), I(6), "IndexError: index out of range"},
      {v->dict({{v->s("a"), I(1)}}), v->s("b"), "KeyError: b"},
      {v->set({I(1)}), I(2), "KeyError: 2"},
      {I(5), I(0), "TypeError: value is not subscriptable"},
      {nil, I(0), "TypeError: value is not subscriptable"},
      {I(5), v->slice(I(1), I(2)), "TypeError: value is not subscriptable"},
      {v->dict({}), v->slice(I(1), I(2)), "TypeError: value cannot be sliced"},
      {v->range(0, 5), v->slice(I(1), I(2)), "TypeError: value cannot be sliced"},
      {sequence("L"), v->slice(nil, nil, I(0)), "ValueError: slice step cannot be zero"},
      {sequence("L"), v->slice(nil, nil, no), "ValueError: slice step cannot be zero"},
      {sequence("L"), v->slice(Value::number(1.5), nil),
       "TypeError: slice indices must be integers or None or have an __index__ method"},
      {sequence("S"), v->slice(nil, nil, v->s("x")),
       "TypeError: slice indices must be integers or None or have an __index__ method"},
      {Value::vec2(1.5f, 2.5f), I(2), "IndexError: a Vector2 has two elements; asked for 2"},
      {Value::vec2(1.5f, 2.5f), I(-3), "IndexError: a Vector2 has two elements; asked for -3"},
      {Value::vec2(1.5f, 2.5f), Value::number(0.0), "TypeError: tuple indices must be integers or slices, not float"},
  };
  for (const Case& c : cases) EXPECT_EQ(get(c.container, c.index), c.expected) << vm->to_repr(c.index);
}

// Keys match by equality across types, so 1, 1.0 and True find the same entry. Printing follows
// insertion order.
TEST_F(ContainerTest, DictsReadByEqualKeysAndKeepInsertionOrder) {
  Value d = v->dict({{v->s("b"), I(1)}, {I(1), v->s("int")}, {v->s("a"), I(2)}});
  EXPECT_EQ(get(d, v->s("b")), "1");
  EXPECT_EQ(get(d, Value::number(1.0)), "'int'");  // 1.0 == 1
  EXPECT_EQ(get(d, yes), "'int'");                 // True == 1
  // Reading a set by a member succeeds with None, as there is no value to return; a missing member
  // raises KeyError instead.
  EXPECT_EQ(get(v->set({I(1)}), I(1)), "None");
  // A replaced value keeps its place; a deleted and re-added key goes last.
  set(d, v->s("b"), I(10));
  EXPECT_EQ(vm->to_repr(d), "{'b': 10, 1: 'int', 'a': 2}");
  // The deletion gives up the key's place at the front, so the store that follows puts it at the
  // end.
  del(d, v->s("b"));
  set(d, v->s("b"), I(11));
  EXPECT_EQ(vm->to_repr(d), "{1: 'int', 'a': 2, 'b': 11}");
  // Deleting a missing key names it as repr() shows it; reading as str() does.
  EXPECT_EQ(del(d, v->s("zz")), "KeyError: 'zz'");
  EXPECT_EQ(get(d, v->s("zz")), "KeyError: zz");
}

TEST_F(ContainerTest, StoresIntoListsAndDicts) {
  // The same list goes through the next calls, so each expected text includes the earlier stores.
  Value xs = sequence("L");
  EXPECT_EQ(set(xs, I(-1), v->s("end")), "[0, 1, 2, 3, 4, 'end']");
  EXPECT_EQ(set(xs, yes, I(9)), "[0, 9, 2, 3, 4, 'end']");
  // An index equal to the length is out of range: a store replaces an item and never appends.
  EXPECT_EQ(set(xs, I(6), I(0)), "IndexError: index out of range");
  EXPECT_EQ(set(xs, v->s("a"), I(0)), "TypeError: list indices must be integers or slices, not str");
  EXPECT_EQ(set(v->dict({}), v->tuple({I(1), I(2)}), I(3)), "{(1, 2): 3}");

  const char* refused = "TypeError: value does not support assignment";
  EXPECT_EQ(set(sequence("T"), I(0), I(1)), refused);
  EXPECT_EQ(set(sequence("S"), I(0), v->s("x")), refused);
  EXPECT_EQ(set(Value::vec2(1.0f, 2.0f), I(0), I(1)), refused);
  EXPECT_EQ(set(I(3), I(0), I(1)), refused);
  // A set holds members, not values: storing one would put a value where none belongs.
  Value members = v->set({I(1)});
  EXPECT_EQ(set(members, I(1), I(5)), refused);
  // The refused store must leave the set as it was.
  EXPECT_EQ(vm->to_repr(members), "{1}");
}

// The items may come from any iterable and need not match the length of the span, so the list can
// shrink or grow. A string supplies its characters and a dict its keys.
TEST_F(ContainerTest, SliceAssignmentReplacesASpanWithAnyIterable) {
  struct Case {
    Value start, stop;
    Value items;
    const char* expected;  // python3: xs = [0, 1, 2, 3, 4, 5]; xs[start:stop] = items
  };
  // When the stop lies before the start the span is empty and sits at the start: xs[4:1] = [7]
  // inserts the 7 ahead of the 4. A start of 100 clamps to the length, so the items are appended.
  const Case cases[] = {
      {I(1), I(3), v->s("ab"), "[0, 'a', 'b', 3, 4, 5]"},
      {I(1), I(3), v->list({}), "[0, 3, 4, 5]"},
      {I(2), I(2), v->tuple({I(7), I(8), I(9)}), "[0, 1, 7, 8, 9, 2, 3, 4, 5]"},
      {nil, nil, v->range(0, 2), "[0, 1]"},
      {I(-2), nil, v->list({I(9), I(9), I(9), I(9)}), "[0, 1, 2, 3, 9, 9, 9, 9]"},
      {I(4), I(1), v->list({I(7)}), "[0, 1, 2, 3, 7, 4, 5]"},
      {I(-100), I(1), v->list({I(7)}), "[7, 1, 2, 3, 4, 5]"},
      {I(100), nil, v->dict({{v->s("k"), I(1)}}), "[0, 1, 2, 3, 4, 5, 'k']"},
      {yes, yes, v->list({I(7)}), "[0, 7, 1, 2, 3, 4, 5]"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh list, because set() changes the one it is given.
    EXPECT_EQ(set(sequence("L"), v->slice(c.start, c.stop), c.items), c.expected)
        << vm->to_repr(c.start) << ":" << vm->to_repr(c.stop) << " = " << vm->to_repr(c.items);
  }
  // The list itself on the right is read before it changes.
  Value xs = v->list({I(1), I(2)});
  // The span 1:1 is empty, so both old items stay and a copy of [1, 2] goes in between them.
  // Reading the right side while inserting would pick up items already moved.
  EXPECT_EQ(set(xs, v->slice(I(1), I(1)), xs), "[1, 1, 2, 2]");
  // A step of one is a plain slice; any other step is refused, and the list is untouched.
  EXPECT_EQ(set(v->list({I(1), I(2)}), v->slice(nil, nil, I(1)), v->list({})), "[]");
  // One list is used for the three refused assignments, so the last check shows that none of them
  // changed it.
  Value kept = sequence("L");
  EXPECT_EQ(set(kept, v->slice(nil, nil, I(2)), v->list({I(1)})),
            "NotImplementedError: assigning to a slice with a step is not supported");
  EXPECT_EQ(set(kept, v->slice(I(0), I(1)), I(5)), "TypeError: can only assign an iterable");
  EXPECT_EQ(set(kept, v->slice(v->s("a"), nil), v->list({})),
            "TypeError: slice indices must be integers or None or have an __index__ method");
  EXPECT_EQ(vm->to_repr(kept), "[0, 1, 2, 3, 4, 5]");
}

// A slice with a step removes the items it visits, and the rest keep their order whichever way the
// step runs. xs[4:0:-3] visits 4 and 1, which leaves [0, 2, 3, 5].
TEST_F(ContainerTest, DeletingItemsAndSlices) {
  struct Case {
    Value index;
    const char* expected;  // python3: xs = [0, 1, 2, 3, 4, 5]; del xs[index]
  };
  const Case cases[] = {
      {I(0), "[1, 2, 3, 4, 5]"},
      {I(-1), "[0, 1, 2, 3, 4]"},
      {yes, "[0, 2, 3, 4, 5]"},
      {v->slice(I(1), I(3)), "[0, 3, 4, 5]"},
      {v->slice(nil, nil, I(2)), "[1, 3, 5]"},
      {v->slice(nil, nil, I(-2)), "[0, 2, 4]"},
      {v->slice(I(4), I(0), I(-3)), "[0, 2, 3, 5]"},
      {v->slice(I(-2), nil), "[0, 1, 2, 3]"},
      {v->slice(I(3), I(1)), "[0, 1, 2, 3, 4, 5]"},
      {v->slice(nil, nil, nil), "[]"},
      {v->slice(yes, I(3)), "[0, 3, 4, 5]"},
      {I(6), "IndexError: cannot delete past the end of the list"},
      {I(-7), "IndexError: cannot delete past the end of the list"},
      {v->s("a"), "TypeError: list indices must be integers or slices, not str"},
      {v->slice(nil, nil, I(0)), "ValueError: slice step cannot be zero"},
  };
  // Deletion happens in place, so a new list is built for each case.
  for (const Case& c : cases) EXPECT_EQ(del(sequence("L"), c.index), c.expected) << vm->to_repr(c.index);

  const char* refused = "TypeError: cannot delete from this value";
  EXPECT_EQ(del(v->set({I(1)}), I(1)), refused);
  EXPECT_EQ(del(sequence("T"), I(0)), refused);
  EXPECT_EQ(del(sequence("S"), I(0)), refused);
  EXPECT_EQ(del(nil, I(0)), refused);
}

// A persistent list or dict must never point into the frame region, and what it
// drops must be released: the heap check and the persistent count show both.
TEST_F(ContainerTest, PersistentContainersEscapeWhatTheyStoreAndReleaseWhatTheyDrop) {
  vm->heap().set_poison_frames(true);
  // persistent() hands the test a reference of its own and assign_global() gives the global
  // another. Releasing the test's references below leaves the globals as sole owners, so xs and d
  // stay usable only while the globals hold them.
  Value xs = v->persistent(v->list({I(0), I(1), I(2), I(3)}));
  Value d = v->persistent(v->dict({}));
  vm->assign_global("main.xs", xs);
  vm->assign_global("main.d", d);
  vm->heap().release(xs);
  vm->heap().release(d);
  // Taken with both containers in their starting state, which the end of each round restores.
  const std::uint64_t base = vm->heap().persistent_count();

  for (int tick = 0; tick < 3; ++tick) {
    EXPECT_EQ(set(xs, I(0), v->list({v->s("inner")})), "[['inner'], 1, 2, 3]");
    // The list was passed in from the frame region, so the stored item must be a persistent copy.
    EXPECT_FALSE(object_of(as_list(xs)->items[0])->in_frame());
    set(xs, v->slice(I(1), I(3)), v->list({v->s("a"), v->s("b"), v->s("c")}));
    set(d, v->s("key"), v->tuple({v->s("v")}));
    set(d, v->s("key"), v->list({v->s("w")}));
    // At this point xs is [['inner'], 'a', 'b', 'c', 3]. Deleting 1:3 removes 'a' and 'b', and
    // deleting -1 removes the 3.
    del(xs, v->slice(I(1), I(3)));
    del(xs, I(-1));
    EXPECT_EQ(vm->to_repr(xs), "[['inner'], 'c']");
    EXPECT_EQ(vm->to_repr(d), "{'key': ['w']}");
    vm->end_frame();
    HeapReport report = vm->check_heap();
    EXPECT_TRUE(report.ok()) << (report.problems.empty() ? "" : report.problems[0]);
    EXPECT_EQ(report.unreachable(), 0u);
    // Overwritten and deleted items are gone; what is left beside the two globals
    // is ['inner'] with its string, 'c', and the key with ['w'] and its string.
    EXPECT_EQ(vm->heap().persistent_count(), base + 6) << "tick " << tick;
    // Back to the start for the next tick.
    set(xs, v->slice(nil, nil), v->list({I(0), I(1), I(2), I(3)}));
    del(d, v->s("key"));
    vm->end_frame();
    // Back at the baseline, so a round leaks nothing and the next one starts from the same count.
    EXPECT_EQ(vm->heap().persistent_count(), base);
  }
}

// Buffers are fixed-size engine values with 32-bit elements. Floats are rounded to that width on a
// store, whereas ints that do not fit are refused.
TEST_F(ContainerTest, EngineBuffersHoldThirtyTwoBitElements) {
  auto buffer = [&](VM::EngineType type, std::initializer_list<std::uint32_t> words) {
    // Eight bytes of header and four per element, so two elements take 16 bytes.
    EngineObj* e = vm->heap().new_engine_value(vm->engine_type(type), 8 + 4 * static_cast<std::uint32_t>(words.size()), false);
    // The header holds two 32-bit words, both set to the element count here; the elements follow
    // directly after it.
    const std::uint32_t header[2] = {static_cast<std::uint32_t>(words.size()), static_cast<std::uint32_t>(words.size())};
    std::memcpy(e->data(), header, sizeof header);
    std::uint32_t n = 0;
    for (std::uint32_t w : words) std::memcpy(e->data() + 8 + 4 * n++, &w, 4);
    return Value::object(e);
  };
  // Passes a float's bit pattern through the lambda above, which takes its elements as 32-bit
  // words. memcpy copies the bits without converting the value.
  auto float_bits = [](float f) {
    std::uint32_t w;
    std::memcpy(&w, &f, 4);
    return w;
  };
  // A negative engine type means the type is not available, and the buffers below could not be
  // built from it.
  ASSERT_GE(vm->engine_type(VM::float_buffer), 0);
  Value floats = buffer(VM::float_buffer, {float_bits(0.5f), float_bits(0.1f)});
  Value ints = buffer(VM::int_buffer, {7, static_cast<std::uint32_t>(-3)});
  EXPECT_EQ(get(floats, I(1)), "0.1");
  EXPECT_EQ(get(floats, I(-2)), "0.5");
  EXPECT_EQ(get(ints, I(1)), "-3");
  EXPECT_EQ(get(ints, I(2)), "IndexError: index out of range");
  EXPECT_EQ(get(ints, v->s("a")), "TypeError: IntBuffer indices must be integers, not str");

  set(floats, I(0), Value::number(-1e300));
  // -1e300 lies beyond the 32-bit range and becomes negative infinity instead of raising.
  EXPECT_EQ(get(floats, I(0)), "-inf");
  set(floats, I(0), I(3));
  set(floats, I(1), Value::number(0.3));
  EXPECT_EQ(get(floats, I(0)), "3.0");
  EXPECT_EQ(get(floats, I(1)), "0.3");
  set(ints, I(0), I(INT32_MIN));
  EXPECT_EQ(get(ints, I(0)), "-2147483648");
  // 2^31 is one more than the largest 32-bit int. Truncating it would store -2147483648 without
  // notice, so the store has to fail.
  EXPECT_EQ(set(ints, I(1), I(std::int64_t{1} << 31)),
            "OverflowError: 2147483648 does not fit an IntBuffer, whose elements are 32-bit");
  EXPECT_EQ(set(ints, I(1), Value::number(2.5)), "TypeError: IntBuffer elements must be ints, not float");
  EXPECT_EQ(set(floats, I(1), v->s("x")), "TypeError: FloatBuffer elements must be numbers, not str");
  EXPECT_EQ(set(floats, Value::number(0.0), I(1)), "TypeError: FloatBuffer indices must be integers, not float");
  // Still the values from before the refused stores, so a failed store writes nothing.
  EXPECT_EQ(get(ints, I(1)), "-3");
  EXPECT_EQ(get(floats, I(1)), "0.3");
}

TEST_F(ContainerTest, EngineCollectionsAreIndexedThroughTheHost) {
  FakeHost host;
  host.vm = vm.get();
  vm->host = &host;
  const auto& rows = vm->registry().rows();
  // Finds a registry row by its name and returns its index, or -1 if there is none, which the
  // ASSERT_GE checks below catch.
  auto row_named = [&](std::string_view name) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (rows[r].name == name) return static_cast<std::int32_t>(r);
    }
    return -1;
  };
  const std::int32_t touches = row_named("input.touches");
  const std::int32_t channels = row_named("channels");
  ASSERT_GE(touches, 0);
  ASSERT_GE(channels, 0);
  Value fingers = vm->native_handle(touches, -1, -1, -1, -1);
  Value voices = vm->native_handle(channels, 4, -1, -1, -1);

  // The host reports the size, so the valid indexes for the next reads are 0 to 2.
  host.collection_size = 3;
  EXPECT_EQ(get(fingers, I(2)), "<input.touches>");
  NativeObj* element = static_cast<NativeObj*>(object_of(last));
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->ref.a, 2);  // the element's own key
  EXPECT_EQ(get(fingers, I(3)), "IndexError: input.touches has 3 entries; asked for 3");
  EXPECT_EQ(get(fingers, I(-1)), "IndexError: input.touches has 3 entries; asked for -1");
  // 2^40 does not fit in 32 bits, and the message is the general one without the collection's name
  // and size.
  EXPECT_EQ(get(fingers, I(std::int64_t{1} << 40)), "IndexError: index out of range");
  EXPECT_EQ(get(fingers, v->s("a")), "TypeError: input.touches indices must be integers, not str");
  // Channels alone count from the end.
  EXPECT_EQ(get(voices, I(-1)), "<channels>");
  // Counting from the end turns -1 into 3 - 1 = 2. For a channel element the index is found in
  // ref.d, while for a touch it is in ref.a.
  EXPECT_EQ(static_cast<NativeObj*>(object_of(last))->ref.d, 2);
  host.collection_size = 0;
  EXPECT_EQ(get(fingers, I(-1)), "IndexError: a negative index is never valid here");
  // A negative size is the host's way of saying that the value cannot be indexed, unlike 0, which
  // means an empty collection.
  host.collection_size = -1;
  EXPECT_EQ(get(fingers, I(0)), "TypeError: input.touches is not a sequence");
  // The host is a local of this test and is destroyed before the fixture's VM, so the pointer is
  // cleared to keep the VM from holding a dead one.
  vm->host = nullptr;
}

}  // namespace
}  // namespace tavlo_script
