// A text shown from bytes that are not all UTF-8 (each sequence that is not
// shown as U+FFFD) made bytes again: what the person did not change keeps the
// bytes it was shown from, so a Latin-1 letter outside an edit stays the one
// byte it was instead of becoming the three of U+FFFD.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tavlo_host {

// The bytes of `text`, where `text` is the text shown from `shownFrom` (as
// CoreBytes::text decodes it) after edits: unchanged lines, and the unchanged
// start and end of each changed run of lines, are `shownFrom`'s own bytes;
// the rest is `text`'s UTF-8. The text as shown gives `shownFrom` itself.
std::vector<std::uint8_t> keptBytes(std::span<const std::uint8_t> shownFrom, std::string_view text);

}  // namespace tavlo_host
