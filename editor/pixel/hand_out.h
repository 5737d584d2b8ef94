// The buffer protocol of the pixel views' C calls: the whole length is
// returned, and the bytes are copied only when they fit the caller's buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tvu::pixel {

inline uint32_t handOut(const void* bytes, size_t length, void* dst, uint32_t capacity) {
  if (dst && length >= 1 && length <= capacity) std::memcpy(dst, bytes, length);
  return static_cast<uint32_t>(length);
}

}  // namespace tvu::pixel
