// How the readers store a number read from a file in a narrower field. Integer
// fields truncate toward zero; values beyond the 32-bit range saturate and NaN
// gives 0 (a file may say 1e999 or -nan), and 16-bit fields keep the low 16 bits
// of that 32-bit integer.
#pragma once

#include <cstdint>

namespace tvu {

std::int32_t truncateToInt32(double value);
std::int16_t lowInt16(double value);
std::uint16_t lowUint16(double value);
// Rounded to single precision; beyond its range, infinity of the same sign.
float toSingle(double value);

}  // namespace tvu
