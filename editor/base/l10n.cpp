// The locale table, the current locale and the lookups into the translation tables.
#include "editor/base/l10n.h"

#include <cstring>

#include "editor/base/l10n_test_table.h"
#include "editor/base/text_metrics.h"

namespace tvu {
namespace {

// A locale's index is its position here, and tableOf, the constants below and l10nPluralOf all go
// by it, so a reordering must change them together. Entry 0 also answers an index out of range in
// l10nLocaleAt.
constexpr L10nLocaleInfo kLocales[kL10nLocaleCount] = {
    {"en", "English", "English"},
    {"fr", "Français", "French"},
    {"de", "Deutsch", "German"},
    {"es", "Español", "Spanish"},
    {"ja", "日本語", "Japanese"},
    {"ko", "한국어", "Korean"},
    {"zh-Hans", "简体中文", "Chinese (Simplified)"},
};

constexpr uint32_t kFrench = 1;
constexpr uint32_t kJapanese = 4;
constexpr uint32_t kKorean = 5;
constexpr uint32_t kChinese = 6;

uint32_t currentLocale = 0;
// Starts above the 0 that l10nLiteral puts in a new literal, so its first text() call does a
// lookup.
uint32_t localeGeneration = 1;
L10nTableSources tableSources{};
// A table a test put in place of a shipped one; locale 0 (English) means none.
uint32_t testTableLocale = 0;
L10nTable testTable{nullptr, 0};

// The test table is asked for first, so it hides the shipped one of its locale. English has no
// rows, so its lookups miss and give the English text back.
L10nTable tableOf(uint32_t index) {
  if (index != 0 && index == testTableLocale) return testTable;
  switch (index) {
    case 1: return l10nTableFrench();
    case 2: return l10nTableGerman();
    case 3: return l10nTableSpanish();
    case kJapanese: return l10nTableJapanese();
    case kKorean: return l10nTableKorean();
    case kChinese: return l10nTableChinese();
    default: return {nullptr, 0};
  }
}

// The binary search needs rows in ascending hash order, test tables included. An empty table has
// its end at its start, which counts as a miss before any row is read.
const L10nRow* findRow(uint32_t locale, uint64_t hash) {
  const L10nTable table = tableOf(locale);
  const L10nRow* end = table.rows + table.count;
  const L10nRow* row = std::lower_bound(table.rows, end, hash, [](const L10nRow& r, uint64_t h) { return r.hash < h; });
  return row != end && row->hash == hash ? row : nullptr;
}

}  // namespace

uint32_t l10nLocaleCount() { return kL10nLocaleCount; }

const L10nLocaleInfo& l10nLocaleAt(uint32_t index) { return kLocales[index < kL10nLocaleCount ? index : 0]; }

uint32_t l10nLocale() { return currentLocale; }
const char* l10nLocaleCode() { return kLocales[currentLocale].code; }
uint32_t l10nGeneration() { return localeGeneration; }

void l10nSetLocale(uint32_t index) {
  if (index >= kL10nLocaleCount || index == currentLocale) return;
  currentLocale = index;
  localeGeneration += 1;
  textMetricsChanged();
}

const L10nRow* l10nEntries(uint32_t index, uint32_t* count) {
  const L10nTable table = tableOf(index);
  if (count) *count = table.count;
  return table.rows;
}

const char* l10nLookup(uint64_t hash, const char* english) {
  const L10nRow* row = findRow(currentLocale, hash);
  return row ? row->text : english;
}

// A row's text is the plural form and its singular may be null. In French a count of 1 gives "il y
// a {count} jour" and 3 gives "il y a {count} jours"; Chinese takes the text for both.
const char* l10nLookupPlural(uint64_t hash, const char* singular, const char* plural, int64_t count) {
  const bool usePlural = l10nPluralOf(currentLocale, count);
  const L10nRow* row = findRow(currentLocale, hash);
  if (!row) return usePlural ? plural : singular;
  if (!usePlural && row->singular) return row->singular;
  return row->text;
}

// The test for 0 or less covers both English and the -1 of an unknown code.
const char* l10nTextIn(const char* code, const char* text) {
  const int locale = l10nLocaleFind(code);
  if (locale <= 0 || !text) return text;
  const L10nRow* row = findRow(static_cast<uint32_t>(locale), l10nHash(text));
  return row ? row->text : text;
}

bool l10nPluralOf(uint32_t locale, int64_t count) {
  if (locale == kJapanese || locale == kKorean || locale == kChinese) return true;
  // French takes 0 and 1 as singular. The cast turns a negative count into a huge one, so -1 is
  // plural.
  if (locale == kFrench) return static_cast<uint64_t>(count) >= 2;
  return count != 1;
}

const char* L10nLiteral::text() {
  if (generation != localeGeneration) {
    // tavlo-texts: from each l10nLiteral call, listed where it is made
    cached = l10nLookup(hash, english);
    generation = localeGeneration;
  }
  return cached;
}

// Holds one table at a time and keeps only the pointer, so the rows must outlive their use. Null
// rows, locale 0 or an index out of range bring the shipped tables back.
void l10nSetTestTable(uint32_t locale, const L10nRow* rows, uint32_t count) {
  testTableLocale = rows && locale < kL10nLocaleCount ? locale : 0;
  testTable = {rows, rows ? count : 0};
}

void setL10nTableSources(const L10nTableSources& sources) { tableSources = sources; }

void l10nTableStrings(L10nStringCallback callback, void* user) {
  for (L10nEnumerator each : {tableSources.commands, tableSources.menus, tableSources.paneKinds}) {
    if (each) each(callback, user);
  }
}

}  // namespace tvu
