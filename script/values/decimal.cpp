// Decimal text to double through the platform's "C"-locale strtod.
#include "script/values/decimal.h"

#include <string>

namespace tavlo_script {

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
