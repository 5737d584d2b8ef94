// The autosave timer's steps.
#include "editor/project/autosave.h"

#include <algorithm>

namespace tvu::files {

void Autosave::changed(double now) {
  if (!pending()) firstUnsaved = now;
  ++edits;
  // While edits are pending the counter never equals `written`, even across a wrap.
  if (edits == written) ++edits;
  lastEdit = now;
}

double Autosave::wakeTime(double now) const {
  if (!pending() || saving != 0) return 0;
  if (busy) return now + kBusyWaitSeconds;
  return std::max(retryAt, std::min(firstUnsaved + kLongestWaitSeconds, lastEdit + kQuietSeconds));
}

bool Autosave::due(double now) const {
  if (!pending() || saving != 0 || busy) return false;
  return now >= wakeTime(now);
}

uint32_t Autosave::begin() {
  saving = edits != 0 ? edits : 1;
  return edits;
}

void Autosave::finished(uint32_t generation) {
  saving = 0;
  retryAt = 0;
  written = generation;
  // Edits made while saving are still unwritten; their wait counts from the latest.
  if (pending()) firstUnsaved = lastEdit;
}

void Autosave::failed(uint32_t /*generation*/, double now) {
  saving = 0;
  retryAt = now + kRetrySeconds;
}

}  // namespace tvu::files
