#pragma once
// Locale-independent decimal-to-double conversion: the process locale never
// changes how a script's or a JSON text's number reads. Overflow gives infinity, as the C library does.

#include <string_view>

namespace tavlo_script {

// strtod in the "C" locale, so a process running under a locale with a decimal
// comma still reads "0.5" as one half; safe to call from any thread. Each platform
// supplies it (platform/numbers/).
double strtod_c(const char* text, char** end);

// `text` must hold a complete decimal floating literal without underscores.
double parse_decimal_double(std::string_view text);

// The same conversion for text from outside: false unless the text is one decimal
// floating literal (digits, '.', exponent, signs) from its first byte to its last.
bool parse_whole_decimal_double(std::string_view text, double* out);

}  // namespace tavlo_script
