// An Allocator over the C heap that records every request, for tests of what
// the containers ask of their allocator.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "editor/base/allocator.h"

namespace tvu::testing {

struct CountingAllocator {
  struct Call {
    uint64_t size;
    uint64_t alignment;  // 0 for a free
  };
  std::vector<Call> allocs;
  std::vector<uint64_t> frees;
  Allocator allocator{this, &CountingAllocator::allocate, &CountingAllocator::release};

  static void* allocate(void* user, uint64_t size, uint64_t alignment) {
    static_cast<CountingAllocator*>(user)->allocs.push_back({size, alignment});
    return std::aligned_alloc(alignment < 8 ? 8 : alignment, size < 8 ? 8 : (size + 7) / 8 * 8);
  }
  static void release(void* user, void* p, uint64_t size) {
    static_cast<CountingAllocator*>(user)->frees.push_back(size);
    std::free(p);
  }
};

}  // namespace tvu::testing
