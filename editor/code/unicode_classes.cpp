// Grapheme steps and character tables. The cluster rules are a small subset of
// the Unicode segmentation rules: combining marks, variation selectors, skin
// tones, tags, zero-width-joiner sequences and regional-indicator pairs, which
// covers what people type into scripts without carrying the full tables.
#include "editor/code/unicode_classes.h"

#include "editor/code/utf8_text.h"

namespace tvu::code {
namespace {

// Both ends are inclusive.
struct CodeRange {
  uint32_t first;
  uint32_t last;
};

inline constexpr uint32_t kZeroWidthJoiner = 0x200D;
inline constexpr uint32_t kFirstRegionalIndicator = 0x1F1E6;
inline constexpr uint32_t kLastRegionalIndicator = 0x1F1FF;
// Every regional indicator is four bytes of UTF-8.
inline constexpr size_t kRegionalIndicatorBytes = 4;

// The zero-width joiner must stay in this table: next_cluster notices a joiner only inside its
// extender branch.
constexpr CodeRange kExtenders[] = {
    {0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},   {0x200D, 0x200D},   {0x20D0, 0x20FF},
    {0x3099, 0x309A}, {0xFE00, 0xFE0F}, {0x1F3FB, 0x1F3FF}, {0xE0020, 0xE007F},
};

constexpr CodeRange kWide[] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x4DBF}, {0x4E00, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD},
};

// A linear scan, so the tables need not be sorted.
template <size_t N>
bool in_ranges(const CodeRange (&ranges)[N], uint32_t cp) {
  for (const CodeRange& r : ranges) {
    if (cp >= r.first && cp <= r.last) return true;
  }
  return false;
}

// Needs i of at least 1 and at most the length, since it reads from byte i - 1. It stops at byte 0
// even if that is a continuation byte.
size_t char_start_before(std::string_view bytes, size_t i) {
  size_t k = i - 1;
  while (k > 0 && is_continuation(static_cast<unsigned char>(bytes[k]))) --k;
  return k;
}

}  // namespace

bool is_extender(uint32_t code_point) { return in_ranges(kExtenders, code_point); }

bool is_regional_indicator(uint32_t code_point) {
  return code_point >= kFirstRegionalIndicator && code_point <= kLastRegionalIndicator;
}

// Takes one character, then keeps adding those that attach to it. For "e" followed by U+0301 it
// steps over 1 + 2 bytes and returns i + 3.
size_t next_cluster(std::string_view bytes, size_t i) {
  const size_t n = bytes.size();
  if (i >= n) return n;
  int length = 1;
  uint32_t base = decode(bytes, i, &length);
  i += static_cast<size_t>(length);
  bool joined = false;
  while (i < n) {
    const uint32_t c = decode(bytes, i, &length);
    // Whatever follows a joiner belongs to the cluster, and it becomes the base that a following
    // regional indicator is compared with.
    if (joined) {
      base = c;
      joined = false;
    } else if (is_extender(c)) {
      joined = c == kZeroWidthJoiner;
    } else if (is_regional_indicator(base) && is_regional_indicator(c)) {
      base = 0;  // a third indicator starts the next flag
    } else {
      break;
    }
    i += static_cast<size_t>(length);
  }
  return i;
}

// Steps back over extenders and joined characters to a candidate start, then settles flags by
// counting, because a run of regional indicators pairs up from its beginning and cannot be split
// by looking at one neighbour.
size_t prev_cluster(std::string_view bytes, size_t i) {
  if (i == 0) return 0;
  if (i > bytes.size()) i = bytes.size();
  size_t candidate = char_start_before(bytes, i);
  uint32_t c = 0;
  while (candidate != 0) {
    c = decode(bytes, candidate);
    const size_t before = char_start_before(bytes, candidate);
    const uint32_t p = decode(bytes, before);
    // A boundary lies before the candidate only if it does not attach itself and no joiner
    // precedes it.
    if (!is_extender(c) && p != kZeroWidthJoiner) break;
    candidate = before;
  }
  if (candidate == 0) return 0;
  if (candidate < kRegionalIndicatorBytes || !is_regional_indicator(c)) return candidate;
  size_t count = 0;
  // The bound on count keeps at from passing below byte 0.
  for (size_t at = candidate; count < candidate / kRegionalIndicatorBytes; ++count) {
    at -= kRegionalIndicatorBytes;
    if (!is_regional_indicator(decode(bytes, at))) break;
  }
  // An odd number of indicators before the candidate means it is the second half of a flag. With
  // four in 16 bytes and i = 16, the candidate is 12 and count is 3, giving 8; with three and i =
  // 12, count is 2 and the candidate 8 stands alone.
  return count % 2 == 1 ? candidate - kRegionalIndicatorBytes : candidate;
}

bool is_wide(uint32_t code_point) { return in_ranges(kWide, code_point); }

// Other ASCII characters, line breaks included, fall into punctuation. Beyond ASCII, everything
// but the ideographic space and the two punctuation ranges counts as a word character, so accented
// letters and ideographs do not break words.
int char_class(uint32_t code_point) {
  if (code_point == '\t' || code_point == ' ' || code_point == 0x3000) return kSpaceClass;
  if (code_point < 0x80) {
    const bool word = (code_point >= 'a' && code_point <= 'z') || (code_point >= 'A' && code_point <= 'Z') ||
                      (code_point >= '0' && code_point <= '9') || code_point == '_';
    return word ? kWordClass : kPunctuationClass;
  }
  if ((code_point >= 0x3001 && code_point <= 0x3003) || (code_point >= 0xFF01 && code_point <= 0xFF0F)) {
    return kPunctuationClass;
  }
  return kWordClass;
}

}  // namespace tvu::code
