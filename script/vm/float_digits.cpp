// The digits of a double for printf-style conversions and format specifications:
// fixed, exponent and general notation with a precision, and the '#' forms. The
// digits come from std::to_chars, exactly rounded and free of the process locale
// (short fixed ones from exact integer arithmetic, which gives the same text);
// general notation is built here from the other two, so that it keeps its
// trailing zeros even where rounding carries into the next power of ten.

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

#include "script/vm/library.h"

namespace tavlo_script::detail {

// A double is m * 2^e with m below 2^53. For the small precisions labels use,
// m * 10^precision fits in 128 bits, so the fixed text is that product shifted
// right by -e with the bits shifted out deciding the rounding: exact, as the
// general conversion is, and far shorter.
namespace {

using Wide = unsigned __int128;

// 10^17 * 2^53 stays below 2^110, within the 128 bits of the product.
constexpr int kMostPrecision = 17;
// Shifts past this leave less than a half of the last digit: those values take
// the general path, which prints their zeros.
constexpr int kMostShift = 120;
constexpr int kMantissaBits = 52;
constexpr std::uint64_t kPowersOfTen[kMostPrecision + 1] = {1,
                                                            10,
                                                            100,
                                                            1000,
                                                            10000,
                                                            100000,
                                                            1000000,
                                                            10000000,
                                                            100000000,
                                                            1000000000,
                                                            10000000000,
                                                            100000000000,
                                                            1000000000000,
                                                            10000000000000,
                                                            100000000000000,
                                                            1000000000000000,
                                                            10000000000000000,
                                                            100000000000000000};
constexpr int kExponentBias = 1075;  // 1023 and the 52 bits of the fraction

}  // namespace

char* short_fixed_digits(double magnitude, int precision, char* first, char* last) {
  if (precision < 0 || precision > kMostPrecision || !(magnitude >= 0.0 && magnitude < 9007199254740992.0)) {
    return nullptr;
  }
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const auto biased = static_cast<int>(bits >> kMantissaBits);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << kMantissaBits) - 1);
  // Subnormals have no hidden bit and the exponent of the smallest normal.
  int exponent = 1 - kExponentBias;
  if (biased != 0) {
    mantissa |= std::uint64_t{1} << kMantissaBits;
    exponent = biased - kExponentBias;
  }
  const Wide scaled = Wide{mantissa} * kPowersOfTen[precision];
  // Below 2^53 the exponent is never above 0: no bits are shifted in.
  Wide units = scaled;
  if (mantissa != 0 && exponent < 0) {
    const int shift = -exponent;
    if (shift > kMostShift) return nullptr;
    units = scaled >> shift;
    const Wide rest = scaled & ((Wide{1} << shift) - 1);
    const Wide half = Wide{1} << (shift - 1);
    if (rest > half || (rest == half && (units & 1) != 0)) ++units;
  }
  if (units > UINT64_MAX) return nullptr;
  char digits[24];
  const std::to_chars_result done = std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(units));
  if (done.ec != std::errc()) return nullptr;
  const auto count = static_cast<int>(done.ptr - digits);
  const int length = (count > precision ? count : precision + 1) + (precision > 0 ? 1 : 0);
  if (last - first < length) return nullptr;
  char* at = first;
  if (count > precision) {
    const int whole = count - precision;
    std::memcpy(at, digits, static_cast<std::size_t>(whole));
    at += whole;
    if (precision > 0) {
      *at++ = '.';
      std::memcpy(at, digits + whole, static_cast<std::size_t>(precision));
      at += precision;
    }
    return at;
  }
  // Below 1 (so with a precision): 0.05 is the units "5" at precision 2, led by
  // "0." and a zero.
  *at++ = '0';
  *at++ = '.';
  std::memset(at, '0', static_cast<std::size_t>(precision - count));
  at += precision - count;
  std::memcpy(at, digits, static_cast<std::size_t>(count));
  at += count;
  return at;
}


namespace {

// What a conversion prints besides the digits its precision asks for: the whole
// part of the largest double, a sign, a point and an exponent such as "e-308".
constexpr std::size_t kRoomBesideFraction = std::numeric_limits<double>::max_exponent10 + 1 + 8;
// Most conversions fit this buffer and need no allocation to be measured.
constexpr std::size_t kShortText = 128;

std::string chars_of(double x, std::chars_format notation, int precision) {
  char buffer[kShortText];
  if (notation == std::chars_format::fixed) {
    if (char* end = short_fixed_digits(x < 0 ? -x : x, precision, buffer + 1, buffer + sizeof buffer)) {
      if (!std::signbit(x)) return std::string(buffer + 1, end);
      buffer[0] = '-';
      return std::string(buffer, end);
    }
  }
  std::to_chars_result done = std::to_chars(buffer, buffer + sizeof buffer, x, notation, precision);
  if (done.ec == std::errc()) return std::string(buffer, done.ptr);
  std::string text(static_cast<std::size_t>(precision) + kRoomBesideFraction, '\0');
  done = std::to_chars(text.data(), text.data() + text.size(), x, notation, precision);
  text.resize(done.ec == std::errc() ? static_cast<std::size_t>(done.ptr - text.data()) : 0);
  return text;
}

// '#' keeps the point even where no digit follows it.
void keep_point(std::string& text) {
  const std::size_t mantissa_end = text.find('e');
  const std::string_view mantissa = std::string_view(text).substr(0, mantissa_end);
  if (mantissa.find('.') == std::string_view::npos) text.insert(mantissa.size(), 1, '.');
}

// Drops the zeros that end a fraction, and then the point unless `keep_one` asks
// for a single zero after it ("2.0" rather than "2").
void drop_trailing_zeros(std::string& text, bool keep_one) {
  const std::size_t mantissa_end = std::min(text.find('e'), text.size());
  const std::size_t point = text.find('.');
  if (point >= mantissa_end) return;
  std::size_t end = mantissa_end;
  while (text[end - 1] == '0') --end;
  if (end == point + 1) end = keep_one ? point + 2 : point;
  text.erase(end, mantissa_end - end);
}

std::string print_notation(double x, std::chars_format notation, bool alternate, int precision) {
  std::string text = chars_of(x, notation, precision);
  if (alternate) keep_point(text);
  return text;
}

std::string uppercase_exponent(std::string text) {
  const std::size_t e = text.find('e');
  if (e != std::string::npos) text[e] = 'E';
  return text;
}

}  // namespace

std::string print_significant(double x, int precision, bool alternate, GeneralRule rule) {
  const int significant = precision == 0 ? 1 : precision;
  // The exponent that decides the notation is the one after rounding: 99.5 to two
  // digits is 1.0e+02.
  std::string text = print_notation(x, std::chars_format::scientific, alternate, significant - 1);
  const int exponent = std::atoi(text.c_str() + text.find('e') + 1);
  const int fixed_below = rule == GeneralRule::python ? significant - 1 : significant;
  const bool fixed = exponent >= -4 && exponent < fixed_below;
  if (fixed) text = print_notation(x, std::chars_format::fixed, alternate, significant - 1 - exponent);
  if (!alternate) drop_trailing_zeros(text, fixed && rule == GeneralRule::python);
  return text;
}

std::string print_double(char type, bool alternate, int precision, double x) {
  if (!std::isfinite(x)) {
    const bool upper = type == 'E' || type == 'F' || type == 'G';
    if (std::isnan(x)) return upper ? "NAN" : "nan";
    return std::string(x < 0 ? "-" : "") + (upper ? "INF" : "inf");
  }
  switch (type) {
    case 'e': return print_notation(x, std::chars_format::scientific, alternate, precision);
    case 'E': return uppercase_exponent(print_notation(x, std::chars_format::scientific, alternate, precision));
    case 'g': return print_significant(x, precision, alternate, GeneralRule::printf);
    case 'G': return uppercase_exponent(print_significant(x, precision, alternate, GeneralRule::printf));
    default: return print_notation(x, std::chars_format::fixed, alternate, precision);
  }
}

}  // namespace tavlo_script::detail
