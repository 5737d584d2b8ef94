// Search over the contents pages: every query word must be in the title, the
// page's search words or the body; title prefixes, title and search-word
// matches, body occurrences and an exact title score points; the snippet is
// cut around the first body match.
#include <algorithm>

#include "editor/home/library/help_fold.h"
#include "editor/home/library/help_library.h"

namespace tvu::help {
namespace {

constexpr int32_t kTitlePrefixPoints = 120;
constexpr int32_t kTitleContainsPoints = 100;
constexpr int32_t kBodyOccurrencePoints = 2;
constexpr int kBodyOccurrencesCounted = 10;
constexpr int32_t kExactTitlePoints = 200;
// A match further into its line than this moves the snippet's start up to it.
constexpr size_t kSnippetLead = 50;
constexpr size_t kSnippetBefore = 40;
constexpr size_t kSnippetLength = 140;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

}  // namespace

size_t charStart(std::string_view text, size_t i) {
  if (i == 0 || i >= text.size()) return i;
  while (i > 0 && (static_cast<uint8_t>(text[i]) & 0xC0) == 0x80) --i;
  return i;
}

std::vector<std::string> identifierWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

void Library::buildIndex() {
  if (indexGeneration_ == generation_) return;
  // toc() may parse pages, which never moves the generation; the index is
  // stamped after it so one rebuild serves until the next change.
  const std::vector<TocSection>& sections = toc();
  indexGeneration_ = generation_;
  searchIndex_.clear();
  for (const TocSection& section : sections) {
    for (const TocEntry& entry : section.entries) {
      // Pages the index reads but nobody shows are parsed and dropped at once:
      // holding every parsed page of the help would cost more than parsing
      // the few that are opened again.
      std::unique_ptr<Page> loaded;
      const Page* found = pageOrLoaded(entry.slug, loaded);
      if (!found) continue;
      SearchEntry e{entry.slug, entry.title, section.title, {}, {}, {}, fold(found->searchWords)};
      for (const Block& block : found->doc.blocks) {
        if (block.kind == BlockKind::Heading) e.marks.push_back({e.text.size(), block.anchor});
        appendPlainText(block, e.text);
      }
      e.folded = fold(e.text);
      searchIndex_.push_back(std::move(e));
    }
  }
}

std::vector<SearchHit> Library::search(std::string_view query, size_t limit) {
  const std::string foldedQuery = fold(query);
  std::vector<std::string> words;
  size_t start = 0;
  while (start <= foldedQuery.size()) {
    size_t end = foldedQuery.find_first_of(" \t", start);
    if (end == std::string::npos) end = foldedQuery.size();
    if (end > start) words.push_back(foldedQuery.substr(start, end - start));
    start = end + 1;
  }
  if (words.empty() || limit == 0) return {};
  buildIndex();
  std::string whole = foldedQuery;
  while (whole.ends_with(' ')) whole.pop_back();

  std::vector<SearchHit> hits;
  for (const SearchEntry& entry : searchIndex_) {
    const std::string title = fold(entry.title);
    int32_t score = 0;
    size_t first = std::string::npos;
    bool dropped = false;
    for (const std::string& w : words) {
      const bool inTitle = title.find(w) != std::string::npos;
      const bool inSearchWords = entry.searchWords.find(w) != std::string::npos;
      const size_t p = entry.folded.find(w);
      if (!inTitle && !inSearchWords && p == std::string::npos) {
        dropped = true;
        break;
      }
      if (inTitle) {
        score += title.starts_with(w) ? kTitlePrefixPoints : kTitleContainsPoints;
      } else if (inSearchWords) {
        score += kTitleContainsPoints;
      }
      if (p != std::string::npos) {
        int count = 0;
        for (size_t at = p; at != std::string::npos && count < kBodyOccurrencesCounted;
             at = entry.folded.find(w, at + w.size())) {
          ++count;
        }
        score += kBodyOccurrencePoints * count;
        first = std::min(first, p);
      }
    }
    if (dropped) continue;
    if (title == whole || title == whole + "()") score += kExactTitlePoints;
    SearchHit hit{entry.slug, entry.title, entry.section, {}, {}, score};
    if (first != std::string::npos) {
      const std::string& text = entry.text;
      const size_t lastFeed = first == 0 ? std::string::npos : text.rfind('\n', first - 1);
      const size_t ls = lastFeed == std::string::npos ? 0 : lastFeed + 1;
      size_t le = text.find('\n', first);
      if (le == std::string::npos) le = text.size();
      size_t from = ls;
      if (first > ls + kSnippetLead) from = charStart(text, first - kSnippetBefore);
      size_t to = le;
      if (from + kSnippetLength < le) to = charStart(text, from + kSnippetLength);
      if (from > ls) hit.snippet = kEllipsis;
      hit.snippet += text.substr(from, to - from);
      if (to < le) hit.snippet += kEllipsis;
      const HeadingMark* under = nullptr;
      for (const HeadingMark& mark : entry.marks) {
        if (mark.offset <= first) under = &mark;
      }
      if (under && !(entry.marks.front().offset <= first && under->anchor == entry.marks.front().anchor)) {
        hit.anchor = under->anchor;
      }
    }
    hits.push_back(std::move(hit));
  }
  std::stable_sort(hits.begin(), hits.end(), [](const SearchHit& a, const SearchHit& b) { return a.score > b.score; });
  if (hits.size() > limit) hits.resize(limit);
  return hits;
}

}  // namespace tvu::help
