// tvu::Array: the core's growable array over an Allocator, capacity doubling
// from 8. Array<char> is the text builder of the JSON writers and encoders.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "editor/base/allocator.h"

namespace tvu {

// Grows a block to hold at least `wanted` elements (see Array::reserve); the one
// growth rule behind every element type. Returns the new block and sets `capacity`.
void* growArrayBlock(Allocator* allocator, void* data, uint32_t count, uint32_t& capacity, uint64_t wanted,
                     uint64_t elementSize, uint64_t elementAlignment);

template <typename T>
struct Array {
  static_assert(std::is_trivially_copyable_v<T>, "Array moves its elements byte for byte");

  T* data = nullptr;             // null while capacity is 0
  uint32_t count = 0;            // elements in use
  uint32_t capacity = 0;         // element slots in the block
  Allocator* allocator = nullptr;  // where the block comes from; the default when left null

  void init(Allocator* from) {
    data = nullptr;
    count = 0;
    capacity = 0;
    allocator = from ? from : defaultAllocator();
  }

  void reserve(uint64_t n) {
    if (capacity >= n) return;
    if (!allocator) allocator = defaultAllocator();
    data = static_cast<T*>(growArrayBlock(allocator, data, count, capacity, n, sizeof(T), alignof(T)));
  }

  void push(const T& value) {
    reserve(uint64_t{count} + 1);
    data[count] = value;
    count += 1;
  }

  // Appends n elements copied from `values`.
  void append(const T* values, uint32_t n) {
    if (n == 0) return;
    reserve(uint64_t{count} + n);
    std::memcpy(data + count, values, sizeof(T) * n);
    count += n;
  }

  // Sets a text: a null text is the empty text, and the NUL is counted (count = length + 1).
  char* assign(const char* text)
    requires std::is_same_v<T, char>
  {
    count = 0;
    const uint64_t length = text ? std::strlen(text) : 0;
    reserve(length + 1);
    if (length) std::memcpy(data, text, length);
    data[length] = '\0';
    count = static_cast<uint32_t>(length + 1);
    return data;
  }

  // Returns the block through the allocator with its byte size.
  void destroy() {
    if (data) allocator->free(allocator->user, data, uint64_t{capacity} * sizeof(T));
    data = nullptr;
    count = 0;
    capacity = 0;
  }

  T& operator[](uint32_t i) { return data[i]; }
  const T& operator[](uint32_t i) const { return data[i]; }
};

}  // namespace tvu
