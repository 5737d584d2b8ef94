// The JSON reader: what `parse` accepts, string decoding, numbers, lookups and
// iteration, all on views into the caller's text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "webclient/json.h"

namespace {

// The view points into `text`, which must outlive it.
rk::Json parseText(std::string_view text) { return rk::parse(text.data(), static_cast<uint32_t>(text.size())); }

// Gives the raw text of the view, with quotes and escapes as they stand. A view that points
// nowhere gives "<empty>", which no JSON value in these tests looks like.
std::string viewText(rk::Json view) { return view.begin ? std::string(view.begin, view.end) : std::string("<empty>"); }

TEST(WebJsonParseTest, ViewsExactlyTheValue) {
  // Blanks around the value are skipped and do not belong to the view, while those inside the
  // array stay, because the view is a stretch of the caller's text and not a copy.
  const std::string text = "  {\"a\": [1, 2]}\r\n\t";
  EXPECT_EQ(viewText(parseText(text)), "{\"a\": [1, 2]}");
  EXPECT_EQ(viewText(parseText("-0.5e+3")), "-0.5e+3");
  EXPECT_EQ(viewText(parseText("\"\\u00e9\\/\"")), "\"\\u00e9\\/\"");
  EXPECT_EQ(viewText(parseText("[]")), "[]");
  EXPECT_EQ(viewText(parseText("{ }")), "{ }");
  // Only the given length counts.
  const std::string longer = "truex";
  // The text need not end at the value or have a terminator there: with a length of 4 the "x" is
  // never part of the input.
  EXPECT_EQ(viewText(rk::parse(longer.data(), 4)), "true");
  EXPECT_EQ(rk::parse(nullptr, 0).begin, nullptr);
}

TEST(WebJsonParseTest, RefusesMalformedText) {
  // Each text breaks one rule, such as a comma before a closing bracket, a leading zero or plus
  // sign, a number without digits after its point or exponent, a raw tab in a string, or a byte
  // order mark in front. In "{} a" the value itself is fine, but something other than blanks
  // follows it.
  const char* bad[] = {
      "{} a", "[1,]", "{\"a\":1,}", "01", "+1", "1.", "1e", "-", "tru", "nul", "\"abc", "\"a\\x\"", "\"\\u12G4\"",
      "\"tab\there\"", "{\"a\" 1}", "{1:2}", "[1 2]", "", "   ", "\"", "[", "{\"a\":}", "\xEF\xBB\xBF{}",
  };
  for (const char* text : bad) EXPECT_EQ(parseText(text).begin, nullptr) << text;
}

TEST(WebJsonParseTest, NestsSixtyFourDeep) {
  const std::string deepest = std::string(64, '[') + std::string(64, ']');
  const std::string tooDeep = std::string(65, '[') + std::string(65, ']');
  EXPECT_NE(parseText(deepest).begin, nullptr);
  EXPECT_EQ(parseText(tooDeep).begin, nullptr);
  // Objects count towards the same limit as arrays: 65 of them around a number are one level too
  // many.
  std::string objects;
  for (int i = 0; i < 65; ++i) objects += "{\"a\":";
  objects += "1" + std::string(65, '}');
  EXPECT_EQ(parseText(objects).begin, nullptr);
}

TEST(WebJsonViewTest, LooksMembersUpAndIterates) {
  const std::string text = R"({"k": 1, "k": 2, "o": {"x": true}, "a": [1, "two", null], "esc\u0041": 3})";
  const rk::Json root = parseText(text);
  EXPECT_EQ(root["k"].integer(0), 1) << "a key present twice gives the first";
  EXPECT_TRUE(root["o"]["x"].boolean(false));
  EXPECT_EQ(root["escA"].integer(0), 3) << "keys compare decoded";
  EXPECT_EQ(root["missing"].begin, nullptr);
  EXPECT_EQ(root["a"]["k"].begin, nullptr) << "an array has no members";
  // Counts the members as written, so the key that appears twice counts twice: k, k, o, a and the
  // escaped one make 5.
  EXPECT_EQ(root.count(), 5u);
  EXPECT_EQ(root["a"].count(), 3u);
  EXPECT_EQ(root["k"].count(), 0u);

  // Gives the elements in the order of the text, each as a view with its quotes. Once the end is
  // reached, a further call keeps returning false.
  rk::JsonEach each(root["a"]);
  rk::Json value;
  std::string seen;
  while (each.next(value)) seen += viewText(value) + "|";
  EXPECT_EQ(seen, "1|\"two\"|null|");
  EXPECT_FALSE(each.next(value));

  rk::JsonEach members(root["o"]);
  rk::Json key;
  // The second argument receives the member's key. It is a view as well, so it still has its
  // quotes and is not decoded.
  ASSERT_TRUE(members.next(value, &key));
  EXPECT_EQ(viewText(key), "\"x\"");
  EXPECT_EQ(viewText(value), "true");

  // The value is a number and has nothing to iterate over, so the first call already ends the loop
  // and callers need no check of the type.
  rk::JsonEach nothing(root["k"]);
  EXPECT_FALSE(nothing.next(value));
}

TEST(WebJsonViewTest, EmptyViewReadsAsAbsence) {
  const rk::Json empty;
  EXPECT_TRUE(empty.isNull());
  EXPECT_FALSE(empty.isObject() || empty.isArray() || empty.isString());
  EXPECT_EQ(empty["a"].begin, nullptr);
  // Filled beforehand to show that a failed `str` still clears the buffer, so a caller who ignores
  // the result reads an empty string and not old text.
  char out[4] = "xyz";
  EXPECT_FALSE(empty.str(out, sizeof out));
  EXPECT_STREQ(out, "");
  // The getters hand back the caller's fallback when there is no value, so a chain of lookups can
  // run to its end without checks in between.
  EXPECT_EQ(empty.number(1.5), 1.5);
  EXPECT_EQ(empty.integer(7), 7);
  EXPECT_TRUE(empty.boolean(true));
  EXPECT_EQ(empty.count(), 0u);
  EXPECT_TRUE(parseText("true").boolean(false));
  EXPECT_FALSE(parseText("false").boolean(true));
  EXPECT_TRUE(parseText("12").boolean(true)) << "a number is no boolean";
  EXPECT_TRUE(parseText("null").isNull());
}

TEST(WebJsonStringTest, DecodesEscapes) {
  // A pair of surrogates makes one character: D83D and DE00 give 10000 + (3D shifted left by 10) +
  // 200 = 1F600 in hex, which is four bytes of UTF-8. Half a pair becomes the replacement
  // character EF BF BD, and what follows it is kept, as the "x" and the "A" show.
  struct Case {
    const char* json;
    const char* decoded;
  } cases[] = {
      {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
      {R"("\uD83D")", "\xEF\xBF\xBD"},
      {R"("\uDE00")", "\xEF\xBF\xBD"},
      {R"("\uD83Dx")", "\xEF\xBF\xBDx"},
      {R"("\uD83D\u0041")", "\xEF\xBF\xBD" "A"},
      {R"("\b\f\n\r\t\"\\\/")", "\b\f\n\r\t\"\\/"},
      {R"("\u00e9\u20AC")", "\xC3\xA9\xE2\x82\xAC"},
      {"\"raw \xC3\xA9\"", "raw \xC3\xA9"},
  };
  for (const Case& c : cases) {
    const rk::Json view = parseText(c.json);
    char out[32];
    EXPECT_TRUE(view.str(out, sizeof out)) << c.json;
    EXPECT_STREQ(out, c.decoded) << c.json;
    EXPECT_TRUE(view.is(c.decoded)) << c.json;
  }
  EXPECT_TRUE(parseText("\"\"").is(""));
  // A null pointer compares like the empty string.
  EXPECT_TRUE(parseText("\"\"").is(nullptr));
  // Both directions are needed: a comparison that stopped at the end of the shorter text would
  // accept one of these two.
  EXPECT_FALSE(parseText("\"ab\"").is("a"));
  EXPECT_FALSE(parseText("\"a\"").is("ab"));
  EXPECT_FALSE(parseText("1").is("1"));
}

TEST(WebJsonStringTest, StrNeverLeavesAPartialCharacter) {
  const rk::Json view = parseText("\"abc\xC3\xA9\"");
  char out[8];
  // The text is 5 bytes and needs 6 with the terminator. A buffer of 5 has room for "abc" and the
  // first byte of the two-byte character, and that byte has to go.
  EXPECT_FALSE(view.str(out, 5));
  EXPECT_STREQ(out, "abc") << "the lead byte does not remain";
  EXPECT_TRUE(view.str(out, 6));
  EXPECT_STREQ(out, "abc\xC3\xA9");
  // An escape that decodes to four bytes, cut after two of them.
  EXPECT_FALSE(parseText(R"("a\uD83D\uDE00")").str(out, 4));
  EXPECT_STREQ(out, "a");
  // With a size of 0 there is no room even for a terminator, so the buffer must not be touched at
  // all.
  out[0] = 'x';
  EXPECT_FALSE(view.str(out, 0));
  EXPECT_EQ(out[0], 'x');
  EXPECT_FALSE(parseText("12").str(out, sizeof out));
  EXPECT_STREQ(out, "");
}

TEST(WebJsonNumberTest, Integers) {
  // A fraction is cut towards zero, so -2.9 gives -2. Values outside the 64-bit range give the
  // fallback instead of wrapping: 18446744073709551616 is 2 to the power of 64 and would otherwise
  // come out as 0.
  struct Case {
    const char* json;
    int64_t value;
  } cases[] = {
      {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", -1},
      {"18446744073709551616", -1},
      {"-9223372036854775807", -INT64_MAX},
      {"2.9", 2},
      {"-2.9", -2},
      {"1e300", -1},
      {"-1e300", -1},
      {"1e3", 1000},
      {"-0", 0},
      {"\"12\"", -1},
      {"true", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(parseText(c.json).integer(-1), c.value) << c.json;
}

TEST(WebJsonNumberTest, Doubles) {
  EXPECT_EQ(parseText("-12.5").number(0), -12.5);
  EXPECT_TRUE(std::isinf(parseText("1e400").number(0)));
  // e-3 divides by ten three times, which is not always the nearest double to 0.001 × x.
  double expected = 7;
  // Divides in the same three steps, because the comparison below is exact and 7 / 1000 in one
  // step could differ in the last bit.
  for (int i = 0; i < 3; ++i) expected /= 10;
  EXPECT_EQ(parseText("7e-3").number(0), expected);
  EXPECT_EQ(parseText("5E+2").number(0), 500);
  EXPECT_EQ(parseText("1e99999").number(0), INFINITY) << "exponent reading stops early";
  EXPECT_EQ(parseText("\"1\"").number(4), 4);
}

}  // namespace
