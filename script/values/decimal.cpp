// Decimal text to double through strtod_l under one "C" locale.
#include "script/values/decimal.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace tavlo_script {

locale_t c_locale() {
  // A function-local static is made once, even with threads racing to it, and
  // the locale is never changed after.
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

double strtod_c(const char* text, char** end) { return strtod_l(text, end, c_locale()); }

double parse_decimal_double(std::string_view text) {
  std::string copy(text);
  return strtod_c(copy.c_str(), nullptr);
}

bool parse_whole_decimal_double(std::string_view text, double* out) {
  // Only the characters of a decimal literal, so that the C library's other
  // forms (hexadecimal, inf, nan, leading space) never get through.
  if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return false;
  std::string copy(text);
  char* end = nullptr;
  *out = strtod_c(copy.c_str(), &end);
  return end == copy.c_str() + copy.size();
}

}  // namespace tavlo_script
