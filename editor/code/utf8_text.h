// UTF-8 reading and writing and UTF-16 counting over a line's bytes. Decoding is
// forgiving: a broken sequence yields U+FFFD over the bytes the one decoder
// passes over, so callers that step by the returned length never stall and every
// offset stays byte-exact.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tvu::code {

inline constexpr uint32_t kReplacementCharacter = 0xFFFD;
inline constexpr uint32_t kLastBmpCodePoint = 0xFFFF;

inline bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The code point at byte i; `length` receives the bytes consumed (1 to 4).
// U+FFFD where no well-formed sequence starts (and at or past the end).
uint32_t decode(std::string_view bytes, size_t i, int* length = nullptr);
// 1 byte below 0x80, 2 below 0x800, 3 up to 0xFFFF, else 4; no range check.
void append_utf8(std::string& out, uint32_t code_point);
size_t utf16_length(std::string_view bytes);
// The start of the character holding UTF-16 offset n, or the length once n reaches the end.
size_t byte_for_utf16(std::string_view bytes, size_t n);
size_t code_points(std::string_view bytes);
// Never past the end.
size_t byte_for_code_points(std::string_view bytes, size_t count);

}  // namespace tvu::code
