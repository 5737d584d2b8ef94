// The one UTF-8 decoder that text measuring and text drawing share, so that both
// see the same characters: every invalid or cut sequence becomes U+FFFD, over the
// bytes the bottom library's decoder passes over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavlo_fonts {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Replaces `out` with the code points of `length` bytes (nothing for null bytes).
void decodeUtf8(const char* bytes, std::size_t length, std::vector<char32_t>& out);

}  // namespace tavlo_fonts
