#pragma once
// Well-formed UTF-8 as the JSON writers and the runner's input files require it:
// no overlong forms, no surrogates, nothing past U+10FFFF.

#include <cstddef>
#include <string_view>

namespace tavlo_script {

// Bytes of the well-formed sequence that starts at text[i] (1 for an ASCII byte),
// or 0 when none does.
std::size_t well_formed_utf8_length(std::string_view text, std::size_t i);

bool is_well_formed_utf8(std::string_view text);

}  // namespace tavlo_script
