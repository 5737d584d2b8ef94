// JSON numbers, written through to_chars so the locale never changes them.
#include "tools/tavlo-run/json_text.h"

#include <charconv>
#include <cmath>

namespace tavlo_run {

void appendJsonFloat(std::string& out, float value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, written.ptr);
}

void appendJsonInt(std::string& out, std::int64_t value) {
  char buffer[24];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, written.ptr);
}

}  // namespace tavlo_run
