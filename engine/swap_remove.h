// Removal from the World's unordered lists (tweens, animations, sprite animations):
// the last entry moves into the gap, so a walk that removes entry i looks at i again.
#pragma once

#include <cstddef>
#include <vector>

template <typename Entry>
void tvSwapRemove(std::vector<Entry>& entries, std::size_t i) {
  if (i + 1 != entries.size()) entries[i] = entries.back();
  entries.pop_back();
}

// Swap-removes every entry the predicate accepts.
template <typename Entry, typename Predicate>
void tvSwapRemoveIf(std::vector<Entry>& entries, Predicate&& remove) {
  for (std::size_t i = 0; i < entries.size();) {
    if (remove(entries[i])) {
      tvSwapRemove(entries, i);
    } else {
      ++i;
    }
  }
}
