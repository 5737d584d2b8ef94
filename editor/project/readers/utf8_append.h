// Writing one code point as UTF-8, for the string readers' \u escapes.
#pragma once

#include <cstdint>
#include <string>

namespace tvu {

// Below 0x80 one byte, below 0x800 two, below 0x10000 three, anything larger
// four; surrogate values are written in their three-byte form as they are.
void appendUtf8(std::string& out, std::uint32_t codePoint);

}  // namespace tvu
