// Many replacements as one change of the text (Replace All, and undoing or
// redoing it): the lines they span are rebuilt in one pass, so the lines
// below move once instead of once per replacement.
#include <algorithm>
#include <string>

#include "editor/code/editor.h"

namespace tvu::code {

// The batch comes in the order it applies, each offset taken in the text as
// it stands then. Either every replacement lies wholly before the one applied
// before it (descending: offsets already speak of the untouched text), or
// wholly after what the one before inserted (ascending: offsets are shifted
// by what came before). Anything else is left to the caller, text untouched.
bool Editor::apply_batch(std::vector<Replacement> batch) {
  if (batch.empty()) return true;
  bool descending = true;
  bool ascending = true;
  for (size_t i = 1; i < batch.size(); ++i) {
    const Replacement& before = batch[i - 1];
    const Replacement& r = batch[i];
    descending = descending && uint64_t{r.at} + r.removed <= before.at;
    ascending = ascending && uint64_t{r.at} >= uint64_t{before.at} + before.inserted.size();
  }
  if (descending) {
    std::reverse(batch.begin(), batch.end());
  } else if (ascending) {
    int64_t shift = 0;
    for (Replacement& r : batch) {
      const int64_t original = int64_t{r.at} - shift;
      shift += static_cast<int64_t>(r.inserted.size()) - static_cast<int64_t>(r.removed);
      r.at = static_cast<uint32_t>(original);
    }
  } else {
    return false;
  }
  const uint64_t low = batch.front().at;
  const uint64_t high = uint64_t{batch.back().at} + batch.back().removed;
  if (high > buffer.byte_size()) return false;
  const Pos first = buffer.pos_of_byte(low);
  const Pos last = buffer.pos_of_byte(high);
  const Pos span_start{first.line, 0};
  const Pos span_end{last.line, static_cast<int32_t>(buffer.lines[static_cast<size_t>(last.line)].size())};
  const std::string old_text = buffer.bytes_in({span_start, span_end});
  const size_t base = buffer.byte_offset(span_start);
  std::string fresh;
  fresh.reserve(old_text.size());
  size_t cursor = 0;
  for (const Replacement& r : batch) {
    const size_t at = r.at - base;
    if (at < cursor || at + r.removed > old_text.size()) return false;
    fresh.append(old_text, cursor, at - cursor);
    fresh.append(r.inserted);
    cursor = at + r.removed;
  }
  fresh.append(old_text, cursor, std::string::npos);
  apply({span_start, span_end}, fresh);
  return true;
}

}  // namespace tvu::code
