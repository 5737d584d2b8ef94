// The protocol sessions' messages on their way to the loop, and answered from
// an alert's wait while the loop stands still.
#include "shells/linux/app/mcp/live_host.h"

namespace tavlo_mcp {

void McpLiveHost::Inbox::push(Entry entry, tavlo_host::MainLoop& loop, const std::shared_ptr<Inbox>& self) {
  {
    std::lock_guard<std::mutex> held(lock);
    entries.push_back(std::move(entry));
  }
  // The loop runs it in its turn, unless an alert's wait has run it first.
  loop.post([self, &loop] { self->run(false, loop); });
  // Under the lock: once setAlertWake has taken a wake away, it is never called again.
  std::lock_guard<std::mutex> held(lock);
  if (wake) wake();
}

void McpLiveHost::Inbox::run(bool alert, tavlo_host::MainLoop& loop) {
  for (;;) {
    Entry entry;
    {
      std::lock_guard<std::mutex> held(lock);
      if (entries.empty()) return;
      entry = std::move(entries.front());
      entries.pop_front();
    }
    // A session's end frees what the code under the alert may still be using.
    if (alert && entry.end) {
      loop.post(std::move(entry.task));
    } else {
      entry.task();
    }
  }
}

void McpLiveHost::serveWhileAlertUp() {
  const bool was = alertUp;
  alertUp = true;
  inbox_->run(true, loop_);
  alertUp = was;
}

void McpLiveHost::setAlertWake(std::function<void()> wake) {
  std::lock_guard<std::mutex> held(inbox_->lock);
  inbox_->wake = std::move(wake);
}

}  // namespace tavlo_mcp
