// The settings search: which rows and sections match what the person types, in
// the interface language and (when that is not English) in English too, ranked;
// and the stretches of a shown text to mark. Texts and queries are folded so
// that case, accents, full-width forms and half-width katakana do not matter.
// Keeps no state: every call folds the tables' texts anew.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tvu::prefs {

struct SearchHit {
  uint32_t section;
  int32_t row;       // -1: the section matched through its title
  uint8_t score;     // 0 best to 4
  bool englishOnly;  // found only through the English texts
};

// Folds a text (null reads as ""). `offsets`, when given, is refilled with one
// entry for each folded byte: where in the input the character that made it
// begins; one more entry holds the input's length.
std::string searchFold(const char* text, std::vector<uint32_t>* offsets);
// Two characters other than spaces, or any one CJK, kana or Hangul character.
bool searchReady(const char* query);
// The text a row is found by in the interface language; "" for rows without a label.
const char* searchLabel(uint32_t row, uint32_t platform);
// The nearest heading above the row within its section; kNotFound when none.
uint32_t searchGroupOf(uint32_t index);

// A caller's own test of whether a row counts (the view's: is it shown now).
using SearchFilter = bool (*)(uint32_t row, void* user);
// Ranked hits: sections by their best score then table order; within a
// section, by score then row, the section's own hit first.
std::vector<SearchHit> search(const char* query, uint32_t platform, SearchFilter filter, void* user);
// Pairs (start, end) of byte ranges of `text` matching words of the query:
// sorted, merged, at most `maxRanges` pairs.
std::vector<uint32_t> searchMarks(const char* query, const char* text, uint32_t maxRanges);

}  // namespace tvu::prefs
