// The call around the caret, a call's arguments, the values and keyword
// arguments offered inside a call, and the names harvested from spawn calls.
#include <gtest/gtest.h>

#include "editor/code/api_table.h"
#include "editor/code/call_analysis.h"
#include "editor/code/tests/caret_text.h"

namespace tvu::code::test {
namespace {

std::string joined(const std::vector<std::string>& list) {
  std::string out;
  for (const std::string& s : list) out += (out.empty() ? "" : ",") + s;
  return out;
}

TEST(CallContext, FindsTheCallArgumentAndTypedText) {
  // The argument field counts the commas before the caret at the call's own level, while
  // positional leaves keyword arguments out: "x=1, na" is argument 1 but positional 0. Used
  // keywords include those after the caret and the one being filled in, but not the name still
  // being typed, so "duration" is missing in the second row. "a == b" is no keyword argument.
  // Inside an inner bracket, nested is set and the index is still the outer call's.
  struct Case {
    const char* text;
    bool found;
    const char* callee;
    int32_t argument;
    int32_t positional;
    const char* keyword;
    const char* used;
    bool in_string;
    bool nested;
    const char* typed;
  } cases[] = {
      {"world.spawn(x=1, na|", true, "world.spawn", 1, 0, "", "x", false, false, "na"},
      {"e.tween(\"x\", dur|ation=2)", true, "e.tween", 1, 1, "", "", false, false, "dur"},
      {"Sprite(\"he|", true, "Sprite", 0, 0, "", "", true, false, "he"},
      {"foo(a == b, |", true, "foo", 1, 1, "", "", false, false, ""},
      {"foo([1, 2, |", true, "foo", 0, 0, "", "", false, true, ""},
      {"foo((1, |", true, "foo", 0, 0, "", "", false, true, ""},
      {"foo(ease=|, b=2, c = 3)", true, "foo", 0, 0, "ease", "ease,b,c", false, false, ""},
      {"foo(a,\n    b, |)", true, "foo", 2, 2, "", "", false, false, ""},
      {"x = a.b . c(1, |", true, "a.b.c", 1, 1, "", "", false, false, ""},
      {"def move(x, |", false, "", 0, 0, "", "", false, false, ""},
      {"class Hero(|", false, "", 0, 0, "", "", false, false, ""},
      {"foo(1) # bar(|", false, "", 0, 0, "", "", false, false, ""},
      {"foo(\n  return\n  a, |", false, "", 0, 0, "", "", false, false, ""},
      {"(1, |", false, "", 0, 0, "", "", false, false, ""},
      {"foo(1)|", false, "", 0, 0, "", "", false, false, ""},
  };
  // The rows with no call are definitions, a bracket inside a comment, a bracket without a callee,
  // a caret past the closing bracket, and an unclosed bracket cut off by a line that begins a
  // statement.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CaretText t(c.text);
    const CallContext ctx = call_context(t.editor, t.caret);
    ASSERT_EQ(ctx.found, c.found);
    if (!c.found) continue;
    EXPECT_EQ(ctx.callee, c.callee);
    EXPECT_EQ(ctx.argument, c.argument);
    EXPECT_EQ(ctx.positional, c.positional);
    EXPECT_EQ(ctx.keyword, c.keyword);
    EXPECT_EQ(joined(ctx.used_keywords), c.used);
    EXPECT_EQ(ctx.in_string, c.in_string);
    EXPECT_EQ(ctx.nested, c.nested);
    EXPECT_EQ(ctx.typed, c.typed);
  }
}

TEST(CallContext, RangesAndTheLineLimit) {
  const CaretText tween("e.tween(\"x\", dur|ation=2)");
  const CallContext a = call_context(tween.editor, tween.caret);
  // The typed text stops at the caret, "dur", but its range runs over the whole word "duration",
  // columns 13 to 21, so a replacement does not leave "ation" behind.
  EXPECT_EQ(a.typed_range.start, (Pos{0, 13}));
  EXPECT_EQ(a.typed_range.end, (Pos{0, 21}));
  EXPECT_EQ(a.receiver, "e");
  EXPECT_EQ(a.name, "tween");
  EXPECT_EQ(a.paren, (Pos{0, 7}));
  EXPECT_EQ(a.callee_start, (Pos{0, 0}));

  const CaretText sprite("s = Sprite(\"he|");
  const CallContext b = call_context(sprite.editor, sprite.caret);
  // Inside a string the range begins at the opening quote, because the values offered bring their
  // own quotes.
  EXPECT_EQ(b.typed_range.start, (Pos{0, 11}));
  EXPECT_EQ(b.typed_range.end, (Pos{0, 14}));

  // Here the bracket lies exactly kCallLinesAbove lines over the caret, which is still found; the
  // longer text puts it one line further up, which is not.
  std::string near = "foo(";
  for (int i = 0; i < kCallLinesAbove; ++i) near += "\n1,";  // the "(" 50 lines up
  std::string far = near + "\n1,";
  const CaretText inside(near + "|");
  EXPECT_TRUE(call_context(inside.editor, inside.caret).found);
  const CaretText outside(far + "|");
  EXPECT_FALSE(call_context(outside.editor, outside.caret).found);
}

TEST(CallArguments, SplitsPositionalAndKeywordArguments) {
  // An argument without a value is kept, with start and end both just after its "=" at column 41.
  // A value that runs over a line break is joined with one space, so "a +" and "b" become "a + b".
  const CaretText t("Sprite(\"hero\", tile=(0, 0, 16, 16), loop=,\n  flip=a +\n  b)");
  const auto args = call_arguments(t.editor, {0, 6});
  ASSERT_EQ(args.size(), 4u);
  EXPECT_EQ(args[0].index, 0);
  EXPECT_TRUE(args[0].is_string);
  EXPECT_EQ(args[0].string_value, "hero");
  EXPECT_EQ(args[1].keyword, "tile");
  EXPECT_EQ(args[1].text, "(0, 0, 16, 16)");
  EXPECT_EQ(args[2].keyword, "loop");
  EXPECT_EQ(args[2].start, (Pos{0, 41}));
  EXPECT_EQ(args[2].end, (Pos{0, 41}));
  EXPECT_EQ(args[3].text, "a + b");
  EXPECT_TRUE(call_arguments(t.editor, {0, 5}).empty());  // not a "("

  Signature sprite;
  ASSERT_TRUE(api_signature("", "Sprite", sprite, false));
  // The lookup goes by parameter index and matches by position or keyword. It returns a pointer
  // into args, so the list must outlive the result. A parameter not passed gives null, and so does
  // -1, the value current() returns for no parameter.
  EXPECT_EQ(argument_for(args, sprite, 0), &args[0]);
  EXPECT_EQ(argument_for(args, sprite, 1), &args[1]);
  EXPECT_EQ(argument_for(args, sprite, 2), nullptr);
  EXPECT_EQ(argument_for(args, sprite, -1), nullptr);

  // The position is compared with both brackets: in the last line ")" stands at column 3, so a
  // caret at 3 is still inside and one at 4 is outside. A caret on the callee's name is outside
  // too.
  EXPECT_TRUE(caret_in_call(t.editor, {1, 3}, {0, 6}));
  EXPECT_TRUE(caret_in_call(t.editor, {2, 3}, {0, 6}));
  EXPECT_FALSE(caret_in_call(t.editor, {2, 4}, {0, 6}));
  EXPECT_FALSE(caret_in_call(t.editor, {0, 3}, {0, 6}));
}

TEST(CallCompletions, ValuesFirstInOrderThenKeywordsOrRankedByTyping) {
  Signature tween;
  ASSERT_TRUE(api_signature("Entity", "tween", tween, false));
  const CaretText empty("e.tween(|");
  const CallContext ctx = call_context(empty.editor, empty.caret);
  // With nothing typed, position 0 selects the "property" parameter, and its values come before
  // the keyword arguments, both in their declared order.
  const auto values = parameter_values(tween, tween.current(ctx.positional, ctx.keyword), {}, {});
  const auto rows = call_completions(ctx, tween, values);
  EXPECT_EQ(labels(rows),
            "\"x\" \"y\" \"rotation\" \"sx\" \"sy\" \"r\" \"g\" \"b\" \"alpha\" \"zoom\" "
            "property= to= by= start= duration= ease= delay=");
  EXPECT_EQ(rows.back().detail, "delay=0.0");
  EXPECT_EQ(rows.back().hint, "0.0");

  const CaretText typed("e.tween(r|");
  const CallContext t = call_context(typed.editor, typed.caret);
  const auto ranked = call_completions(t, tween, values);
  ASSERT_GE(ranked.size(), 3u);
  // The list's size stands for "no keyword row seen yet". Once the first one is met, every later
  // row has to be a keyword argument too, so ranking does not mix the two groups.
  size_t first_keyword = ranked.size();
  for (size_t i = 0; i < ranked.size(); ++i) {
    if (ranked[i].kind == CompletionKind::argument && first_keyword == ranked.size()) first_keyword = i;
    if (i > first_keyword) {
      EXPECT_EQ(ranked[i].kind, CompletionKind::argument) << ranked[i].label;
    }
  }
  // The exact match "r" comes before "rotation", although the unranked list has them the other way
  // round.
  EXPECT_EQ(ranked[0].label, "\"r\"");

  const CaretText in_string("e.tween(\"r|");
  const auto only_values = call_completions(call_context(in_string.editor, in_string.caret), tween, values);
  // A keyword argument cannot be written inside a string, so values alone are offered there.
  for (const CompletionItem& r : only_values) EXPECT_EQ(r.kind, CompletionKind::value);
  EXPECT_TRUE(call_completions(CallContext{}, tween, values).empty());
}

TEST(ParameterValues, BySourceWithNoneForNoneDefaults) {
  Signature get;
  ASSERT_TRUE(api_signature("World", "get", get, false));
  const auto entities = parameter_values(get, 0, {{"hero", "main", 2}}, {});
  ASSERT_EQ(entities.size(), 1u);
  EXPECT_EQ(entities[0].label, "\"hero\"");
  EXPECT_EQ(entities[0].hint, "Entity");
  EXPECT_EQ(entities[0].doc, "Entity, in main, line 3");

  Signature cancel;
  ASSERT_TRUE(api_signature("Tweens", "cancel", cancel, false));
  const auto props = parameter_values(cancel, 0, {}, {});
  // The extra row is None, added after the property names.
  EXPECT_EQ(props.size(), tween_properties().size() + 1);
  EXPECT_EQ(props.back().label, "None");

  Signature sprite;
  ASSERT_TRUE(api_signature("", "Sprite", sprite, false));
  EXPECT_EQ(labels(parameter_values(sprite, sprite.current(0, "loop"), {}, {})), "True False");
  // An index past the last parameter gives an empty list instead of reading out of range.
  EXPECT_TRUE(parameter_values(sprite, 99, {}, {}).empty());
}

TEST(SpawnedNames, HarvestsPlainNameStringsOnce) {
  const std::string text =
      "def start():\n"
      "    # world.spawn(name=\"ghost\")\n"
      "    world.spawn(name=\"hero\", Health=3, x=1)\n"
      "    world.spawn(name='coin' + str(i))\n"
      "    world.spawn(name=f\"coin{i}\")\n"
      "    world.spawn(sprite=Sprite(\"a\"), name=\"hero\")\n"
      "    world.spawn(name=\"boss\", Armor=(1, 2))  # name=\"x\"\n";
  const auto names = spawned_names(text, "main");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], (EntityName{"hero", "main", 2}));
  EXPECT_EQ(names[1], (EntityName{"boss", "main", 6}));
  // Of the keywords in these calls, "Health" and "Armor" are kept as components; name, x and
  // sprite are not.
  EXPECT_EQ(joined(spawned_components(text)), "Health,Armor");
  // A call cut off right after its bracket gives no names.
  EXPECT_TRUE(spawned_names("world.spawn(", "main").empty());
}

}  // namespace
}  // namespace tvu::code::test
