#pragma once
// Locale-independent decimal-to-double conversion: the process locale never
// changes how a script's or a JSON text's number reads. Overflow gives infinity, as the C library does.

#include <string_view>

namespace tavlo_script {

// `text` must hold a complete decimal floating literal without underscores.
double parse_decimal_double(std::string_view text);

// The same conversion for text from outside: false unless the text is one decimal
// floating literal (digits, '.', exponent, signs) from its first byte to its last.
bool parse_whole_decimal_double(std::string_view text, double* out);

}  // namespace tavlo_script
