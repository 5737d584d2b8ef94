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

}  // namespace tavlo_script::detail
