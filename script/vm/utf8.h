#pragma once
// UTF-8 helpers over byte views. Script texts count code points; these stay lenient
// about malformed sequences (a stray continuation byte joins the character before it).

#include <cstdint>
#include <string_view>

namespace tavlo_script::detail {

inline bool is_utf8_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Bytes that are not continuation bytes.
std::uint32_t utf8_count(std::string_view text);

// Bytes of the character at byte offset i: the byte itself plus every continuation
// byte directly after it; 0 at or past the end.
std::uint64_t utf8_width(std::string_view text, std::uint64_t i);

// The byte offset after n code points from the start of a text that has
// `code_points` of them; 0 when n <= 0, the text's end when n is past it.
std::uint64_t utf8_offset(std::string_view text, std::uint32_t code_points, std::int64_t n);

}  // namespace tavlo_script::detail
