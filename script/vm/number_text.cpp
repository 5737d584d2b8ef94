/*
 * Reads integers and floating-point numbers out of script text. Both parsers trim ASCII whitespace
 * first. The integer parser works through sign, prefix and digits itself and tells malformed text
 * from a value too large for 64 bits. The float parser handles infinity and nan and passes other
 * text on to parse_whole_decimal_double.
 */
#include "script/vm/number_text.h"

#include <cmath>
#include <limits>
#include <string>

#include "script/values/decimal.h"
#include "script/vm/argument_checks.h"

namespace tavlo_script::detail {

namespace {

std::string_view trim_ascii_space(std::string_view text) {
  // Bytes from 0x80 up are parts of longer UTF-8 code points, so they must not be tested as code
  // points of their own.
  auto space = [](char c) { return static_cast<unsigned char>(c) < 0x80 && is_space(static_cast<unsigned char>(c)); };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// 0 to 35 for '0'-'9', 'a'-'z' and 'A'-'Z'; 36 for anything else.
int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  // 36 is above any digit of base 36, so the comparison with the base rejects it.
  return 36;
}

// Only text is folded; lower must already be in lower case.
bool equals_lower(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

// Base 0 lets the prefix decide, with 10 as the default. "-0x_1F" gives base 16 and 1 * 16 + 15 =
// 31, so -31. base_used is set even when the text is refused, while out is written only on ok.
IntText parse_int_text(std::string_view text, int base, std::int64_t* out, int* base_used) {
  std::string_view t = trim_ascii_space(text);
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  if (t.size() >= 2 && t[0] == '0') {
    const char letter = t[1];
    const int prefix = letter == 'b' || letter == 'B' ? 2 : letter == 'o' || letter == 'O' ? 8
                     : letter == 'x' || letter == 'X' ? 16 : 0;
    // A prefix that names another base than the one asked for is read as digits.
    if (prefix != 0 && (base == 0 || base == prefix)) {
      // With base 16 asked for, "0b1" does not come here: its b is a digit and the value is 11 *
      // 16 + 1 = 177.
      base = prefix;
      t.remove_prefix(2);
      if (!t.empty() && t.front() == '_') t.remove_prefix(1);
    }
  }
  if (base == 0) {
    base = 10;
    // Without a prefix a leading zero would read as octal elsewhere, so only zeros may follow it.
    if (t.size() > 1 && t[0] == '0' && t.find_first_not_of("0_") != std::string_view::npos) {
      *base_used = base;
      return IntText::invalid;
    }
  }
  *base_used = base;

  // The whole text is checked before its size matters, so an invalid literal is
  // reported as one however long it is.
  std::uint64_t magnitude = 0;
  bool overflow = false;
  bool digit_before = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '_') {
      // An underscore must stand between two digits, so "_1", "1_" and "1__0" are refused.
      if (!digit_before || i + 1 == t.size() || t[i + 1] == '_') return IntText::invalid;
      continue;
    }
    const int digit = digit_value(t[i]);
    if (digit >= base) return IntText::invalid;
    digit_before = true;
    // After an overflow the arithmetic is skipped, but the loop goes on checking digits.
    overflow = overflow || __builtin_mul_overflow(magnitude, static_cast<std::uint64_t>(base), &magnitude) ||
               __builtin_add_overflow(magnitude, static_cast<std::uint64_t>(digit), &magnitude);
  }
  // Catches text with nothing left after the sign or prefix, such as "-" or "0x".
  if (!digit_before) return IntText::invalid;
  // The negative side reaches one further, to 2^63, and the unsigned negation below can express
  // that value too.
  const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : static_cast<std::uint64_t>(INT64_MAX);
  if (overflow || magnitude > limit) return IntText::overflow;
  *out = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  return IntText::ok;
}

bool parse_float_text(std::string_view text, double* out) {
  std::string t;
  for (char c : trim_ascii_space(text)) {
    if (c != '_') t += c;
  }
  std::string_view unsigned_part(t);
  const bool negative = !t.empty() && t.front() == '-';
  // The sign is removed only from the view used for the word comparisons; t keeps it for the
  // decimal parser.
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) unsigned_part.remove_prefix(1);
  if (equals_lower(unsigned_part, "inf") || equals_lower(unsigned_part, "infinity")) {
    *out = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  if (equals_lower(unsigned_part, "nan")) {
    *out = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  return parse_whole_decimal_double(t, out);
}

}  // namespace tavlo_script::detail
