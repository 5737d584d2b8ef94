#pragma once
// Reading the texts that int() and float() accept. Whitespace around a number is
// the ASCII kind, tested byte by byte; nothing depends on the process locale.

#include <cstdint>
#include <string_view>

namespace tavlo_script::detail {

enum class IntText : std::uint8_t { ok, invalid, overflow };

// An integer literal in `base` (2 to 36, or 0 to let a 0b/0o/0x prefix decide,
// else 10): optional sign, optional prefix, digits with single underscores between
// them. `base_used` receives the base in force, for the message of an invalid text.
IntText parse_int_text(std::string_view text, int base, std::int64_t* out, int* base_used);

// A decimal float, inf, infinity or nan in any case, with underscores anywhere;
// false when the text is none of these.
bool parse_float_text(std::string_view text, double* out);

}  // namespace tavlo_script::detail
