#pragma once
// The character-class predicates (isalpha, isdigit, isalnum, isspace and the
// digit synonyms) answered straight from the bytes of an ASCII string. A lexer
// asks them of one-character strings in its inner loop, where the general
// method call costs far more than the test; the answers are those of the
// general code-point walk, which ASCII text reaches byte by byte.

#include <cstdint>

#include "script/vm/method_ids.h"
#include "script/vm/object.h"

namespace tavlo_script::detail {

namespace ascii_class {
inline constexpr std::uint8_t letter = 1;
inline constexpr std::uint8_t digit = 2;
inline constexpr std::uint8_t space = 4;
}  // namespace ascii_class

struct AsciiClassTable {
  std::uint8_t of[128] = {};
  constexpr AsciiClassTable() {
    for (int c = 'A'; c <= 'Z'; ++c) of[c] = ascii_class::letter;
    for (int c = 'a'; c <= 'z'; ++c) of[c] = ascii_class::letter;
    for (int c = '0'; c <= '9'; ++c) of[c] = ascii_class::digit;
    // Python's whitespace below 128: tab to carriage return, the four
    // separator controls and the space.
    for (int c = 9; c <= 13; ++c) of[c] = ascii_class::space;
    for (int c = 28; c <= 32; ++c) of[c] = ascii_class::space;
  }
};
inline constexpr AsciiClassTable kAsciiClasses{};

// The classes a predicate accepts, or 0 for a method that is none of them.
inline std::uint8_t ascii_classes_of(std::uint16_t id) {
  switch (id) {
    case kIsalpha: return ascii_class::letter;
    case kIsdigit:
    case kIsnumeric:
    case kIsdecimal: return ascii_class::digit;
    case kIsalnum: return ascii_class::letter | ascii_class::digit;
    case kIsspace: return ascii_class::space;
    default: return 0;
  }
}

// Whether a non-empty string is all of the accepted classes, told from its
// bytes up to the first that answers no. False in *answered when a byte past
// ASCII comes first: the general path decodes those.
inline bool ascii_string_is(const StringObj* s, std::uint8_t accepted, bool* answered) {
  *answered = true;
  const auto* bytes = reinterpret_cast<const unsigned char*>(s->data());
  for (std::uint32_t i = 0; i < s->length; ++i) {
    if (bytes[i] >= 128) {
      *answered = false;
      return false;
    }
    if ((kAsciiClasses.of[bytes[i]] & accepted) == 0) return false;
  }
  return s->length > 0;
}

}  // namespace tavlo_script::detail
