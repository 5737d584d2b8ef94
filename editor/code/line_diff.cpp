// The line diff of an outside change.
#include "editor/code/line_diff.h"

#include <algorithm>

namespace tvu::code {
namespace {

// A text ending with "\n" has an empty last line.
std::vector<std::string_view> split_line_views(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t from = 0;
  while (true) {
    const size_t nl = text.find('\n', from);
    if (nl == std::string_view::npos) {
      lines.push_back(text.substr(from));
      return lines;
    }
    lines.push_back(text.substr(from, nl - from));
    from = nl + 1;
  }
}

}  // namespace

std::vector<int32_t> changed_line_indices(std::string_view old_text, std::string_view new_text) {
  const std::vector<std::string_view> a = split_line_views(old_text);
  const std::vector<std::string_view> b = split_line_views(new_text);
  const size_t shortest = std::min(a.size(), b.size());
  size_t f = 0;
  while (f < shortest && a[f] == b[f]) ++f;
  size_t t = 0;
  while (f + t < shortest && a[a.size() - 1 - t] == b[b.size() - 1 - t]) ++t;
  const size_t n = a.size() - f - t;  // old middle
  const size_t m = b.size() - f - t;  // new middle
  std::vector<int32_t> changed;
  if (m == 0) return changed;
  // The product in 64 bits: two middles near 65,536 lines wrap a 32-bit one.
  if (n == 0 || uint64_t{n} * uint64_t{m} > kLineDiffCellLimit) {
    for (size_t j = 0; j < m; ++j) changed.push_back(static_cast<int32_t>(f + j));
    return changed;
  }
  // lcs[i][j]: the common subsequence of old[i..] and new[j..], filled from the ends.
  const size_t width = m + 1;
  std::vector<uint32_t> lcs((n + 1) * width, 0);
  for (size_t i = n; i-- > 0;) {
    for (size_t j = m; j-- > 0;) {
      lcs[i * width + j] = a[f + i] == b[f + j] ? lcs[(i + 1) * width + j + 1] + 1
                                                : std::max(lcs[(i + 1) * width + j], lcs[i * width + j + 1]);
    }
  }
  size_t i = 0;
  size_t j = 0;
  while (j < m) {
    if (i < n && a[f + i] == b[f + j]) {
      ++i;
      ++j;
    } else if (i >= n || lcs[(i + 1) * width + j] < lcs[i * width + j + 1]) {
      changed.push_back(static_cast<int32_t>(f + j));
      ++j;
    } else {
      ++i;
    }
  }
  return changed;
}

}  // namespace tvu::code
