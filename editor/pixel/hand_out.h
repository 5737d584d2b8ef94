// The pixel views' buffer protocol for C calls that return bytes or text:
// the whole length always, the bytes copied only when they fit.
#pragma once

#include <cstdint>
#include <cstring>

namespace tvu::pixel {

inline uint32_t handOut(const void* bytes, size_t length, void* dst, uint32_t capacity) {
  if (dst && length >= 1 && length <= capacity) std::memcpy(dst, bytes, length);
  return static_cast<uint32_t>(length);
}

}  // namespace tvu::pixel
