#pragma once
// Floating-point to_chars and from_chars written over the C library's correctly
// rounded printf and strtod, giving the texts GCC's library gives, and std's own
// names for them (with bit_cast) where the standard library lacks them: libc++
// before 14, as the web build's compiler ships it.
// That build includes this header in every source; the native build compiles it
// only for the test that holds it to std's results.

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace tavlo_compat {

// The C library's text of x in the notation ("%.*e", "%.*f", "%.*g") and precision.
inline std::to_chars_result printed_float(char* first, char* last, double x, char conversion, int precision) {
  const char format[] = {'%', '.', '*', conversion, '\0'};
  const std::ptrdiff_t room = last - first;
  // snprintf writes a terminator the result does not hold: the text goes through a
  // buffer when it would fill the range exactly.
  const int length = std::snprintf(nullptr, 0, format, precision, x);
  if (length < 0 || length > room) return {last, std::errc::value_too_large};
  if (length < room) {
    std::snprintf(first, static_cast<std::size_t>(room), format, precision, x);
  } else {
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, precision, x);
    std::memcpy(first, text.data(), static_cast<std::size_t>(length));
  }
  return {first + length, std::errc()};
}

// A "%.*e" text as its digits (an integer of `digits` digits), exponent and sign.
struct ScientificDigits {
  bool negative = false;
  std::uint64_t mantissa = 0;
  int exponent = 0;
};

inline ScientificDigits read_scientific(const char* text) {
  ScientificDigits d;
  d.negative = *text == '-';
  for (; *text != 'e'; ++text) {
    if (*text >= '0' && *text <= '9') d.mantissa = d.mantissa * 10 + static_cast<std::uint64_t>(*text - '0');
  }
  d.exponent = std::atoi(text + 1);
  return d;
}

inline std::string scientific_text(ScientificDigits d, int digits) {
  const std::string mantissa = std::to_string(d.mantissa);
  std::string out = d.negative ? "-" : "";
  out += mantissa[0];
  if (digits > 1) out += "." + mantissa.substr(1);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+',
                d.exponent < 0 ? -d.exponent : d.exponent);
  return out + exponent;
}

// The text of as many digits one step in the last digit away, across a power of ten.
inline std::string neighbour_text(const char* text, int digits, bool up) {
  ScientificDigits d = read_scientific(text);
  std::uint64_t low = 1;
  for (int i = 1; i < digits; ++i) low *= 10;
  const std::uint64_t high = low * 10;
  const bool larger = up != d.negative;  // a step up in value is a step down in a negative's digits
  if (larger) {
    if (++d.mantissa == high) d.mantissa = low, ++d.exponent;
  } else {
    if (d.mantissa-- == low) d.mantissa = high - 1, --d.exponent;
  }
  return scientific_text(d, digits);
}

// The shortest scientific text that reads back as x, the closest to x of those.
template <typename Float>
std::to_chars_result shortest_scientific(char* first, char* last, Float x) {
  if (!std::isfinite(x) || x == 0) return printed_float(first, last, static_cast<double>(x), 'e', 0);
  constexpr int kMaxDigits = sizeof(Float) == 4 ? 9 : 17;
  char buffer[64];
  for (int digits = 1; digits <= kMaxDigits; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(x));
    const auto reads_back = [x](const std::string& text) {
      if constexpr (sizeof(Float) == 4) return std::strtof(text.c_str(), nullptr) == x;
      return std::strtod(text.c_str(), nullptr) == x;
    };
    std::string found;
    if (reads_back(buffer)) {
      found = buffer;
    } else if (digits < kMaxDigits) {
      // Beside a power of two the interval that reads back is wider above than below,
      // so the nearest text may miss it while its neighbour of as many digits is inside.
      const bool above = std::strtod(buffer, nullptr) > static_cast<double>(x);
      const std::string neighbour = neighbour_text(buffer, digits, !above);
      if (reads_back(neighbour)) found = neighbour;
    }
    if (found.empty()) continue;
    if (static_cast<std::ptrdiff_t>(found.size()) > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, found.data(), found.size());
    return {first + found.size(), std::errc()};
  }
  return printed_float(first, last, static_cast<double>(x), 'e', kMaxDigits - 1);
}

inline std::to_chars_result to_chars_precision(char* first, char* last, double x, std::chars_format notation,
                                               int precision) {
  const char conversion = notation == std::chars_format::fixed        ? 'f'
                          : notation == std::chars_format::scientific ? 'e'
                                                                      : 'g';
  return printed_float(first, last, x, conversion, precision < 0 ? 6 : precision);
}

// from_chars of a decimal text: no leading blank or '+', no hexadecimal prefix (the
// "0" before an "x" is the number), and a value beyond the type's range leaves `out`
// as it was and says result_out_of_range.
template <typename Float>
std::from_chars_result from_chars_decimal(const char* first, const char* last, Float& out) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
                     *p == 'n' || *p == 'N')) {
    return {first, std::errc::invalid_argument};
  }
  std::string text(first, last);
  if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) text.resize(static_cast<std::size_t>(p + 1 - first));
  char* end = nullptr;
  errno = 0;
  const double value = sizeof(Float) == 4 ? static_cast<double>(std::strtof(text.c_str(), &end))
                                          : std::strtod(text.c_str(), &end);
  const bool range = errno == ERANGE;
  const std::ptrdiff_t used = end - text.c_str();
  if (used == 0) return {first, std::errc::invalid_argument};
  if (range && (std::isinf(value) || value == 0)) return {first + used, std::errc::result_out_of_range};
  out = static_cast<Float>(value);
  return {first + used, std::errc()};
}

}  // namespace tavlo_compat

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {

inline to_chars_result to_chars(char* first, char* last, double x, chars_format notation) {
  if (notation == chars_format::scientific) return tavlo_compat::shortest_scientific(first, last, x);
  return {last, errc::invalid_argument};  // no caller asks for another shortest form
}
inline to_chars_result to_chars(char* first, char* last, double x, chars_format notation, int precision) {
  return tavlo_compat::to_chars_precision(first, last, x, notation, precision);
}
inline to_chars_result to_chars(char* first, char* last, float x, chars_format notation, int precision) {
  return tavlo_compat::to_chars_precision(first, last, static_cast<double>(x), notation, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, double& out,
                                    chars_format = chars_format::general) {
  return tavlo_compat::from_chars_decimal(first, last, out);
}
inline from_chars_result from_chars(const char* first, const char* last, float& out,
                                    chars_format = chars_format::general) {
  return tavlo_compat::from_chars_decimal(first, last, out);
}

template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif
