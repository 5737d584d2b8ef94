// The script values the inspector and the time line follow, frame by frame. Its
// recorder is dormant in this system, so the history stays empty: it counts no
// bytes against the time line's budget and finds no change. The snapshot history
// still clears and trims it, so a recorder can be added without touching them.
#pragma once

#include <cstdint>
#include <string_view>

namespace tvu::game {

struct ValueHistory {
  // Memory the recorded values take; counted against the history budget.
  uint64_t bytes() const { return 0; }
  void clear() {}
  // Forgets every value recorded before `frame`.
  void dropBefore(uint32_t) {}
  // The frame of the named value's previous (direction < 0) or next change from
  // `from`, or -1.
  int64_t changeFrom(std::string_view, uint32_t, int32_t) const { return -1; }
};

}  // namespace tvu::game
