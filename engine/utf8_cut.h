// Cutting texts to a byte limit without splitting a UTF-8 sequence: every fixed-size
// text field the engine and the bridge fill (error records, component string fields)
// goes through these, so a cut text always ends on a whole character.
#pragma once

#include <cstddef>
#include <string_view>

// The length of the longest prefix of `text` of at most `maxBytes` bytes that does not
// end inside a UTF-8 sequence. A text that fits is kept whole.
std::size_t tvUtf8FitLength(std::string_view text, std::size_t maxBytes);

// Copies `text` into `dest` (capacity bytes), cut by tvUtf8FitLength to capacity - 1
// bytes, NUL-terminated, the rest of `dest` zeroed. Nothing happens when capacity is 0.
void tvCopyUtf8Cut(char* dest, std::size_t capacity, std::string_view text);

template <std::size_t N>
void tvCopyUtf8Cut(char (&dest)[N], std::string_view text) {
  tvCopyUtf8Cut(dest, N, text);
}
