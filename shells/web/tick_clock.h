// The page's 30 Hz clock: the browser calls the loop at its display's rate, and the
// time since the last call becomes whole ticks, the rest carried to the next call.
#pragma once

#include <cstdint>

inline constexpr double kTickMilliseconds = 1000.0 / 30.0;
// A tab that was hidden or a long stall catches up this many ticks at most, then
// goes on from where it is instead of racing through what it missed.
inline constexpr int kMaxCatchUpTicks = 4;

class TickClock {
 public:
  // The ticks to run at `nowMs` (the page's clock in milliseconds); the first call
  // runs one tick.
  int advance(double nowMs);

 private:
  bool started_ = false;
  double last_ = 0;
  double carried_ = 0;
};
