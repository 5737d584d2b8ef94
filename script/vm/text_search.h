#pragma once
// Substring search over byte texts. The usual case is a memchr-driven scan that
// builds nothing; when a search keeps matching long prefixes without a full match
// it carries on with Knuth-Morris-Pratt, so no search costs more than linear time
// in the text and the needle.

#include <cstddef>
#include <string_view>

namespace tavlo_script::detail {

inline constexpr std::size_t kTextNotFound = std::string_view::npos;

// The first occurrence of needle that starts at or after `from`; kTextNotFound
// when there is none. An empty needle is found at `from` when from <= size.
std::size_t find_text(std::string_view text, std::string_view needle, std::size_t from = 0);

// The last occurrence of needle that ends at or before `end` (clamped to the
// text's size); kTextNotFound when there is none. An empty needle is found at end.
std::size_t rfind_text(std::string_view text, std::string_view needle, std::size_t end);

}  // namespace tavlo_script::detail
