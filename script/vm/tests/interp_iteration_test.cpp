// for loops, unpacking, the comprehension and spread-call helpers, and f-string
// assembly. Expected texts are what python3 prints for the same code.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

// Keeps just the low eight bits, so slot numbers passed through it must stay below 256.
std::uint8_t u8(std::uint32_t x) { return static_cast<std::uint8_t>(x); }

// Bytecode functions go into p first, then start() verifies the module and creates vm and v, and
// then values can be built and functions run. The tests compare printed text, so one string check
// covers a result or an error.
class IterationTest : public ::testing::Test {
 protected:
  // def f(source, target): for x in source: <helper> x into target; return target
  // (the shape every comprehension compiles to; dict_insert stores x: x).
  std::uint32_t fill_function(O helper) {
    // The target is pushed before the iterator and stays under it for the whole loop. When the
    // iterator runs out, for_iter_next drops it and jumps to the exit, which leaves the target on
    // top for return_.
    std::uint32_t f = p.function("fill", "main", 2, {"source", "target"});
    Code c = p.code(f);
    c.local(1).local(0).op(O::get_iter);
    std::size_t head = c.here();
    std::size_t exit = c.jump(O::for_iter_next);
    // dict_insert takes a key and a value, so the item is doubled to serve as both.
    if (helper == O::dict_insert) c.op(O::dup);
    // The operand is how far the target lies below the top once the item is taken: the iterator is
    // at 0 and the target at 1.
    c.op(helper, {1});
    c.jump_back(O::jump, head);
    c.land(exit);
    c.op(O::return_);
    return f;
  }

  // a, b = source (before only) or a, *b, c = source: the targets as a tuple.
  std::uint32_t unpack_function(std::uint8_t before, std::uint8_t after, bool star) {
    // A star adds one target for the collected list: before 1, after 1 and a star make three. Slot
    // 0 holds the source, so the targets fill slots 1 to 3.
    const std::uint32_t targets = before + after + (star ? 1 : 0);
    std::vector<std::string_view> locals(targets + 1, "t");
    locals[0] = "source";
    std::uint32_t f = p.function("unpack", "main", 1, locals);
    Code c = p.code(f);
    c.local(0);
    if (star) {
      c.op(O::unpack_star, {before, after});
    } else {
      c.op(O::unpack_sequence, {before});
    }
    // The opcode leaves the first target on top of the stack, so storing in rising slot order puts
    // the targets in source order. They are then loaded in the same order for the tuple.
    for (std::uint32_t i = 1; i <= targets; ++i) c.store(u8(i));
    for (std::uint32_t i = 1; i <= targets; ++i) c.local(u8(i));
    c.op16(O::build_tuple, static_cast<std::uint16_t>(targets)).op(O::return_);
    return f;
  }

  // Call it after the last function is added to p and before the first use of v, since v builds
  // its values in this vm.
  void start() {
    ASSERT_TRUE(p.verified());
    vm = std::make_unique<VM>(p.module, kChunk);
    v = std::make_unique<ValueBuilder>(*vm);
  }

  // Gives the repr of the result, so a returned string appears with its quotes, or the error as
  // "Kind: message".
  std::string run(std::uint32_t function, std::vector<Value> args) {
    RunResult result = vm->execute(function, args, nullptr);
    if (!result.ok()) return std::string(runtime_error_name(result.error.kind)) + ": " + result.error.message;
    return vm->to_repr(result.value);
  }

  static Value I(long long x) { return Value::integer(x); }

  // Members are destroyed in reverse order, so v goes before the vm it was built on, and vm goes
  // before the module held by p.
  ProgramBuilder p;
  std::unique_ptr<VM> vm;
  std::unique_ptr<ValueBuilder> v;
};

TEST_F(IterationTest, LoopsVisitEveryIterableInItsOrder) {
  const std::uint32_t to_list = fill_function(O::list_append);
  start();
  struct Case {
    Value source;
    const char* expected;  // python3: [x for x in source]
  };
  // A text is stepped by character, not by byte: the seven bytes of the third source give three
  // items. A dict yields its keys, and the falling range stops at 1 because the next step, -2, is
  // past 0. The float 0.1f prints as 0.1, not as its longer double value.
  const Case cases[] = {
      {v->list({I(1), v->s("a"), I(3)}), "[1, 'a', 3]"},
      {v->tuple({}), "[]"},
      {v->s("h\xC3\xA9\xF0\x9D\x84\x9E"), "['h', '\xC3\xA9', '\xF0\x9D\x84\x9E']"},
      {v->dict({{v->s("z"), I(1)}, {v->s("a"), I(2)}, {I(5), I(3)}}), "['z', 'a', 5]"},
      {v->set({I(3), I(1), I(2)}), "[3, 1, 2]"},
      {v->range(10, 0, -3), "[10, 7, 4, 1]"},
      {v->range(0, 0), "[]"},
      {v->bytes("AB"), "[65, 66]"},
      {Value::vec2(0.1f, 2.0f), "[0.1, 2.0]"},
      {I(5), "TypeError: value is not iterable"},
      {Value{}, "TypeError: value is not iterable"},
  };
  // Each case gets a fresh target list, because the loop appends to the list it is given.
  for (const Case& c : cases) EXPECT_EQ(run(to_list, {c.source, v->list({})}), c.expected) << vm->to_repr(c.source);
}

TEST_F(IterationTest, ALoopOverATextStopsWithAnErrorWhenItsCharactersCannotBeMade) {
  const std::uint32_t to_list = fill_function(O::list_append);
  start();
  Value text = v->persistent(v->s("abc"));
  // Both values are made before the budget is set, so they are already counted in the bytes in
  // use. get_iter then still fits, and the string for the first character does not.
  Value target = v->list({});
  // Room for the iterator and nothing more.
  vm->heap().set_frame_budget(vm->heap().frame_bytes_in_use() + sizeof(IteratorObj));
  // The loop must report the failure, not end early as if the text were finished and return a
  // short list.
  EXPECT_EQ(run(to_list, {text, target}), "MemoryError: frame budget exhausted");
  // Gives back the reference that came with the persistent copy.
  vm->heap().release(text);
}

TEST_F(IterationTest, AnIteratorIsItsOwnIteratorSoLoopsShareItsPosition) {
  // it = iter(source); for first in it: break; rest = [x for x in it]; return (rest, first)
  std::uint32_t f = p.function("share", "main", 1, {"source", "it", "first", "rest"});
  // With range(0, 5) the first loop takes 0 and leaves. The second loop gets the same iterator
  // from slot 1, so it starts at 1 and collects [1, 2, 3, 4].
  Code c = p.code(f);
  c.local(0).op(O::get_iter).store(1);
  c.local(1).op(O::get_iter);
  std::size_t empty = c.jump(O::for_iter_next);
  // Leaving a loop early means popping its iterator by hand. The exhausted path has already
  // dropped it, so both paths reach the landing point with the same stack height.
  c.store(2).op(O::pop);
  c.land(empty);
  c.op16(O::build_list, 0).store(3);
  c.local(3).local(1).op(O::get_iter);  // gives back the same iterator
  std::size_t head = c.here();
  std::size_t exit = c.jump(O::for_iter_next);
  c.op(O::list_append, {1});
  c.jump_back(O::jump, head);
  c.land(exit);
  // The pop removes the list that the loop was filling. Slot 3 refers to the same list, so the
  // appended items are seen when it is loaded again.
  c.op(O::pop).local(3).local(2).op16(O::build_tuple, 2).op(O::return_);
  start();
  EXPECT_EQ(run(f, {v->range(0, 5)}), "([1, 2, 3, 4], 0)");
}

// 1, 1.0 and True are equal as keys. The set therefore ignores 1.0 after 1, while the dict keeps
// the key 1 and replaces its value until it is True.
TEST_F(IterationTest, SetAndDictHelpersKeepFirstKeysAndLastValues) {
  const std::uint32_t to_set = fill_function(O::set_add);
  const std::uint32_t to_dict = fill_function(O::dict_insert);
  start();
  // Sets keep their members in insertion order.
  EXPECT_EQ(run(to_set, {v->list({I(3), I(1), I(3), Value::number(1.0), I(2)}), v->set({})}), "{3, 1, 2}");
  // {x: x for x in [1, 1.0, True, 2]} keeps the first key and the last value.
  EXPECT_EQ(run(to_dict, {v->list({I(1), Value::number(1.0), Value::boolean(true), I(2)}), v->dict({})}),
            "{1: True, 2: 2}");
  // The helpers choose by the target, not the opcode; any other target is left alone.
  EXPECT_EQ(run(to_set, {v->list({I(1), I(1)}), v->list({})}), "[1, 1]");
  // With a nil target the loop still runs to its end, and the target comes back unchanged.
  EXPECT_EQ(run(to_set, {v->list({I(1)}), Value{}}), "None");
}

TEST_F(IterationTest, HelpersEscapeIntoPersistentTargetsOnly) {
  const std::uint32_t to_list = fill_function(O::list_append);
  const std::uint32_t to_set = fill_function(O::set_add);
  const std::uint32_t to_dict = fill_function(O::dict_insert);
  start();
  // Poisoning frame memory helps expose an item that a persistent container still refers to after
  // end_frame().
  vm->heap().set_poison_frames(true);
  const std::uint64_t base = vm->heap().persistent_count();
  Value frame_list = v->list({});
  run(to_list, {v->list({v->list({I(1)})}), frame_list});
  // A frame target needs no copy, so the appended inner list stays in frame memory.
  EXPECT_TRUE(object_of(as_list(frame_list)->items[0])->in_frame());

  Value xs = v->persistent(v->list({}));
  Value ss = v->persistent(v->set({}));
  Value dd = v->persistent(v->dict({}));
  vm->assign_global("main.xs", xs);
  vm->assign_global("main.ss", ss);
  vm->assign_global("main.dd", dd);
  // The globals hold their own references, so the ones returned by persistent() are dropped here.
  // The three containers stay usable below because the globals keep them alive.
  for (Value g : {xs, ss, dd}) vm->heap().release(g);
  for (int tick = 0; tick < 3; ++tick) {
    // The sources are built anew in each tick's frame, so what the persistent targets keep must
    // have been copied out before end_frame(). The list grows by two items per tick, while the set
    // and the dict meet equal keys again.
    run(to_list, {v->list({v->s("a"), v->tuple({v->s("b")})}), xs});
    run(to_set, {v->list({v->s("k"), v->s("k")}), ss});
    run(to_dict, {v->list({v->s("k"), v->s("j")}), dd});
    vm->end_frame();
    HeapReport report = vm->check_heap();
    EXPECT_TRUE(report.ok()) << (report.problems.empty() ? "" : report.problems[0]);
    EXPECT_EQ(report.unreachable(), 0u);
  }
  EXPECT_EQ(vm->to_repr(xs), "['a', ('b',), 'a', ('b',), 'a', ('b',)]");
  EXPECT_EQ(vm->to_repr(ss), "{'k'}");
  // One frame string goes in as both key and value and counts as two persistent objects, which
  // gives four for two keys. Later ticks must release the value they replace and leave no copy of
  // a repeated key, or the count below would grow.
  EXPECT_EQ(vm->to_repr(dd), "{'k': 'k', 'j': 'j'}");
  // Three globals; three ticks of 'a', ('b',) and 'b'; one set member; two keys
  // and their two values.
  EXPECT_EQ(vm->heap().persistent_count(), base + 3 + 9 + 1 + 4);
}

TEST_F(IterationTest, EngineCollectionsAreSteppedThroughTheHostUntilANilElement) {
  const std::uint32_t to_list = fill_function(O::list_append);
  start();
  FakeHost host;
  host.vm = vm.get();
  vm->host = &host;
  std::int32_t row = -1;
  const auto& rows = vm->registry().rows();
  // A handle is built from a row index, so the row is looked up by name; -1 remains if the name is
  // absent, and the test stops there.
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].name == "input.touches") row = static_cast<std::int32_t>(r);
  }
  ASSERT_GE(row, 0);
  Value touches = vm->native_handle(row, -1, -1, -1, -1);
  // The host's size decides the result: 3 gives three elements, 0 an empty loop, and -1 the same
  // error as a value that cannot be iterated.
  host.collection_size = 3;
  EXPECT_EQ(run(to_list, {touches, v->list({})}), "[<input.touches>, <input.touches>, <input.touches>]");
  host.collection_size = 0;
  EXPECT_EQ(run(to_list, {touches, v->list({})}), "[]");
  host.collection_size = -1;
  EXPECT_EQ(run(to_list, {touches, v->list({})}), "TypeError: value is not iterable");
  // The host is a local of this test and is destroyed before the fixture's vm, so the pointer is
  // cleared first.
  vm->host = nullptr;
}

TEST_F(IterationTest, UnpackingWithAndWithoutAStar) {
  const std::uint32_t two = unpack_function(2, 0, false);
  const std::uint32_t three = unpack_function(3, 0, false);
  const std::uint32_t head_rest = unpack_function(1, 0, true);
  const std::uint32_t rest_last = unpack_function(0, 1, true);
  const std::uint32_t ends = unpack_function(1, 1, true);
  start();
  struct Case {
    std::uint32_t function;
    Value source;
    const char* expected;  // python3 prints the targets as a tuple
  };
  // Without a star the item count must match exactly. With one, the fixed targets set the minimum:
  // for one before and one after, [1, 2, 3, 4] gives 1, [2, 3] and 4, two items give an empty
  // middle list, and one item fails with "at least 2".
  const Case cases[] = {
      {two, v->list({I(1), I(2)}), "(1, 2)"},
      {two, v->tuple({v->s("a"), v->list({})}), "('a', [])"},
      {two, Value::vec2(1.5f, 0.1f), "(1.5, 0.1)"},
      {two, v->s("\xC3\xA9z"), "('\xC3\xA9', 'z')"},
      {two, v->dict({{v->s("k"), I(1)}, {v->s("j"), I(2)}}), "('k', 'j')"},
      {three, v->range(0, 3), "(0, 1, 2)"},
      {two, v->tuple({I(1), I(2), I(3)}), "ValueError: too many values to unpack (expected 2)"},
      {three, v->list({I(1)}), "ValueError: not enough values to unpack (expected 3, got 1)"},
      {three, Value::vec2(1.0f, 2.0f), "ValueError: not enough values to unpack (expected 3, got 2)"},
      {two, I(5), "TypeError: cannot unpack non-iterable int object"},
      {ends, v->list({I(1), I(2), I(3), I(4)}), "(1, [2, 3], 4)"},
      {ends, v->tuple({I(1), I(2)}), "(1, [], 2)"},
      {head_rest, v->s("xyz"), "('x', ['y', 'z'])"},
      {rest_last, v->range(0, 3), "([0, 1], 2)"},
      {rest_last, Value::vec2(1.0f, 2.0f), "([1.0], 2.0)"},
      {head_rest, v->list({}), "ValueError: not enough values to unpack (expected at least 1, got 0)"},
      {ends, v->list({I(1)}), "ValueError: not enough values to unpack (expected at least 2, got 1)"},
      {ends, Value::number(1.5), "TypeError: cannot unpack non-iterable float object"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.function, {c.source}), c.expected) << vm->to_repr(c.source);
  // The starred list is new, even when the source is a list.
  Value source = v->list({I(1), I(2)});
  // The result is ignored, since what matters is that taking the head and the rest removes nothing
  // from the source.
  run(head_rest, {source});
  EXPECT_EQ(vm->to_repr(source), "[1, 2]");
}

TEST_F(IterationTest, SpreadCallArgumentsAreCheckedForKind) {
  // f(*x) and f(**m) build their arguments with these helpers before the call.
  std::uint32_t positional = p.function("positional", "main", 1, {"x"});
  // The operand is 0 here, where the loops use 1, because no iterator lies between the new list
  // and the value being spread.
  p.code(positional).op16(O::build_list, 0).local(0).op(O::list_extend, {0}).op(O::return_);
  std::uint32_t keywords = p.function("keywords", "main", 1, {"m"});
  p.code(keywords).op16(O::build_dict, 0).local(0).op(O::dict_merge, {0}).op(O::return_);
  start();
  EXPECT_EQ(run(positional, {v->tuple({I(1), v->s("a")})}), "[1, 'a']");
  EXPECT_EQ(run(positional, {v->range(0, 3)}), "[0, 1, 2]");
  // Spreading has its own message, which names the type, unlike the plain "value is not iterable"
  // of a for loop.
  EXPECT_EQ(run(positional, {I(5)}), "TypeError: argument after * must be an iterable, not int");
  EXPECT_EQ(run(keywords, {v->dict({{v->s("a"), I(1)}, {v->s("b"), I(2)}})}), "{'a': 1, 'b': 2}");
  // A set or list can be iterated but has no key and value pairs, so it is refused as keywords.
  EXPECT_EQ(run(keywords, {v->set({v->s("a")})}), "TypeError: argument after ** must be a mapping, not set");
  EXPECT_EQ(run(keywords, {v->list({})}), "TypeError: argument after ** must be a mapping, not list");
}

TEST_F(IterationTest, FStringsJoinFormatAndConvertTheirFields) {
  // f"{name!r}: {x:>8.3f}|{y:{w}}|{z}" with a constant and a computed specification.
  std::uint32_t f = p.function("fstring", "main", 5, {"name", "x", "y", "w", "z"});
  Code c = p.code(f);
  // Operand 1 of convert_value is !r and 2 is !s.
  c.local(0).op(O::convert_value, {1}).constant_string(": ");
  // The operand is the index of a string constant, and that constant in turn holds the index of
  // the specification's text.
  c.local(1).op16(O::format_value, p.constant(Constant::string(p.name(">8.3f"))));
  // build_string with one part turns the width into text, so 5 becomes the specification "5" and
  // 42 is padded to three spaces and 42.
  c.constant_string("|").local(2).local(3).op16(O::build_string, 1).op(O::format_dynamic);
  c.constant_string("|").local(4).op(O::convert_value, {2});
  // Seven parts are joined: the four fields and the three constant pieces between them.
  c.op16(O::build_string, 7).op(O::return_);
  // A refused constant specification prints the plain text.
  std::uint32_t lenient = p.function("lenient", "main", 1, {"x"});
  p.code(lenient).local(0).op16(O::format_value, p.constant(Constant::string(p.name("d")))).op(O::return_);
  start();
  // Unlike run(), this returns the plain text of the result, so the string is compared without
  // quotes around it.
  auto text = [&](std::uint32_t function, std::vector<Value> args) {
    RunResult result = vm->execute(function, args, nullptr);
    if (!result.ok()) return std::string(runtime_error_name(result.error.kind)) + ": " + result.error.message;
    return vm->to_string(result.value);
  };
  // The name holds an apostrophe, so its repr uses double quotes. The number 3.14159 becomes 3.142
  // and is padded on the left to eight characters.
  EXPECT_EQ(text(f, {v->s("it's"), Value::number(3.14159), I(42), I(5), v->list({v->s("q")})}),
            "\"it's\":    3.142|   42|['q']");
  EXPECT_EQ(text(f, {I(1), I(2), v->s("ab"), v->s("^6"), Value{}}), "1:    2.000|  ab  |None");
  EXPECT_EQ(text(f, {I(1), I(2), v->s("ab"), v->s("d"), Value{}}),
            "ValueError: Unknown format code 'd' for object of type 'str'");
  // The same "d" on a string is an error when computed at run time, as above, but as a constant it
  // falls back to the unformatted text. The quotes come from run(), and 7.9 is cut to 7, not
  // rounded.
  EXPECT_EQ(run(lenient, {v->s("text")}), "'text'");
  EXPECT_EQ(run(lenient, {Value::number(7.9)}), "'7'");
}

TEST_F(IterationTest, ConversionsGiveTheReprTheTextOrTheReprInAscii) {
  // f"{x!r}|{x!s}|{x!a}"
  std::uint32_t f = p.function("convert", "main", 1, {"x"});
  Code c = p.code(f);
  c.local(0).op(O::convert_value, {1}).constant_string("|").local(0).op(O::convert_value, {2});
  // Operand 3 is !a. The five parts are the three conversions and the two bars.
  c.constant_string("|").local(0).op(O::convert_value, {3}).op16(O::build_string, 5).op(O::return_);
  start();
  auto text = [&](Value x) {
    const std::vector<Value> args{x};
    RunResult result = vm->execute(f, args, nullptr);
    return result.ok() ? vm->to_string(result.value) : result.error.message;
  };
  // For a plain string, !r adds quotes and !s does not, while !a also escapes é as \xe9. A list
  // prints its items by repr in both !r and !s, so the first two parts of the next check are the
  // same.
  EXPECT_EQ(text(v->s("hé")), R"('hé'|hé|'h\xe9')");
  // Inside containers too, and beyond Latin-1 the escapes grow to four and eight digits.
  EXPECT_EQ(text(v->list({v->s("✓"), v->s("😀")})), R"(['✓', '😀']|['✓', '😀']|['\u2713', '\U0001f600'])");
}

}  // namespace
}  // namespace tavlo_script
