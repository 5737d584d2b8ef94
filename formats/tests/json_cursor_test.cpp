// The pull reader's strings in its three dialects, numbers, booleans, skips
// and loops, each over a text of exactly its own size.
#include "formats/json_cursor.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "formats/json_loops.h"

#if defined(__SANITIZE_ADDRESS__)
#define TAVLO_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVLO_LEAK_CHECKED 1
#endif
#endif
#if TAVLO_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif
#include "formats/tests/exact_text.h"

namespace tvu {
namespace {

using testing::ExactText;

struct StringCase {
  std::string_view text;
  std::string full;       // readString
  std::string replacing;  // readStringReplacing
  std::string plain;      // readStringPlain
  std::string_view rest;  // left after any of the three
};

const std::string kReplacement = "\xEF\xBF\xBD";

TEST(JsonCursorStrings, EachDialectReadsEscapesItsOwnWay) {
  const std::vector<StringCase> cases = {
      {R"("caf\u00e9",)", "caf\xC3\xA9", "caf\xC3\xA9", "cafu00e9", ","},
      {R"("\ud83d\ude00",)", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "ud83dude00", ","},
      {R"("\u07ff\u0800")", "\xDF\xBF\xE0\xA0\x80", "\xDF\xBF\xE0\xA0\x80", "u07ffu0800", ""},
      {R"("\uZZZZ",)", "uZZZZ", kReplacement + "ZZZZ", "uZZZZ", ","},
      {R"("\udc00",)", "\xED\xB0\x80", kReplacement, "udc00", ","},
      {R"("\ud800x",)", "\xED\xA0\x80x", kReplacement + "x", "ud800x", ","},
      // A high surrogate before an escape that is no low surrogate: that escape is read on its own.
      {R"("\ud800\u0041")", "\xED\xA0\x80" "A", kReplacement + "A", "ud800u0041", ""},
      {R"("\/\"\u0041" x)", "/\"A", "/\"A", "/\"u0041", " x"},
      {R"("a\tb\nc\rd\be\ff\\")", "a\tb\nc\rd\be\ff\\", "a\tb\nc\rd\be\ff\\", "a\tb\ncrdbeff\\", ""},
      // Fewer than four bytes left after \u.
      {R"("\u00)", "u00", kReplacement + "00", "u00", ""},
      {R"("abc)", "abc", "abc", "abc", ""},
      {R"("ab\)", "ab\\", "ab\\", "ab\\", ""},
      {" \t\r\n\"\"", "", "", "", ""},
      {" 5", "", "", "", "5"},
      {"", "", "", "", ""},
  };
  for (const StringCase& c : cases) {
    SCOPED_TRACE(c.text);
    const ExactText text(c.text);
    const std::vector<std::pair<JsonStringReader, const std::string*>> readers = {
        {&JsonCursor::readString, &c.full},
        {&JsonCursor::readStringReplacing, &c.replacing},
        {&JsonCursor::readStringPlain, &c.plain},
    };
    for (const auto& [read, expected] : readers) {
      JsonCursor cursor = text.cursor();
      EXPECT_EQ((cursor.*read)(), *expected);
      EXPECT_EQ(text.rest(cursor), c.rest);
    }
  }
}

struct NumberCase {
  std::string_view text;
  double value;
  std::string_view rest;
};

TEST(JsonCursorNumbers, ScanStopsBeforeAnExponentThatStillCounts) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<NumberCase> cases = {
      {"-3.25,", -3.25, ","},
      {"12.5e2]", 1250.0, "e2]"},
      {"1e5", 100000.0, "e5"},  // exponent at the very end of the text
      {"  42", 42.0, ""},
      {"+7 ", 7.0, " "},
      {".5", 0.5, ""},
      {"1.", 1.0, ""},
      {"-", 0.0, ""},
      {"-.", 0.0, ""},
      {"abc", 0.0, "abc"},
      {"", 0.0, ""},
      {"2-1", 2.0, "-1"},
      {"1e999", inf, "e999"},
      {"-1e999 ", -inf, "e999 "},
      {"0x10", 16.0, "x10"},  // the conversion reads as far as the C library does
      {"1e-5e-5", 1e-5, "e-5e-5"},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    const ExactText text(c.text);
    JsonCursor cursor = text.cursor();
    EXPECT_EQ(cursor.readNumber(), c.value);
    EXPECT_EQ(text.rest(cursor), c.rest);
  }
  const ExactText nan("-nan");
  JsonCursor cursor = nan.cursor();
  EXPECT_TRUE(std::isnan(cursor.readNumber()));
  EXPECT_EQ(nan.rest(cursor), "nan");
}

// A locale writing decimal commas: an installed one, or one built into the
// test's scratch folder.
locale_t decimalCommaLocale() {
  constexpr const char* kName = "de_DE.UTF-8";
  if (locale_t installed = newlocale(LC_NUMERIC_MASK, kName, static_cast<locale_t>(0))) return installed;
  const char* scratch = getenv("TEST_TMPDIR");
  if (!scratch) return static_cast<locale_t>(0);
  const std::filesystem::path folder = std::filesystem::path(scratch) / "locales";
  std::filesystem::create_directories(folder);
  if (!std::filesystem::exists(folder / kName)) {
    const std::string command =
        "localedef -i de_DE -f UTF-8 -c '" + (folder / kName).string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 && !std::filesystem::exists(folder / kName)) return static_cast<locale_t>(0);
  }
  setenv("LOCPATH", folder.c_str(), 1);
  // The C library keeps its parsed copy of LOCPATH for good; that is no leak of ours.
#if TAVLO_LEAK_CHECKED
  __lsan_disable();
#endif
  locale_t built = newlocale(LC_NUMERIC_MASK, kName, static_cast<locale_t>(0));
#if TAVLO_LEAK_CHECKED
  __lsan_enable();
#endif
  unsetenv("LOCPATH");
  return built;
}

TEST(JsonCursorNumbers, ReadsAPointWhateverTheUserLocale) {
  locale_t comma = decimalCommaLocale();
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma could be made";
  uselocale(comma);
  // The thread's locale is in effect: the C library alone stops at the point.
  EXPECT_EQ(strtod("2.5", nullptr), 2.0);
  const ExactText text("2.5");
  JsonCursor cursor = text.cursor();
  const double value = cursor.readNumber();
  uselocale(LC_GLOBAL_LOCALE);
  freelocale(comma);
  EXPECT_EQ(value, 2.5);
}

TEST(JsonCursorBooleans, OnlyWholeWordsAreConsumed) {
  const std::vector<std::tuple<std::string_view, bool, std::string_view>> cases = {
      {"true,", true, ","}, {" false}", false, "}"}, {"tru", false, "tru"}, {"fals", false, "fals"},
      {"True", false, "True"}, {"", false, ""},
  };
  for (const auto& [input, value, rest] : cases) {
    SCOPED_TRACE(input);
    const ExactText text(input);
    JsonCursor cursor = text.cursor();
    EXPECT_EQ(cursor.readBool(), value);
    EXPECT_EQ(text.rest(cursor), rest);
  }
}

struct SkipCase {
  void (JsonCursor::*skip)();
  std::string_view text;
  std::string_view rest;
};

TEST(JsonCursorSkips, EachDialectEndsAValueWhereItsRulesSay) {
  const auto sprite = &JsonCursor::skipValue;
  const auto tilemap = &JsonCursor::skipValueMatched;
  const auto font = &JsonCursor::skipValueLoose;
  const std::vector<SkipCase> cases = {
      {sprite, R"([1, {"a": "]"}] x)", " x"},
      {sprite, "[}x", "x"},  // both kinds of bracket count together
      {sprite, R"( "a\"b" x)", " x"},
      {sprite, "null]", "]"},
      {sprite, "-1.5e3,", ","},
      {sprite, ",", ","},
      {sprite, "[[", ""},
      {sprite, "", ""},
      {tilemap, "[}x", ""},  // only its own closing bracket counts
      {tilemap, "[}]x", "x"},
      {tilemap, R"({"a": "}"} x)", " x"},
      {tilemap, "True,", ","},
      {tilemap, "-1.5e3,", "e3,"},
      {tilemap, "\"open", ""},
      {font, R"({"a": "}"} x)", R"("} x)"},  // strings inside brackets are not recognised
      {font, "[[1]]x", "x"},
      {font, "True,", "True,"},
      {font, "false,", ","},
      {font, R"("a\"b" x)", " x"},
  };
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.text);
    const ExactText text(c.text);
    JsonCursor cursor = text.cursor();
    (cursor.*c.skip)();
    EXPECT_EQ(text.rest(cursor), c.rest);
  }
}

std::vector<std::string> keysOf(std::string_view input) {
  const ExactText text(input);
  JsonCursor cursor = text.cursor();
  std::vector<std::string> keys;
  JsonObjectLoop loop(cursor, &JsonCursor::readString);
  std::string key;
  while (loop.next(key)) {
    keys.push_back(key);
    cursor.skipValue();
  }
  return keys;
}

TEST(JsonLoops, ObjectsTolerateMissingPunctuationAndEndOnAnyInput) {
  EXPECT_EQ(keysOf(R"({"a": 1, "b": [2], "c": "x"} tail)"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(keysOf(R"("a" 1 "b" 2)"), (std::vector<std::string>{"a", "b"}));
  // Where a key is wanted, "]" is read as an empty key and skips nothing: one round, then the end.
  EXPECT_EQ(keysOf("]"), (std::vector<std::string>{""}));
  EXPECT_EQ(keysOf("{"), (std::vector<std::string>{}));
}

TEST(JsonLoops, AnArrayRoundThatConsumesNothingEndsTheArrayAndIsNotKept) {
  const ExactText text("[1e5, 2]");
  JsonCursor cursor = text.cursor();
  std::vector<double> kept;
  JsonArrayLoop loop(cursor);
  while (loop.next()) {
    const double value = cursor.readNumber();
    if (loop.closeRound()) kept.push_back(value);
  }
  // The first round stops on the e; the second reads nothing there and ends the loop.
  EXPECT_EQ(kept, (std::vector<double>{100000.0}));
  EXPECT_EQ(text.rest(cursor), "e5, 2]");
}

}  // namespace
}  // namespace tvu
