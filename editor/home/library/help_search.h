// The records of help search and the text helpers it shares with the
// reference lookup. The searches themselves are members of the library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tvu::help {

struct SearchHit {
  std::string slug;
  std::string title;    // the contents entry's title
  std::string section;  // the title of the contents section listing the page
  std::string snippet;  // page text around the first match; empty when only the title matched
  std::string anchor;   // heading under the first match, empty under the first heading
  int32_t score = 0;
};

struct HeadingMark {
  size_t offset = 0;  // where the heading's text begins in the page text
  std::string anchor;
};

// One contents page as search reads it, built once per library generation.
struct SearchEntry {
  std::string slug;
  std::string title;
  std::string section;
  std::string text;    // the page's plain text
  std::string folded;  // fold(text): same length, so positions carry over
  std::vector<HeadingMark> marks;
  std::string searchWords;  // fold of the page's search words, matched as its title is
};

// The help view asks for this many hits.
inline constexpr size_t kViewSearchLimit = 60;

// i stepped back to the first byte of the UTF-8 sequence holding it.
size_t charStart(std::string_view text, size_t i);
// The maximal runs of ASCII letters, digits and '_'.
std::vector<std::string> identifierWords(std::string_view text);

}  // namespace tvu::help
