#pragma once
// The layout that a struct format text describes: its byte order and its items,
// each a code character with a repeat count, and the bytes they take in total.
// Sizes are 64-bit so that no format can wrap them; nothing is ever aligned or
// padded.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo_script {

struct StructItem {
  char code = 0;
  std::uint32_t count = 0;  // the length of an `s` text, the pad bytes of `x`, else the values
};

struct StructFormat {
  bool big_endian = false;
  std::vector<StructItem> items;
  std::uint64_t size = 0;  // saturates rather than wraps
};

// Bytes one value of the code takes; 0 for a character that is no code.
std::uint32_t struct_code_size(char code);

// False with the message for a format that cannot be read.
bool parse_struct_format(std::string_view text, StructFormat* out, std::string* error);

}  // namespace tavlo_script
