// The one check every script int passes on its way into the engine: the engine
// keeps ints in 32 bits, and a value that does not fit is refused with a message
// rather than cut.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "script/binding/engine_host.h"

namespace tavlo_script {

namespace {

// Doubles in [-2^63, 2^63) truncate to an int64 without overflow.
constexpr double kInt64Bound = 9223372036854775808.0;

}  // namespace

bool EngineHost::to_engine_int(const Value& value, std::string_view what, std::int32_t* out) {
  bool whole = true;
  std::int64_t wide = 0;
  if (value.is_int()) {
    wide = value.i;
  } else if (value.is_bool()) {
    wide = value.b ? 1 : 0;
  } else {
    const double x = value.as_number();
    whole = x >= -kInt64Bound && x < kInt64Bound;  // NaN fails both
    if (whole) wide = static_cast<std::int64_t>(std::trunc(x));
  }
  if (whole && wide >= std::numeric_limits<std::int32_t>::min() && wide <= std::numeric_limits<std::int32_t>::max()) {
    *out = static_cast<std::int32_t>(wide);
    return true;
  }
  pending_error_ = value.is_int() ? std::to_string(value.i) : std::string("this number");
  pending_error_ += " does not fit ";
  pending_error_ += what;
  pending_error_ += ": the engine stores ints in 32 bits (-2147483648 to 2147483647)";
  return false;
}

}  // namespace tavlo_script
