#pragma once
// Backslash escapes of string literals, decoded the same way wherever literal text is
// read: by the tokenizer for strings and by the compiler for the literal pieces of
// f-strings.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavlo_script {

enum class EscapeProblem : std::uint8_t { none = 0, bad_hex = 1, unknown = 2 };

struct Escape {
  std::size_t consumed = 0;         // bytes of the text taken, backslash included
  EscapeProblem problem = EscapeProblem::none;
  std::size_t problem_length = 0;   // bytes the problem spans, from the backslash
};

// The value of a hexadecimal digit, or -1.
int hex_digit_value(unsigned char c);

// Decodes the escape whose backslash is at text[at] (a byte must follow it), appending
// what it stands for to `out`. \xHH names the code point U+00HH, so the result stays
// valid UTF-8; a bad \x keeps the x; an unknown escape keeps its backslash and takes
// only the backslash, so the character after it is read as ordinary text.
Escape decode_escape(std::string_view text, std::size_t at, std::string& out);

// Appends a whole literal text with its escapes decoded (a trailing lone backslash is kept).
void append_unescaped(std::string& out, std::string_view text);

}  // namespace tavlo_script
