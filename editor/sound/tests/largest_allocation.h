// The largest single allocation the test program made since the last reset, so
// tests can show that a hostile header asks for no large buffer.
#pragma once

#include <cstddef>

namespace tvu::sound::testing {

void resetLargestAllocation();
std::size_t largestAllocation();

}  // namespace tvu::sound::testing
