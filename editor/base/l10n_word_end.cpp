// The word-end rule for line breaking in texts that mix Latin and CJK scripts:
// a break may fall before or after any CJK character, except before closing
// punctuation and small kana and after opening brackets.
#include <algorithm>
#include <array>

#include "editor/base/l10n.h"

namespace tvu {
namespace {

constexpr uint32_t kReplacementCharacter = 0xFFFD;

struct Range {
  uint32_t first;
  uint32_t last;
};
constexpr Range kCjkRanges[] = {
    {0x3000, 0x30FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0xFF00, 0xFFEF},
};

// Never begin a line.
constexpr std::array<uint32_t, 48> kNoStart = [] {
  std::array<uint32_t, 48> list = {
      0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF01, 0xFF1F, 0xFF1A, 0xFF1B, 0x300D, 0x300F, 0xFF09, 0x3011,
      0x3015, 0x3009, 0x300B, 0x30FC, 0x3005, 0x3083, 0x3085, 0x3087, 0x3063, 0x3041, 0x3043, 0x3045,
      0x3047, 0x3049, 0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30FB,
      0x2026, 0x201D, 0x2019, 0x002C, 0x002E, 0x0021, 0x003F, 0x003A, 0x003B, 0x0029, 0x005D, 0x007D};
  std::sort(list.begin(), list.end());
  return list;
}();

// Never end a line.
constexpr std::array<uint32_t, 12> kNoEnd = [] {
  std::array<uint32_t, 12> list = {0x300C, 0x300E, 0xFF08, 0x3010, 0x3014, 0x3008,
                                   0x300A, 0x201C, 0x2018, 0x0028, 0x005B, 0x007B};
  std::sort(list.begin(), list.end());
  return list;
}();

template <size_t N>
bool listed(const std::array<uint32_t, N>& list, uint32_t c) {
  return std::binary_search(list.begin(), list.end(), c);
}

bool isCjk(uint32_t c) {
  for (const Range& r : kCjkRanges) {
    if (c >= r.first && c <= r.last) return true;
  }
  return false;
}

bool endsWord(unsigned char c) { return c == '\0' || c == '\n' || c == ' '; }

// One code point at p and its length in bytes; overlong forms and surrogates are not checked.
uint32_t decode(const unsigned char* p, uint32_t& length) {
  const unsigned char lead = p[0];
  length = 1;
  if (lead < 0x80) return lead;
  if (lead < 0xC0) return lead & 0x1F;  // a stray continuation byte
  const uint32_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  uint32_t c = lead & (n == 4 ? 0x07 : n == 3 ? 0x0F : 0x1F);
  for (uint32_t i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return kReplacementCharacter;
    c = (c << 6) | (p[i] & 0x3F);
  }
  length = n;
  return c;
}

}  // namespace

uint32_t l10nWordEnd(const char* text, uint32_t position) {
  if (!text) return position;
  const auto* t = reinterpret_cast<const unsigned char*>(text);
  if (endsWord(t[position])) return position;
  uint32_t length = 0;
  uint32_t previous = decode(t + position, length);
  position += length;
  while (!endsWord(t[position])) {
    const uint32_t next = decode(t + position, length);
    if ((isCjk(previous) || isCjk(next)) && !listed(kNoStart, next) && !listed(kNoEnd, previous)) return position;
    position += length;
    previous = next;
  }
  return position;
}

}  // namespace tvu
