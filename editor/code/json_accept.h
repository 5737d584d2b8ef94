// Whether a text is one JSON value: the project settings the code view is
// handed are checked with it. Only acceptance matters, so no tree is kept.
#pragma once

#include <cstdint>
#include <string_view>

namespace tvu::code {

// Deeper arrays and objects fail.
inline constexpr int kJsonMaxDepth = 64;

struct JsonCursor {
  const char* current;
  const char* end;
};

// Steps past `word` when the remaining text starts with it.
bool json_take_literal(JsonCursor& cursor, std::string_view word);
// Four hexadecimal digits (either case); a non-digit stops it with the cursor after that character.
bool json_read_hex4(JsonCursor& cursor, uint32_t& out);
// One value at the cursor, leading white space skipped; numbers read in the "C" locale.
bool json_read_value(JsonCursor& cursor, int depth);
// An empty text, or one value followed only by white space.
bool json_text_valid(std::string_view text);

}  // namespace tvu::code
