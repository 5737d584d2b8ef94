// The rows the code view opens under lines with errors, and closing them.
#include <algorithm>

#include "editor/code/code_view.h"

namespace tvu::code {
namespace {

constexpr float kRowExtra = 4;  // a row is this much taller than a line

uint64_t row_key(const Diagnostic& d) {
  return (static_cast<uint64_t>(static_cast<int64_t>(d.range.start.line)) << 16) | d.code;
}

}  // namespace

bool CodeView::sync_diagnostic_rows() {
  const float row_height = line_height() + kRowExtra;
  std::vector<std::pair<int32_t, float>> rows;
  for (const Diagnostic& d : diagnostics) {
    if (!d.error) continue;
    if (std::find(dismissed_diagnostics.begin(), dismissed_diagnostics.end(), row_key(d)) !=
        dismissed_diagnostics.end()) {
      continue;
    }
    if (!rows.empty() && rows.back().first == d.range.start.line) continue;
    rows.emplace_back(d.range.start.line, row_height);
  }
  const bool moved = editor.layout.extra != rows;
  editor.layout.set_extra(std::move(rows));
  return moved;
}

void CodeView::close_error_rows(int32_t line) {
  for (const Diagnostic& d : diagnostics) {
    if (d.error && d.range.start.line == line) dismissed_diagnostics.push_back(row_key(d));
  }
  sync_diagnostic_rows();
  markLayout();
}

}  // namespace tvu::code
