// Translation tables: rows keyed by the FNV-1a hash of the English text, built
// from one source list per locale and sorted at compile time, so a lookup is a
// binary search with no allocation. Two rows with one hash fail the build.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tvu {

struct L10nRow {
  uint64_t hash;         // FNV-1a 64 of the English text's bytes, no terminating zero
  const char* text;      // the translation; for a text with a count, the plural form
  const char* singular;  // the singular translation of a text with a count, else null
};

// One line of a locale's source list, keyed by the English text (for a text
// with a count, its English singular form).
struct L10nSource {
  const char* english;
  const char* text;
  const char* singular;
};

constexpr uint64_t l10nHash(std::string_view english) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (char c : english) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  return h;
}

template <size_t N>
constexpr std::array<L10nRow, N> l10nSortedTable(const L10nSource (&source)[N]) {
  std::array<L10nRow, N> rows{};
  for (size_t i = 0; i < N; ++i) rows[i] = L10nRow{l10nHash(source[i].english), source[i].text, source[i].singular};
  std::sort(rows.begin(), rows.end(), [](const L10nRow& a, const L10nRow& b) { return a.hash < b.hash; });
  return rows;
}

template <size_t N>
constexpr bool l10nHashesUnique(const std::array<L10nRow, N>& rows) {
  for (size_t i = 1; i < N; ++i) {
    if (rows[i].hash == rows[i - 1].hash) return false;
  }
  return true;
}

// The tables of locales 1 to 6, each defined in its own source file.
struct L10nTable {
  const L10nRow* rows;
  uint32_t count;
};
L10nTable l10nTableFrench();
L10nTable l10nTableGerman();
L10nTable l10nTableSpanish();
L10nTable l10nTableJapanese();
L10nTable l10nTableKorean();
L10nTable l10nTableChinese();

}  // namespace tvu

// Defines the locale's table function from its source list, checking at compile time that hashes are unique.
#define TVU_L10N_TABLE(function, source)                                                   \
  namespace {                                                                              \
  constexpr auto kSortedRows = ::tvu::l10nSortedTable(source);                             \
  static_assert(::tvu::l10nHashesUnique(kSortedRows), "two rows of " #source " share a hash"); \
  }                                                                                        \
  ::tvu::L10nTable function() { return {kSortedRows.data(), static_cast<uint32_t>(kSortedRows.size())}; }
