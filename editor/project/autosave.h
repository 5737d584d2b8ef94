// The autosave timer: decides from the times of edits when a save is due (0.5 s
// after the last edit, at the latest 8 s after the first unsaved one, 5 s after
// a failed save). It owns no timer and writes nothing; the host does both.
#pragma once

#include <cstdint>

namespace tvu::files {

// A save is due this long after the last edit...
inline constexpr double kQuietSeconds = 0.5;
// ...but never later than this after the first unsaved edit.
inline constexpr double kLongestWaitSeconds = 8.0;
// While the host is busy a save waits at least this long.
inline constexpr double kBusyWaitSeconds = 0.5;
// After a failed save the next try waits at least this long.
inline constexpr double kRetrySeconds = 5.0;

struct Autosave {
  uint32_t edits = 0;         // the edit generation, moved on by every edit
  uint32_t written = 0;       // the generation the last successful save wrote
  uint32_t saving = 0;        // non-zero while a save is in flight
  double firstUnsaved = 0;    // when the oldest unwritten edit was made
  double lastEdit = 0;        // when the latest edit was made
  double retryAt = 0;         // earliest next try after a failure; 0 for none
  bool busy = false;          // the host must not be cut by a save now

  void changed(double now);
  double wakeTime(double now) const;
  bool due(double now) const;
  uint32_t begin();
  void finished(uint32_t generation);
  void failed(uint32_t generation, double now);
  bool pending() const { return edits != written; }
};

}  // namespace tvu::files
