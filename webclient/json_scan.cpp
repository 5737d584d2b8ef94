// Validation of JSON text: one forward pass, recursion bounded by the nesting limit.
#include "webclient/json_scan.h"

#include "editor/base/unicode_escape.h"
#include "webclient/json.h"

namespace rk::json_scan {
namespace {

// Checks JSON text against the grammar without building anything. `scanValue` looks at the first
// byte and hands over to the string, literal, number or container scanner; `scanContainer` calls
// back into `scanValue` for its elements, one level deeper. A scanner stops right after what it
// read, so what may follow is the caller's check, and a null result passes straight up.
constexpr uint32_t kUnicodeEscapeDigits = 4;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* scanLiteral(const char* p, const char* end, const char* word) {
  for (; *word; ++word, ++p) {
    if (p == end || *p != *word) return nullptr;
  }
  return p;
}

const char* scanNumber(const char* p, const char* end) {
  if (p != end && *p == '-') ++p;
  if (p == end || !isDigit(*p)) return nullptr;
  // A leading zero ends the integer part: for "012" the scan stops after "0", and the caller
  // refuses the leftover "12".
  if (*p == '0') {
    ++p;
  } else {
    while (p != end && isDigit(*p)) ++p;
  }
  if (p != end && *p == '.') {
    ++p;
    if (p == end || !isDigit(*p)) return nullptr;
    while (p != end && isDigit(*p)) ++p;
  }
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p != end && (*p == '+' || *p == '-')) ++p;
    if (p == end || !isDigit(*p)) return nullptr;
    while (p != end && isDigit(*p)) ++p;
  }
  return p;
}

const char* scanContainer(const char* p, const char* end, uint32_t depth) {
  const bool object = *p == '{';
  const char closer = object ? '}' : ']';
  // The outermost container has depth 0, so 64 nested brackets pass and the 65th is refused; this
  // bounds the recursion.
  if (depth >= kJsonMaxDepth) return nullptr;
  p = skipSpace(p + 1, end);
  if (p != end && *p == closer) return p + 1;
  for (;;) {
    if (object) {
      p = scanString(skipSpace(p, end), end);
      if (!p) return nullptr;
      p = skipSpace(p, end);
      if (p == end || *p != ':') return nullptr;
      ++p;
    }
    p = scanValue(p, end, depth + 1);
    if (!p) return nullptr;
    p = skipSpace(p, end);
    if (p == end) return nullptr;
    if (*p == closer) return p + 1;
    if (*p != ',') return nullptr;
    // After a comma the loop demands another member or element, so "[1,]" fails: `scanValue` finds
    // no value in "]".
    ++p;
  }
}

}  // namespace

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

const char* skipSpace(const char* p, const char* end) {
  while (p != end && isSpace(*p)) ++p;
  return p;
}

const char* scanString(const char* p, const char* end) {
  if (p == end || *p != '"') return nullptr;
  ++p;
  if (p == end) return nullptr;
  while (p != end) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == '"') return p + 1;
    // Control characters must be escaped; bytes from 0x80 up pass without a UTF-8 check.
    if (c < 0x20) return nullptr;
    if (c != '\\') {
      ++p;
      continue;
    }
    if (++p == end) return nullptr;
    switch (*p) {
      case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
        ++p;
        break;
      case 'u':
        ++p;
        // Only the four digits are checked; the pairing of surrogates is left to decoding.
        for (uint32_t i = 0; i < kUnicodeEscapeDigits; ++i, ++p) {
          if (p == end || tvu::hexDigitValue(static_cast<unsigned char>(*p)) < 0) return nullptr;
        }
        break;
      default:
        return nullptr;
    }
  }
  return nullptr;
}

const char* scanValue(const char* p, const char* end, uint32_t depth) {
  p = skipSpace(p, end);
  if (p == end) return nullptr;
  switch (*p) {
    case '"': return scanString(p, end);
    case '[': case '{': return scanContainer(p, end, depth);
    case 't': return scanLiteral(p, end, "true");
    case 'f': return scanLiteral(p, end, "false");
    case 'n': return scanLiteral(p, end, "null");
    default: return scanNumber(p, end);
  }
}

}  // namespace rk::json_scan
