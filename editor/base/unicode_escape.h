// UTF-16 surrogates and hex digits as the JSON readers meet them in \u escapes;
// the UTF-8 they write comes from the one encoder in script/values/utf8_form.h
// (a lone surrogate is kept in its three-byte form rather than dropped).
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

// Value of a hex digit, or -1.
inline int hexDigitValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace tvu
