// The process-wide "C" locale object behind every number reader.
#include "editor/project/readers/c_locale.h"

#include <stdlib.h>

namespace tvu {

locale_t cLocale() {
  // A function-local static is initialised once, even with threads racing to it.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

double strtodC(const char* text, char** end) { return strtod_l(text, end, cLocale()); }

}  // namespace tvu
