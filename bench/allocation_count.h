// Bytes allocated through operator new by the whole benchmark program, so a case can
// report what one operation allocates (the count is the program's, so cases read it
// before and after what they measure), and the bytes held right now, so a case can
// report what a structure keeps once built, and the most held at once, so a case
// can report the peak of an operation.
#pragma once

#include <cstddef>

namespace tavlo_bench {

std::size_t allocatedBytes();
// Usable sizes of the blocks allocated and not yet freed.
std::size_t liveBytes();
// The most that was held at once since resetPeakBytes (or the start).
std::size_t peakBytes();
void resetPeakBytes();

}  // namespace tavlo_bench
