// The strict reader's acceptance rules, escapes, depth limit and accessors, and the compact writers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "editor/base/json_tree.h"
#include "editor/base/json_writers.h"

namespace tvu {
namespace {

// Parses texts into trees held in an arena and checks which documents are refused, how strings and
// numbers decode and what the accessors return on a mismatch; the writer tests then print into a
// growable character array. The fixture sets up one arena per test, and loops reset it before each
// parse, which ends the use of the previous tree. A null result means the whole document was
// refused. The last test joins both halves by reading back what the writers produced.
class JsonTree : public ::testing::Test {
 protected:
  void SetUp() override { arena.init(4096); }
  void TearDown() override { arena.destroy(); }
  JsonValue* parse(const std::string& text) {
    // The length is passed along, so a zero byte inside the text reaches the reader. When a caller
    // passes a literal, the temporary string is gone after that statement, so text read from the
    // tree later can't point into the source.
    return jsonParse(text.data(), static_cast<uint32_t>(text.size()), &arena);
  }
  Arena arena;
};

std::string nested(int depth, const std::string& inner) {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST_F(JsonTree, AcceptsOnlyOneCompleteDocument) {
  struct Case {
    std::string text;
    bool accepted;
  };
  // Depth counts from 0 at the outermost value and 64 is the last allowed. With 65 empty arrays
  // the innermost sits at 64 and passes; a 1 inside it would sit at 65 and is refused.
  const Case cases[] = {
      {"", false},
      {"  ", false},
      {"1 2", false},
      {"[1,]", false},
      {"{\"a\":1,}", false},
      {"{a:1}", false},
      {std::string("{}\0", 3), false},  // a NUL after the document
      {"truex", false},
      {"-", false},
      {"1e", false},
      {"\"a\tb\"", false},  // raw tab inside a string
      {"\"a\\xb\"", false},
      {"\"abc", false},
      {"\"\\u12\"", false},
      {R"({"a\u0000":1})", false},  // a key holding NUL would read as "a" to a C comparison
      {R"({"a\u0000b":1,"a":2})", false},
      {R"({"a":"b\u0000c"})", true},
      {" [ 1 , 2 ,3 ] ", true},
      {"{ \"a\" : 1 , \"b\":[ ] }", true},
      {nested(65, ""), true},
      {nested(64, "1"), true},
      {nested(65, "1"), false},
  };
  for (const Case& c : cases) {
    arena.reset();
    EXPECT_EQ(parse(c.text) != nullptr, c.accepted) << c.text;
  }
  EXPECT_EQ(jsonParse(nullptr, 0, &arena), nullptr);
}

TEST_F(JsonTree, NumbersReadAsStrtodReadsThem) {
  struct Case {
    const char* text;
    double value;
  };
  // Forms beyond the JSON grammar pass here, such as leading zeros and a missing digit on either
  // side of the point. Overflow gives infinity, not a refusal.
  for (const Case& c : {Case{"007", 7}, Case{"-0.5e1", -5}, Case{"1.", 1}, Case{"-.5", -0.5}, Case{"1e999", INFINITY}}) {
    arena.reset();
    const JsonValue* v = parse(c.text);
    ASSERT_NE(v, nullptr) << c.text;
    EXPECT_EQ(v->type, JsonType::Number);
    EXPECT_EQ(v->number, c.value) << c.text;
  }
}

TEST_F(JsonTree, EscapesDecodeToUtf8) {
  struct Case {
    const char* text;
    const char* decoded;  // null: the document is refused
  };
  // A high surrogate followed by ordinary text is kept as three bytes, but one followed by another
  // escape that is not a low surrogate refuses the whole document.
  const Case cases[] = {
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {R"("\uD83D")", "\xED\xA0\xBD"},
      {R"("\uD83Dxyzxyz")", "\xED\xA0\xBDxyzxyz"},
      {R"("\uDE00")", "\xED\xB8\x80"},
      {R"("\ud83d\u0041")", nullptr},
      {R"("\u00e9\u20AC\n\"\\\/\b\f\r\t")", "\xC3\xA9\xE2\x82\xAC\n\"\\/\b\f\r\t"},
      {"\"caf\xC3\xA9\"", "caf\xC3\xA9"},
  };
  for (const Case& c : cases) {
    arena.reset();
    const JsonValue* v = parse(c.text);
    if (!c.decoded) {
      EXPECT_EQ(v, nullptr) << c.text;
      continue;
    }
    ASSERT_NE(v, nullptr) << c.text;
    EXPECT_STREQ(v->text, c.decoded) << c.text;
  }
  arena.reset();
  const JsonValue* cut = parse(R"("a\u0000b")");
  ASSERT_NE(cut, nullptr);
  // The C text ends at an escaped zero; the decoded length says there is more.
  EXPECT_EQ(std::string(cut->text, cut->length), std::string("a\0b", 3));
  const JsonValue* wide = parse(R"("\u00e9\n")");
  ASSERT_NE(wide, nullptr);
  // The length counts decoded bytes: two for the accented letter and one for the line feed.
  EXPECT_EQ(wide->length, 3u);
}

TEST_F(JsonTree, TreeKeepsOrderAndAccessorsFallBack) {
  const JsonValue* root = parse(R"({"a":1,"b":[true,false,null],"a":2,"s":"x","e":{}})");
  ASSERT_NE(root, nullptr);
  // Both members named a are stored and counted; lookup by name merely stops at the first.
  EXPECT_EQ(root->count, 5u);
  EXPECT_EQ(root->num("a", 0), 1);  // the first of a duplicated key
  const JsonValue* list = root->get("b");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count, 3u);
  EXPECT_EQ(list->at(0)->boolean, 1);
  EXPECT_EQ(list->at(1)->type, JsonType::Boolean);
  EXPECT_EQ(list->at(2)->type, JsonType::Null);
  EXPECT_EQ(list->at(0)->name, nullptr);
  EXPECT_EQ(list->at(3), nullptr);  // at(count)
  EXPECT_EQ(root->get("e")->first, nullptr);
  EXPECT_EQ(root->get("e")->count, 0u);
  EXPECT_STREQ(root->str("s", "d"), "x");
  // Accessors don't convert between types: a number asked for as a string, or a string as a
  // number, yields the fallback.
  EXPECT_STREQ(root->str("a", "d"), "d");
  EXPECT_EQ(root->num("s", 5), 5);
  EXPECT_TRUE(root->flag("missing", true));
  EXPECT_EQ(root->get("missing"), nullptr);
  EXPECT_EQ(list->get("a"), nullptr);  // not an object
  EXPECT_EQ(root->at(0), nullptr);     // not an array
}

std::string written(void (*write)(Array<char>&)) {
  Array<char> out;
  out.init(nullptr);
  write(out);
  jsonEnd(out);
  std::string s(out.data, out.count);
  // The terminator lies just past the counted characters, so the count is still the length of the
  // text.
  EXPECT_EQ(out.data[out.count], '\0');
  out.destroy();
  return s;
}

TEST(JsonWriters, StringsEscapeControlBytesButNotTheSlash) {
  EXPECT_EQ(written([](Array<char>& o) { jsonString(o, "\x1f"); }), "\"\\u001f\"");
  EXPECT_EQ(written([](Array<char>& o) { jsonString(o, nullptr); }), "\"\"");
  // Line feed, return and tab get short escapes, but backspace and form feed take the four-digit
  // form.
  EXPECT_EQ(written([](Array<char>& o) { jsonString(o, "a/\"\\\n\r\t\b\f\x7f\xC3\xA9"); }),
            "\"a/\\\"\\\\\\n\\r\\t\\u0008\\u000c\x7f\xC3\xA9\"");
}

TEST(JsonWriters, NumbersUseSixSignificantDigitsAndNullWhenNotFinite) {
  struct Case {
    double value;
    const char* text;
  };
  // Six digits lose precision: 1234567 comes back as 1234570. The exponent form starts below
  // 0.0001.
  for (const Case& c : {Case{1234567, "1.23457e+06"}, Case{0.00001, "1e-05"}, Case{0.0001, "0.0001"}, Case{3, "3"},
                        Case{0.1, "0.1"}, Case{NAN, "null"}, Case{-INFINITY, "null"}}) {
    Array<char> out;
    out.init(nullptr);
    jsonNumber(out, c.value);
    // Nothing has terminated the array here, so it must be read by count and not as a C string.
    EXPECT_EQ(std::string(out.data, out.count), c.text);
    out.destroy();
  }
}

TEST(JsonWriters, KeysAndRawTextBuildACompactDocumentTheReaderAccepts) {
  Array<char> out;
  out.init(nullptr);
  jsonRaw(out, "{");
  // The flag marks the first member, which gets no comma before it; passing true again for s would
  // run the two members together.
  jsonKey(out, "n", true);
  jsonNumber(out, 2.5);
  jsonKey(out, "s", false);
  jsonString(out, "t");
  jsonRaw(out, "");
  jsonRaw(out, "}");
  // Needed before the C string comparison below. Since it leaves the count alone, the reader isn't
  // handed a trailing zero byte, which it would refuse.
  jsonEnd(out);
  EXPECT_STREQ(out.data, R"({"n":2.5,"s":"t"})");
  Arena arena;
  arena.init(1024);
  const JsonValue* back = jsonParse(out.data, out.count, &arena);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->num("n", 0), 2.5);
  arena.destroy();
  out.destroy();
}

}  // namespace
}  // namespace tvu
