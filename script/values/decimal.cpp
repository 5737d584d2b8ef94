// Decimal text to double through strtod_l under one "C" locale.
#include "script/values/decimal.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace tavlo_script {

namespace {

// One "C" locale for the whole process; it is never changed after creation.
locale_t c_locale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

double parse_decimal_double(std::string_view text) {
  std::string copy(text);
  return strtod_l(copy.c_str(), nullptr, c_locale());
}

bool parse_whole_decimal_double(std::string_view text, double* out) {
  // Only the characters of a decimal literal, so that the C library's other
  // forms (hexadecimal, inf, nan, leading space) never get through.
  if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return false;
  std::string copy(text);
  char* end = nullptr;
  *out = strtod_l(copy.c_str(), &end, c_locale());
  return end == copy.c_str() + copy.size();
}

}  // namespace tavlo_script
