#include "script/front/decimal.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace tavlo_script {

double parse_decimal_double(std::string_view text) {
  // One "C" locale for the whole process; it is never changed after creation.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  std::string copy(text);
  return strtod_l(copy.c_str(), nullptr, c_locale);
}

}  // namespace tavlo_script
