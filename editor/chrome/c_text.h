// The C interface's truncating copy with terminator: the caller learns the
// whole length and receives as much of the text as its buffer holds.
#pragma once

#include <cstdint>
#include <cstring>

namespace tvu {

inline uint32_t copyWithTerminator(const char* text, uint32_t length, char* buffer, uint32_t capacity) {
  if (buffer && capacity > 0) {
    const uint32_t copied = length < capacity - 1 ? length : capacity - 1;
    if (copied) std::memcpy(buffer, text, copied);
    buffer[copied] = '\0';
  }
  return length;
}

}  // namespace tvu
