// The largest single allocation the test program made since the last reset, so
// tests can show that a hostile header asks for no large buffer; and the number
// of allocations the calling thread made, so a test can show that code meant for
// the real-time audio thread allocates nothing.
#pragma once

#include <cstddef>

namespace tvu::sound::testing {

void resetLargestAllocation();
std::size_t largestAllocation();

void resetThreadAllocations();
std::size_t threadAllocations();

}  // namespace tvu::sound::testing
