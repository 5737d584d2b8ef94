// Writing a project's pending edits through its session's writer: at once
// (flush), or when the autosave scheduler says it is time.
#pragma once

#include "shells/linux/host/host_session.h"

namespace tavlo_program {

// Writes the pending edits now; false when the write failed, which the
// session's `onWriteFailed` has then been told.
bool flushSession(tavlo_host::HostSession& session);
// One autosave step at `now`: writes when the scheduler's wait and back-off allow.
void autosaveStep(tavlo_host::HostSession& session, double now);

}  // namespace tavlo_program
