// Which lines of a new text an outside change touched, for the change marks
// of the code view: a longest-common-subsequence walk over the lines between
// the common leading and trailing lines.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tvu::code {

// Above this many table cells every line of the new middle counts as changed.
inline constexpr uint64_t kLineDiffCellLimit = 4000000;

// Indices of the new text's changed lines, ascending.
std::vector<int32_t> changed_line_indices(std::string_view old_text, std::string_view new_text);

}  // namespace tvu::code
