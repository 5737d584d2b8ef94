// The host clock: the editor core's single source of wall-clock time and random
// seeds. Its fixed mode freezes time and replaces seeds by a fixed generator so
// a run can be reproduced. Main thread only.
#pragma once

#include <cstdint>

namespace tvu {

// Seconds since the Unix epoch: the fixed time while fixed, else the system time in whole seconds.
double hostWallClock();
// The given seed, or while fixed the next value of the fixed generator.
uint64_t hostSeed(uint64_t seed);
bool hostClockFixed();
// Sets the mode and time; either way the fixed generator starts over.
void setFixedHostClock(bool on, double time);

}  // namespace tvu
