// The autosave family and the atomic write of the C interface.
#include "editor/capi/tvu.h"
#include "editor/project/atomic_write.h"
#include "editor/project/autosave.h"

namespace {

// The Save command's states.
constexpr int kSaveNeedsLocation = 1;
constexpr int kSavePending = 2;
constexpr int kSaveNothing = 0;

// The host holds the Autosave made by tvu_autosave_create under another type name, so the cast
// back is valid only for pointers from there.
tvu::files::Autosave* timerOf(TVUAutosave* timer) { return reinterpret_cast<tvu::files::Autosave*>(timer); }

}  // namespace

extern "C" {

TVUAutosave* tvu_autosave_create(void) { return reinterpret_cast<TVUAutosave*>(new tvu::files::Autosave()); }

// Null is accepted, since deleting a null pointer does nothing.
void tvu_autosave_destroy(TVUAutosave* timer) { delete timerOf(timer); }

void tvu_autosave_changed(TVUAutosave* timer, double now) {
  if (timer) timerOf(timer)->changed(now);
}

void tvu_autosave_set_busy(TVUAutosave* timer, int busy) {
  if (timer) timerOf(timer)->busy = busy != 0;
}

bool tvu_autosave_due(TVUAutosave* timer, double now) { return timer && timerOf(timer)->due(now); }

double tvu_autosave_wake_time(TVUAutosave* timer, double now) { return timer ? timerOf(timer)->wakeTime(now) : 0.0; }

bool tvu_autosave_pending(TVUAutosave* timer) { return timer && timerOf(timer)->pending(); }

// The returned generation goes back through tvu_autosave_written or tvu_autosave_failed to tell
// the timer which write ended; a null timer gives 0.
uint32_t tvu_autosave_begin(TVUAutosave* timer) { return timer ? timerOf(timer)->begin() : 0; }

void tvu_autosave_written(TVUAutosave* timer, uint32_t generation) {
  if (timer) timerOf(timer)->finished(generation);
}

void tvu_autosave_failed(TVUAutosave* timer, uint32_t generation, double now) {
  if (timer) timerOf(timer)->failed(generation, now);
}

// The location is tested first, so a project without one answers 1 even with changes pending. With
// a location, pending changes answer 2 and none answer 0; a null timer answers like a missing
// location.
int tvu_autosave_save_command(TVUAutosave* timer, int has_location) {
  if (!has_location || !timer) return kSaveNeedsLocation;
  return timerOf(timer)->pending() ? kSavePending : kSaveNothing;
}

bool tvu_write_file_atomic(const char* path, const uint8_t* data, uint32_t length) {
  return tvu::files::writeFileAtomic(path, data, length);
}

}  // extern "C"
