// Well-formed UTF-8 as the runner's outputs and input files require it: no overlong
// forms, no surrogates, nothing past U+10FFFF.
#pragma once

#include <cstddef>
#include <string_view>

namespace tavlo_run {

// Bytes of the well-formed sequence that starts at text[i], or 0 when none does.
std::size_t wellFormedUtf8Length(std::string_view text, std::size_t i);

bool isWellFormedUtf8(std::string_view text);

}  // namespace tavlo_run
