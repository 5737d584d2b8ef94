// The forgiving pull reader under the project's small JSON formats (picture
// sidecars, tilemaps, bitmap font descriptions): a position in a borrowed byte
// range and the few operations the format readers call in the order their keys
// arrive. Nothing fails: what cannot be read yields an empty string, zero or
// false, and no operation reads at or beyond `end`.
//
// Three dialects differ in how they read strings and skip unwanted values; each
// format reader uses one:
//   sprite metadata: readString,          skipValue,        readBool
//   tilemap:         readStringReplacing, skipValueMatched
//   font:            readStringPlain,     skipValueLoose
// readNumber is shared by all three.
#pragma once

#include <string>
#include <string_view>

namespace tvu {

struct JsonCursor {
  const char* current = nullptr;  // next unread byte
  const char* end = nullptr;      // one past the last byte of the text

  static JsonCursor over(std::string_view text) { return {text.data(), text.data() + text.size()}; }

  bool atEnd() const { return current >= end; }
  // The next byte; only valid when !atEnd().
  char peek() const { return *current; }

  // Skips tab, line feed, carriage return and space.
  void skipSpace();
  // Skips whitespace, then consumes `c` when it is next.
  bool accept(char c);

  // A quoted string with JSON escapes; malformed \u escapes yield the letter u.
  std::string readString();
  // As readString, but malformed \u escapes and lone surrogates yield U+FFFD.
  std::string readStringReplacing();
  // A quoted string where only \t and \n are translated; any other escaped byte stands for itself.
  std::string readStringPlain();

  // A sign, digits, a point and fraction digits are consumed; the value is what
  // the C library reads from there in the "C" locale, so an exponent right after
  // the digits counts although the cursor stops in front of it. 0.0 when no
  // number is there.
  double readNumber();

  // "true" or "false"; anything else is false and consumes nothing.
  bool readBool();

  // One value of any kind, in each dialect's own manner.
  void skipValue();
  void skipValueMatched();
  void skipValueLoose();
};

// One of the dialects' string readers, for loops that read keys.
using JsonStringReader = std::string (JsonCursor::*)();

}  // namespace tvu
