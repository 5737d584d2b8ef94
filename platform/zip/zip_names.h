// Entry names as ZIP stores them and as the rest of Tavlo reads them: UTF-8.
// A name without the "UTF-8" flag (bit 11) is in code page 437 by the format's
// own rule, which many tools still write; it is decoded unless it already reads
// as UTF-8 (as most tools that leave the flag off write it too). A name is
// flagged UTF-8 on writing only when it is valid UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavlo_zip {

// Bit 11 of the general purpose flags: the name and comment are UTF-8.
inline constexpr std::uint16_t kFlagUtf8Names = 1 << 11;

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or
// code points past U+10FFFF.
bool isValidUtf8(std::string_view text);

// The name as stored, with its entry's flags, in UTF-8.
std::string entryNameOf(std::string_view stored, std::uint16_t flags);

}  // namespace tavlo_zip
