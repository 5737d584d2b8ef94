// strtod_c on POSIX: strtod_l under one "C" locale made on first use.
#include <locale.h>

#include <cstdlib>

#include "script/values/decimal.h"

namespace tavlo_script {
namespace {

locale_t c_locale() {
  // A function-local static is made once, even with threads racing to it, and
  // the locale is never changed after.
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

double strtod_c(const char* text, char** end) { return strtod_l(text, end, c_locale()); }

}  // namespace tavlo_script
