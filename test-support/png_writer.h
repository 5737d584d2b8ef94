#pragma once
// PNG picture fixtures encoded with stb_image_write.

#include <cstdint>
#include <vector>

namespace tavlo_test {

// Encodes width x height RGBA pixels, row by row from the top; empty on failure.
std::vector<std::uint8_t> writePng(int width, int height, const std::vector<std::uint8_t>& rgba);

// A picture of one colour (opaque white unless given).
std::vector<std::uint8_t> solidPng(int width, int height, std::uint32_t rgba = 0xFFFFFFFFu);

}  // namespace tavlo_test
