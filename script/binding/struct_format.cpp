// Reads struct format texts: an optional byte-order prefix, then repeat counts and
// code characters.

#include "script/binding/struct_format.h"

#include <limits>
#include <utility>

namespace tavlo_script {

namespace {

// Keeps each count within StructItem's 32 bits, and its product with a code size of at most 8
// within 64 bits.
constexpr std::uint64_t kMaxRepeatCount = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kDecimalBase = 10;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Comparing with the maximum less `b` keeps the test itself from wrapping.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

}  // namespace

// Sizes are fixed, whatever the platform's own types: `l` takes 4 bytes, just as `i` does.
std::uint32_t struct_code_size(char code) {
  switch (code) {
    case '?':
    case 'b':
    case 'B':
    case 'c':
    case 's':
    case 'x': return 1;
    case 'h':
    case 'H': return 2;
    case 'i':
    case 'I':
    case 'l':
    case 'L':
    case 'f': return 4;
    case 'q':
    case 'Q':
    case 'd': return 8;
    default: return 0;
  }
}

// `out` is written only on success. An empty text is a valid format with no items and size 0.
bool parse_struct_format(std::string_view text, StructFormat* out, std::string* error) {
  StructFormat format;
  std::size_t at = 0;
  if (!text.empty()) {
    const char first = text[0];
    // These three all mean little-endian, as does no prefix; the machine's own order is never
    // consulted.
    if (first == '<' || first == '=' || first == '@') {
      at = 1;
    } else if (first == '>' || first == '!') {
      at = 1;
      format.big_endian = true;
    }
  }
  while (at < text.size()) {
    std::uint64_t count = 1;
    if (is_digit(text[at])) {
      count = 0;
      while (at < text.size() && is_digit(text[at])) {
        count = count * kDecimalBase + static_cast<std::uint64_t>(text[at] - '0');
        // Checked after each digit, so the next multiplication cannot wrap.
        if (count > kMaxRepeatCount) {
          *error = "struct format repeat count is too large";
          return false;
        }
        ++at;
      }
      if (at == text.size()) {
        *error = "struct format ends with a repeat count";
        return false;
      }
    }
    const char code = text[at++];
    const std::uint32_t size = struct_code_size(code);
    if (size == 0) {
      *error = "struct format has no code '";
      *error += code;
      *error += "'";
      return false;
    }
    format.items.push_back({code, static_cast<std::uint32_t>(count)});
    // For example, `2h3s` adds 2 * 2 and 3 * 1, giving 7 bytes.
    format.size = saturating_add(format.size, count * size);
  }
  *out = std::move(format);
  return true;
}

}  // namespace tavlo_script
