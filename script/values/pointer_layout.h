#pragma once
// Record layouts are pinned to the byte for 64-bit hosts; where pointers take four
// bytes (the web build's wasm32) the records that hold pointers are smaller, and
// their headers check those numbers too.

#include <cstddef>

inline constexpr std::size_t tv_pointer_layout(std::size_t with_8_byte_pointers, std::size_t with_4_byte_pointers) {
  return sizeof(void*) == 8 ? with_8_byte_pointers : with_4_byte_pointers;
}
