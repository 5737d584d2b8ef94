// Choosing the interface locale: code comparison and the system's preferred-languages list.
#include <cstring>

#include "editor/base/l10n.h"

namespace tvu {
namespace {

// Turns a list of language tags, in order of preference, into a locale index. l10nResolve cuts the
// list at spaces, commas and semicolons and takes the first tag that resolveTag can place; with
// none, or a null list, it gives locale 0. resolveTag matches a tag's primary part, so "de-AT"
// counts as "de", and treats "zh" apart because its script or region decides. l10nLocaleFind
// instead compares one whole code.
constexpr int kSimplifiedChinese = 6;

char normalised(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c + ('a' - 'A'));
  return c == '_' ? '-' : c;
}

// `a` is a slice of a longer text, so its length is passed in; `b` must end with a zero.
bool sameCode(const char* a, size_t length, const char* b) {
  if (std::strlen(b) != length) return false;
  for (size_t i = 0; i < length; ++i) {
    if (normalised(a[i]) != normalised(b[i])) return false;
  }
  return true;
}

int findCode(const char* code, size_t length) {
  for (uint32_t i = 0; i < kL10nLocaleCount; ++i) {
    if (sameCode(code, length, l10nLocaleAt(i).code)) return static_cast<int>(i);
  }
  return -1;
}

bool isTagSeparator(char c) { return c == ' ' || c == ',' || c == ';'; }
bool isSubtagSeparator(char c) { return c == '-' || c == '_'; }

// The locale of one tag, or -1 when it gives none.
int resolveTag(const char* tag, size_t length) {
  size_t primary = 0;
  while (primary < length && !isSubtagSeparator(tag[primary])) ++primary;
  if (!sameCode(tag, primary, "zh")) return findCode(tag, primary);
  if (length - primary < 2) return kSimplifiedChinese;
  size_t at = primary;
  while (at < length) {
    ++at;  // the separator
    size_t end = at;
    while (end < length && !isSubtagSeparator(tag[end])) ++end;
    const char* subtag = tag + at;
    const size_t n = end - at;
    // Traditional Chinese is not offered, so such a tag gives nothing.
    if (sameCode(subtag, n, "hant") || sameCode(subtag, n, "tw") || sameCode(subtag, n, "hk") ||
        sameCode(subtag, n, "mo")) {
      return -1;
    }
    // The first deciding subtag wins: "zh-Hans-HK" stops here before "HK" is seen.
    if (sameCode(subtag, n, "hans")) return kSimplifiedChinese;
    at = end;
  }
  return kSimplifiedChinese;
}

}  // namespace

int l10nLocaleFind(const char* code) { return code ? findCode(code, std::strlen(code)) : -1; }

uint32_t l10nResolve(const char* list) {
  if (!list) return 0;
  const char* p = list;
  while (*p) {
    while (*p && isTagSeparator(*p)) ++p;
    const char* start = p;
    while (*p && !isTagSeparator(*p)) ++p;
    if (p > start) {
      const int locale = resolveTag(start, static_cast<size_t>(p - start));
      // A tag that gives -1 does not end the search: "zh-TW, ja" goes on to "ja".
      if (locale >= 0) return static_cast<uint32_t>(locale);
    }
  }
  return 0;
}

}  // namespace tvu
