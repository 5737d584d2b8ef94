// Locale choice, plural rules, lookups against the real tables, literals, formatting and word ends.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/base/l10n.h"
#include "editor/base/text_metrics.h"
#include "test-support/utf8_cases.h"

namespace tvu {
namespace {

// Every test leaves the process in English.
class L10n : public ::testing::Test {
 protected:
  void TearDown() override { l10nSetLocale(0); }
};

TEST_F(L10n, ResolveAndFind) {
  struct Case {
    const char* list;
    uint32_t locale;
  };
  const Case cases[] = {
      {"zh-TW, ja-JP", 4}, {"zh-Hant", 0}, {"zh-CN", 6},        {"zh", 6},   {"de_AT", 2},
      {"fr-CA", 1},        {"pt-BR", 0},   {"", 0},             {"ZH-hans-HK", 6},
      {"pt;;  ko-KR", 5},  {"zh-Hans-TW", 6}, {"zh-TW-Hans", 0},  // the first of the five subtags decides
      {"zh_hk es", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(l10nResolve(c.list), c.locale) << c.list;
  EXPECT_EQ(l10nResolve(nullptr), 0u);
  EXPECT_EQ(l10nLocaleFind("ZH_hans"), 6);
  EXPECT_EQ(l10nLocaleFind("zh"), -1);
  EXPECT_EQ(l10nLocaleFind(nullptr), -1);
  EXPECT_STREQ(l10nLocaleAt(7).code, "en");
  EXPECT_STREQ(l10nLocaleAt(6).nativeName, "简体中文");
  EXPECT_EQ(l10nLocaleCount(), 7u);
}

TEST_F(L10n, PluralRulesPerLocale) {
  // Expected plural choice for counts -1, 0, 1, 2.
  const bool expected[7][4] = {
      {true, true, false, true},    // en
      {true, false, false, true},   // fr
      {true, true, false, true},    // de
      {true, true, false, true},    // es
      {true, true, true, true},     // ja
      {true, true, true, true},     // ko
      {true, true, true, true},     // zh-Hans
  };
  const int64_t counts[4] = {-1, 0, 1, 2};
  for (uint32_t locale = 0; locale < 7; ++locale) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(l10nPluralOf(locale, counts[i]), expected[locale][i]) << locale << " " << counts[i];
  }
}

const char* dayPair(int64_t count) {
  return l10nLookupPlural(l10nHash("{count} day ago"), "{count} day ago", "{count} days ago", count);
}

// The row of a locale's table for an English text, read straight from l10nEntries.
const L10nRow* rowIn(uint32_t locale, const char* english) {
  uint32_t count = 0;
  const L10nRow* rows = l10nEntries(locale, &count);
  for (uint32_t i = 0; i < count; ++i) {
    if (rows[i].hash == l10nHash(english)) return &rows[i];
  }
  return nullptr;
}

TEST_F(L10n, LookupsAgainstTheTables) {
  for (uint32_t locale : {1u, 2u, 3u}) {
    l10nSetLocale(locale);
    const L10nRow* row = rowIn(locale, "{count} day ago");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->singular, nullptr);
    EXPECT_STREQ(dayPair(1), row->singular) << locale;
    EXPECT_STREQ(dayPair(2), row->text) << locale;
  }
  l10nSetLocale(1);
  EXPECT_STREQ(dayPair(0), rowIn(1, "{count} day ago")->singular);  // French: 0 is singular
  l10nSetLocale(4);
  EXPECT_STREQ(dayPair(1), rowIn(4, "{count} day ago")->text);  // no singular column
  // A pair missing from the table: English by the locale's rule.
  const uint64_t missing = l10nHash("{count} untranslated pair");
  EXPECT_STREQ(l10nLookupPlural(missing, "{count} untranslated pair", "{count} untranslated pairs", 1),
               "{count} untranslated pairs");
  l10nSetLocale(2);
  EXPECT_STREQ(l10nLookupPlural(missing, "{count} untranslated pair", "{count} untranslated pairs", 1),
               "{count} untranslated pair");
  EXPECT_STREQ(l10nLookupPlural(missing, "{count} untranslated pair", "{count} untranslated pairs", 0),
               "{count} untranslated pairs");
  EXPECT_STREQ(l10nLookup(l10nHash("March"), "March"), "März");
  EXPECT_STREQ(l10nLookup(l10nHash("Untranslated"), "Untranslated"), "Untranslated");
  l10nSetLocale(0);
  EXPECT_STREQ(l10nLookup(l10nHash("March"), "March"), "March");
  EXPECT_STREQ(dayPair(1), "{count} day ago");
  EXPECT_STREQ(dayPair(2), "{count} days ago");

  EXPECT_STREQ(l10nTextIn("fr", "today"), rowIn(1, "today")->text);
  EXPECT_STREQ(l10nTextIn("FR", "today"), rowIn(1, "today")->text);
  EXPECT_STREQ(l10nTextIn("en", "today"), "today");
  EXPECT_STREQ(l10nTextIn("pt", "today"), "today");
  EXPECT_EQ(l10nTextIn("fr", nullptr), nullptr);
}

TEST_F(L10n, TablesAreSortedAndOnlyLocalesWithASingularHaveOne) {
  for (uint32_t locale = 1; locale < 7; ++locale) {
    uint32_t count = 0;
    const L10nRow* rows = l10nEntries(locale, &count);
    ASSERT_NE(rows, nullptr);
    // At least the 12 months, today, yesterday, the date, four pairs and the help
    // contents' six section titles; how many more is the texts check's business.
    EXPECT_GE(count, 25u) << locale;
    for (uint32_t i = 1; i < count; ++i) EXPECT_LT(rows[i - 1].hash, rows[i].hash);
    uint32_t singulars = 0;
    for (uint32_t i = 0; i < count; ++i) singulars += rows[i].singular != nullptr;
    // ja, ko and zh-Hans always take the plural form: a singular there is never read.
    if (locale <= 3) {
      EXPECT_GE(singulars, 4u) << locale;
    } else {
      EXPECT_EQ(singulars, 0u) << locale;
    }
  }
  uint32_t count = 99;
  EXPECT_EQ(l10nEntries(0, &count), nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(l10nEntries(7, &count), nullptr);
}

TEST_F(L10n, GenerationsMoveOnlyOnAChange) {
  const uint32_t locale = l10nGeneration();
  const uint32_t metrics = textMetricsGeneration();
  l10nSetLocale(7);
  l10nSetLocale(0);
  EXPECT_EQ(l10nGeneration(), locale);
  EXPECT_EQ(textMetricsGeneration(), metrics);
  l10nSetLocale(3);
  EXPECT_EQ(l10nGeneration(), locale + 1);
  EXPECT_EQ(textMetricsGeneration(), metrics + 1);
  EXPECT_EQ(l10nLocale(), 3u);
  EXPECT_STREQ(l10nLocaleCode(), "es");
}

TEST_F(L10n, LiteralLooksUpAgainOnlyAfterTheGenerationMoved) {
  static L10nLiteral today = l10nLiteral("today");
  EXPECT_STREQ(today.text(), "today");
  EXPECT_EQ(today.generation, l10nGeneration());
  // A stale cache stays while the generation is unchanged: the literal does not look up again.
  today.cached = "cached";
  EXPECT_STREQ(today.text(), "cached");
  l10nSetLocale(3);
  EXPECT_STREQ(today.text(), "hoy");
}

std::string format(uint32_t capacity, const char* text, std::vector<L10nArg> args, uint32_t* length = nullptr) {
  std::string buffer(capacity + 4, '#');
  const uint32_t n = l10nFormat(buffer.data(), capacity, text, args.data(), static_cast<uint32_t>(args.size()));
  if (length) *length = n;
  return capacity ? std::string(buffer.c_str()) : buffer;
}

TEST_F(L10n, FormatFillsNamedArguments) {
  const L10nArg count{"count", 1, nullptr, 3};
  const L10nArg name{"name", 0, "Ada", 0};
  struct Case {
    const char* format;
    const char* result;
  };
  const Case cases[] = {
      {"{count} days ago", "3 days ago"},
      {"{{x}}", "{x}"},
      {"{nope}", "{nope}"},
      {"a } b", "a } b"},
      {"{name} has {count}", "Ada has 3"},
      {"open {", "open {"},
      {"{count}{name}{count}", "3Ada3"},
  };
  for (const Case& c : cases) EXPECT_EQ(format(64, c.format, {count, name}), c.result) << c.format;
  EXPECT_EQ(format(64, "{count}", {}), "{count}");  // no arguments: copied
  EXPECT_EQ(format(64, nullptr, {}), "");
  const L10nArg negative{"n", 1, nullptr, INT64_MIN};
  EXPECT_EQ(format(64, "{n}", {negative}), "-9223372036854775808");
}

TEST_F(L10n, FormatCutsAtTheCapacityWithoutSplittingCharacters) {
  uint32_t length = 0;
  EXPECT_EQ(format(1, "abc", {}, &length), "");
  EXPECT_EQ(length, 3u);
  EXPECT_EQ(format(0, "abc", {}, &length), "####");  // nothing written at all
  EXPECT_EQ(length, 3u);
  struct Case {
    uint32_t capacity;
    const char* text;
    const char* kept;
  };
  const Case cases[] = {
      {3, "a\xC3\xA9", "a"},                       // half of é is dropped
      {4, "a\xC3\xA9", "a\xC3\xA9"},               // it fits exactly
      {5, "ab\xF0\x9F\x98\x80", "ab"},             // a four-byte character cut after two bytes
      {7, "ab\xF0\x9F\x98\x80", "ab\xF0\x9F\x98\x80"},
      {4, "abcdef", "abc"},
      {3, "\x80\x80\x80\x80", "\x80\x80"},         // stray continuation bytes stay as stored
  };
  for (const Case& c : cases) EXPECT_EQ(format(c.capacity, c.text, {}), c.kept) << c.capacity << " " << c.text;
}

std::vector<std::string> words(const char* text) {
  std::vector<std::string> out;
  uint32_t at = 0;
  while (text[at]) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    const uint32_t end = l10nWordEnd(text, at);
    out.emplace_back(text + at, end - at);
    at = end;
  }
  return out;
}

TEST_F(L10n, WordEndsBreakAroundCjkCharacters) {
  EXPECT_EQ(words("これは「テスト」です。"),
            (std::vector<std::string>{"こ", "れ", "は", "「テ", "ス", "ト」", "で", "す。"}));
  EXPECT_EQ(words("Hello 世界!"), (std::vector<std::string>{"Hello", "世", "界!"}));
  EXPECT_EQ(words("(中文) ok"), (std::vector<std::string>{"(中", "文)", "ok"}));
  EXPECT_EQ(l10nWordEnd(nullptr, 5), 5u);
  EXPECT_EQ(l10nWordEnd("a b", 1), 1u);
  // A sequence cut by the NUL decodes as U+FFFD and a stray byte on its own: the walk stops at the NUL.
  EXPECT_EQ(l10nWordEnd("ab\xE4\xB8", 0), 4u);
  // Before a CJK character a word ends right after the first code point: its length.
  for (const tavlo_test::Utf8Case& c : tavlo_test::kUtf8Cases) {
    const std::string text = std::string(c.bytes.substr(0, c.length)) + "\xE4\xB8\x96";
    EXPECT_EQ(l10nWordEnd(text.c_str(), 0), c.length) << c.name;
  }
}

}  // namespace
}  // namespace tvu
