// Locale-independent number formatting for every JSON writer of the core.
#include "editor/base/number_text.h"

#include <charconv>

namespace tvu {
namespace {
// Formats numbers through std::to_chars into a fixed buffer inside the returned value, without
// allocation or a terminating zero, and tests whether a double can be printed as an integer.
constexpr double kPlainIntegerLimit = 1e15;
}

NumberText formatGeneral(double value, int precision) {
  NumberText out{};
  auto result = std::to_chars(out.bytes, out.bytes + kNumberTextCapacity, value, std::chars_format::general, precision);
  out.length = static_cast<uint32_t>(result.ptr - out.bytes);
  return out;
}

NumberText formatInteger(int64_t value) {
  NumberText out{};
  auto result = std::to_chars(out.bytes, out.bytes + kNumberTextCapacity, value);
  out.length = static_cast<uint32_t>(result.ptr - out.bytes);
  return out;
}

bool isPlainInteger(double value) {
  // The range tests come first because casting NaN or a double beyond the 64-bit range is
  // undefined; NaN fails them.
  return value > -kPlainIntegerLimit && value < kPlainIntegerLimit && value == static_cast<double>(static_cast<int64_t>(value));
}

}  // namespace tvu
