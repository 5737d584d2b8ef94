#include "script/vm/utf8.h"

namespace tavlo_script::detail {

std::uint32_t utf8_count(std::string_view text) {
  std::uint32_t count = 0;
  for (char c : text) count += is_utf8_continuation(static_cast<unsigned char>(c)) ? 0 : 1;
  return count;
}

std::uint64_t utf8_width(std::string_view text, std::uint64_t i) {
  if (i >= text.size()) return 0;
  std::uint64_t end = i + 1;
  while (end < text.size() && is_utf8_continuation(static_cast<unsigned char>(text[end]))) ++end;
  return end - i;
}

std::uint64_t utf8_offset(std::string_view text, std::uint32_t code_points, std::int64_t n) {
  if (n <= 0 || text.empty()) return 0;
  // An all-ASCII text has one byte per code point.
  if (code_points == text.size()) return n < static_cast<std::int64_t>(text.size()) ? static_cast<std::uint64_t>(n) : text.size();
  std::uint64_t offset = 0;
  for (std::int64_t i = 0; i < n && offset < text.size(); ++i) offset += utf8_width(text, offset);
  return offset;
}

}  // namespace tavlo_script::detail
