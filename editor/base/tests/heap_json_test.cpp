// The lenient reader's quirks, the compact writer, builders, and the platform-order writer in both styles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "editor/base/heap_json.h"

namespace tvu {
namespace {

using sound::Json;

// Feeds short texts to the lenient reader and compares the resulting values, then builds values by
// hand and compares what the compact and the platform-style writers print. Values own their
// members and elements in plain containers, so tests edit them directly between reading and
// writing. The compact writer keeps members in stored order, while the platform-style writer sorts
// them by a rule that depends on its style.
bool parse(const std::string& text, Json& out) { return sound::parseJson(text.data(), text.size(), out); }

TEST(ParseJson, ReadsTheFirstValueAndIgnoresWhatFollows) {
  Json v;
  ASSERT_TRUE(parse(" {\"a\": [1, \"x\"]} trailing {", v));
  EXPECT_EQ(v.type, JsonType::Object);
  EXPECT_EQ(v.text, "{\"a\": [1, \"x\"]}");  // source through the closing brace
  EXPECT_EQ(v.get("a")->elements.size(), 2u);
  EXPECT_EQ(v.get("a")->elements[1].text, "x");

  // A number takes its value from the leading part that converts, and a lone minus still succeeds
  // with 0.
  ASSERT_TRUE(parse("1-2", v));
  EXPECT_EQ(v.number, 1);
  ASSERT_TRUE(parse("-", v));
  EXPECT_EQ(v.number, 0);
  ASSERT_TRUE(parse("1.2.3", v));
  EXPECT_EQ(v.number, 1.2);
  ASSERT_TRUE(parse("nullx", v));
  EXPECT_EQ(v.type, JsonType::Null);
}

TEST(ParseJson, Refusals) {
  Json v;
  // Leniency covers what follows the first value, not the structure inside it: trailing commas,
  // bare keys and missing separators still fail.
  for (const char* text : {" \t\n", "[1,]", "{\"a\":1,}", "{a:1}", "tru", "x", "[1 2]", "{\"a\" 1}"}) {
    EXPECT_FALSE(parse(text, v)) << text;
  }
  EXPECT_FALSE(sound::parseJson(nullptr, 3, v));
  EXPECT_FALSE(sound::parseJson("1", 0, v));
  // A failed object still records how far it was read.
  EXPECT_FALSE(parse("{\"a\":1 x", v));
  // The output is written even on failure, so a caller can't assume it is unchanged. The text
  // stops just before the offending x.
  EXPECT_EQ(v.text, "{\"a\":1 ");
}

TEST(ParseJson, NestingStopsAtSixtyFourValues) {
  Json v;
  // Each bracket is one value, the empty innermost array included, so 64 is the last depth
  // accepted.
  EXPECT_TRUE(parse(std::string(64, '[') + std::string(64, ']'), v));
  EXPECT_FALSE(parse(std::string(65, '[') + std::string(65, ']'), v));
}

TEST(ParseJson, StringsAreLenient) {
  struct Case {
    std::string text;
    std::string decoded;
  };
  // A proper surrogate pair joins into one four-byte character; a high surrogate without its
  // partner is encoded alone in three bytes, and what follows is decoded separately. Non-hex
  // characters still use up their places in the unit, so only the exclamation mark remains after
  // the zero byte. A unit cut after the digit 4 gives 0x04, not 0x4000.
  const Case cases[] = {
      {"\"abc", "abc"},                                   // unterminated: reads to the end
      {"\"a\\", "a\\"},                                   // a final backslash stays
      {"\"\\x\\\"\\/\"", "x\"/"},                         // unknown escapes stand for themselves
      {"\"a\tb\"", "a\tb"},                               // control bytes accepted
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {R"("\uDBFF\uFFFF")", "\xED\xAF\xBF\xEF\xBF\xBF"},  // no pair: two characters
      {R"("\uD83D\u0041")", "\xED\xA0\xBD" "A"},
      {R"("\uD83Dz")", "\xED\xA0\xBDz"},
      {R"("\u00zz!")", std::string("\x00", 1) + "!"},     // non-hex bytes add 0
      {"\"\\u4", "\x04"},                                 // a unit cut by the end of the text
  };
  for (const Case& c : cases) {
    Json v;
    ASSERT_TRUE(parse(c.text, v)) << c.text;
    EXPECT_EQ(v.text, c.decoded) << c.text;
  }
}

TEST(HeapJson, AccessorsBuildersAndMemberEdits) {
  Json v;
  ASSERT_TRUE(parse(R"({"on":true,"off":false,"n":2,"s":"t","k":1,"k":2})", v));
  // Booleans read as 1 and 0, but a string gives the fallback. The fallback 7 differs from both,
  // so the two outcomes can't be confused.
  EXPECT_EQ(v.num("on", 7), 1);
  EXPECT_EQ(v.num("off", 7), 0);
  EXPECT_EQ(v.num("s", 7), 7);
  EXPECT_EQ(v.str("s", "d"), "t");
  EXPECT_EQ(v.str("n", "d"), "d");
  EXPECT_EQ(v.get("k")->number, 1);
  Json nul;
  ASSERT_TRUE(parse(R"({"k\u0000":1})", nul));
  EXPECT_EQ(nul.get("k"), nullptr) << "keys compare in full";
  EXPECT_EQ(nul.get(std::string_view("k\0", 2))->number, 1);

  // Only the first k goes, which uncovers the second one with value 2. Six members become five,
  // and removing an absent key changes nothing.
  jsonRemove(v, "k");
  EXPECT_EQ(v.get("k")->number, 2);
  jsonRemove(v, "absent");
  EXPECT_EQ(v.members.size(), 5u);
  jsonField(v, "new") = jsonString("last");
  EXPECT_EQ(v.members.back().key, "new");
  // An existing key is overwritten in place: n keeps index 2 and the count stays at 6, whereas the
  // new key above was appended.
  jsonField(v, "n") = jsonNumber(3);
  EXPECT_EQ(v.members[2].value.number, 3);
  EXPECT_EQ(v.members.size(), 6u);
  Json o = jsonObject();
  jsonField(o, "b") = jsonBool(true);
  EXPECT_EQ(sound::jsonWrite(o), R"({"b":true})");
}

TEST(HeapJson, CompactWriterAndQuote) {
  Json v = jsonObject();
  jsonField(v, "a/b") = jsonString("q\"\\\n\x01\xC3\xA9");
  Json list;
  list.type = JsonType::Array;
  // NaN and a default value both print as null, so the two can't be told apart after a round trip.
  list.elements = {jsonNumber(0.1), jsonNumber(NAN), Json{}, jsonBool(false)};
  jsonField(v, "l") = list;
  EXPECT_EQ(sound::jsonWrite(v), "{\"a/b\":\"q\\\"\\\\\\n\\u0001\xC3\xA9\",\"l\":[0.10000000000000001,null,null,false]}");
  // Nine significant digits are enough to get the same float back; the double above needs
  // seventeen.
  EXPECT_EQ(sound::jsonFloat(0.1f), "0.100000001");
  EXPECT_EQ(sound::jsonFloat(INFINITY), "null");
  EXPECT_EQ(sound::jsonQuote("\t"), "\"\\t\"");

  Json back;
  ASSERT_TRUE(parse(sound::jsonWrite(v), back));
  EXPECT_EQ(back.get("a/b")->text, v.get("a/b")->text);
}

// Appends without looking for an existing key, so members stay in the order given and the sorting
// seen below is the writer's own work.
Json object(std::initializer_list<std::pair<const char*, Json>> members) {
  Json o = jsonObject();
  for (const auto& [key, value] : members) o.members.push_back({key, value});
  return o;
}

TEST(FoundationJson, LayoutMatchesThePlatformPrettyForm) {
  EXPECT_EQ(foundationJson(jsonObject(), FoundationWriter::Encoder), "{\n\n}");
  Json empty;
  empty.type = JsonType::Array;
  EXPECT_EQ(foundationJson(object({{"x", empty}}), FoundationWriter::Encoder), "{\n  \"x\" : [\n\n  ]\n}");

  Json list;
  list.type = JsonType::Array;
  list.elements = {jsonNumber(1), jsonString("x")};
  const Json doc = object({{"b", list}, {"a", jsonBool(true)}});
  EXPECT_EQ(foundationJson(doc, FoundationWriter::Encoder),
            "{\n  \"a\" : true,\n  \"b\" : [\n    1,\n    \"x\"\n  ]\n}");
  // This style escapes the slash, which the compact writer leaves alone, and passes the 0x7F byte
  // through raw.
  EXPECT_EQ(foundationJson(object({{"a/b", jsonString("\b\f/\x7f")}}), FoundationWriter::Serialization),
            "{\n  \"a\\/b\" : \"\\b\\f\\/\x7f\"\n}");
  EXPECT_EQ(sound::jsonWrite(object({{"a/b", Json{}}})), "{\"a/b\":null}");
}

TEST(FoundationJson, NumbersPerStyle) {
  struct Case {
    double value;
    const char* serialization;
    const char* encoder;
  };
  // One style prints up to 17 significant digits, the other the shortest text that reads back to
  // the same double. They also part at 1e15, where the encoder style turns to an exponent while
  // the integer just below it stays plain. Negative zero loses its sign in both.
  const Case cases[] = {
      {3.0, "3", "3"},
      {0.1, "0.10000000000000001", "0.1"},
      {1e15, "1000000000000000", "1e+15"},
      {-0.0, "0", "0"},
      {-999999999999999, "-999999999999999", "-999999999999999"},
      {1.0 / 3, "0.33333333333333331", "0.3333333333333333"},
      {INFINITY, "null", "null"},
      {NAN, "null", "null"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(foundationJson(jsonNumber(c.value), FoundationWriter::Serialization), c.serialization) << c.value;
    EXPECT_EQ(foundationJson(jsonNumber(c.value), FoundationWriter::Encoder), c.encoder) << c.value;
  }
}

std::string keyOrder(FoundationWriter style, std::initializer_list<const char*> keys) {
  Json o = jsonObject();
  for (const char* k : keys) o.members.push_back({k, Json{}});
  std::string text = foundationJson(o, style);
  std::string order;
  // The members are all null, so the only quotes in the text are those around keys. Each step goes
  // from an opening quote past its closing one to the next opening one; a key containing a quote
  // would break this.
  for (size_t at = text.find('"'); at != std::string::npos; at = text.find('"', text.find('"', at + 1) + 1)) {
    order += text.substr(at + 1, text.find('"', at + 1) - at - 1) + " ";
  }
  return order;
}

TEST(FoundationJson, KeyOrderPerStyle) {
  // Here digit runs compare by value, so 2 comes before 10; the encoder style compares bytes,
  // where the character 1 comes before 2.
  EXPECT_EQ(keyOrder(FoundationWriter::Serialization, {"b", "A", "a10", "a2"}), "A a2 a10 b ");
  EXPECT_EQ(keyOrder(FoundationWriter::Encoder, {"b", "A", "a10", "a2"}), "A a10 a2 b ");
  EXPECT_EQ(keyOrder(FoundationWriter::Serialization, {"File10", "file9"}), "file9 File10 ");
  // Bytes compare as unsigned: 0xC3 follows z (0x7A), while a signed comparison would put it
  // first.
  EXPECT_EQ(keyOrder(FoundationWriter::Encoder, {"\xC3\xA9", "z"}), "z \xC3\xA9 ");
}

TEST(FoundationJson, KeyCompare) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // Case and leading zeros only break ties. For file9 against File10 the number decides before
  // case is considered, while a and A differ in nothing else, so the capital goes first. Likewise
  // 007 and 7 are equal in value and the longer spelling goes first.
  const Case cases[] = {
      {"a2", "a10", -1}, {"B", "c", -1},   {"file9", "File10", -1}, {"007", "7", -1},
      {"7", "007", 1},   {"abc", "ab", 1}, {"ab", "abc", -1},       {"a", "a", 0},
      {"a", "A", 1},     {"x01y", "x1z", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(foundationKeyCompare(c.a, c.b), c.expected) << c.a << " " << c.b;
}

}  // namespace
}  // namespace tvu
