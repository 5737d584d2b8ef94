// The persistent storage text: exact writing, reading back, and reading texts that
// are cut, malformed or written under another locale.
#include "engine/storage_format.h"
#include "test-support/test_paths.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <limits>

namespace {

// Sets every field, so an expected value can also state the ones its kind does not use: the case
// with v before t expects an Int whose number sits in floatValue.
TvStoredValue stored(TvStoredKind kind, std::int64_t i, double f, std::string text, bool b) {
  TvStoredValue value;
  value.kind = kind;
  value.intValue = i;
  value.floatValue = f;
  value.text = std::move(text);
  value.boolValue = b;
  return value;
}
TvStoredValue intValue(std::int64_t v) { return stored(TvStoredKind::Int, v, 0, "", false); }
TvStoredValue floatValue(double v) { return stored(TvStoredKind::Float, 0, v, "", false); }
TvStoredValue textValue(std::string v) { return stored(TvStoredKind::Text, 0, 0, std::move(v), false); }
TvStoredValue boolValue(bool v) { return stored(TvStoredKind::Bool, 0, 0, "", v); }

// Reads into an empty map and drops the result that says whether the whole text was understood.
// That result has a test of its own below.
TvStorageMap read(std::string_view text) {
  TvStorageMap storage;
  parse_storage_json(text, storage);
  return storage;
}

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

}  // namespace

TEST(StorageWriting, OneKeyTexts) {
  struct Case {
    std::string key;
    TvStoredValue value;
    std::string text;
  };
  // Floats are written with up to 17 significant digits, enough to read any double back exactly,
  // which is why 0.8 becomes 0.80000000000000004. In strings the quote, backslash, tab, newline
  // and carriage return are escaped, while other control bytes and UTF-8 go out unchanged.
  const Case cases[] = {
      {"best", intValue(1200), R"({"best":{"t":"i","v":1200}})"},
      {"volume", floatValue(0.8), R"({"volume":{"t":"f","v":0.80000000000000004}})"},
      {"step", floatValue(0.1), R"({"step":{"t":"f","v":0.10000000000000001}})"},
      {"big", floatValue(1e300), R"({"big":{"t":"f","v":1.0000000000000001e+300}})"},
      {"name", textValue("hero"), R"({"name":{"t":"s","v":"hero"}})"},
      {"muted", boolValue(false), R"({"muted":{"t":"b","v":false}})"},
      {"on", boolValue(true), R"({"on":{"t":"b","v":true}})"},
      {"low", intValue(kMin), R"({"low":{"t":"i","v":-9223372036854775808}})"},
      {"a\"b", textValue("t\tq\"b\\n\nr\r\x01\xC3\xA9"), "{\"a\\\"b\":{\"t\":\"s\",\"v\":\"t\\tq\\\"b\\\\n\\nr\\r\x01\xC3\xA9\"}}"},
  };
  for (const Case& c : cases) {
    // One member at a time, so the expected text does not depend on the order in which the map is
    // written.
    EXPECT_EQ(write_storage_json({{c.key, c.value}}), c.text);
  }
  EXPECT_EQ(write_storage_json({}), "{}");
}

TEST(StorageWriting, EveryKindRoundTripsExactly) {
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so integers must not pass through
  // one in either direction. 5e-324 is the smallest positive double. The string ending in a
  // backslash checks that the escaped backslash is not taken for an escape of the closing quote.
  const TvStorageMap storage = {
      {"above 2^53", intValue(9007199254740993)},
      {"max", intValue(kMax)},
      {"min", intValue(kMin)},
      {"tenth", floatValue(0.1)},
      {"tiny", floatValue(5e-324)},
      {"escapes", textValue("tab\t quote\" backslash\\ end\\")},
      {"empty", textValue("")},
      {"yes", boolValue(true)},
  };
  EXPECT_EQ(read(write_storage_json(storage)), storage);
}

TEST(StorageReading, Texts) {
  struct Case {
    const char* what;
    std::string text;
    TvStorageMap expected;
  };
  const Case cases[] = {
      {"the whole example",
       R"({"best":{"t":"i","v":1200},"volume":{"t":"f","v":0.80000000000000004},"name":{"t":"s","v":"hero"},"muted":{"t":"b","v":false}})",
       {{"best", intValue(1200)}, {"volume", floatValue(0.8)}, {"name", textValue("hero")}, {"muted", boolValue(false)}}},
      {"white space anywhere", " \n{ \"a\" : { \"t\" : \"b\" , \"v\" : true } ,\r\n\t\"b\":{\"t\":\"i\",\"v\": -7 } } ",
       {{"a", boolValue(true)}, {"b", intValue(-7)}}},
      {"an empty object", "{}", {}},
      {"the later duplicate wins", R"({"a":{"t":"i","v":1},"a":{"t":"s","v":"x"}})", {{"a", textValue("x")}}},
      {"v before t", R"({"a":{"v":3,"t":"i"}})",
       {{"a", stored(TvStoredKind::Int, 0, 3, "", false)}}},
      {"escapes", R"({"k":{"t":"s","v":"\t\"\\\u00e9\q"}})", {{"k", textValue("\t\"\\u00e9q")}}},
      {"a fraction truncates", R"({"a":{"t":"i","v":2.9},"b":{"t":"i","v":-2.9},"c":{"t":"i","v":+5}})",
       {{"a", intValue(2)}, {"b", intValue(-2)}, {"c", intValue(5)}}},
      {"ints saturate", R"({"a":{"t":"i","v":1e300},"b":{"t":"i","v":-99999999999999999999},"c":{"t":"i","v":99999999999999999999}})",
       {{"a", intValue(kMax)}, {"b", intValue(kMin)}, {"c", intValue(kMax)}}},
      {"not finite reads 0 and reading goes on", R"({"a":{"t":"f","v":1e999},"b":{"t":"f","v":-inf},"c":{"t":"f","v":nan},"d":{"t":"i","v":4}})",
       {{"a", floatValue(0)}, {"b", floatValue(0)}, {"c", floatValue(0)}, {"d", intValue(4)}}},
      {"a string where a number is due", R"({"a":{"t":"i","v":"x"},"b":{"t":"b","v":true}})",
       {{"a", intValue(0)}, {"b", boolValue(true)}}},
      {"extra string members are ignored", R"({"a":{"t":"i","note":"hi","v":5}})", {{"a", intValue(5)}}},
      {"cut inside a value keeps what was read", R"({"a":{"t":"i","v":1},"b":{"t":"s","v":"xy)",
       {{"a", intValue(1)}, {"b", textValue("xy")}}},
      {"cut after the type", R"({"a":{"t":"i","v":1},"b":{"t":"f")", {{"a", intValue(1)}, {"b", floatValue(0)}}},
      {"a trailing backslash stays", R"({"a":{"t":"s","v":"ab\)", {{"a", textValue("ab\\")}}},
      {"no type letter drops the member", R"({"a":{"v":1},"b":{"t":"q","v":2},"c":{"t":"i","v":3}})",
       {{"c", intValue(3)}}},
      {"an empty key is dropped", R"({"":{"t":"i","v":1},"d":{"t":"i","v":2}})", {{"d", intValue(2)}}},
      {"not an object", R"(["a"])", {}},
      {"empty", "", {}},
      {"a number where a key is due ends", R"({"a":{"t":"i","v":1},5:{"t":"i","v":2},"c":{"t":"i","v":3}})",
       {{"a", intValue(1)}}},
      {"a non-string member ends", R"({"a":{"t":"i","v":1,"w":[1]},"c":{"t":"i","v":3}})", {{"a", intValue(1)}}},
      {"an array where a member is due ends", R"({"a":{"t":"i",[7]},"c":{"t":"i","v":3}})", {{"a", intValue(0)}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read(c.text), c.expected) << c.what;
  }
}

// A host keeping a damaged file aside before the game's storage replaces it learns so here.
TEST(StorageReading, SaysWhetherTheWholeTextWasRead) {
  // Reaching the end is not enough: a text with a dropped member is not whole, even if the members
  // after it were read. Anything but white space after the closing brace also counts as unread. An
  // empty text is whole, so a host with no saved storage does not take it for a damaged file.
  const struct {
    std::string text;
    bool whole;
  } cases[] = {
      {R"({"best":{"t":"i","v":1200},"name":{"t":"s","v":"hero"}})", true},
      {" \n{ \"a\" : { \"t\" : \"b\" , \"v\" : true } } \n", true},
      {"{}", true},
      {"", true},
      {R"({"a":{"t":"i","v":1},"b":{"t":"s","v":"xy)", false},
      {R"({"a":{"v":1},"c":{"t":"i","v":3}})", false},
      {R"({"":{"t":"i","v":1}})", false},
      {R"(["a"])", false},
      {R"({"a":{"t":"i","v":1},5:{"t":"i","v":2}})", false},
      {R"({"a":{"t":"i","v":1}} and more)", false},
      {"not storage at all", false},
  };
  for (const auto& c : cases) {
    // A new map for each case, because parsing adds to whatever the map already holds.
    TvStorageMap storage;
    EXPECT_EQ(parse_storage_json(c.text, storage), c.whole) << c.text;
  }
}

TEST(StorageReading, NeverClearsAndOverwritesByKey) {
  TvStorageMap storage = {{"keep", intValue(1)}, {"replace", intValue(2)}};
  // The stored value is replaced as a whole, kind included: the old integer 2 must not linger in
  // intValue behind the new Bool.
  parse_storage_json(R"({"replace":{"t":"b","v":true}})", storage);
  EXPECT_EQ(storage, (TvStorageMap{{"keep", intValue(1)}, {"replace", boolValue(true)}}));
}

TEST(StorageReading, NumbersIgnoreADecimalCommaLocale) {
  // The variable has to be set before setlocale, because glibc looks there for the locale's files
  // when it loads them.
  ASSERT_EQ(setenv("LOCPATH", TAVLO_TEST_LOCALE_DIR, 1), 0);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "the build makes this locale with localedef into " << TAVLO_TEST_LOCALE_DIR;
  // The locale really reads a decimal comma: the plain conversion stops at the point.
  EXPECT_EQ(std::strtod("0.5", nullptr), 0.0);

  // Both directions are needed: with locale-dependent conversions reading would stop at the point
  // and give 0, and writing would produce 0,5, which is not valid JSON.
  EXPECT_EQ(read(R"({"h":{"t":"f","v":0.5}})"), (TvStorageMap{{"h", floatValue(0.5)}}));
  EXPECT_EQ(write_storage_json({{"h", floatValue(0.5)}}), R"({"h":{"t":"f","v":0.5}})");

  // The locale belongs to the whole process, so it is put back for tests that run later in it.
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
}
