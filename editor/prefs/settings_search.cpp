// Ranking rows and sections of the settings tables against a query, and the
// stretches of a shown text that match it.
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "editor/base/l10n.h"
#include "editor/prefs/prefs.h"
#include "editor/prefs/settings_search.h"
#include "editor/prefs/settings_table.h"

namespace tvu::prefs {
namespace {

// Costs of a word by where it was found; lower ranks first.
constexpr int kAtWordStart = 0;
constexpr int kInsideWord = 1;
constexpr int kInNote = 2;
constexpr int kInChoice = 3;
// A section found through its title ranks after every row hit.
constexpr uint8_t kSectionHitScore = 4;
// Negative, so it can equal no cost. It is also smaller than every cost, so better() has to test
// for it before taking a minimum.
constexpr int kMissing = -1;

constexpr uint32_t kMaxSections = 16;

// The table gives this row no label, so both label functions test for its id first.
constexpr const char* kProjectsShowId = "general.projects-show";
// The button that shows the projects folder is named for each platform's file manager.
L10nLiteral showInFiles = l10nLiteral("Show in Files");
L10nLiteral showInFileManager = l10nLiteral("Show in File Manager");
L10nLiteral showInFinder = l10nLiteral("Show in Finder");

L10nLiteral& projectsShowLabel(uint32_t platform) {
  if (platform == kPlatformIPad) return showInFiles;
  if (platform == kPlatformWindows) return showInFileManager;
  return showInFinder;
}

const char* localised(const char* english) { return english ? l10nLookup(l10nHash(english), english) : ""; }

const char* englishLabel(uint32_t row, uint32_t platform) {
  const RowDef& r = rowAt(row);
  if (std::strcmp(r.id, kProjectsShowId) == 0) return projectsShowLabel(platform).english;
  return r.label ? r.label : "";
}

// The folded texts a row is found by, in one language.
struct RowTexts {
  std::string label, group, note;
  std::vector<std::string> choices;
};

// The heading above a row counts as text of that row, so a query for "canvas" also finds "Pixel
// grid". The group stays empty for rows that have no heading above them.
RowTexts rowTexts(uint32_t row, uint32_t platform, bool english) {
  const RowDef& r = rowAt(row);
  RowTexts texts;
  texts.label = searchFold(english ? englishLabel(row, platform) : searchLabel(row, platform), nullptr);
  const uint32_t group = searchGroupOf(row);
  if (group != kNotFound) {
    const char* heading = rowAt(group).label;
    texts.group = searchFold(english ? heading : localised(heading), nullptr);
  }
  if (r.note) texts.note = searchFold(english ? r.note : localised(r.note), nullptr);
  for (uint32_t i = 0; r.choices && r.choices[i]; ++i) {
    texts.choices.push_back(searchFold(english ? r.choices[i] : localised(r.choices[i]), nullptr));
  }
  return texts;
}

bool asciiWordByte(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// kAtWordStart, kInsideWord or kMissing; the first occurrence at a word start wins.
int findWord(std::string_view text, std::string_view word) {
  int found = kMissing;
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const auto before = at == 0 ? 0 : static_cast<unsigned char>(text[at - 1]);
    // A byte of 0x80 or more belongs to a multi-byte UTF-8 character and counts as a letter, so a
    // match right after it is inside a word. In "pixel grid", "grid" follows a space and costs 0,
    // while "rid" follows "g" and costs 1.
    if (at == 0 || (before < 0x80 && !asciiWordByte(before))) return kAtWordStart;
    found = kInsideWord;
  }
  return found;
}

int better(int a, int b) { return a == kMissing ? b : b == kMissing ? a : std::min(a, b); }

// A label or heading hit costs 0 or 1 by its position; a note costs 2 and a choice 3 wherever the
// word stands in them.
int wordCost(const RowTexts& texts, std::string_view word) {
  int cost = better(findWord(texts.label, word), findWord(texts.group, word));
  if (findWord(texts.note, word) != kMissing) cost = better(cost, kInNote);
  for (const std::string& choice : texts.choices) {
    if (findWord(choice, word) != kMissing) cost = better(cost, kInChoice);
  }
  return cost;
}

// The worst word's best cost over the records; kMissing when a word is found nowhere.
int score(const std::vector<std::string>& words, const RowTexts* records, size_t recordCount) {
  // The weakest word sets the score: "font pt" on the font size row finds "font" in the label (0)
  // and "pt" in the note (2), so the row scores 2. With no words this start value would come back
  // as a perfect match, so search() returns before that can happen.
  int worst = kAtWordStart;
  for (const std::string& word : words) {
    int best = kMissing;
    // Each word may take its best text from a different record, so a query can mix the interface
    // language and English.
    for (size_t i = 0; i < recordCount; ++i) best = better(best, wordCost(records[i], word));
    if (best == kMissing) return kMissing;
    worst = std::max(worst, best);
  }
  return worst;
}

std::vector<std::string> queryWords(const char* query) {
  const std::string folded = searchFold(query, nullptr);
  std::vector<std::string> words;
  size_t start = 0;
  while (start <= folded.size()) {
    size_t end = folded.find(' ', start);
    if (end == std::string::npos) end = folded.size();
    // Runs of spaces give empty pieces, which are dropped. searchMarks relies on words being
    // non-empty to move forward.
    if (end > start) words.push_back(folded.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

RowTexts titleTexts(uint32_t section, bool english) {
  const char* title = sectionAt(section).title;
  RowTexts texts;
  texts.label = searchFold(english ? title : localised(title), nullptr);
  return texts;
}

}  // namespace

const char* searchLabel(uint32_t row, uint32_t platform) {
  const RowDef& r = rowAt(row);
  if (std::strcmp(r.id, kProjectsShowId) == 0) return projectsShowLabel(platform).text();
  return r.label ? localised(r.label) : "";
}

uint32_t searchGroupOf(uint32_t index) {
  if (index >= rowCount()) return kNotFound;
  const uint8_t section = rowAt(index).section;
  // Relies on the rows of a section standing together, as the first row of another section ends
  // the walk. "ai.enabled" has a Game Preview row above it and so gets kNotFound.
  for (uint32_t i = index; i-- > 0;) {
    const RowDef& r = rowAt(i);
    if (r.section != section) return kNotFound;
    if (r.kind == kRowKindHeading) return i;
  }
  return kNotFound;
}

std::vector<SearchHit> search(const char* query, uint32_t platform, SearchFilter filter, void* user) {
  std::vector<SearchHit> hits;
  if (!searchReady(query)) return hits;
  const std::vector<std::string> words = queryWords(query);
  if (words.empty()) return hits;
  const bool english = std::strcmp(l10nLocaleCode(), "en") == 0;
  static_assert(kMaxSections >= 9, "room for every section");
  std::array<bool, kMaxSections> rowHit{};

  for (uint32_t row = 0; row < rowCount(); ++row) {
    const RowDef& r = rowAt(row);
    if (r.kind == kRowKindHeading || !sectionOn(r.section, platform) || !rowOn(row, platform)) continue;
    if (searchLabel(row, platform)[0] == '\0' || (filter && !filter(row, user))) continue;
    RowTexts records[2] = {rowTexts(row, platform, false), {}};
    int found = score(words, records, 1);
    bool englishOnly = false;
    if (!english) {
      records[1] = rowTexts(row, platform, true);
      const int both = score(words, records, 2);
      // Set when the interface language alone fails and adding English succeeds, even if just one
      // word needed the English texts.
      englishOnly = found == kMissing && both != kMissing;
      found = both;
    }
    if (found == kMissing) continue;
    hits.push_back({r.section, static_cast<int32_t>(row), static_cast<uint8_t>(found), englishOnly});
    rowHit[r.section] = true;
  }

  for (uint32_t section = 0; section < sectionCount(); ++section) {
    // A title is tried only when none of the section's rows matched, so a section has either row
    // hits or one title hit.
    if (!sectionOn(section, platform) || rowHit[section]) continue;
    RowTexts titles[2] = {titleTexts(section, false), {}};
    bool matched = score(words, titles, 1) != kMissing;
    bool englishOnly = false;
    if (!matched && !english) {
      titles[1] = titleTexts(section, true);
      matched = englishOnly = score(words, titles, 2) != kMissing;
    }
    if (matched) hits.push_back({section, -1, kSectionHitScore, englishOnly});
  }

  // A section moves as a whole by its best hit: one with row scores 0 and 2 comes before one whose
  // only score is 1. No two hits share both section and row, so the sort below leaves no ties.
  std::array<uint8_t, kMaxSections> best;
  best.fill(UINT8_MAX);
  for (const SearchHit& hit : hits) best[hit.section] = std::min(best[hit.section], hit.score);
  std::sort(hits.begin(), hits.end(), [&best](const SearchHit& a, const SearchHit& b) {
    if (best[a.section] != best[b.section]) return best[a.section] < best[b.section];
    if (a.section != b.section) return a.section < b.section;
    if (a.score != b.score) return a.score < b.score;
    return a.row < b.row;
  });
  return hits;
}

std::vector<uint32_t> searchMarks(const char* query, const char* text, uint32_t maxRanges) {
  std::vector<uint32_t> marks;
  if (!text || !text[0]) return marks;
  std::vector<uint32_t> offsets;
  const std::string folded = searchFold(text, &offsets);
  struct Range {
    uint32_t start, end;
  };
  std::vector<Range> ranges;
  for (const std::string& word : queryWords(query)) {
    for (size_t at = folded.find(word); at != std::string::npos; at = folded.find(word, at + word.size())) {
      // offsets has one entry more than folded has bytes, so a match at the very end still has an
      // end offset.
      ranges.push_back({offsets[at], offsets[at + word.size()]});
    }
  }
  std::sort(ranges.begin(), ranges.end(),
            [](const Range& a, const Range& b) { return a.start != b.start ? a.start < b.start : a.end < b.end; });
  uint32_t taken = 0;
  for (const Range& range : ranges) {
    // The bytes folded from one character share its offset, so a match that starts and ends within
    // them maps to an empty range.
    if (range.start >= range.end) continue;
    // Touching ranges join as well as overlapping ones: 0 to 3 and 2 to 5 become 0 to 5. At the
    // limit the last pair can still grow, but a range beyond it is dropped.
    if (taken > 0 && range.start <= marks.back()) {
      marks.back() = std::max(marks.back(), range.end);
    } else if (taken < maxRanges) {
      marks.push_back(range.start);
      marks.push_back(range.end);
      taken += 1;
    }
  }
  return marks;
}

}  // namespace tvu::prefs
