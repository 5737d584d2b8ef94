// The cursor's number reader: a short scan decides how far the cursor moves,
// and the C library's strtod in the "C" locale decides the value, over a
// NUL-terminated copy of no more than the text it could accept, so the
// conversion never looks at or beyond the end of the borrowed text.
#include <array>
#include <cstddef>
#include <cstring>
#include <string>

#include "script/values/decimal.h"
#include "formats/json_bytes.h"
#include "formats/json_cursor.h"

namespace tvu {
namespace {

// Numbers up to this many bytes are converted from a buffer on the stack.
constexpr std::size_t kShortNumberBytes = 64;

bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isAlnum(char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool startsWithNoCase(const char* p, const char* end, std::string_view word) {
  if (static_cast<std::size_t>(end - p) < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if ((p[i] | 0x20) != word[i]) return false;
  }
  return true;
}

template <typename Predicate>
const char* skipWhile(const char* p, const char* end, Predicate belongs) {
  while (p < end && belongs(*p)) ++p;
  return p;
}

// An exponent marker, an optional sign and at least one digit; p when there is none.
const char* skipExponent(const char* p, const char* end, char marker) {
  if (p >= end || (*p | 0x20) != marker) return p;
  const char* q = p + 1;
  if (q < end && (*q == '+' || *q == '-')) ++q;
  const char* digitsEnd = skipWhile(q, end, isDigit);
  return digitsEnd == q ? p : digitsEnd;
}

// The end of the longest text from start that strtod could accept (decimal or
// hexadecimal numbers, infinity, NaN with its optional tag). It may overshoot
// what strtod takes, never fall short, and stays linear in what it passes over,
// so a run of signs and digits is never copied again for each number in it.
const char* convertibleEnd(const char* start, const char* end) {
  const char* p = start;
  if (p < end && (*p == '+' || *p == '-')) ++p;
  if (startsWithNoCase(p, end, "inf")) {
    p += 3;
    return startsWithNoCase(p, end, "inity") ? p + 5 : p;
  }
  if (startsWithNoCase(p, end, "nan")) {
    p += 3;
    if (p < end && *p == '(') {
      const char* q = skipWhile(p + 1, end, [](char c) { return isAlnum(c) || c == '_'; });
      if (q < end && *q == ')') return q + 1;
    }
    return p;
  }
  if (end - p >= 2 && p[0] == '0' && (p[1] | 0x20) == 'x') {
    const char* q = skipWhile(p + 2, end, isHexDigit);
    const bool leadingDigits = q > p + 2;
    if (q < end && *q == '.') q = skipWhile(q + 1, end, isHexDigit);
    if (leadingDigits || q > p + 3) return skipExponent(q, end, 'p');
  }
  const char* q = skipWhile(p, end, isDigit);
  const bool leadingDigits = q > p;
  if (q < end && *q == '.') {
    const char* fraction = q + 1;
    q = skipWhile(fraction, end, isDigit);
    if (!leadingDigits && q == fraction) return start;
  } else if (!leadingDigits) {
    return start;
  }
  return skipExponent(q, end, 'e');
}

double convert(const char* start, const char* end) {
  const std::size_t length = static_cast<std::size_t>(convertibleEnd(start, end) - start);
  if (length == 0) return 0.0;
  std::array<char, kShortNumberBytes + 1> shortCopy;
  std::string longCopy;
  char* text = shortCopy.data();
  if (length <= kShortNumberBytes) {
    std::memcpy(text, start, length);
    text[length] = '\0';
  } else {
    longCopy.assign(start, length);
    text = longCopy.data();
  }
  char* stop = nullptr;
  const double value = tavlo_script::strtod_c(text, &stop);
  return stop == text ? 0.0 : value;
}

}  // namespace

double JsonCursor::readNumber() {
  skipSpace();
  const char* start = current;
  if (current < end && (*current == '+' || *current == '-')) ++current;
  current = skipWhile(current, end, isDigit);
  if (current < end && *current == '.') current = skipWhile(current + 1, end, isDigit);
  if (current == start) return 0.0;
  return convert(start, end);
}

}  // namespace tvu
