#pragma once
// Locale-independent decimal-to-double conversion: the process locale never
// changes how a script's number reads. Overflow gives infinity, as the C library does.

#include <string_view>

namespace tavlo_script {

// `text` must hold a complete decimal floating literal without underscores.
double parse_decimal_double(std::string_view text);

}  // namespace tavlo_script
