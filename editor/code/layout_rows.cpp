// Vertical line geometry: extra rows below lines with their running sums, so a
// line's y and the line under a y are binary searches over the rows alone and
// lines without rows need no per-line storage.
#include <algorithm>
#include <cmath>

#include "editor/code/layout.h"

namespace tvu::code {

void Layout::set_extra(std::vector<std::pair<int32_t, float>> rows) {
  extra = std::move(rows);
  rebuild_extra_sums();
}

void Layout::rebuild_extra_sums() {
  extra_sums.assign(extra.size() + 1, 0.0f);
  for (size_t k = 0; k < extra.size(); ++k) extra_sums[k + 1] = extra_sums[k] + extra[k].second;
}

int32_t Layout::extra_index(int32_t line) const {
  const auto it = std::lower_bound(extra.begin(), extra.end(), line,
                                   [](const std::pair<int32_t, float>& row, int32_t l) { return row.first < l; });
  return static_cast<int32_t>(it - extra.begin());
}

float Layout::extra_below(int32_t line) const {
  const auto k = static_cast<size_t>(extra_index(line));
  return k < extra.size() && extra[k].first == line ? extra[k].second : 0.0f;
}

float Layout::y_of(int32_t line) const {
  const auto k = static_cast<size_t>(extra_index(line));
  const float sum = k < extra_sums.size() ? extra_sums[k] : extra_sums.back();
  return static_cast<float>(line) * line_height + sum;
}

int32_t Layout::line_at_y(float y, int32_t line_count) const {
  if (!(y > 0) || line_count <= 1 || !(line_height > 0)) return 0;
  // The first extra row whose bottom edge lies below y.
  size_t low = 0;
  size_t high = extra.size();
  while (low < high) {
    const size_t mid = (low + high) / 2;
    const float bottom = static_cast<float>(extra[mid].first + 1) * line_height + extra_sums[mid + 1];
    if (bottom > y) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  const size_t k = low;
  const int32_t base = k == 0 ? 0 : extra[k - 1].first + 1;
  const float top = static_cast<float>(base) * line_height + extra_sums[k];
  const double rows = std::trunc((static_cast<double>(y) - top) / line_height);
  double line = static_cast<double>(base) + std::max(rows, 0.0);
  if (k < extra.size()) line = std::min(line, static_cast<double>(extra[k].first));
  return static_cast<int32_t>(std::clamp(line, 0.0, static_cast<double>(line_count - 1)));
}

float Layout::total_height(int32_t line_count) const {
  const int32_t last = line_count - 1;
  return y_of(last) + line_height + extra_below(last);
}

}  // namespace tvu::code
