// Localised words for dates and elapsed times ("5 March 2024", "2 weeks ago").
#pragma once

#include <cstdint>

namespace tvu {

// Month index taken modulo 12 into 0 (January) to 11; -1 gives December.
const char* monthName(int64_t index);
// The UTC date of a time; the empty text for a time that is not finite or cannot be broken down.
// Both return the full length, as l10nFormat does.
uint32_t dateWords(double time, char* buffer, uint32_t capacity);
// Words for the UTC calendar days from `then` to `now`.
uint32_t agoWords(double then, double now, char* buffer, uint32_t capacity);

}  // namespace tvu
