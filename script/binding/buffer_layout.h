#pragma once
// A FloatBuffer or IntBuffer value's bytes: item count, capacity, then capacity
// items of four bytes. A value whose bytes are too short for its capacity is no
// buffer.

#include <cstdint>
#include <cstring>

#include "script/vm/object.h"

namespace tavlo_script {

struct BufferView {
  static constexpr std::uint32_t kHeaderBytes = 8;  // the count and the capacity
  static constexpr std::uint32_t kItemBytes = 4;

  EngineObj* value = nullptr;
  std::uint32_t count = 0;
  std::uint32_t capacity = 0;

  // False for a null value or bytes that do not hold the capacity.
  bool open(EngineObj* object) {
    if (!object || object->length < kHeaderBytes) return false;
    std::memcpy(&count, object->data(), sizeof count);
    std::memcpy(&capacity, object->data() + sizeof count, sizeof capacity);
    if (std::uint64_t{object->length} < kHeaderBytes + std::uint64_t{capacity} * kItemBytes) return false;
    value = object;
    return true;
  }
  // The items in use: never more than the capacity.
  std::uint32_t used() const { return count < capacity ? count : capacity; }
  template <typename Item>
  Item item(std::uint32_t index) const {
    static_assert(sizeof(Item) == kItemBytes);
    Item out;
    std::memcpy(&out, value->data() + kHeaderBytes + index * kItemBytes, sizeof out);
    return out;
  }
  template <typename Item>
  void set_item(std::uint32_t index, Item item) {
    static_assert(sizeof(Item) == kItemBytes);
    std::memcpy(value->data() + kHeaderBytes + index * kItemBytes, &item, sizeof item);
  }
  void set_count(std::uint32_t n) {
    count = n;
    std::memcpy(value->data(), &count, sizeof count);
  }
};

}  // namespace tavlo_script
