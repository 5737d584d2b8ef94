// Turning the browser's frame times into ticks.
#include "shells/web/tick_clock.h"

int TickClock::advance(double nowMs) {
  if (!started_) {
    started_ = true;
    last_ = nowMs;
    return 1;
  }
  // A clock that goes back (a page restored from the cache) counts as no time.
  const double elapsed = nowMs > last_ ? nowMs - last_ : 0;
  last_ = nowMs;
  carried_ += elapsed;
  int ticks = 0;
  while (carried_ >= kTickMilliseconds && ticks < kMaxCatchUpTicks) {
    carried_ -= kTickMilliseconds;
    ++ticks;
  }
  if (carried_ >= kTickMilliseconds) carried_ = 0;
  return ticks;
}
