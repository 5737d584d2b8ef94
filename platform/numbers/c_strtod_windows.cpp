// strtod_c on Windows: the C++ library's correctly rounded, locale-free reader of
// decimal text, which gives the same doubles as the C library on Linux; the older
// Windows C library's strtod may round the last bit differently. Hexadecimal text
// reads as its leading zero.
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "script/values/decimal.h"

namespace tavlo_script {
namespace {

// What strtod gives for a decimal text out of range: infinity when its exponent
// is large (the mantissa's own digits push it over only with an exponent or many
// digits), else zero.
double outOfRange(const char* start, const char* stop, bool negative) {
  bool tiny = false;
  for (const char* at = start; at < stop; ++at) {
    if (*at == 'e' || *at == 'E') {
      tiny = at + 1 < stop && at[1] == '-';
      break;
    }
  }
  const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  return negative ? -magnitude : magnitude;
}

}  // namespace

double strtod_c(const char* text, char** end) {
  const char* at = text;
  while (std::isspace(static_cast<unsigned char>(*at))) ++at;
  bool negative = false;
  if (*at == '+' || *at == '-') {
    negative = *at == '-';
    ++at;
  }
  double value = 0.0;
  const char* last = at + std::strlen(at);
  // The sign is read above: from_chars takes no '+', and a '-' after a sign is no number.
  if (*at == '-') last = at;
  const std::from_chars_result read = std::from_chars(at, last, value, std::chars_format::general);
  if (read.ptr == at) {
    if (end) *end = const_cast<char*>(text);
    return 0.0;
  }
  if (end) *end = const_cast<char*>(read.ptr);
  if (read.ec == std::errc::result_out_of_range) return outOfRange(at, read.ptr, negative);
  return negative ? -value : value;
}

}  // namespace tavlo_script
