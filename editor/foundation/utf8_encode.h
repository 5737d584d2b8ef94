// Writing one code point as UTF-8, surrogates included (both JSON readers keep
// a lone surrogate as its three-byte form rather than failing or dropping it).
#pragma once

#include <cstdint>

namespace tvu {

inline constexpr uint32_t kHighSurrogateFirst = 0xD800;
inline constexpr uint32_t kHighSurrogateLast = 0xDBFF;
inline constexpr uint32_t kLowSurrogateFirst = 0xDC00;
inline constexpr uint32_t kLowSurrogateLast = 0xDFFF;

inline uint32_t surrogatePairCodePoint(uint32_t high, uint32_t low) {
  return 0x10000 + ((high - kHighSurrogateFirst) << 10) + (low - kLowSurrogateFirst);
}

// Writes 1 to 4 bytes into `out` and returns how many.
inline uint32_t encodeUtf8(uint32_t codePoint, char out[4]) {
  if (codePoint <= 0x7F) {
    out[0] = static_cast<char>(codePoint);
    return 1;
  }
  if (codePoint <= 0x7FF) {
    out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
    out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 2;
  }
  if (codePoint <= 0xFFFF) {
    out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (codePoint >> 18));
  out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
  return 4;
}

// Value of a hex digit, or -1.
inline int hexDigitValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace tvu
