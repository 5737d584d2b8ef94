// The bridge's JSON reader: which texts are one value, numbers, escapes and nesting.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include "script/bridge/json.h"
#include "test-support/test_paths.h"

namespace tavlo_script {
namespace {

// Three levels give `[[[]]]`; the innermost array is empty.
std::string nested_arrays(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// The bytes a one-string text decodes to.
std::string decoded(const std::string& text) {
  Json value;
  // EXPECT and not ASSERT: a fatal assertion needs a function that returns void.
  EXPECT_TRUE(Json::parse(text, &value)) << text;
  EXPECT_TRUE(value.is_string()) << text;
  return value.string;
}

TEST(Json, AcceptsExactlyOneValue) {
  const char* accepted[] = {
      "[]", "{}", " \t\r\n null \n", "true", "false", "0", "+1", ".5", "1e5", "-0.25", "\"\"",
      R"({"a": [1, {"b": null}], "c": "d"})", "[true,false,null]",
  };
  for (const char* text : accepted) {
    Json value;
    EXPECT_TRUE(Json::parse(text, &value)) << text;
  }
  // Hexadecimal, "inf" and "NaN" are refused although the C library's strtod reads them, while
  // "+1" and ".5" above are accepted although standard JSON has neither.
  const char* refused[] = {
      "", "   ", "[1,]", R"({"a":1,})", "[1 2]", R"({"a" 1})", "{a:1}", "[", "{", "1.0 2", "0x10", "1.5.2",
      "-", "1e", "truex", "tru", "nul", "inf", "NaN", R"("abc)", R"("\x")", R"("\u12")", R"("\u12G4")", "[1]]",
      "\"a\"b",
  };
  for (const char* text : refused) {
    Json value;
    // Starting from a kind other than null shows that a failed parse resets the output itself.
    value.kind = Json::Kind::array;
    EXPECT_FALSE(Json::parse(text, &value)) << text;
    EXPECT_TRUE(value.is_null()) << "a refused text leaves no tree: " << text;
  }
}

// Both "k" members stay in the tree in text order, and member() returns the first. Asking for an
// absent key, or asking an array for any key, gives a null pointer and no failure.
TEST(Json, BuildsTheTreeInTextOrderKeepingRepeatedKeys) {
  Json value;
  ASSERT_TRUE(Json::parse(R"({"k": 1, "list": ["x", false, -2.5e1], "k": 2})", &value));
  ASSERT_TRUE(value.is_object());
  ASSERT_EQ(value.members.size(), 3u);
  EXPECT_EQ(value.members[2].key, "k");
  EXPECT_EQ(value.members[2].value.number, 2);
  const Json* k = value.member("k");
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->number, 1) << "the first of a repeated key counts";
  const Json* list = value.member("list");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->items.size(), 3u);
  EXPECT_EQ(list->items[0].string, "x");
  EXPECT_TRUE(list->items[1].is_bool());
  EXPECT_FALSE(list->items[1].bool_value);
  EXPECT_EQ(list->items[2].number, -25);
  EXPECT_EQ(value.member("missing"), nullptr);
  EXPECT_EQ(list->member("k"), nullptr);
}

TEST(Json, NestsAtMostSixtyFiveLevels) {
  Json value;
  ASSERT_TRUE(Json::parse(nested_arrays(65), &value));
  const Json* level = &value;
  // The outermost array is level 1, so 64 steps down reach level 65, which must be the empty one.
  for (int i = 1; i < 65; ++i) {
    ASSERT_EQ(level->items.size(), 1u) << "level " << i;
    level = &level->items[0];
  }
  EXPECT_TRUE(level->is_array());
  EXPECT_TRUE(level->items.empty());
  EXPECT_FALSE(Json::parse(nested_arrays(66), &value));
  // A scalar inside the innermost container is a level of its own.
  EXPECT_TRUE(Json::parse(std::string(64, '[') + "{}" + std::string(64, ']'), &value));
  EXPECT_TRUE(Json::parse(std::string(63, '[') + "{\"a\":1}" + std::string(63, ']'), &value));
  // One level more than the line above: 64 arrays, the object and its number make 66, where 63
  // arrays made 65.
  EXPECT_FALSE(Json::parse(std::string(64, '[') + "{\"a\":1}" + std::string(64, ']'), &value));
  EXPECT_FALSE(Json::parse(std::string(65, '[') + "1" + std::string(65, ']'), &value));
  // Deep input is refused without deep recursion.
  EXPECT_FALSE(Json::parse(std::string(1000000, '['), &value));
}

TEST(Json, NumbersAsTheCLibraryReadsThem) {
  // Too large a number becomes an infinity and too small a one zero; neither fails the text. The
  // other values are exact in a double, so plain equality holds.
  const std::pair<const char*, double> cases[] = {
      {"1e400", INFINITY}, {"-1e400", -INFINITY}, {"1e-400", 0.0}, {"+1", 1.0}, {".5", 0.5}, {"-0.125", -0.125},
      {"123456789012", 123456789012.0},
  };
  for (const auto& [text, expected] : cases) {
    Json value;
    ASSERT_TRUE(Json::parse(text, &value)) << text;
    EXPECT_EQ(value.kind, Json::Kind::number);
    EXPECT_EQ(value.number, expected) << text;
  }
}

TEST(Json, NumbersIgnoreADecimalCommaLocale) {
  // The C library looks for locales under LOCPATH, so it must be set before setlocale is called.
  ASSERT_EQ(setenv("LOCPATH", TAVLO_TEST_LOCALE_DIR, 1), 0);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
    unsetenv("LOCPATH");
    GTEST_SKIP() << "no de_DE.UTF-8 locale in " << TAVLO_TEST_LOCALE_DIR;
  }
  Json value;
  // The result is only stored here, and checked after the locale is back: a failed ASSERT leaves
  // the test at once and would leave the decimal comma on for later tests.
  const bool parsed = Json::parse("[0.5]", &value);
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(value.items[0].number, 0.5);
}

TEST(Json, EscapesDecodeToUtf8) {
  // A surrogate pair joins into one character: d83d gives 0x3D and de00 gives 0x200, so 0x10000 +
  // 0x3D * 0x400 + 0x200 = 0x1F600, which is the four bytes F0 9F 98 80.
  const std::pair<const char*, std::string> cases[] = {
      {R"("\u00e9")", "\xC3\xA9"},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {R"("\u0041\u07FF\uffff")", "A\xDF\xBF\xEF\xBF\xBF"},
      {R"("\"\/\\\b\f\n\r\t")", "\"/\\\b\f\n\r\t"},
      {"\"tab\there\"", "tab\there"},  // control characters are kept as they are
      // A surrogate without its partner is no character: it reads as U+FFFD, and an
      // escape after it that is not its partner still counts.
      {R"("\ud83d")", "\xEF\xBF\xBD"},
      {R"("\ud83dx")", "\xEF\xBF\xBD" "x"},
      {R"("\ud83d\u0041")", "\xEF\xBF\xBD" "A"},
      {R"("\ud83d\ud83d\ude00")", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
      {R"("\ude00")", "\xEF\xBF\xBD"},
  };
  for (const auto& [text, bytes] : cases) EXPECT_EQ(decoded(text), bytes) << text;

  // A lone surrogate is forgiven, but a malformed escape after it is not.
  Json value;
  EXPECT_FALSE(Json::parse(R"("\ud83d\u12")", &value)) << "a cut second escape fails the text";
}

}  // namespace
}  // namespace tavlo_script
