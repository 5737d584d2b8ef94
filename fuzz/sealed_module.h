#pragma once
// Fuzz inputs for the module-file reader are module files whose body is plain:
// sealing gives them the checksum, length and scrambling the reader expects, so
// that mutations reach the body reader and the verifier instead of stopping at the
// checksum. The seeds are stored that way (see write_module_seeds.cpp).

#include <cstdint>
#include <vector>

#include "script/front/module_file.h"

namespace tavlo_fuzz {

// Empty when the input is too short to hold a header.
inline std::vector<std::uint8_t> sealed_module(const std::uint8_t* data, std::size_t size) {
  if (size < tavlo_script::kModuleHeaderSize) return {};
  std::vector<std::uint8_t> sealed(data, data + size);
  auto put = [&](std::size_t at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) sealed[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  std::uint8_t* body = sealed.data() + tavlo_script::kModuleHeaderSize;
  const std::size_t body_length = size - tavlo_script::kModuleHeaderSize;
  const std::uint64_t checksum = tavlo_script::module_checksum(body, body_length);
  put(8, checksum, 8);
  put(16, body_length, 4);
  tavlo_script::scramble_module_body(body, body_length, checksum);
  return sealed;
}

}  // namespace tavlo_fuzz
