// The web page's save writes, coalesced by store.
#include "shells/web/web_save_schedule.h"

#include <algorithm>

namespace {

// Due when something waits and the store was never written, or not for `interval`.
bool dueNow(bool& waiting, bool& written, double& at, double now, double interval) {
  if (!waiting || (written && now - at < interval)) return false;
  waiting = false;
  written = true;
  at = now;
  return true;
}

}  // namespace

void WebSaveSchedule::saved() {
  unwrittenLocal_ = true;
  unwrittenIndexed_ = true;
}

SaveWrites WebSaveSchedule::due(double nowMs) {
  SaveWrites writes;
  writes.localStorage = dueNow(unwrittenLocal_, localWritten_, localAt_, nowMs, localInterval_);
  writes.indexedDb = dueNow(unwrittenIndexed_, indexedWritten_, indexedAt_, nowMs, kIndexedDbIntervalMs);
  return writes;
}

SaveWrites WebSaveSchedule::leaving() {
  SaveWrites writes{unwrittenLocal_, unwrittenIndexed_};
  unwrittenLocal_ = false;
  unwrittenIndexed_ = false;
  return writes;
}

void WebSaveSchedule::localStorageTook(double ms) {
  localInterval_ = std::max(kLocalStorageIntervalMs, ms * kLocalStorageSpacing);
}
