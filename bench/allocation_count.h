// Bytes allocated through operator new by the whole benchmark program, so a case can
// report what one operation allocates (the count is the program's, so cases read it
// before and after what they measure).
#pragma once

#include <cstddef>

namespace tavlo_bench {

std::size_t allocatedBytes();

}  // namespace tavlo_bench
