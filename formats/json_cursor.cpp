// The cursor's whitespace, punctuation, string, boolean and skip operations
// (readNumber lives in json_number.cpp).
#include "formats/json_cursor.h"

#include <cstdint>

#include "formats/json_bytes.h"
#include "script/values/utf8_form.h"

namespace tvu {
namespace {

// How a string reader treats what follows a backslash.
enum class Escapes {
  full,       // every JSON escape; a malformed \u yields the letter u
  replacing,  // every JSON escape; a malformed \u or a lone surrogate yields U+FFFD
  plain,      // only \t and \n; any other escaped byte stands for itself
};

constexpr std::uint32_t kReplacementCharacter = 0xFFFD;
constexpr std::uint32_t kHighSurrogateFirst = 0xD800;
constexpr std::uint32_t kHighSurrogateLast = 0xDBFF;
constexpr std::uint32_t kLowSurrogateFirst = 0xDC00;
constexpr std::uint32_t kLowSurrogateLast = 0xDFFF;
constexpr std::uint32_t kFirstSupplementary = 0x10000;
constexpr int kSurrogateBits = 10;
constexpr std::ptrdiff_t kHexDigitsInEscape = 4;
constexpr std::ptrdiff_t kEscapeLength = 2 + kHexDigitsInEscape;  // \u and four digits

bool isSpace(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }
bool isLetter(char c) { return isLower(c) || (c >= 'A' && c <= 'Z'); }

int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The four hex digits at p as one 16-bit unit, when all four lie before end.
bool readHexUnit(const char* p, const char* end, std::uint32_t* unit) {
  if (end - p < kHexDigitsInEscape) return false;
  std::uint32_t value = 0;
  for (std::ptrdiff_t i = 0; i < kHexDigitsInEscape; ++i) {
    const int digit = hexValue(p[i]);
    if (digit < 0) return false;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  *unit = value;
  return true;
}

// The rest of a \u escape; the cursor stands just after the u.
void readUnicodeEscape(JsonCursor& cursor, std::string& out, Escapes escapes) {
  const bool replacing = escapes == Escapes::replacing;
  std::uint32_t unit = 0;
  if (!readHexUnit(cursor.current, cursor.end, &unit)) {
    // The bytes after the u are read again as ordinary content.
    if (replacing) {
      tavlo_script::append_utf8(out, kReplacementCharacter);
    } else {
      out += 'u';
    }
    return;
  }
  cursor.current += kHexDigitsInEscape;
  if (unit >= kHighSurrogateFirst && unit <= kHighSurrogateLast) {
    std::uint32_t low = 0;
    const char* next = cursor.current;
    if (cursor.end - next >= kEscapeLength && next[0] == '\\' && next[1] == 'u' &&
        readHexUnit(next + 2, cursor.end, &low) && low >= kLowSurrogateFirst && low <= kLowSurrogateLast) {
      cursor.current += kEscapeLength;
      tavlo_script::append_utf8(out, kFirstSupplementary + ((unit - kHighSurrogateFirst) << kSurrogateBits) +
                          (low - kLowSurrogateFirst));
      return;
    }
    tavlo_script::append_utf8(out, replacing ? kReplacementCharacter : unit);
    return;
  }
  if (unit >= kLowSurrogateFirst && unit <= kLowSurrogateLast) {
    tavlo_script::append_utf8(out, replacing ? kReplacementCharacter : unit);
    return;
  }
  tavlo_script::append_utf8(out, unit);
}

char simpleEscape(char escaped) {
  switch (escaped) {
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return escaped;  // \" \\ \/ and any other byte stand for themselves
  }
}

std::string readQuoted(JsonCursor& cursor, Escapes escapes) {
  cursor.skipSpace();
  std::string out;
  if (cursor.atEnd() || cursor.peek() != '"') return out;
  ++cursor.current;
  while (!cursor.atEnd()) {
    const char byte = *cursor.current++;
    if (byte == '"') return out;
    if (byte != '\\') {
      out += byte;
      continue;
    }
    if (cursor.atEnd()) {
      out += '\\';
      return out;
    }
    const char escaped = *cursor.current++;
    if (escapes == Escapes::plain) {
      out += escaped == 't' ? '\t' : escaped == 'n' ? '\n' : escaped;
    } else if (escaped == 'u') {
      readUnicodeEscape(cursor, out, escapes);
    } else {
      out += simpleEscape(escaped);
    }
  }
  return out;
}

template <typename Predicate>
void skipRun(JsonCursor& cursor, Predicate belongs) {
  while (!cursor.atEnd() && belongs(cursor.peek())) ++cursor.current;
}

// Skips a bracketed value counting only its own kind of bracket; with
// `readInnerString`, strings inside are read whole so their brackets do not count.
void skipBracketsOfOneKind(JsonCursor& cursor, std::string (JsonCursor::*readInnerString)()) {
  const char open = *cursor.current++;
  const char close = open == '{' ? '}' : ']';
  long depth = 1;
  while (depth > 0 && !cursor.atEnd()) {
    if (readInnerString && cursor.peek() == '"') {
      (cursor.*readInnerString)();
      continue;
    }
    const char byte = *cursor.current++;
    if (byte == open) {
      ++depth;
    } else if (byte == close) {
      --depth;
    }
  }
}

}  // namespace

void JsonCursor::skipSpace() {
  while (current < end && isSpace(*current)) ++current;
}

bool JsonCursor::accept(char c) {
  skipSpace();
  if (atEnd() || *current != c) return false;
  ++current;
  return true;
}

std::string JsonCursor::readString() { return readQuoted(*this, Escapes::full); }
std::string JsonCursor::readStringReplacing() { return readQuoted(*this, Escapes::replacing); }
std::string JsonCursor::readStringPlain() { return readQuoted(*this, Escapes::plain); }

bool JsonCursor::readBool() {
  skipSpace();
  const std::string_view rest(current, static_cast<std::size_t>(end - current));
  if (rest.starts_with("true")) {
    current += 4;
    return true;
  }
  if (rest.starts_with("false")) current += 5;
  return false;
}

void JsonCursor::skipValue() {
  skipSpace();
  if (atEnd()) return;
  const char first = *current;
  if (first == '"') {
    readString();
  } else if (first == '[' || first == '{') {
    // Both kinds of bracket count together.
    long depth = 0;
    while (!atEnd()) {
      if (*current == '"') {
        readString();
        continue;
      }
      const char byte = *current++;
      if (byte == '[' || byte == '{') {
        ++depth;
      } else if ((byte == ']' || byte == '}') && --depth == 0) {
        return;
      }
    }
  } else if (first == 't' || first == 'f' || first == 'n') {
    skipRun(*this, isLower);
  } else {
    skipRun(*this, isNumberByte);
  }
}

void JsonCursor::skipValueMatched() {
  skipSpace();
  if (atEnd()) return;
  const char first = *current;
  if (first == '{' || first == '[') {
    skipBracketsOfOneKind(*this, &JsonCursor::readStringReplacing);
  } else if (first == '"') {
    readStringReplacing();
  } else {
    const char* before = current;
    readNumber();
    if (current == before) skipRun(*this, isLetter);
  }
}

void JsonCursor::skipValueLoose() {
  skipSpace();
  if (atEnd()) return;
  const char first = *current;
  if (first == '"') {
    readStringPlain();
  } else if (first == '{' || first == '[') {
    skipBracketsOfOneKind(*this, nullptr);
  } else {
    const char* before = current;
    readNumber();
    if (current == before) skipRun(*this, isLower);
  }
}

}  // namespace tvu
