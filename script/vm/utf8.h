#pragma once
// UTF-8 helpers over byte views. Script texts count code points; these stay lenient
// about malformed sequences (a stray continuation byte joins the character before it).

#include <cstdint>
#include <string>
#include <string_view>

#include "script/values/utf8_form.h"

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

// What utf8_decode gives when no code point can be read at the offset.
inline constexpr std::uint32_t kUtf8Invalid = kNotUtf8;

// The code point that starts at byte offset i, read by the one decoder
// (decode_utf8): kUtf8Invalid past the end and where no well-formed sequence
// starts. `length`, when given, gets the bytes the decoder read (0 past the end).
std::uint32_t utf8_decode(std::string_view text, std::uint64_t i, std::uint64_t* length = nullptr);

// Appends the UTF-8 form of a code point; false (nothing appended) outside 0 .. 0x10FFFF.
bool utf8_append(std::string& out, std::int64_t code_point);

// The text with every code point outside ASCII written as \xhh, \uhhhh or
// \Uhhhhhhhh, as ascii() shows a repr. A byte that starts no readable character
// is shown as \x and its own value.
std::string ascii_escaped(std::string_view text);

}  // namespace tavlo_script::detail
