// Counts every allocation this test program makes, through operator new and
// through malloc, calloc and realloc (wrapped at link time), so a test can show
// that the client works without the heap.
#pragma once

#include <cstdint>

namespace rk_testing {

uint64_t allocationCount();

}  // namespace rk_testing
