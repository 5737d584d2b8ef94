// Number texts of the JSON writers, always in the "C" locale whatever the
// process locale is: printf-style "%.Ng" and "%lld" through std::to_chars.
#pragma once

#include <cstdint>
#include <string_view>

namespace tvu {

// Room for any "%.17g" or "%lld" text.
inline constexpr int kNumberTextCapacity = 32;

struct NumberText {
  char bytes[kNumberTextCapacity];
  uint32_t length;
  std::string_view view() const { return {bytes, length}; }
};

// "%.<precision>g" of a finite value.
NumberText formatGeneral(double value, int precision);
// "%lld".
NumberText formatInteger(int64_t value);
// True when -1e15 < value < 1e15 and the value equals its 64-bit truncation,
// the range in which the platform writers print a number as an integer.
bool isPlainInteger(double value);

}  // namespace tvu
