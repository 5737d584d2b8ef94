// Reading string and number values: escape decoding for `is` and `str`, and the
// double and integer readings.
#include <cmath>

#include "editor/base/unicode_escape.h"
#include "script/values/utf8_form.h"
#include "webclient/json.h"

namespace rk {
namespace {

// Turns the string and number tokens of a view into C++ values. `decode` expands escapes byte by
// byte, and `is` and `str` hand it a callback that compares or stores, so neither needs a
// temporary buffer. `number` and `integer` read the digits directly, and `integer` turns to
// `number` for a fraction or exponent. They lean on `parse` having validated the token and don't
// check the grammar again.
constexpr uint32_t kReplacementCharacter = 0xFFFD;
constexpr uint32_t kUnicodeEscapeBytes = 6;  // "\uXXXX"
// Exponent digits stop being read once the value passes this (so at most 3999):
// beyond it every double is already 0 or infinity.
constexpr uint32_t kExponentReadLimit = 399;
constexpr double kTwoTo63 = 9223372036854775808.0;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The code point of "\uXXXX" at `p`, or -1 when `p` holds no such escape before `end`.
int32_t unicodeEscapeAt(const char* p, const char* end) {
  if (end - p < static_cast<long>(kUnicodeEscapeBytes) || p[0] != '\\' || p[1] != 'u') return -1;
  int32_t value = 0;
  for (int i = 2; i < 6; ++i) value = value * 16 + tvu::hexDigitValue(static_cast<unsigned char>(p[i]));
  return value;
}

// Calls emit(byte) for each decoded byte of the string token [begin, end).
template <typename Emit>
void decode(const char* begin, const char* end, Emit&& emit) {
  const char* p = begin + 1;
  const char* stop = end - 1;  // the closing quote
  while (p < stop) {
    if (*p != '\\') {
      emit(*p++);
      continue;
    }
    const char what = p[1];
    if (what != 'u') {
      switch (what) {
        case 'b': emit('\b'); break;
        case 'f': emit('\f'); break;
        case 'n': emit('\n'); break;
        case 'r': emit('\r'); break;
        case 't': emit('\t'); break;
        // A quote, backslash or slash stands for itself.
        default: emit(what); break;
      }
      p += 2;
      continue;
    }
    auto codePoint = static_cast<uint32_t>(unicodeEscapeAt(p, stop));
    p += kUnicodeEscapeBytes;
    if (codePoint >= tvu::kHighSurrogateFirst && codePoint <= tvu::kHighSurrogateLast) {
      const int32_t low = unicodeEscapeAt(p, stop);
      if (low >= static_cast<int32_t>(tvu::kLowSurrogateFirst) && low <= static_cast<int32_t>(tvu::kLowSurrogateLast)) {
        codePoint = tvu::surrogatePairCodePoint(codePoint, static_cast<uint32_t>(low));
        p += kUnicodeEscapeBytes;
      } else {
        codePoint = kReplacementCharacter;
      }
    } else if (codePoint >= tvu::kLowSurrogateFirst && codePoint <= tvu::kLowSurrogateLast) {
      codePoint = kReplacementCharacter;
    }
    char bytes[4];
    const uint32_t n = tavlo_script::encode_utf8(codePoint, bytes);
    for (uint32_t i = 0; i < n; ++i) emit(bytes[i]);
  }
}

// Bytes a UTF-8 lead byte announces (1 for anything that is no lead byte).
uint32_t announcedLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

bool Json::is(const char* text) const {
  if (!isString()) return false;
  const char* want = text ? text : "";
  bool equal = true;
  uint32_t at = 0;
  decode(begin, end, [&](char byte) {
    if (!equal) return;
    if (want[at] == '\0' || want[at] != byte) equal = false;
    ++at;
  });
  return equal && want[at] == '\0';
}

bool Json::str(char* buffer, uint32_t capacity) const {
  if (capacity > 0) buffer[0] = '\0';
  if (!begin || capacity == 0 || !isString()) return false;
  uint32_t written = 0;
  bool fitted = true;
  decode(begin, end, [&](char byte) {
    if (!fitted) return;
    // One byte stays free for the terminator.
    if (uint64_t{written} + 1 < capacity) {
      buffer[written++] = byte;
    } else {
      fitted = false;
    }
  });
  // A cut may fall inside a UTF-8 sequence. With capacity 3, "aé" stores 61 C3 before the byte A9
  // is refused; C3 announces two bytes but only one is there, so the text goes back to "a".
  if (!fitted && written > 0) {
    uint32_t lead = written - 1;
    while (lead > 0 && (static_cast<unsigned char>(buffer[lead]) & 0xC0) == 0x80) --lead;
    if (written - lead < announcedLength(static_cast<unsigned char>(buffer[lead]))) written = lead;
  }
  buffer[written] = '\0';
  return fitted;
}

double Json::number(double fallback) const {
  // Strings, booleans, null and the empty view give the fallback.
  if (!begin || (!isDigit(*begin) && *begin != '-')) return fallback;
  const char* p = begin;
  const bool negative = *p == '-';
  if (negative) ++p;
  double value = 0;
  while (p < end && isDigit(*p)) value = value * 10 + (*p++ - '0');
  if (p < end && *p == '.') {
    ++p;
    double factor = 0.1;
    while (p < end && isDigit(*p)) {
      value += (*p++ - '0') * factor;
      factor *= 0.1;
    }
  }
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool down = false;
    if (p < end && (*p == '+' || *p == '-')) down = *p++ == '-';
    uint32_t exponent = 0;
    while (p < end && isDigit(*p) && exponent <= kExponentReadLimit) exponent = exponent * 10 + (*p++ - '0');
    for (uint32_t i = 0; i < exponent; ++i) value = down ? value / 10 : value * 10;
  }
  // The sign comes last: "-0.5e1" yields 0.5, then 5, then -5.
  return negative ? -value : value;
}

int64_t Json::integer(int64_t fallback) const {
  if (!begin || (!isDigit(*begin) && *begin != '-')) return fallback;
  const char* p = begin;
  const bool negative = *p == '-';
  if (negative) ++p;
  uint64_t magnitude = 0;
  while (p < end && isDigit(*p)) {
    const uint64_t next = magnitude * 10 + static_cast<uint64_t>(*p++ - '0');
    // A wrapped product no longer divides back to `magnitude`, so too many digits give the
    // fallback.
    if (next / 10 != magnitude) return fallback;
    magnitude = next;
  }
  if (p < end && (*p == '.' || *p == 'e' || *p == 'E')) {
    // Truncation toward zero is only defined for doubles inside the integer's range.
    const double value = number(NAN);
    // The bounds are uneven since -2^63 is an int64 and 2^63 is not; "2.9" gives 2 and "1e3" gives
    // 1000.
    if (std::isnan(value) || value < -kTwoTo63 || value >= kTwoTo63) return fallback;
    return static_cast<int64_t>(value);
  }
  if (negative) {
    if (magnitude > uint64_t{INT64_MAX}) return fallback;
    return -static_cast<int64_t>(magnitude);
  }
  if (magnitude > uint64_t{INT64_MAX}) return fallback;
  return static_cast<int64_t>(magnitude);
}

}  // namespace rk
