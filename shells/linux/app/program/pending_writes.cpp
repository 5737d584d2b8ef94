/*
 * Both entry points first pull edits into the session, then share one write that reports its
 * outcome to the autosave scheduler; a flush ignores the scheduler's due time, an autosave step
 * obeys it.
 */
#include "shells/linux/app/program/pending_writes.h"

namespace tavlo_program {
namespace {

bool writePending(tavlo_host::HostSession& session, double now) {
  TVUAutosave* autosave = session.autosave();
  // Taken before the archive is built; the same number goes with the written or failed report,
  // tying it to this attempt.
  const std::uint32_t generation = tvu_autosave_begin(autosave);
  const auto bytes = session.archive();
  // A missing archive or an unset writer counts as a failed write too.
  if (bytes.has_value() && session.writer && session.writer(*bytes)) {
    tvu_autosave_written(autosave, generation);
    session.setEdited(false);
    return true;
  }
  // The scheduler backs off before it tries again.
  tvu_autosave_failed(autosave, generation, now);
  if (session.onWriteFailed) session.onWriteFailed();
  return false;
}

}  // namespace

bool flushSession(tavlo_host::HostSession& session) {
  session.syncAllEdits();
  if (!session.edited() && !tvu_autosave_pending(session.autosave())) return true;
  return writePending(session, session.now());
}

void autosaveStep(tavlo_host::HostSession& session, double now) {
  session.syncEdits();
  if (!tvu_autosave_due(session.autosave(), now)) return;
  writePending(session, now);
}

}  // namespace tavlo_program
